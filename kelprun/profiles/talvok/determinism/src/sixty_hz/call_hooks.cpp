// The 60 Hz parts of the hooks around guest calls: the fighters' motion set-up and the script
// context's initialisation, paired last in, first out.
#include <algorithm>
#include <array>

#include "determinism_state.h"
#include "kelprun/runtime.h"
#include "sixty_hz/guest_words.h"
#include "sixty_hz/wait_rate.h"
#include "talvok/determinism/determinism.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

constexpr u32 kSeqInit = TALVOK_GUEST_SEQ_INIT;
constexpr u32 kMotionSetup = TALVOK_GUEST_MOTION_SETUP;
constexpr u32 kFighterBytes = 8192;
// The words a call record keeps, in its order.
constexpr std::array<u32, 7> kMotionWords = {kVelocityX,        kVelocityY,        kVelocityZ, kVerticalVelocity,
                                             kVelocityA,        kVelocityB,        kVerticalAccel};

// Takes the motion words before the call so that the step after it can tell which ones the call
// wrote. A fighter not wholly in memory gets zeros, but the record is still made, so the calls
// stay paired.
PendingGuestCall motion_record(const kelprun::GuestMemory& memory, u32 fighter) {
  PendingGuestCall record{kMotionSetup, fighter, {}};
  if (!memory.in_range(fighter, kFighterBytes)) return record;
  for (std::size_t i = 0; i < kMotionWords.size(); ++i) record.words[i] = memory.load32(fighter + kMotionWords[i]);
  return record;
}

// A word the call changed (by its bits) is scaled.
void scale_when_changed(DeterminismState& s, kelprun::GuestMemory& memory, u32 address, u32 before, float factor) {
  if (memory.load32(address) == before) return;
  store_f32(memory, address, load_f32(memory, address) * factor);
  ++s.stores_rescaled;
}

// Turns the per-frame values a motion set-up has just written for 30 Hz into 60 Hz ones:
// velocities are halved and the acceleration is quartered, so 8 a frame becomes 4 and an
// acceleration of -4 becomes -1. Words with unchanged bits are left alone, so a value the call did
// not touch is not scaled again.
void rescale_motion(DeterminismState& s, kelprun::GuestMemory& memory, const PendingGuestCall& record) {
  const u32 f = record.a0;
  // Null has to leave first: an empty slot reads as 0 in the search below and would match it.
  if (f == 0) return;
  u32 slot = 0;
  while (slot < 4 && counting_fighter(memory, slot).value_or(0) != f) ++slot;
  if (slot == 4) return;
  const float old_accel = as_f32(record.words[6]);
  // The acceleration is scaled first because the vertical velocity is corrected with its new
  // value.
  scale_when_changed(s, memory, f + kVerticalAccel, record.words[6], 0.25f);
  const float new_accel = load_f32(memory, f + kVerticalAccel);
  scale_when_changed(s, memory, f + kVelocityX, record.words[0], 0.5f);
  scale_when_changed(s, memory, f + kVelocityY, record.words[1], 0.5f);
  scale_when_changed(s, memory, f + kVelocityZ, record.words[2], 0.5f);
  const float vertical = load_f32(memory, f + kVerticalVelocity);
  const bool kept = memory.load32(f + kVerticalVelocity) == record.words[3];
  // A vertical velocity the call wrote is halved and loses half the new acceleration: 8 with -1
  // gives 4 + 0.5 = 4.5. One it kept only takes half the change in acceleration: 4, going from -1
  // to -2, gives 4.5, and with no change it stays 4.
  store_f32(memory, f + kVerticalVelocity,
            kept ? vertical - (new_accel - old_accel) * 0.5f : vertical * 0.5f - new_accel * 0.5f);
  ++s.stores_rescaled;
  scale_when_changed(s, memory, f + kVelocityA, record.words[4], 0.5f);
  scale_when_changed(s, memory, f + kVelocityB, record.words[5], 0.5f);
  s.live.last_accel[slot] = new_accel;
}

constexpr std::array<u32, 2> kWatchedCalls = {kSeqInit, kMotionSetup};

}  // namespace

std::span<const u32> determinism_watched_calls() { return kWatchedCalls; }

void determinism_before_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 pc) {
  DeterminismState& s = determinism_state();
  if (!s.sixty_hz || (pc != kSeqInit && pc != kMotionSetup)) return;
  const u32 a0 = ctx.gpr(kelprun::AllegrexContext::kA0);
  // Script contexts are recorded even before the start time, so that they are known once the mode
  // becomes active. Motion set-ups are recorded only while it is active, since their record leads
  // straight to rescaling.
  if (pc == kSeqInit) {
    s.live.pending_calls.push_back({kSeqInit, a0, {}});
  } else if (sixty_hz_active()) {
    s.live.pending_calls.push_back(motion_record(runtime.memory, a0));
  }
}

void determinism_after_call(kelprun::Runtime& runtime, u32 pc) {
  DeterminismState& s = determinism_state();
  // Only the newest record is compared, as nested calls return in reverse order. A call that left
  // no record finds an empty list or another routine on top and changes nothing.
  if (s.live.pending_calls.empty() || s.live.pending_calls.back().address != pc) return;
  // Copied, not referenced, because the pop destroys the element.
  const PendingGuestCall record = s.live.pending_calls.back();
  s.live.pending_calls.pop_back();
  if (pc == kMotionSetup) {
    rescale_motion(s, runtime.memory, record);
    return;
  }
  if (!runtime.memory.in_range(record.a0 + 12, 4)) return;
  std::vector<u32>& contexts = s.live.script_contexts;
  // A context initialised again at the same address is listed once.
  if (std::find(contexts.begin(), contexts.end(), record.a0) == contexts.end()) contexts.push_back(record.a0);
  if (sixty_hz_active()) halve_wait_rate(s, runtime.memory, record.a0);
}

}  // namespace talvok
