/*
 * Hands each ended frame's raw framebuffer pixels to one installed callback, without converting
 * them. The callback and its two counters live in one static state, and installing or clearing a
 * tap starts the counters again from zero.
 */
#include "talvok/gpu/frame_tap.h"

#include <cstdio>

#include "talvok/gpu/frame_steps.h"
#include "talvok/gpu/framebuffer_read.h"

namespace talvok {
namespace {

struct FrameTapState {
  FrameTap tap;
  kelprun::u64 copied = 0;
  kelprun::u64 without_picture = 0;  // frames whose framebuffer could not be read
};

FrameTapState& tap_state() {
  static FrameTapState state;
  return state;
}

}  // namespace

void set_frame_tap(FrameTap tap) {
  FrameTapState& s = tap_state();
  // The totals are printed only when a tap is removed after seeing at least one frame; replacing
  // one tap with another drops them silently.
  if (!tap && s.tap && (s.copied != 0 || s.without_picture != 0)) {
    std::printf("[gpu] raw frame tap: %llu frames, %llu without a picture\n", static_cast<unsigned long long>(s.copied),
                static_cast<unsigned long long>(s.without_picture));
  }
  s = {};
  s.tap = std::move(tap);
}

bool frame_tap_installed() { return static_cast<bool>(tap_state().tap); }

void frame_tap_step(kelprun::Runtime& runtime, const ShownFramebuffer& shown) {
  FrameTapState& s = tap_state();
  if (!s.tap) return;
  const FramePicture picture = read_framebuffer(runtime, shown.address, shown.stride, static_cast<kelprun::i32>(shown.format));
  if (picture.pixels == nullptr) {
    ++s.without_picture;
    return;
  }
  // Counted before the call, so a tap that clears itself during its first frame is still reported
  // with 1 frame.
  ++s.copied;
  // A copy of the tap: it may clear itself from inside the call.
  const FrameTap tap = s.tap;
  tap(picture.pixels, picture.stride, static_cast<kelprun::u32>(picture.format), picture.width, picture.height);
}

}  // namespace talvok
