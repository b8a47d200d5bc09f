#pragma once
#include <random>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

namespace talvok::test {

inline std::vector<kelprun::u8> from_hex(std::string_view hex) {
  std::vector<kelprun::u8> out;
  auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<kelprun::u8>(digit(hex[i]) << 4 | digit(hex[i + 1])));
  }
  return out;
}

inline std::vector<kelprun::u8> random_bytes(std::mt19937& rng, std::size_t count) {
  std::vector<kelprun::u8> out(count);
  for (auto& byte : out) byte = static_cast<kelprun::u8>(rng());
  return out;
}

}  // namespace talvok::test
