// One input of the widget and shooting-scene fuzzers, shared with the test that runs two
// inputs in either order. Each input starts from the RAM set up once (the 2D set-up of
// fuzz_start and what the fuzzer adds to it); a stopped run or a failed end check is a
// finding: the process aborts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <utility>
#include <vector>

#include "kelprun/ram_snapshot.h"
#include "kelprun/types.h"
#include "ui2d_guest.h"

namespace ui2d_fuzz {

using kelprun::u32;
using kelprun::u8;
namespace symbols = recompiled_game_ui2d_calls::symbols;

// Fills `bytes` with the input repeated (its last copy cut at the end), doubling the filled part
// with each copy: a short input fills 64 KB in a few copies, not in a copy per repetition.
inline void fill_repeated(std::vector<u8>& bytes, const u8* data, std::size_t size) {
  std::size_t filled = std::min(size, bytes.size());
  std::copy_n(data, filled, bytes.begin());
  while (filled < bytes.size()) {
    const std::size_t count = std::min(filled, bytes.size() - filled);
    std::copy_n(bytes.begin(), count, bytes.begin() + static_cast<std::ptrdiff_t>(filled));
    filled += count;
  }
}

// A run of the widget or layout entry: the most bytes the queue held, which must stay within
// its buffer, and the heap must get every block back; a stop or a broken bound aborts.
inline int32_t queue_run(ui2d_test::Ui2dGuest& g, u32 entry, std::initializer_list<u32> args) {
  try {
    const u32 heap = g.call(symbols::sym_ui2d_heap_used, {});
    const auto most = static_cast<int32_t>(g.call(entry, args));
    if (most < 0 || most > 0x18000 || g.call(symbols::sym_ui2d_heap_used, {}) != heap) std::abort();
    return most;
  } catch (const std::exception&) {
    std::abort();
  }
}

// The widget fuzzer: its start has the ranking atlas registered, which the name label draws over.
inline kelprun::RamSnapshot widgets_start(ui2d_test::Ui2dGuest& g) {
  return ui2d_test::fuzz_start(g, [&g] { g.call(symbols::sym_ui2d_register, {0x14, 1}); });
}

// The widget and gauge kinds from the input (repeated to fill the bytes the guest reads) for
// eight frames (queue_run).
inline int32_t widgets_input(ui2d_test::Ui2dGuest& g, kelprun::RamSnapshot& start, const u8* data, std::size_t size) {
  constexpr u32 kMaxInput = 0x2000;
  constexpr u32 kFilled = 0x1000;
  constexpr u32 kInputAt = GuestCall::kInput + 0x40000;
  if (size == 0 || size > kMaxInput) return 0;
  start.restore();
  // Short inputs repeat, so that they already reach the fighters and the parts' words.
  static std::vector<u8> bytes;
  bytes.resize(size > kFilled ? size : kFilled);
  fill_repeated(bytes, data, size);
  g.guest().runtime().memory.copy_in(kInputAt, bytes);
  return queue_run(g, symbols::sym_ui2d_fuzz_widgets, {kInputAt, static_cast<u32>(bytes.size()), 8});
}

// The layout fuzzer: sixteen parts from the input's bytes past its first eight (repeated to
// fill them) and a clear scratch block, run for eight frames at the input's step, paused by its
// third byte (queue_run).
constexpr u32 kLayoutPartsBytes = 16 * 944;
constexpr u32 kLayoutAt = GuestCall::kInput + 0x20000;
constexpr u32 kLayoutScratch = GuestCall::kInput + 0x30000;

inline int32_t layout_input(ui2d_test::Ui2dGuest& g, kelprun::RamSnapshot& start, const u8* data, std::size_t size) {
  constexpr u32 kScratchBytes = 0x1000;
  if (size < 8 || size > 8 + kLayoutPartsBytes) return 0;
  start.restore();
  kelprun::GuestMemory& memory = g.guest().runtime().memory;
  // The part bytes repeat to fill all sixteen parts: short inputs already give live parts
  // with tracks and kinds instead of a layout of zeros.
  static std::vector<u8> parts(kLayoutPartsBytes);
  std::fill(parts.begin(), parts.end(), u8{0});
  if (size > 8) fill_repeated(parts, data + 8, size - 8);
  memory.copy_in(kLayoutAt, parts);
  static const std::vector<u8> clear_scratch(kScratchBytes, 0);
  memory.copy_in(kLayoutScratch, clear_scratch);
  const u32 step = data[0] | data[1] << 8;
  const u32 paused = data[2] & 1;
  return queue_run(g, symbols::sym_ui2d_fuzz_layout, {kLayoutAt, 8, step, paused, kLayoutScratch});
}

// The shooting scene's start: the scene made (records, listener task, three parts, the
// player), the scratch block of matrices written, and the heap's level before the scene.
struct ScnStart {
  kelprun::RamSnapshot ram;
  u32 heap;
  u32 parts;
};

constexpr u32 kScnBytes = GuestCall::kInput + 0x20000;
constexpr u32 kScnScratch = GuestCall::kInput + 0x40000;

inline ScnStart scn_start(ui2d_test::Ui2dGuest& g) {
  constexpr u32 kScratchBytes = 0x1000;
  u32 heap = 0;
  u32 parts = 0;
  kelprun::RamSnapshot ram = ui2d_test::fuzz_start(g, [&] {
    heap = g.call(symbols::sym_ui2d_heap_used, {});
    parts = g.call(symbols::sym_scn_fuzz_scene, {});
    // The scratch block holds matrices of small floats.
    std::vector<u8> scratch(kScratchBytes);
    for (u32 i = 0; i < kScratchBytes; ++i) scratch[i] = (i % 4 == 3) ? 0x3F : static_cast<u8>(i * 7);
    g.guest().runtime().memory.copy_in(kScnScratch, scratch);
  });
  if (parts == 0) std::abort();
  return {std::move(ram), heap, parts};
}

constexpr u32 kScnFrames = 5;
// The most bytes an input of the shooting-scene fuzzer may have; it lies at kScnBytes repeated
// to this size.
constexpr u32 kScnMaxBytes = 0x10000;

// Scene records from the input run for kScnFrames frames of every step: the guest never stops
// and the heap is back at its level before the scene but for the listener task and the
// layout of the three parts.
inline void scn_input(ui2d_test::Ui2dGuest& g, ScnStart& start, const u8* data, std::size_t size) {
  if (size == 0 || size > kScnMaxBytes) return;
  start.ram.restore();
  // The input repeated to the most bytes it may have: the guest reads the records' bytes from
  // it in order, wrapping at its end, so the repetition gives the records the same bytes and
  // lets the guest copy each record in one run of words.
  static std::vector<u8> bytes(kScnMaxBytes);
  fill_repeated(bytes, data, size);
  g.guest().runtime().memory.copy_in(kScnBytes, bytes);
  try {
    const auto result = static_cast<int32_t>(
        g.call(symbols::sym_scn_fuzz_frames, {kScnBytes, kScnMaxBytes, kScnFrames, kScnScratch, start.parts}));
    if (result != 0 || g.call(symbols::sym_ui2d_heap_used, {}) != start.heap + 2) std::abort();
  } catch (const std::exception&) {
    std::abort();
  }
}

}  // namespace ui2d_fuzz
