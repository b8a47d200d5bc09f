/*
 * Owns the single AudioState that the handlers, the mixer and SAS work on, and copies it whole to
 * and from numbered slots for snapshots.
 */
#include "talvok/audio/audio_state.h"

#include <memory>
#include <string>

#include "kelprun/error.h"

#include "talvok/audio/audio.h"
#include "talvok/audio/sas.h"

namespace talvok {

namespace {

// Made at the first snapshot and kept until the program ends (or a test resets them).
using SnapshotSlots = std::array<AudioState, kAudioSnapshotSlots>;

std::unique_ptr<SnapshotSlots>& snapshot_slots() {
  static std::unique_ptr<SnapshotSlots> slots;
  return slots;
}

}  // namespace

AudioState& audio_state() {
  static AudioState state;
  return state;
}

void reset_audio_state() {
  AudioState& state = audio_state();
  // Replaces everything, the SAS trace flag included.
  state = AudioState{};
  reset_sas(state.sas);
}

void audio_snapshot(u32 slot, bool save) {
  if (slot >= kAudioSnapshotSlots) {
    throw kelprun::Error("Audio snapshot slot " + std::to_string(slot) + " does not exist");
  }
  auto& slots = snapshot_slots();
  // The slots start as default states, so loading one that was not saved before gives a blank
  // AudioState.
  if (!slots) slots = std::make_unique<SnapshotSlots>();
  if (save) {
    (*slots)[slot] = audio_state();
  } else {
    audio_state() = (*slots)[slot];
  }
}

// Frees the slots; the next snapshot makes new ones.
void reset_audio_snapshots() { snapshot_slots().reset(); }

}  // namespace talvok
