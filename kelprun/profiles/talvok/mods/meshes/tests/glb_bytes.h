#pragma once
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

namespace talvok::test {

// A binary glTF file of the JSON text and BIN bytes as its two chunks, each padded to 4 bytes.
inline std::string glb_file(std::string_view json, std::string_view bin, kelprun::u32 version = 2) {
  std::string out = "glTF";
  auto u32 = [&](kelprun::u32 v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  };
  u32(version);
  u32(0);
  auto chunk = [&](std::string_view data, kelprun::u32 type, char pad) {
    std::string padded(data);
    while (padded.size() % 4 != 0) padded.push_back(pad);
    u32(static_cast<kelprun::u32>(padded.size()));
    u32(type);
    out += padded;
  };
  chunk(json, 0x4E4F534A, ' ');
  if (!bin.empty()) chunk(bin, 0x004E4942, '\0');
  return out;
}

// Floats as little-endian bytes.
inline std::string float_bytes(const std::vector<float>& values) {
  std::string out(values.size() * 4, '\0');
  std::memcpy(out.data(), values.data(), out.size());
  return out;
}

}  // namespace talvok::test
