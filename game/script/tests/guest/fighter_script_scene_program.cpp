// The two-fighter scene on the booted kernel with the fighters' own package scripts run each
// frame before the battle's step, as the battle runs its fighters' tasks. The battle's step is
// the harness's battle frame, the battle's passes, or only the commits when the script runs
// the passes itself. Each frame the words the test names are logged twice: after the scripts'
// step and after the battle's step. A word is named by its base (0 fighter 0, 1 fighter 1, 2
// the battle state, 3 guest address 0) and a byte offset, and read there or, with an offset
// into what that word points at, through it (a null pointer logs a marker). The result is the
// scene's start (1 or 0), the two fighters' addresses and the frames logged. The scripts draw
// into a display list begun each frame before them: its words, its drawing commands
// (primitives and calls) and the first of them are logged after them.
#include <stdint.h>

#include "battle/battle_state.h"
#include "core/base/task.h"
#include "core/platform/pad_input.h"
#include "fighters/chr_slots.h"
#include "guest_test.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "sdk/system.h"
#include "shared/fighter_object.h"
#include "tests/guest/battle_harness/harness_frame.h"
#include "tests/guest/battle_harness/harness_scene.h"

enum { kLogWords = 48, kLogFrames = 32, kLogPhases = 2, kBattleBase = 2, kAddressBase = 3 };
enum : uint32_t { kDirect = 0xFFFFFFFFu, kNullMarker = 0x4E554C4Cu };
enum { kBattleFrame = 0, kBattlePasses = 1, kCommitsOnly = 2 };
enum : uint32_t { kListWords = 16384, kPrimitive = 0x04, kCall = 0x0A };

struct WatchedWord {
  int32_t base;
  uint32_t offset;
  uint32_t through;  // kDirect: the word itself; else the offset into what it points at
};

// The run's frames, battle step and watched words, written by the test; the log, read by it.
extern "C" {
int32_t script_scene_frames;
int32_t script_scene_battle_step;
WatchedWord ScriptSceneWatch[kLogWords];
uint32_t ScriptSceneLog[kLogFrames][kLogPhases][kLogWords];
uint32_t ScriptSceneDrawn[kLogFrames][3];
}

namespace {

const uint8_t* base_of(const WatchedWord& w, FighterObject* const* fighters) {
  if (w.base == kBattleBase) return reinterpret_cast<const uint8_t*>(&GameBattle);
  if (w.base == kAddressBase) return nullptr;
  return reinterpret_cast<const uint8_t*>(fighters[w.base & 1]);
}

uint32_t word_at(const uint8_t* at) {
  uint32_t word;
  memcpy(&word, at, 4);
  return word;
}

void log_words(uint32_t* out, FighterObject* const* fighters) {
  for (int32_t i = 0; i < kLogWords; ++i) {
    const WatchedWord& w = ScriptSceneWatch[i];
    const uint32_t word = word_at(base_of(w, fighters) + w.offset);
    if (w.through == kDirect) {
      out[i] = word;
    } else {
      out[i] = word == 0 ? kNullMarker : word_at(reinterpret_cast<const uint8_t*>(word) + w.through);
    }
  }
}

uint32_t script_list[kListWords];

// The words the scripts put in the frame's list, how many of them draw and the first that does.
void log_drawn(uint32_t* out) {
  const uint32_t words = static_cast<uint32_t>(ge_list_size(gu_list()));
  uint32_t draws = 0, first = 0;
  for (uint32_t i = 0; i < words && i < kListWords; ++i) {
    const uint32_t command = script_list[i] >> 24;
    if (command != kPrimitive && command != kCall) continue;
    if (draws++ == 0) first = script_list[i];
  }
  out[0] = words, out[1] = draws, out[2] = first;
}

void battle_step() {
  switch (script_scene_battle_step) {
    case kBattlePasses: HarnessBattlePasses(nullptr); break;
    case kCommitsOnly: HarnessBattleCommits(nullptr); break;
    default: HarnessBattleFrame(nullptr); break;
  }
}

}  // namespace

extern "C" void test_main(void) {
  HarnessGameStartUp();
  const HarnessSceneSpec spec = {{1, 2}, 3.0f, 0, 0.4f, nullptr, nullptr, -1, 0, nullptr, nullptr};
  const int32_t started = HarnessSceneStart(&spec);
  result_put(static_cast<uint32_t>(started));
  if (started == 0) return;
  FighterObject* const fighters[2] = {ChrGetByPlayer(0), ChrGetByPlayer(1)};
  for (FighterObject* f : fighters) result_put(reinterpret_cast<uint32_t>(f));
  int32_t n = 0;
  for (; n < script_scene_frames && n < kLogFrames; ++n) {
    sceDisplayWaitVblankStartCB();
    PadUpdate();
    ge_list_begin(gu_list(), script_list, kListWords);
    for (FighterObject* f : fighters) TaskStep(reinterpret_cast<void*>(f->task));
    log_words(ScriptSceneLog[n][0], fighters);
    log_drawn(ScriptSceneDrawn[n]);
    battle_step();
    log_words(ScriptSceneLog[n][1], fighters);
  }
  result_put(static_cast<uint32_t>(n));
}
