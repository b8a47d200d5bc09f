/*
 * Counts late frames over windows of kWindowFrames. A window with more than kLateAllowed of them,
 * and no hold, sets resume_frame span frames ahead and doubles the span up to kLongestSpan.
 */
#include "talvok/host/sixty_fps_fallback.h"

#include <algorithm>
#include <ostream>

namespace talvok {

void SixtyFpsFallback::count_frame(bool late, kelprun::u64 frames_presented, bool hold, std::ostream& log) {
  ++window_frames;
  if (late) ++window_late;
  if (window_frames < kWindowFrames) return;
  if (window_late > kLateAllowed && !hold) {
    resume_frame = frames_presented + span;
    ++count;
    log << "[host] 60 fps: " << window_late << " of the last 120 frames were not ready in time; 30 fps for the next "
        << span << " frames\n";
    span = std::min(2 * span, kLongestSpan);
  } else {
    // One window that does not trigger the fallback, a held one included, undoes all earlier
    // doubling.
    span = kFirstSpan;
  }
  window_frames = 0;
  window_late = 0;
}

}  // namespace talvok
