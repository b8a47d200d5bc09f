#pragma once
// One input of the face resource fuzzer (as its start test runs it too).
// Fuzzed face resources through the recompiled battle rules: a ".fan" animation, a ".bpo"
// pose (every pose number) and a ".amo" mouth sequence (every sequence number) of sizes and
// bytes from the input, given to a fighter with the face test fixture's model and pictures;
// the animation is started and stepped 300 times, set to drawn times between steps, with
// the blink timer running. Each call ends normally; the resources are unchanged, and of the
// two fighter objects only the face state is written.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "game_battle_calls_program.h"
#include "started_battle.h"
#include "support/clock_at_zero.h"
#include "support/fuzz_reader.h"
#include "support/guest_call.h"

namespace face_anim_fuzz {

namespace symbols = recompiled_game_battle_calls::symbols;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kStride = 0x3000, kObjectBytes = 11712, kResources = 0x40000, kMostBytes = 0x4000;
constexpr u32 kFaceAnims = 96, kFacePoses = 352, kFaceMouths = 384, kFaceState = 416, kFaceStateEnd = 504;
constexpr u32 kState = 528, kAction = 1512, kTimeStep = 1648, kBlinkPeriod = 436;
constexpr u32 kEntryBytes = 68, kEntryData = 52, kEntrySize = 56, kSteps = 300;
constexpr u32 kTimes = GuestCall::kInput + kResources + 3 * (kMostBytes + 0x100);

inline u32 fighter(u32 i) { return GuestCall::kInput + kStride * i; }

inline void fail(const char* what, u32 offset) {
  std::fprintf(stderr, "%s (offset %u)\n", what, offset);
  std::abort();
}

inline std::vector<u8> bytes_at(GuestCall& guest, u32 at, u32 count) {
  std::vector<u8> out(count);
  guest.runtime().memory.copy_out(at, out);
  return out;
}

// The resource's bytes from the input at the entry's place, its entry written after them;
// the entry's address.
inline u32 put_resource(GuestCall& guest, u32 offset, std::span<const u8> bytes) {
  const u32 data = guest.put(offset, bytes);
  const u32 entry = GuestCall::kInput + offset + ((static_cast<u32>(bytes.size()) + 3) & ~3u);
  auto& memory = guest.runtime().memory;
  for (u32 w = 0; w < kEntryBytes; w += 4) memory.store32(entry + w, 0);
  memory.store32(entry + kEntryData, data);
  memory.store32(entry + kEntrySize, static_cast<u32>(bytes.size()));
  return entry;
}

inline void set_up(GuestCall& guest) {
  start_battle(guest, [&] {
    u32 slot = 0;
    test_support::register_clock_at_zero(guest.runtime());
    battle_call(guest, symbols::sym_battle_math_start, {});
    guest.call(symbols::sym_battle_add, {fighter(0), 0}, slot);
    guest.call(symbols::sym_battle_add, {fighter(1), 1}, slot);
    battle_call(guest, symbols::sym_face_fixture, {fighter(0), fighter(1)});
  });
}

inline void input(GuestCall& guest, const uint8_t* data, std::size_t size) {
  if (size < 10 || size > 3 * kMostBytes + 10) return;
  guest.back_to_start();
  auto& memory = guest.runtime().memory;
  const u32 f = fighter(0), o = fighter(1);

  // Ten header bytes: the three resources' sizes, then the fighter's no-blink and no-look
  // flags, action, blink period and time step (0.5 to 4).
  FuzzReader in{data, size};
  const u32 sizes[3] = {in.word() % kMostBytes, in.byte() % 64, in.byte() % 128};
  memory.store32(f + kState, (in.byte() & 0x6u) << 24);
  memory.store32(f + kAction, in.byte() % 4 == 0 ? 128 : 0);
  memory.store32(f + kBlinkPeriod, 60 + in.byte() % 121);
  memory.store32(f + kTimeStep, std::bit_cast<u32>(0.5f * static_cast<float>(1 + in.byte() % 8)));
  std::vector<u8> files[3];
  const u32 offsets[3] = {kResources, kResources + kMostBytes + 0x100, kResources + 2 * (kMostBytes + 0x100)};
  u32 entries[3] = {};
  for (u32 k = 0; k < 3; ++k) {
    const std::size_t from = std::min(in.at, size), to = std::min(from + sizes[k], size);
    files[k].assign(data + from, data + to);
    in.at = to;
    entries[k] = put_resource(guest, offsets[k], files[k]);
  }
  memory.store32(f + kFaceAnims, entries[0]);
  for (u32 n = 0; n < 8; ++n) {
    memory.store32(f + kFacePoses + 4 * n, entries[1]);
    memory.store32(f + kFaceMouths + 4 * n, entries[2]);
  }
  const std::vector<u8> fighter_before = bytes_at(guest, f, kObjectBytes);
  const std::vector<u8> opponent_before = bytes_at(guest, o, kObjectBytes);

  battle_call(guest, symbols::sym_ChrFaceAnimStart, {f, 0});
  // The steps in one guest run, the times they are set to after every tenth from the input.
  FuzzReader times{data, size};
  for (u32 n = 0; n < kSteps / 10; ++n) memory.store32(kTimes + 4 * n, times.word() % 0x20000);
  battle_call(guest, symbols::sym_face_steps, {f, kTimes, kSteps});

  for (u32 k = 0; k < 3; ++k) {
    const u32 at = GuestCall::kInput + offsets[k];
    if (bytes_at(guest, at, static_cast<u32>(files[k].size())) != files[k]) fail("a resource was written", k);
  }
  const std::vector<u8> fighter_after = bytes_at(guest, f, kObjectBytes);
  const std::vector<u8> opponent_after = bytes_at(guest, o, kObjectBytes);
  for (u32 b = 0; b < kObjectBytes; ++b) {
    if (opponent_after[b] != opponent_before[b]) fail("the opponent was written", b);
    const bool face = b >= kFaceState && b < kFaceStateEnd;
    if (!face && fighter_after[b] != fighter_before[b]) fail("the fighter was written outside its face", b);
  }
}

}  // namespace face_anim_fuzz
