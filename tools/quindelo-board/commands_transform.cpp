// SPDX-License-Identifier: MIT
// The transform command: the whole board mirrored or rotated, as the editor's Mirror and Rotate
// do without a selection.
#include "tool.h"

#include "model/region.h"

#include <utility>

namespace quindelo::tool {

int RunTransform(const Args& args) {
    static constexpr std::pair<std::string_view, TTransform> kFlags[] = {
        {"--mirror-lr", TTransform::MirrorLeftRight},
        {"--mirror-tb", TTransform::MirrorTopBottom},
        {"--rotate-cw", TTransform::RotateClockwise},
        {"--rotate-ccw", TTransform::RotateAnticlockwise},
    };
    const ParsedArgs p =
        ParseArgs(args, {"--out"}, {"--mirror-lr", "--mirror-tb", "--rotate-cw", "--rotate-ccw"});
    if (p.positional.size() != 1) throw UsageError("transform takes exactly one board file");
    const auto out = p.Value("--out");
    if (!out) throw UsageError("transform needs --out OUT.BRD");
    // Counted as given, so that a flag given twice is as wrong as two different ones.
    int given = 0;
    TTransform t{};
    for (const auto& option : p.options)
        for (const auto& [flag, transform] : kFlags)
            if (option.first == flag) ++given, t = transform;
    if (given != 1)
        throw UsageError(
            "transform takes exactly one of --mirror-lr, --mirror-tb, --rotate-cw, --rotate-ccw");
    auto b = LoadBoard(p.positional[0]);
    // A refusal writes nothing: main prints it and exits 1.
    if (const std::string refusal = TransformBoard(*b, t); !refusal.empty())
        throw std::runtime_error(refusal);
    WriteBoardFile(PathFromUtf8(*out), *b);
    return 0;
}

} // namespace quindelo::tool
