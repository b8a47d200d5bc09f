#pragma once
#include <array>
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

#include "kelprun/types.h"

namespace kelprun {

// SHA-256 as published in FIPS 180-4, computed incrementally.
class Sha256 {
 public:
  Sha256();
  void update(std::span<const u8> bytes);
  std::array<u8, 32> finish();

 private:
  void compress(const u8* block);

  std::array<u32, 8> state_;
  std::array<u8, 64> buffer_{};
  std::size_t buffered_ = 0;
  u64 total_bytes_ = 0;
};

// 64 lower-case hexadecimal characters.
std::string sha256_hex(std::span<const u8> bytes);
std::string to_hex(std::span<const u8> digest);

// The digest of a whole file. Throws Error when the file cannot be opened or read.
std::string file_sha256(const std::filesystem::path& path);

}  // namespace kelprun
