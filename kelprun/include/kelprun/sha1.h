#pragma once
#include <array>
#include <span>
#include <string_view>

#include "kelprun/types.h"

namespace kelprun {

// SHA-1 (FIPS 180-4) of a whole message.
std::array<u8, 20> sha1(std::span<const u8> bytes);
std::array<u8, 20> sha1(std::string_view text);

}  // namespace kelprun
