#pragma once
#include <cstring>

#include "kelprun/types.h"

namespace talvok {

// Little-endian words of file and guest bytes, read at any alignment.
inline kelprun::u16 read_le16(const kelprun::u8* p) {
  kelprun::u16 v;
  std::memcpy(&v, p, 2);
  return v;
}
inline kelprun::u32 read_le32(const kelprun::u8* p) {
  kelprun::u32 v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace talvok
