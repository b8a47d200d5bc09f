/*
 * Converts pack keys between numbers and text: 16 hexadecimal digits of address part, 8 of hash
 * and, when reading, an optional "_" with a mip level. Writing gives the full 24 digits in lower
 * case; reading takes either case and shorter keys.
 */
#include <cstdio>

#include "kelprun/saturating_numbers.h"
#include "talvok/texture_mods/texture_packs.h"

namespace talvok {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Up to `most` hexadecimal digits from `at`; the count read.
std::size_t read_hex(std::string_view text, std::size_t at, std::size_t most, kelprun::u64& value) {
  // `most` is at most 16 here, so the digits fit the 64-bit value.
  std::size_t n = 0;
  value = 0;
  while (n < most && at + n < text.size() && hex_digit(text[at + n]) >= 0) {
    value = value << 4 | static_cast<kelprun::u64>(hex_digit(text[at + n]));
    ++n;
  }
  return n;
}

}  // namespace

std::string format_pack_key(kelprun::u64 address_part, kelprun::u32 hash) {
  char text[32];
  std::snprintf(text, sizeof text, "%016llx%08x", static_cast<unsigned long long>(address_part), hash);
  return text;
}

// Digits fill the address part first, so "0812" is address part 0x812 with hash 0.
// "0812345000000908aabbccdd_2" gives hash 0xaabbccdd and level 2. When it returns false, `key` is
// unchanged.
bool parse_pack_key(std::string_view text, PackKey& key, kelprun::i32& mip_level) {
  kelprun::u64 address = 0, hash = 0;
  const std::size_t address_digits = read_hex(text, 0, 16, address);
  if (address_digits == 0) return false;
  const std::size_t hash_digits = read_hex(text, address_digits, 8, hash);
  const std::size_t end = address_digits + hash_digits;
  mip_level = 0;
  if (end < text.size()) {
    // Only an underscore may follow the digits, so a 25th digit or a stray letter rejects the key.
    if (text[end] != '_') return false;
    mip_level = kelprun::read_decimal(text.substr(end + 1));
  }
  key = {address, static_cast<kelprun::u32>(hash)};
  return true;
}

}  // namespace talvok
