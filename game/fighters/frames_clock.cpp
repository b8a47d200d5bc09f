/*
 * Splits a frame count into clock fields by integer division and remainder, so each field rounds
 * down, and counts too long for two digits show a fixed highest reading.
 */
#include "fighters/frames_clock.h"

namespace {

constexpr int32_t kFramesPerSecond = 30, kFramesPerMinute = 1800, kFramesPerHour = 108000, kShown = 100;

}  // namespace

extern "C" {

void FramesToClock(int32_t frames, int32_t* minutes, int32_t* seconds, int32_t* hundredths) {
  if (frames < 0) frames = 0;
  // 179999 frames still read 99:59:96 (29 * 100 / 30 is 96); 180000 reach 100 minutes and take the
  // cap.
  if (frames / kFramesPerMinute >= kShown) {
    *minutes = 99, *seconds = 59, *hundredths = 99;
    return;
  }
  *minutes = frames / kFramesPerMinute;
  *seconds = frames / kFramesPerSecond % 60;
  *hundredths = frames % kFramesPerSecond * 100 / kFramesPerSecond;
}

void FramesToHms(int32_t frames, int32_t* hours, int32_t* minutes, int32_t* seconds) {
  if (frames < 0) frames = 0;
  if (frames / kFramesPerHour >= kShown) {
    *hours = 99, *minutes = 59, *seconds = 59;
    return;
  }
  *hours = frames / kFramesPerHour;
  *minutes = frames / kFramesPerMinute % 60;
  *seconds = frames / kFramesPerSecond % 60;
}

}  // extern "C"
