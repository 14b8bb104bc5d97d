// SPDX-License-Identifier: MIT
// Configuration files of any content and length: read, use every field, write back.
#include "fuzz_common.h"

#include <cstring>

using namespace quindelo;

// Each input goes through the config reader; a refused one must leave the defaults untouched, and
// an accepted one is used field by field, turned back into bytes and read again to the same
// record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FileBudget files;
    TEditorConfig config = DefaultConfig();
    try {
        ConfigFromBytes({data, size}, config, "Board Editor.CFG");
    } catch (const FileError&) {
        const TEditorConfig defaults = DefaultConfig();
        if (std::memcmp(&config, &defaults, sizeof config) != 0) __builtin_trap(); // the editor keeps them
        return 0;
    }
    // The three name fields go through both text conversions and the file name check only to
    // exercise them; their results are dropped.
    for (const auto* s : {&config.BoardGraphics, &config.TileGraphics, &config.MoveSound}) {
        const std::string utf8 = Cp1252ToUtf8(s->Raw());
        (void)Utf8ToCp1252(utf8);
        (void)CheckUserFileName(utf8);
    }
    TEditorConfig back{};
    ConfigFromBytes(RecordBytes(config), back, "Board Editor.CFG");
    if (std::memcmp(&config, &back, sizeof back) != 0) __builtin_trap();
    // Only the first few inputs of a run, as FileBudget counts them, also take the real file path.
    if (files.Take()) {
        fuzz::Scratch scratch;
        const fs::path p = scratch.File("Board Editor.CFG", data, size);
        (void)FindFileNoCase(p.parent_path(), Cp1252ToUtf8(config.BoardGraphics.Raw()) + ".BMP");
        WriteConfigFile(p, config);
        ReadConfigFile(p, back);
        if (std::memcmp(&config, &back, sizeof back) != 0) __builtin_trap();
    }
    return 0;
}
