#pragma once
#include <array>
#include <span>
#include <string_view>

#include "kelprun/types.h"

namespace test_support {

// SHA-1 (FIPS 180-4) of a whole message; tests check values derived from it, such as
// the NIDs of PSP functions (the first four digest bytes of the name, little-endian).
std::array<kelprun::u8, 20> sha1(std::span<const kelprun::u8> bytes);
std::array<kelprun::u8, 20> sha1(std::string_view text);

// The NID of a PSP function name.
kelprun::u32 nid_of_name(std::string_view name);

}  // namespace test_support
