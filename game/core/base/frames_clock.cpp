/*
 * Splits a frame count into clock fields by whole-number division: 3725 frames give 2 minutes, 4
 * seconds and 16 hundredths.
 */
#include "core/base/frames_clock.h"

namespace {

constexpr int32_t kFramesPerSecond = 30;
constexpr int32_t kMostMinutes = 99;

}  // namespace

extern "C" void FramesToClock(int32_t frames, int32_t* minutes, int32_t* seconds, int32_t* hundredths) {
  if (frames < 0) frames = 0;
  const int32_t whole_seconds = frames / kFramesPerSecond;
  *minutes = whole_seconds / 60;
  *seconds = whole_seconds % 60;
  *hundredths = frames % kFramesPerSecond * 100 / kFramesPerSecond;
  // Applies from 180000 frames on, where the minutes would reach 100.
  if (*minutes > kMostMinutes) *minutes = kMostMinutes, *seconds = 59, *hundredths = 99;
}
