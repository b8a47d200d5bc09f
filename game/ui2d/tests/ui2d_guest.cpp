/*
 * Drives a recompiled guest program from the host for tests: each wrapper passes 32-bit words to a
 * guest function and hands back its result. Calls go through `call`, which turns a stopped guest
 * into a C++ exception. Longer inputs are first written to guest memory at `kArgs`, and longer
 * results are read back from `kOut`. Both areas are shared between wrappers, so results are copied
 * into a host vector before returning, ahead of the next call that may overwrite them.
 */
#include "ui2d_guest.h"

#include <stdexcept>
#include <string>

#include "kelprun/hle.h"
#include "support/clock_at_zero.h"

namespace ui2d_test {

namespace symbols = recompiled_game_ui2d_calls::symbols;

namespace {
constexpr u32 kHeapBytes = 0x3F0000;
constexpr u32 kLayers = 21;
constexpr u32 kPrintf = 0x13A5ABEF;
}  // namespace

// Both handlers are registered before the setup call, so a line printed during setup is already
// captured. The print handler holds `this`, so the object must stay at the same address while the
// guest can still run.
Ui2dGuest::Ui2dGuest(u32 buffer_bytes, u32 mode) : guest_(game_ui2d_calls_program()) {
  test_support::register_clock_at_zero(guest_.runtime());
  // The printed lines: the text is the format itself (a0).
  kelprun::register_hle(guest_.runtime(), "SysMemUserForUser", kPrintf,
                        [this](kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx) {
                          printed_.push_back(runtime.memory.read_string(ctx.gpr(kelprun::AllegrexContext::kA0), 256));
                          ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
                        });
  // The signed cast keeps an error readable: a returned 0xFFFFFFFF is stored as -1.
  init_ = static_cast<int32_t>(call(symbols::sym_ui2d_setup, {kHeapBytes, buffer_bytes, kLayers, mode}));
}

void Ui2dGuest::show_frame() {
  constexpr u32 kGetFrameBuf = 0xEEDA2E54, kVideoMemory = 0x04000000, kLine = 512, kFormat5650 = 1;
  kelprun::register_hle(guest_.runtime(), "sceDisplay", kGetFrameBuf,
                        [](kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx) {
                          using C = kelprun::AllegrexContext;
                          // The handler writes through a0, a1 and a2 without checking them, so the
                          // guest must pass three writable addresses.
                          runtime.memory.store32(ctx.gpr(C::kA0), kVideoMemory);
                          runtime.memory.store32(ctx.gpr(C::kA1), kLine);
                          runtime.memory.store32(ctx.gpr(C::kA2), kFormat5650);
                          ctx.gpr(C::kV0) = 0;
                        });
}

u32 Ui2dGuest::call(u32 function, std::initializer_list<u32> args) {
  u32 result = 0;
  if (!guest_.call(function, args, result)) {
    // A fatal stop prints its line first: a0 holds it.
    const u32 line = guest_.runtime().context.gpr(kelprun::AllegrexContext::kA0);
    throw std::runtime_error("the guest stopped: " + guest_.runtime().error_text() + ": " +
                             guest_.runtime().memory.read_string(line, 200));
  }
  return result;
}

u32 Ui2dGuest::load(u32 address) { return guest_.runtime().memory.load32(address); }

void Ui2dGuest::store(u32 address, std::initializer_list<u32> words) {
  // The comma keeps the address step inside the loop body, so words land 4 bytes apart.
  for (const u32 w : words) guest_.runtime().memory.store32(address, w), address += 4;
}

std::vector<u32> Ui2dGuest::command(u32 pass, u32 index, u32 words) {
  // The size goes over in bytes, so 3 words are sent as 12. A zero result gives an empty vector
  // and `kOut` is not read.
  if (call(symbols::sym_ui2d_command, {pass, index, 4 * words, kOut}) == 0) return {};
  std::vector<u32> out(words);
  for (u32 i = 0; i < words; ++i) out[i] = load(kOut + 4 * i);
  return out;
}

void Ui2dGuest::update(u32 layout) { call(symbols::sym_ui2d_update, {layout}); }

u32 Ui2dGuest::create(u32 parts) { return call(symbols::sym_LytCreate, {parts}); }

u32 Ui2dGuest::part(u32 layout, u32 index) { return call(symbols::sym_LytGetPart, {layout, index}); }

int32_t Ui2dGuest::op(u32 part, Op op, std::initializer_list<u32> args) {
  u32 at = kArgs;
  // Only the given words are written; the rest of the block is not cleared here.
  for (const u32 a : args) guest_.runtime().memory.store32(at, a), at += 4;
  return static_cast<int32_t>(call(symbols::sym_ui2d_op, {part, op, kArgs}));
}

std::vector<u32> Ui2dGuest::run(u32 layout, u32 frames, u32 index, u32 offset, u32 words, u32 step, u32 paused) {
  call(symbols::sym_ui2d_run, {layout, frames, step, paused, index, offset, words, kOut});
  // Frames lie back to back: with 3 words per frame, frame 2 starts at index 6, which is `kOut` +
  // 24.
  std::vector<u32> out(frames * words);
  for (u32 i = 0; i < out.size(); ++i) out[i] = load(kOut + 4 * i);
  return out;
}

std::vector<Queued> Ui2dGuest::queued(u32 pass) {
  const u32 n = call(symbols::sym_ui2d_queued, {pass, kOut});
  std::vector<Queued> out;
  // A record is three words, so record 2 is read from offsets 24, 28 and 32.
  for (u32 i = 0; i < n; ++i) out.push_back({load(kOut + 12 * i), load(kOut + 12 * i + 4), load(kOut + 12 * i + 8)});
  return out;
}

void Ui2dGuest::sprite(int32_t layer, u32 tag, u32 mode) {
  call(symbols::sym_ui2d_sprite, {static_cast<u32>(layer), tag, mode});
}

void Ui2dGuest::poly(int32_t layer, float x4) { call(symbols::sym_ui2d_poly, {static_cast<u32>(layer), bits(x4)}); }

u32 Ui2dGuest::used() { return call(symbols::sym_ui2d_used, {}); }

std::vector<u32> Ui2dGuest::mode_words(const std::vector<u32>& modes) {
  for (u32 i = 0; i < modes.size(); ++i) guest_.runtime().memory.store32(kArgs + 4 * i, modes[i]);
  const int32_t n = static_cast<int32_t>(call(symbols::sym_ui2d_mode_words, {kArgs, static_cast<u32>(modes.size()), kOut}));
  // This test must precede the `size_t` cast, which would turn -1 into an enormous vector size.
  if (n < 0) throw std::runtime_error("the list overflowed");
  std::vector<u32> out(static_cast<size_t>(n));
  for (u32 i = 0; i < out.size(); ++i) out[i] = load(kOut + 4 * i);
  return out;
}

}  // namespace ui2d_test
