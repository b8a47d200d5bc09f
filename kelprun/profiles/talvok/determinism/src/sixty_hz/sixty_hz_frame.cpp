/*
 * Moves the game's state to 60 Hz once virtual time reaches start_us, then does the upkeep of each
 * frame. The conversion comes first, because pending_corrections copies each fighter's
 * acceleration into last_accel and must see the quartered one. The probe's rules read last_accel
 * and queue the pending_accel entries that are worked off here. This state sits in s.live, so a
 * snapshot slot carries it along.
 */
#include "sixty_hz/sixty_hz_frame.h"

#include <iostream>

#include "kelprun/guest_memory.h"
#include "sixty_hz/guest_words.h"
#include "sixty_hz/wait_rate.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

constexpr u32 kLimiterWord = TALVOK_GUEST_PACING_MODE;
constexpr u32 kOneVblankAFrame = 3;

void scale(kelprun::GuestMemory& memory, u32 address, float factor) {
  store_f32(memory, address, load_f32(memory, address) * factor);
}

// The state the game built at 30 Hz: script waits at half rate, fighters' speeds halved and
// accelerations quartered.
void start_conversion(DeterminismState& s, kelprun::GuestMemory& memory, u64 now) {
  s.live.started = true;
  for (const u32 context : s.live.script_contexts) halve_wait_rate(s, memory, context);
  for (u32 slot = 0; slot < 4; ++slot) {
    const std::optional<u32> fighter = counting_fighter(memory, slot);
    if (!fighter) continue;
    const u32 f = *fighter;
    for (const u32 word : {kVelocityX, kVelocityY, kVelocityZ, kVerticalVelocity, kVelocityA, kVelocityB}) {
      scale(memory, f + word, 0.5f);
    }
    scale(memory, f + kVerticalAccel, 0.25f);
    // Uses the acceleration already quartered above. A velocity of 8 with an acceleration of 4
    // becomes 4 and 1, and then the velocity drops to 3.5.
    store_f32(memory, f + kVerticalVelocity,
              load_f32(memory, f + kVerticalVelocity) - load_f32(memory, f + kVerticalAccel) * 0.5f);
  }
  std::cout << "[determinism] 60 Hz from frame " << gpu_frame_number() << " (" << now / 1000
            << " ms): " << s.wait_rates_set << " script wait rates set to 0x80\n";
}

void pending_corrections(DeterminismState& s, kelprun::GuestMemory& memory) {
  ++s.live.sixty_frame;
  for (u32 slot = 0; slot < 4; ++slot) {
    const std::optional<u32> fighter = counting_fighter(memory, slot);
    if (!fighter) {
      s.live.last_accel[slot] = 0;
      continue;
    }
    PendingAccel& pending = s.live.pending_accel[slot];
    if (pending.pending) {
      if (pending.countdown > 0) {
        --pending.countdown;
      } else {
        const u32 vertical = *fighter + kVerticalVelocity;
        // Takes off the new acceleration and half its change: with new 2 and old 0 the velocity
        // falls by 2 + 1 = 3.
        store_f32(memory, vertical,
                  load_f32(memory, vertical) - pending.new_accel -
                      (pending.new_accel - pending.old_accel) * 0.5f);
        pending.pending = false;
      }
    }
    s.live.last_accel[slot] = load_f32(memory, *fighter + kVerticalAccel);
  }
}

}  // namespace

void sixty_hz_frame(DeterminismState& s, kelprun::GuestMemory& memory) {
  const u64 now = virtual_time();
  if (!s.sixty_hz || now < s.start_us) return;
  // The conversion's frame is the first one counted.
  if (!s.live.started) start_conversion(s, memory, now);
  pending_corrections(s, memory);
  // Written only when it differs, so limiter_writes counts the times the word had to be changed.
  if (memory.load32(kLimiterWord) != kOneVblankAFrame) {
    memory.store32(kLimiterWord, kOneVblankAFrame);
    ++s.limiter_writes;
  }
}

}  // namespace talvok
