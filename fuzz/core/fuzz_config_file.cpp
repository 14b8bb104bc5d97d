// SPDX-License-Identifier: MIT
// Configuration files of any content and length: read, use every field, write back.
#include "fuzz_common.h"

#include <cstring>

using namespace quindelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TEditorConfig config = DefaultConfig();
    fuzz::Scratch scratch;
    const fs::path p = scratch.File("Board Editor.CFG", data, size);
    try {
        ReadConfigFile(p, config);
    } catch (const FileError&) {
        return 0; // the editor then keeps the defaults
    }
    for (const auto* s : {&config.BoardGraphics, &config.TileGraphics, &config.MoveSound}) {
        const std::string utf8 = Cp1252ToUtf8(s->Raw());
        (void)Utf8ToCp1252(utf8);
        (void)CheckUserFileName(utf8);
    }
    (void)FindFileNoCase(p.parent_path(), Cp1252ToUtf8(config.BoardGraphics.Raw()) + ".BMP");
    WriteConfigFile(p, config);
    TEditorConfig back{};
    ReadConfigFile(p, back);
    if (std::memcmp(&config, &back, sizeof back) != 0) __builtin_trap();
    return 0;
}
