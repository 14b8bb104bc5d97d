// SPDX-License-Identifier: MIT
// Stands in for the render and sheet commands in builds without the renderer.
#include "tool.h"

namespace quindelo::tool {

int RunRender(const Args&) { throw UsageError("render is not available in this build (it needs Qt)"); }
int RunSheet(const Args&) { throw UsageError("sheet is not available in this build (it needs Qt)"); }

} // namespace quindelo::tool
