#pragma once
#include <string>
#include <vector>

#include "game_text_calls_program.h"
#include "kelprun/types.h"
#include "support/guest_call.h"

// The text codes' guest entries for host tests and the benchmark: the tool's JIS table in
// guest memory, texts in, converted bytes out.
namespace text_test {

using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

// A conversion's result: what the call returned and the bytes it wrote.
struct Converted {
  u32 result = 0;
  std::string bytes;     // up to the terminator (UTF-8), or the bytes counted (UCS-2)
  bool terminated = false;
  bool within = true;    // nothing written at or past `size`
};

class TextGuest {
 public:
  // Guest addresses of the areas below the input area.
  static constexpr u32 kTable = GuestCall::kInput;
  static constexpr u32 kText = GuestCall::kInput + 0x100000;
  static constexpr u32 kOut = GuestCall::kInput + 0x200000;
  static constexpr u32 kWords = GuestCall::kInput + 0x300000;

  // With the tool's JIS to UCS-2 table, or with none when `table` is false.
  explicit TextGuest(bool table = true);

  std::pair<u32, u32> sjis_decode(const std::string& bytes);  // JIS code, bytes taken
  std::pair<u32, u32> utf8_decode(const std::string& bytes);  // code point, bytes taken
  std::pair<u32, u32> utf8_decode_at(u32 address);
  u32 jis_valid(u32 jis);
  u32 jis_to_ucs(u32 jis, u32 fallback);
  Converted sjis_to_utf8(const std::string& text, u32 size);
  Converted utf16_to_utf8(const std::vector<u16>& text, u32 size);
  Converted utf8_to_ucs2(const std::string& text);
  Converted utf8_to_ucs2_at(u32 address);
  Converted sjis_to_ucs2(const std::string& text);
  Converted sjis_text_to_ucs2(const std::string& text, u32 limit);
  // Copies the bytes to any guest address (RAM only).
  void poke(u32 address, const std::string& bytes);
  GuestCall& guest() { return guest_; }
  u32 call(u32 function, std::initializer_list<u32> args);

 private:
  // The text at kText, and `out_bytes` bytes and a margin of fill at kOut.
  u32 put_text(const std::string& text, u32 out_bytes);
  Converted utf8_out(u32 result, u32 size);
  Converted ucs2_out(u32 result);
  GuestCall guest_;
};

}  // namespace text_test
