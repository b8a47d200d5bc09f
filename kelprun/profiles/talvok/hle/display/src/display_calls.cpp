/*
 * Answers the guest's sceDisplay calls from two sources: the shared DisplayState record and the
 * kernel's virtual time. The handlers take their arguments from a0 to a3 and leave a result or
 * error code in v0, except the frame rate, which goes to a float register. A framebuffer handed
 * over with sync 1 is only latched; later calls move it to the shown fields through
 * latch_framebuffer once the vertical-blank count has changed. install_display must run before the
 * guest's first display call, as it registers the handlers.
 */
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "talvok/display/display.h"
#include "talvok/display/display_state.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/display/vblank_clock.h"
#include "talvok/display/vblank_sub_interrupts.h"
#include "talvok/kernel/error_codes.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;
using kelprun::u32;
using kelprun::u64;

namespace {

constexpr const char* kDisplay = "sceDisplay";
constexpr u32 kErrorBadFormat = 0x80000108;
constexpr u32 kWidth = 480;
constexpr u32 kHeight = 272;
constexpr u32 kFramesPerSecondBits = 0x426FC29F;  // 59.94006f

// Bytes of a framebuffer of `stride` pixels a line and kHeight lines; format 3 is
// 32-bit, the others 16-bit.
u64 framebuffer_bytes(u32 stride, u32 format) {
  // The stride is widened first because the guest may pass a huge one whose product would wrap in
  // 32 bits. A stride of 512 in format 3 gives 512 * 272 * 4 = 557056 bytes.
  return static_cast<u64>(stride) * kHeight * (format == 3 ? 4 : 2);
}

// The checks of sceDisplaySetFrameBuf that need no display state: 0 or the error code.
u32 check_framebuffer(const Runtime& runtime, u32 address, u32 stride, u32 format, u32 sync) {
  // The order of the checks decides which code the guest sees when several arguments are bad.
  if (sync > 1) return kErrorInvalidMode;
  if (address != 0 && (!runtime.memory.in_range(address, 1) || address % 16 != 0)) {
    return kErrorInvalidPointer;
  }
  // A stride of 0 is accepted only together with a null address.
  if (stride % 64 != 0 || (stride == 0 && address != 0)) return kErrorInvalidSize;
  if (format > 3) return kErrorBadFormat;
  // The whole picture must lie in guest memory, not only its first byte.
  if (address != 0 && !runtime.memory.in_range(address, framebuffer_bytes(stride, format))) {
    return kErrorInvalidPointer;
  }
  return 0;
}

void set_display_mode(Runtime& runtime, AllegrexContext& ctx) {
  if (ctx.a0() != 0) {
    ctx.v0() = kErrorInvalidMode;
    return;
  }
  if (ctx.a1() != kWidth || ctx.a2() != kHeight) {
    ctx.v0() = kErrorInvalidSize;
    return;
  }
  DisplayState& d = display_state();
  d.mode_set = true;
  d.mode = ctx.a0();
  d.width = ctx.a1();
  d.height = ctx.a2();
  // The result is set before the wait because wait_next_vblank returns at once inside an interrupt
  // handler and leaves v0 alone.
  ctx.v0() = 0;
  wait_next_vblank(runtime, ctx);
}

void sceDisplaySetFrameBuf(Runtime& runtime, AllegrexContext& ctx) {
  const FrameHooks& hooks = frame_hooks();
  if (hooks.netplay_frame_hook) hooks.netplay_frame_hook(runtime, ctx);
  // The arguments are read only now, since the netplay hook may have restored other registers.
  const u32 address = ctx.a0(), stride = ctx.a1(), format = ctx.a2(), sync = ctx.a3();
  if (const u32 error = check_framebuffer(runtime, address, stride, format, sync)) {
    ctx.v0() = error;
    return;
  }
  // An address still pending from an earlier frame must become shown before this call overwrites
  // the latched fields, or it would be lost.
  latch_framebuffer();
  DisplayState& d = display_state();
  // A stride or format change must wait for a vertical blank.
  if (sync == 0 && (stride != d.latched_stride || format != d.latched_format)) {
    // The comparison is with the latched values, so on a zeroed record an immediate call with
    // stride 512 is refused until a sync 1 call has latched that stride.
    ctx.v0() = kErrorInvalidMode;
    return;
  }
  // Both hooks run only for an accepted call, and before the latched fields take the new values.
  if (hooks.frame_end) hooks.frame_end(runtime, address, stride, format);
  if (hooks.determinism_frame_hook) hooks.determinism_frame_hook(runtime, ctx);
  d.latched_address = address;
  d.latched_stride = stride;
  d.latched_format = format;
  if (sync == 1) {
    d.pending = true;
    // The count at the time of the call marks the frame in which the address must stay pending.
    d.pending_vcount = vcount_at(virtual_time());
  } else {
    d.shown_address = address;
    d.pending = false;
  }
  d.set_calls += 1;
  d.shown_stride = stride;
  d.shown_format = format;
  ctx.v0() = 0;
}

void get_frame_buffer(Runtime& runtime, AllegrexContext& ctx) {
  latch_framebuffer();
  const DisplayState& d = display_state();
  const bool latched = ctx.a3() == 1;
  const u32 values[] = {latched ? d.latched_address : d.shown_address,
                        latched ? d.latched_stride : d.shown_stride,
                        latched ? d.latched_format : d.shown_format};
  for (u32 i = 0; i < 3; ++i) {
    // Each destination is checked on its own: a misaligned or unmapped one is skipped, the others
    // are still written and the call returns 0.
    const u32 destination = ctx.arg(i);
    if (destination % 4 == 0 && runtime.memory.in_range(destination, 4)) {
      runtime.memory.store32(destination, values[i]);
    }
  }
  ctx.v0() = 0;
}

void wait_vblank(Runtime& runtime, AllegrexContext& ctx) {
  const u64 t = virtual_time();
  // Before the first blank the count is 0 and its start time is 0, so without this test the first
  // 770 µs would pass for a blank. It becomes true at 16684 µs; from there to 17453 µs the call
  // returns 1 without waiting.
  const bool begun = t * 60 >= kFrameMicrosecondsTimes60;
  if (begun && t - vblank_start_time(vcount_at(t)) < kVblankWindowMicroseconds) {
    ctx.v0() = 1;
    return;
  }
  ctx.v0() = 0;
  wait_next_vblank(runtime, ctx);
}

void wait_vblank_start(Runtime& runtime, AllegrexContext& ctx) {
  // Unlike wait_vblank, this waits for the next start even when a blank is in progress.
  ctx.v0() = 0;
  wait_next_vblank(runtime, ctx);
}

void vblank_count(Runtime&, AllegrexContext& ctx) {
  ctx.v0() = static_cast<u32>(vcount_at(virtual_time()));
}

void current_hcount(Runtime&, AllegrexContext& ctx) {
  const u64 t = virtual_time();
  const u64 into_frame = t - vblank_start_time(vcount_at(t));
  ctx.v0() = static_cast<u32>(into_frame * kLinesPerSecond / 1000000 + 1);
}

void frames_per_second(Runtime&, AllegrexContext& ctx) { ctx.fpr(0) = kFramesPerSecondBits; }

struct Registration {
  u32 nid;
  void (*handler)(Runtime&, AllegrexContext&);
};

constexpr Registration kCalls[] = {
    {0x0E20F177, set_display_mode},  {0x289D82FE, sceDisplaySetFrameBuf},
    {0xEEDA2E54, get_frame_buffer},  {0x36CDFADE, wait_vblank},
    {0x46F186C3, wait_vblank_start}, {0x9C6EAAD7, vblank_count},
    {0x773DD3A3, current_hcount},    {0xDBA6C4C4, frames_per_second},
};

}  // namespace

void install_display(Runtime& runtime) {
  // Only the live record is cleared; the snapshot slots and the frame hooks keep their contents.
  display_state() = DisplayState{};
  for (const Registration& call : kCalls)
    kelprun::register_hle(runtime, kDisplay, call.nid, call.handler);
  install_vblank_sub_interrupts(runtime);
}

}  // namespace talvok
