// The two-fighter scene on the booted kernel with the fighters' own package scripts run each
// frame before the battle frame, as the battle runs its fighters' tasks. Each frame the words a
// fighter script moves are logged for fighter 0: its action and committed action, wait A, the
// attack set's start delay, active time and window id, capsule 0's first point, motion layer
// 1's flags, the requested action and the action frame. The result is the scene's start (1 or
// 0) and the frames logged.
#include <stdint.h>

#include "core/base/task.h"
#include "core/platform/pad_input.h"
#include "fighters/chr_slots.h"
#include "guest_test.h"
#include "sdk/string.h"
#include "sdk/system.h"
#include "shared/fighter_object.h"
#include "tests/guest/battle_harness/harness_frame.h"
#include "tests/guest/battle_harness/harness_scene.h"

enum { kLogWords = 12, kLogFrames = 32 };

// The run's frames, written by the test; the log, read by it.
extern "C" {
int32_t script_scene_frames;
uint32_t ScriptSceneLog[kLogFrames][kLogWords];
}

namespace {


uint32_t word_at(const FighterObject* f, uint32_t offset) {
  uint32_t w;
  memcpy(&w, reinterpret_cast<const uint8_t*>(f) + offset, 4);
  return w;
}

// The attack set's start delay and active time (+4, +8), its window id (+304), capsule 0's
// first point (+28 of the capsule).
constexpr uint32_t kAttackSet = 3268, kCapsules = 4076;

void log_frame(uint32_t* out, const FighterObject* f) {
  const uint32_t words[kLogWords] = {
      static_cast<uint32_t>(f->action), static_cast<uint32_t>(f->committed_action), word_at(f, 11004),
      word_at(f, kAttackSet + 4), word_at(f, kAttackSet + 8), word_at(f, kAttackSet + 304),
      word_at(f, kCapsules + 28), word_at(f, kCapsules + 32), word_at(f, kCapsules + 36), f->props[1].flags,
      static_cast<uint32_t>(f->requested_action), static_cast<uint32_t>(f->motion_frame)};
  memcpy(out, words, sizeof words);
}

}  // namespace

extern "C" void test_main(void) {
  HarnessGameStartUp();
  const HarnessSceneSpec spec = {{1, 2}, 3.0f, 0, 0.4f, nullptr, nullptr, -1, 0, nullptr, nullptr};
  const int32_t started = HarnessSceneStart(&spec);
  result_put(static_cast<uint32_t>(started));
  if (started == 0) return;
  FighterObject* const fighters[2] = {ChrGetByPlayer(0), ChrGetByPlayer(1)};
  int32_t n = 0;
  for (; n < script_scene_frames && n < kLogFrames; ++n) {
    sceDisplayWaitVblankStartCB();
    PadUpdate();
    for (FighterObject* f : fighters) TaskStep(reinterpret_cast<void*>(f->task));
    HarnessBattleFrame(nullptr);
    log_frame(ScriptSceneLog[n], fighters[0]);
  }
  result_put(static_cast<uint32_t>(n));
}
