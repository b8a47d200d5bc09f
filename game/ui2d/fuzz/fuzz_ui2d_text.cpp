// The text renderers on fuzzed glyph metrics, option blocks and strings: the line, laid-out and
// scaled texts never stop the guest, keep the queue within its buffer and write nothing of the
// options block but the marquee's position and pause and the measured size.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui2d_text_guest.h"

namespace {

using ui2d_test::u32;
namespace symbols = recompiled_game_ui2d_calls::symbols;

constexpr u32 kGlyphs = GuestCall::kInput + 0x10000 + 0x8000;
constexpr u32 kOptions = GuestCall::kInput + 0x30000;
constexpr std::size_t kHeader = 8 * 7 * 4 + 12 * 4 + 16;  // 8 glyphs, the block, limit x y size

u32 word(const kelprun::u8* data) { return data[0] | data[1] << 8 | data[2] << 16 | static_cast<u32>(data[3]) << 24; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static ui2d_test::Ui2dGuest guest;
  if (size < kHeader || size > 0x2000) return 0;
  kelprun::GuestMemory& memory = guest.guest().runtime().memory;
  // Glyphs with small metrics: code, atlas place, size and top from the bytes.
  for (u32 i = 0; i < 8; ++i) {
    const kelprun::u8* g = data + 28 * i;
    const u32 words[7] = {word(g) & 0xFFFF, g[4] % 200u, g[5] % 200u, g[6] % 40u, g[7] % 40u, 0,
                          static_cast<u32>(static_cast<int8_t>(g[8]))};
    for (u32 k = 0; k < 7; ++k) memory.store32(kGlyphs + 28 * i + 4 * k, words[k]);
  }
  guest.call(symbols::sym_Draw2dReset, {});
  guest.call(symbols::sym_ui2d_glyphs, {kGlyphs, 8});
  u32 block[12];
  for (u32 i = 0; i < 12; ++i) block[i] = word(data + 224 + 4 * i);
  for (u32 i = 0; i < 12; ++i) memory.store32(kOptions + 4 * i, block[i]);
  const kelprun::u8* tail = data + 272;
  const u32 limit = word(tail), x = word(tail + 4) % 2048 - 1024, y = word(tail + 8) % 2048 - 1024;
  const u32 text_size = word(tail + 12) % 1000;
  std::string text(reinterpret_cast<const char*>(data + kHeader), size - kHeader);
  text = text.substr(0, text.find('\0'));
  const u32 address = GuestCall::kInput + 0x20000;
  memory.copy_in(address, {reinterpret_cast<const kelprun::u8*>(text.c_str()), text.size() + 1});
  try {
    guest.call(symbols::sym_TextDrawLine, {address, x, y, 0xFFFFFFFF, 1});
    guest.call(symbols::sym_TextDrawLaidOut, {address, limit, x, y, 0xFFFFFFFF, 2, kOptions});
    guest.call(symbols::sym_TextDrawScaled, {address, x, y, 0xFFFFFFFF, 3, text_size});
  } catch (const std::exception&) {
    std::abort();
  }
  if (guest.used() > 0x18000) std::abort();
  for (u32 i = 0; i < 12; ++i) {
    const bool written = i == 5 || i == 6 || i == 10 || i == 11;
    if (!written && memory.load32(kOptions + 4 * i) != block[i]) std::abort();
  }
  return 0;
}
