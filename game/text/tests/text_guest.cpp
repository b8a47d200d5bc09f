/*
 * Drives the guest's text functions from host tests: a wrapper places its input in guest memory,
 * calls one guest function by symbol and reads the outcome back. The conversions share one output
 * area, so each result is copied into a Converted before a later call overwrites it. That area is
 * filled with a known byte first, which lets the readers tell whether the call wrote past the
 * expected end.
 */
#include "text_guest.h"

#include <stdexcept>

#include "talvok/disc_writer/code_tables.h"

namespace text_test {

namespace symbols = recompiled_game_text_calls::symbols;

namespace {

constexpr u8 kFill = 0xAA;
constexpr u32 kFillBytes = 64;

}  // namespace

TextGuest::TextGuest(bool table) : guest_(game_text_calls_program()) {
  if (!table) return;
  const std::string bytes = talvok::disc_writer::jis_to_ucs_table();
  // The table has to be in guest memory before the guest is given its address.
  poke(kTable, bytes);
  call(symbols::sym_text_set_table, {kTable});
}

u32 TextGuest::call(u32 function, std::initializer_list<u32> args) {
  u32 result = 0;
  // A guest stop becomes an exception, so a returned value always comes from a completed call.
  if (!guest_.call(function, args, result)) {
    throw std::runtime_error("the guest stopped: " + guest_.runtime().error_text());
  }
  return result;
}

void TextGuest::poke(u32 address, const std::string& bytes) {
  guest_.runtime().memory.copy_in(address, {reinterpret_cast<const u8*>(bytes.data()), bytes.size()});
}

u32 TextGuest::put_text(const std::string& text, u32 out_bytes) {
  // Two zero bytes end a UTF-16 text as well as a byte text.
  poke(kText, text + std::string(2, '\0'));
  // Refilling removes the bytes of the previous conversion. An out_bytes of 16 fills 80 bytes: 16
  // for the output and 64 of margin.
  poke(kOut, std::string(out_bytes + kFillBytes, static_cast<char>(kFill)));
  return kText;
}

std::pair<u32, u32> TextGuest::sjis_decode(const std::string& bytes) {
  const u32 jis = call(symbols::sym_text_sjis_decode, {put_text(bytes, 0), kWords});
  return {jis, guest_.runtime().memory.load32(kWords)};
}

std::pair<u32, u32> TextGuest::utf8_decode(const std::string& bytes) { return utf8_decode_at(put_text(bytes, 0)); }

// Places no text itself: the caller must have put the bytes at the address, for example with poke.
std::pair<u32, u32> TextGuest::utf8_decode_at(u32 address) {
  const u32 code = call(symbols::sym_text_utf8_decode, {address, kWords});
  return {code, guest_.runtime().memory.load32(kWords)};
}

u32 TextGuest::jis_valid(u32 jis) { return call(symbols::sym_JisValid, {jis}); }
u32 TextGuest::jis_to_ucs(u32 jis, u32 fallback) { return call(symbols::sym_JisToUcs, {jis, fallback}); }

Converted TextGuest::utf8_out(u32 result, u32 size) {
  Converted out;
  out.result = result;
  const auto& memory = guest_.runtime().memory;
  u32 at = 0;
  for (; at < size; ++at) {
    const char c = static_cast<char>(memory.load8(kOut + at));
    if (c == '\0') break;
    out.bytes += c;
  }
  // The scan stops at `size`, so an output with no NUL inside it, or a size of 0, counts as
  // unterminated.
  out.terminated = at < size;
  for (u32 i = size; i < size + kFillBytes; ++i) out.within &= memory.load8(kOut + i) == kFill;
  return out;
}

Converted TextGuest::ucs2_out(u32 result) {
  Converted out;
  out.result = result;
  const auto& memory = guest_.runtime().memory;
  for (u32 i = 0; i < result; ++i) out.bytes += static_cast<char>(memory.load8(kOut + i));
  // The margin starts right after the counted bytes, so even a terminator written there clears
  // `within`.
  for (u32 i = result; i < result + kFillBytes; ++i) out.within &= memory.load8(kOut + i) == kFill;
  return out;
}

Converted TextGuest::sjis_to_utf8(const std::string& text, u32 size) {
  const u32 address = put_text(text, size);
  return utf8_out(call(symbols::sym_CodeSjisToUtf8, {kOut, size, address}), size);
}

Converted TextGuest::utf16_to_utf8(const std::vector<u16>& text, u32 size) {
  std::string bytes;
  // Low byte first: the unit 0x3042 becomes the bytes 42 30.
  for (const u16 unit : text) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  const u32 address = put_text(bytes, size);
  return utf8_out(call(symbols::sym_CodeUtf16ToUtf8, {kOut, size, address}), size);
}

Converted TextGuest::utf8_to_ucs2(const std::string& text) {
  // A character takes at least one input byte and gives two output bytes, so twice the text's size
  // is enough.
  const u32 address = put_text(text, static_cast<u32>(text.size()) * 2);
  return ucs2_out(call(symbols::sym_CodeUtf8ToUcs2, {kOut, address}));
}

Converted TextGuest::utf8_to_ucs2_at(u32 address) {
  // The fill is 256 bytes, so a result of up to 192 bytes, or 96 characters, keeps its whole
  // 64-byte margin inside it.
  poke(kOut, std::string(kFillBytes * 4, static_cast<char>(kFill)));
  return ucs2_out(call(symbols::sym_CodeUtf8ToUcs2, {kOut, address}));
}

Converted TextGuest::sjis_to_ucs2(const std::string& text) {
  const u32 address = put_text(text, static_cast<u32>(text.size()) * 2);
  return ucs2_out(call(symbols::sym_CodeSjisToUcs2, {kOut, address}));
}

Converted TextGuest::sjis_text_to_ucs2(const std::string& text, u32 limit) {
  const u32 address = put_text(text, static_cast<u32>(text.size()) * 2);
  return ucs2_out(call(symbols::sym_CodeSjisTextToUcs2Max, {kOut, address, limit}));
}

}  // namespace text_test
