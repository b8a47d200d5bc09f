#pragma once
#include <algorithm>
#include <cstddef>

namespace talvok {

// A page's note for its row: the entry at the row clamped into the table.
template <std::size_t N>
const char* note_at(const char* const (&notes)[N], int row) {
  return notes[std::clamp(row, 0, static_cast<int>(N) - 1)];
}

}  // namespace talvok
