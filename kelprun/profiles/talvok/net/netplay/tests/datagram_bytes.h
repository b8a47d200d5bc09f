#pragma once
// Datagrams built by hand: little-endian words after the protocol's header.
#include <vector>

#include "kelprun/types.h"

namespace talvok {

using Bytes = std::vector<kelprun::u8>;

inline void put32(Bytes& out, kelprun::u32 v) {
  for (int b = 0; b < 4; ++b) out.push_back(static_cast<kelprun::u8>(v >> (8 * b)));
}

inline Bytes header(kelprun::u8 kind) { return {'T', 'N', 'P', '1', kind, 1, 0, 0}; }

}  // namespace talvok
