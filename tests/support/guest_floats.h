/*
 * Moves float arrays to and from guest memory with bit_cast, so a value is never converted and
 * comparisons can be exact to the bit.
 */
#pragma once
#include <array>
#include <bit>
#include <cstddef>

#include "kelprun/guest_memory.h"

namespace test_support {

// Floats in guest memory as their bits, one word each.
template <std::size_t N>
std::array<float, N> read_floats(kelprun::GuestMemory& memory, kelprun::u32 address) {
  std::array<float, N> out;
  // Element i lies 4 * i bytes on: element 3 of an array at 0x1000 is read from 0x100C.
  for (std::size_t i = 0; i < N; ++i) out[i] = std::bit_cast<float>(memory.load32(address + 4 * static_cast<kelprun::u32>(i)));
  return out;
}

template <std::size_t N>
kelprun::u32 write_floats(kelprun::GuestMemory& memory, kelprun::u32 address, const std::array<float, N>& values) {
  for (std::size_t i = 0; i < N; ++i) memory.store32(address + 4 * static_cast<kelprun::u32>(i), std::bit_cast<kelprun::u32>(values[i]));
  return address;
}

}  // namespace test_support
