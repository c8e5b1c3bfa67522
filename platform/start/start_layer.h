// Wires the parts of the layer that stand above the kernel into it (the
// library modules LoadLibrary finds). The start-up code calls it before
// WinMain, the test programs before their tests; a reset leaves it.
#pragma once

namespace platform {

void StartLayer();

}  // namespace platform
