/*
 * Asks the host's iconv for each 16-bit JIS code and collects the answers in a forward table,
 * which is then either serialised or inverted. An index becomes EUC bytes, the bytes become one
 * UCS-2 value or 0, and the entries are written low byte first. The two public functions share no
 * cached state, so each one repeats the full pass over iconv.
 */
#include "talvok/disc_writer/code_tables.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace talvok::disc_writer {
namespace {

constexpr std::size_t kEntries = 0x10000;

// The EUC-JISX0213 bytes of a JIS code; empty for an index that is no code.
std::string euc_bytes(std::uint32_t jis) {
  // Single-byte indexes outside both ranges, such as 0x90, fall through to the row test, where
  // their row of 0 rejects them.
  if (jis < 0x80) return std::string(1, static_cast<char>(jis));
  if (jis >= 0xA1 && jis <= 0xDF) return {'\x8E', static_cast<char>(jis)};
  const std::uint32_t row = (jis >> 8) & 0x7F;
  const std::uint32_t cell = jis & 0xFF;
  if (row < 0x21 || row > 0x7E || cell < 0x21 || cell > 0x7E) return {};
  std::string bytes;
  // 0x2121 gives A1 A1, while 0xA121 has the same row and cell but gives 8F A1 A1.
  if ((jis & 0x8000) != 0) bytes += '\x8F';
  bytes += static_cast<char>(row | 0x80);
  bytes += static_cast<char>(cell | 0x80);
  return bytes;
}

class Decoder {
 public:
  Decoder() : cd_(iconv_open("UTF-32LE", "EUC-JISX0213")) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no EUC-JISX0213");
  }
  ~Decoder() { iconv_close(cd_); }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // The one UCS-2 value of the bytes, 0 when they give none, several or one above U+FFFF.
  std::uint16_t ucs2(const std::string& bytes) {
    if (bytes.empty()) return 0;
    // Returns the descriptor to its initial state, so a code that failed or was left half
    // converted cannot affect this one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::array<std::uint32_t, 4> out{};
    char* in_at = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char* out_at = reinterpret_cast<char*>(out.data());
    std::size_t out_left = sizeof out;
    if (iconv(cd_, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) return 0;
    // A character that might combine with the next is held until the flush.
    if (iconv(cd_, nullptr, nullptr, &out_at, &out_left) == static_cast<std::size_t>(-1)) return 0;
    // Exactly four bytes written means exactly one UTF-32 code point.
    if (in_left != 0 || sizeof out - out_left != 4 || out[0] > 0xFFFF) return 0;
    return static_cast<std::uint16_t>(out[0]);
  }

 private:
  iconv_t cd_;
};

std::vector<std::uint16_t> jis_to_ucs_entries() {
  Decoder decoder;
  std::vector<std::uint16_t> entries(kEntries);
  // Index 0 is skipped and keeps its 0.
  for (std::uint32_t jis = 1; jis < kEntries; ++jis) entries[jis] = decoder.ucs2(euc_bytes(jis));
  return entries;
}

std::string as_bytes(const std::vector<std::uint16_t>& entries) {
  std::string bytes(entries.size() * 2, '\0');
  for (std::size_t i = 0; i < entries.size(); ++i) {
    bytes[2 * i] = static_cast<char>(entries[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(entries[i] >> 8);
  }
  return bytes;
}

}  // namespace

std::string jis_to_ucs_table() { return as_bytes(jis_to_ucs_entries()); }

std::string ucs_to_jis_table() {
  const std::vector<std::uint16_t> forward = jis_to_ucs_entries();
  std::vector<std::uint16_t> reverse(kEntries);
  for (std::uint32_t jis = 1; jis < kEntries; ++jis) {
    const std::uint16_t ucs = forward[jis];
    // Codes are visited in ascending order and a filled slot is left alone, so the lowest code
    // wins.
    if (ucs != 0 && reverse[ucs] == 0) reverse[ucs] = static_cast<std::uint16_t>(jis);
  }
  return as_bytes(reverse);
}

}  // namespace talvok::disc_writer
