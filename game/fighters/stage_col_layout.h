// Checks a ".col" against the bytes it may use before anything is written: every count,
// index and section end, in 64 bits. A file that passes can be built without a read or
// write outside it.
#pragma once

#include <stdint.h>

#include "fighters/col_format.h"

namespace stgcol {

// `built`: the file's index words already hold the pointers of an earlier build in place.
struct Layout {
  uint64_t end;  // the bytes the sections take
  bool built;
};

// False when the file does not fit its `size` bytes or names what it does not hold.
bool check_layout(const uint8_t* file, uint64_t size, Layout* out);

// The index a mesh or part word holds, also when it is a pointer of a build in place at
// `base` (into the table at `table` with records of `stride` bytes); -2 when it is neither.
int64_t index_of(uint32_t word, bool built, uint32_t base, uint64_t table, uint32_t stride, int64_t count);

}  // namespace stgcol
