/*
 * Takes the first four bytes of a name's SHA-1 digest as a 32-bit number, lowest byte first.
 */
#include "kelprun/sha1.h"
#include "support/sha1.h"

namespace test_support {

kelprun::u32 nid_of_name(std::string_view name) {
  const auto digest = kelprun::sha1(name);
  return static_cast<kelprun::u32>(digest[0]) | static_cast<kelprun::u32>(digest[1]) << 8 |
         static_cast<kelprun::u32>(digest[2]) << 16 | static_cast<kelprun::u32>(digest[3]) << 24;
}

}  // namespace test_support
