#pragma once
// Fixed figures for GetFreeSystemResources, for tests and the scenario runner that must show a
// gauge at an exact percentage; the heaps themselves are not touched.
#include <array>
#include <optional>

namespace win {

// System, GDI and USER percent; nothing: the heaps' own figures again.
void ForceFreeResources(std::optional<std::array<unsigned, 3>> percent);

} // namespace win
