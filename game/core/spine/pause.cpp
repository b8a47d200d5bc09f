/*
 * Keeps the pause state in one shared block and works out in PauseUpdate whether the game stands
 * still. PauseUpdate tries its sources in a fixed order: a negative disable, a running countdown,
 * an installed callback, then the buttons. The sign of toggle holds the button state: zero
 * running, positive paused, negative counting up to the resume.
 */
#include "core/spine/pause.h"

#include "core/base/heap.h"
#include "core/base/pin.h"
#include "sdk/string.h"
#include "sound/sound_manager.h"

GAME_PIN(PAUSE_STATE) PauseState GamePause;

namespace {

constexpr uint32_t kPadPressedWord = 0x14 / 4;  // the pad record's newly pressed buttons
constexpr uint32_t kButtonStart = 0x8;
constexpr uint32_t kButtonHold = 0x40000000;
constexpr int kPauseSound = 6;

// Zeroing the pointer lets PauseReset and PauseClear follow each other without freeing the block
// twice.
void free_argument() {
  if (GamePause.argument != 0) HeapFree(&MainHeap, reinterpret_cast<void*>(GamePause.argument));
  GamePause.argument = 0;
}

bool pause_pressed(const void* pad) {
  return (static_cast<const uint32_t*>(pad)[kPadPressedWord] & (kButtonStart | kButtonHold)) != 0;
}

}  // namespace

extern "C" {

void PauseReset(int mode) {
  // The argument block is the pause block's own: give it back before forgetting it.
  free_argument();
  GamePause.value = GamePause.toggle = GamePause.disable = GamePause.countdown = 0;
  GamePause.lock = 0;
  GamePause.callback = 0;
  GamePause.mode = mode;
  if (mode < 0) GamePause.disable = -1;
  GamePause.disable_copy[0] = GamePause.disable_copy[1] = GamePause.disable;
}

// Leaves mode and disable_copy as they are, unlike PauseReset.
void PauseClear(void) {
  free_argument();
  GamePause.value = GamePause.toggle = GamePause.disable = GamePause.countdown = 0;
  GamePause.callback = 0;
  GamePause.lock = 0;
  GamePause.word_28 = 0;
  memset(GamePause.words_40, 0, sizeof GamePause.words_40);
}

int PauseUpdate(const void* pad, uint32_t a, uint32_t b) {
  PauseState& pause = GamePause;
  if (pause.disable < 0) {
    pause.value = 0;
    return 0;
  }
  // After PauseForce(3) two updates return the toggle value and the third, which brings the
  // countdown to 0, returns 0.
  if (pause.countdown != 0) {
    --pause.countdown;
    pause.value = pause.toggle;
    if (pause.countdown == 0) pause.value = pause.toggle = 0;
    return pause.value;
  }
  if (pause.callback != 0) {
    auto callback = reinterpret_cast<PauseCallback>(pause.callback);
    return callback(reinterpret_cast<void*>(pause.argument), pad, 0, a, b);
  }
  if (pause.toggle == 0) {
    if (pause_pressed(pad)) {
      SndPlay(kPauseSound);
      pause.toggle = kPauseValuePaused;
      pause.disable = 0;
    }
    // With toggle 0 the XOR gives disable itself, so a positive disable is returned until a press
    // clears it.
    pause.value = static_cast<int16_t>(pause.toggle ^ pause.disable);
  } else if (pause.toggle > 0) {
    pause.disable = 0;
    if (pause.lock == 0 && pause_pressed(pad)) {
      SndPlay(kPauseSound);
      pause.toggle = kPauseResumeDelay;
      pause.value = kPauseValuePaused;
    } else {
      pause.value = static_cast<int16_t>(pause.toggle ^ pause.disable);
    }
  } else {
    // At -1 this step reaches 0 but the paused value is still returned; the next update reads the
    // pad again.
    ++pause.toggle;
    pause.value = kPauseValuePaused;
  }
  return pause.value;
}

void PauseForce(int frames) {
  GamePause.toggle = kPauseValueFrozen;
  GamePause.countdown = static_cast<int16_t>(frames);
  if (frames == 0) GamePause.value = GamePause.toggle = 0;
}

void PauseSetLock(int flag) { GamePause.lock = flag != 0 ? 1 : 0; }

}  // extern "C"
