#pragma once
#include <iosfwd>

#include "kelprun/types.h"

namespace talvok {

// The 60 fps mode's guard: frames after an in-between picture are counted in windows of 120;
// a window with more than 30 of them late holds the picture at 30 fps for a span that doubles
// (600 up to 9600 frames) while bad windows follow each other; a good window resets it.
struct SixtyFpsFallback {
  static constexpr int kWindowFrames = 120;
  static constexpr int kLateAllowed = 30;
  static constexpr kelprun::u64 kFirstSpan = 600;
  static constexpr kelprun::u64 kLongestSpan = 9600;

  int window_frames = 0;
  int window_late = 0;
  kelprun::u64 span = kFirstSpan;
  kelprun::u64 count = 0;        // fall-backs started
  kelprun::u64 resume_frame = 0;  // the presented-frame count from which in-betweens are allowed

  // Counts a frame that followed an in-between picture; `hold` (a developer switch) keeps
  // the 60 fps mode whatever the lateness.
  void count_frame(bool late, kelprun::u64 frames_presented, bool hold, std::ostream& log);
  bool allowed(kelprun::u64 frames_presented) const { return frames_presented >= resume_frame; }
};

}  // namespace talvok
