// Bytes as a fighter's package data block (command list, byte code, button table), laid at the
// very end of guest memory so that a read past the block stops the guest: 120 frames of input
// and status words from the same bytes through binding, matching, the condition tests and the
// button table. Every call returns within the run loop's budget.
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "fighters_guest.h"

namespace {

using fighters_test::FightersGuest;
using fighters_test::u32;
namespace symbols = fighters_test::symbols;

constexpr u32 kMemoryEnd = 0x0A000000, kMaxBlock = 0x4000, kFrames = 120, kFighterBytes = 11712;
constexpr u32 kFighter = GuestCall::kInput + 0x40000, kTask = kFighter + 0x3000, kHeader = kFighter + 0x3100,
              kResource = kFighter + 0x3200;

u32 word_at(std::span<const kelprun::u8> bytes, size_t i) {
  u32 w = 0;
  for (size_t k = 0; k < 4; ++k) w |= u32{bytes[(i + k) % bytes.size()]} << (8 * k);
  return w;
}

void call(FightersGuest& g, u32 fn, std::initializer_list<u32> args) {
  try {
    g.call(fn, args);
  } catch (const std::exception&) {
    std::abort();  // a guest error: a read past the block, or a frame that does not end
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const kelprun::u8* data, std::size_t size) {
  static FightersGuest g;
  if (size < 16 || size > kMaxBlock + 8) return 0;
  const std::span<const kelprun::u8> bytes(data, size);
  const u32 block_bytes = static_cast<u32>(size - 8) & ~3u;
  if (block_bytes == 0) return 0;
  const u32 block = kMemoryEnd - block_bytes;
  // The fighter cleared, the block and each frame's input words laid in one copy each: word by
  // word they cost more than the guest's calls.
  static const std::vector<kelprun::u8> cleared(kFighterBytes, 0);
  kelprun::GuestMemory& memory = g.guest().runtime().memory;
  memory.copy_in(kFighter, cleared);
  memory.copy_in(block, bytes.subspan(8, block_bytes));
  g.store(kFighter + 32, kTask);
  g.store(kTask + 20, kHeader);
  g.store(kHeader + 88, kResource);
  g.store(kHeader + 92, block);
  g.store(kResource + 52, block);
  g.store(kResource + 56, block_bytes);
  // The list and the button table at offsets of the block the first bytes give.
  g.store(kFighter + 7204, block + (word_at(bytes, 0) % block_bytes & ~3u));
  g.store(kFighter + 7200, block + (word_at(bytes, 4) % block_bytes & ~3u));
  for (u32 s = 0; s < 6; ++s) g.store(kFighter + 740 + 84 * s + 4, s == 0 ? 0 : ~0u);
  call(g, symbols::sym_ChrBindCommands, {kFighter, static_cast<u32>(-2)});
  constexpr u32 kInputWords = 7028;  // eight words in a row
  constexpr u32 kStatusWords[] = {532, 540, 552, 556, 560};
  for (u32 frame = 0; frame < kFrames; ++frame) {
    const size_t at = 8 + 24 * frame;
    u32 inputs[8];
    for (u32 k = 0; k < 8; ++k) inputs[k] = word_at(bytes, at + 3 * k) & 0x30000FF;
    memory.copy_in(kFighter + kInputWords, {reinterpret_cast<const kelprun::u8*>(inputs), sizeof inputs});
    for (u32 k = 0; k < 5; ++k) g.store(kFighter + kStatusWords[k], word_at(bytes, at + 5 * k + 1));
    g.store(kFighter + 1652, word_at(bytes, at + 2) & 0xFFF);
    call(g, symbols::sym_ChrMatchCommands, {kFighter});
    for (u32 test = 0; test < 6; ++test) call(g, symbols::sym_ChrCommandConditions, {kFighter, test});
    call(g, symbols::sym_ChrSelectButtonMove, {kFighter, static_cast<u32>(-1), frame % 3});
    if (frame % 17 == 0) call(g, symbols::sym_ChrBindCommands, {kFighter, word_at(bytes, at) % 56 - 3});
  }
  return 0;
}
