// SPDX-License-Identifier: MIT
// Helpers shared by the file-reader fuzz targets. They work on bytes in memory, through the same
// functions the file reader and writer use; real files only for the first few records of a run.
#pragma once

#include "model/files.h"

#include <cstdint>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <process.h>
#define QUINDELO_GETPID _getpid
#else
#include <unistd.h>
#define QUINDELO_GETPID getpid
#endif

namespace quindelo::fuzz {

// Scratch files of one input, removed when it is done. Memory-backed where the system has it,
// so that the writes' flush to disk costs nothing.
class Scratch {
  public:
    Scratch() {
        static const fs::path base = [] {
            std::error_code ec;
            return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        }();
        prefix_ = base / ("quindelo-fuzz-" + std::to_string(QUINDELO_GETPID()) + "-");
    }
    ~Scratch() {
        std::error_code ignored;
        for (const char* n : names_)
            if (n) fs::remove(Path(n), ignored);
    }
    // A file name of this input (also one to be written by the code under test).
    fs::path Path(const char* name) {
        bool known = false;
        for (const char*& n : names_) {
            if (n && std::string(n) == name) known = true;
            if (!known && !n) {
                n = name;
                known = true;
            }
        }
        fs::path p = prefix_;
        p += name;
        return p;
    }
    // A file holding exactly these bytes.
    fs::path File(const char* name, const uint8_t* data, size_t size) {
        const fs::path p = Path(name);
        if (std::FILE* f = std::fopen(p.string().c_str(), "wb")) {
            if (size) std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
        return p;
    }

  private:
    fs::path prefix_;
    const char* names_[4] = {};
};

// Real files cost a create, an fsync and a rename per input, a thousand times the work in memory.
// libFuzzer runs the seeds first, so only they take the file path, enough to show that it agrees
// with the memory path; everything after stays in memory.
class FileBudget {
  public:
    bool Take() { return left_ > 0 && left_-- > 0; }

  private:
    int left_ = 8;
};

} // namespace quindelo::fuzz
