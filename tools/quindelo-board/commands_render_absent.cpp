// SPDX-License-Identifier: MIT
// Stands in for the render command in builds without the renderer.
#include "tool.h"

namespace quindelo::tool {

int RunRender(const Args&) { throw UsageError("render is not available in this build (it needs Qt)"); }

} // namespace quindelo::tool
