#pragma once

namespace platform::qt {

// From now on every line edit (the fields, and a file dialog's name field)
// answers screen readers through this backend's own interface. The stock
// one's word and sentence questions never return for an offset at the end
// of a text or on a symbol, and hold the whole program with them.
void InstallEditAccessible();

}  // namespace platform::qt
