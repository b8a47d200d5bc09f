// The text manager on fuzzed messages and insertions: a main text and two inserted ones with
// any codes and operand counts, eight frames of reveal, marquee, layout and box commands, the
// box's settings from the bytes: the guest never stops and the queue stays in its buffer.
#include <cstdlib>
#include <cstring>

#include "kelprun/hle.h"
#include "ui2d_guest.h"

namespace {

using ui2d_test::u32;
namespace symbols = recompiled_game_ui2d_calls::symbols;

constexpr u32 kMessages = GuestCall::kInput + 0x30000;
constexpr u32 kMessageBytes = 0x4000;
constexpr u32 kIoOpen = 0x109F50BC;
constexpr std::size_t kHeader = 16;  // capacity, flags, align, limits, scroll, slots

u32 word(const kelprun::u8* data) { return data[0] | data[1] << 8 | data[2] << 16 | static_cast<u32>(data[3]) << 24; }

// A message resource at `at` holding `bytes` of units.
void put_message(kelprun::GuestMemory& memory, u32 at, const kelprun::u8* units, u32 bytes) {
  memory.store16(at + 40, static_cast<uint16_t>(bytes));
  memory.store32(at + 44, bytes == 0 ? 0 : 48);
  memory.copy_in(at + 48, {units, bytes});
}

ui2d_test::Ui2dGuest& guest() {
  static ui2d_test::Ui2dGuest* g = [] {
    auto* made = new ui2d_test::Ui2dGuest;
    kelprun::register_hle(made->guest().runtime(), "IoFileMgrForUser", kIoOpen,
                          [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
                            ctx.gpr(kelprun::AllegrexContext::kV0) = 0x80010002;
                          });
    return made;
  }();
  return *g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  if (size < kHeader || size > 3 * kMessageBytes) return 0;
  ui2d_test::Ui2dGuest& g = guest();
  static kelprun::RamSnapshot start = ui2d_test::fuzz_start(g);
  start.restore();
  kelprun::GuestMemory& memory = g.guest().runtime().memory;
  const u32 capacity = word(data) % 600;
  const u32 flags = word(data + 4) & 0x35C;
  try {
    const u32 box = g.call(symbols::sym_ui2d_txt_box, {capacity, flags});
    if (box == 0xFFFFFFFF) std::abort();  // the first box of a fresh manager is always made
    g.call(symbols::sym_TxtSetAlign, {box, data[8] % 9u});
    g.call(symbols::sym_TxtBoxParam, {box, data[9] % 40u, 1, 1});
    g.call(symbols::sym_TxtBoxParam, {box, data[10] % 8u, 3, 1});
    g.call(symbols::sym_TxtSetScroll, {box, data[11] % 8u, 0});
    // The rest in three parts: the main text and the texts of two slots.
    const std::size_t rest = size - kHeader;
    const u32 part = static_cast<u32>(rest / 3);
    for (u32 m = 0; m < 3; ++m) {
      const u32 bytes = m == 2 ? static_cast<u32>(rest - 2 * part) : part;
      put_message(memory, kMessages + m * kMessageBytes, data + kHeader + m * part, bytes & ~1u);
    }
    g.call(symbols::sym_TxtSetText, {box, kMessages});
    g.call(symbols::sym_TxtInsertText, {box, 1u + data[12] % 31u, kMessages + kMessageBytes});
    g.call(symbols::sym_TxtInsertText, {box, 1u + data[13] % 31u, kMessages + 2 * kMessageBytes});
    for (int frame = 0; frame < 8; ++frame) {
      if (frame == 4 && (data[14] & 1) != 0) g.call(symbols::sym_TxtRevealAll, {box});
      g.call(symbols::sym_TxtFrame, {});
      g.call(symbols::sym_ui2d_flush_front, {});
      if (g.used() > 0x18000) std::abort();
      g.call(symbols::sym_Draw2dReset, {});
    }
    g.call(symbols::sym_ui2d_term, {});
  } catch (const std::exception&) {
    std::abort();
  }
  return 0;
}
