#pragma once
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace zqv_test {

// A program's input as the bytes to place at guest addresses before it starts: put into a
// booted run's memory at once, or saved to a file that a TalvokNative child puts into its
// memory once the executable is loaded (records of address, size and bytes, little-endian).
class GuestWrites {
 public:
  void put(kelprun::u32 address, std::span<const kelprun::u8> bytes);
  void put_word(kelprun::u32 address, kelprun::u32 value);
  void put_text(kelprun::u32 address, const std::string& text);  // zero-ended
  void apply(kelprun::GuestMemory& memory) const;
  void save(const std::filesystem::path& file) const;
  // False when the file is missing, cut short or names bytes outside guest memory.
  static bool load_and_apply(const std::filesystem::path& file, kelprun::GuestMemory& memory);

 private:
  std::vector<std::pair<kelprun::u32, std::vector<kelprun::u8>>> writes_;
};

}  // namespace zqv_test
