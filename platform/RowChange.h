#pragma once

namespace platform {

// How the rows of a list change, told before and after: the string list's
// observer hears it and a list box's window is told it. For Insert, index is
// where the new row goes; for Remove, the row that goes; for Reset (every
// row may have changed), 0.
enum class RowChange { Insert, Remove, Reset };

}  // namespace platform
