#pragma once
#include <cstddef>
#include <cstdint>

// Takes a fuzzer's input a byte or a little-endian word at a time; past the end it reads 0,
// so every input gives a whole run.
struct FuzzReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  std::uint32_t byte() { return at < size ? data[at++] : 0; }
  std::uint32_t word() { return byte() | byte() << 8 | byte() << 16 | byte() << 24; }
};
