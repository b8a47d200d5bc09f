// sceAtracDecodeData: the frames to discard and one frame for output, its samples copied into
// the game's buffer by a timed event just before the calling thread resumes.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "atrac_call_support.h"
#include "atrac_calls.h"
#include "kelprun/runtime.h"
#include "talvok/atrac/atrac.h"
#include "talvok/atrac/atrac_engine.h"
#include "talvok/audio/sas.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;
using kelprun::u8;

namespace {

// The samples go into guest memory at `at`; the action owns its bytes, so a kernel snapshot
// taken before it runs carries them.
void copy_samples_later(Runtime& runtime, const AtracId& atrac, u32 output, u32 samples, u32 spf, u64 at) {
  // Room is measured for one full frame, then cut to the samples produced: 905 stereo samples need
  // 3620 of the 4096 bytes of a 1024-sample frame.
  const u32 most = spf * 2 * static_cast<u32>(atrac.output_channels);
  const u32 bytes = std::min(readable_length(runtime.memory, output, most),
                             samples * static_cast<u32>(atrac.output_channels) * 2);
  if (bytes == 0) return;
  // Zero-filled, so bytes beyond the decoded samples go out as silence.
  std::vector<u8> copy(bytes, 0);
  const std::size_t from_samples = std::min<std::size_t>(bytes, atrac.samples.size() * 2);
  std::copy_n(reinterpret_cast<const u8*>(atrac.samples.data()), from_samples, copy.begin());
  schedule_timed_event(at, [output, copy](Runtime& rt, u64) {
    // The range is tested when the event runs, since it writes at that time and not when
    // scheduled.
    if (rt.memory.in_range(output, copy.size())) rt.memory.copy_in(output, copy);
  });
}

}  // namespace

void sce_atrac_decode_data(Runtime& runtime, AllegrexContext& ctx) {
  AtracContextInfo info;
  AtracId* id = checked_id(runtime, ctx, info, false);
  if (id == nullptr) return;
  const u32 output = ctx.a1();
  if ((output & 1) != 0) {
    ctx.v0() = kAtracErrorOddAddress;
    return;
  }
  // A null output is accepted: the frame is decoded and the position moves on, but no samples are
  // copied.
  if (output != 0 && !runtime.memory.in_range(output, 1)) {
    ctx.v0() = kAtracErrorSizeTooSmall;
    return;
  }
  AtracState& state = atrac_state();
  ++state.counters.decode_calls;
  const u32 n = id_number(id);
  // Fixed before the loop starts: 2 frames to discard make 3 steps. If the last step jumps back to
  // the loop start, the new frames to discard are left for the next call.
  const u32 steps = info.frames_to_discard + 1u;
  u32 result = 0, finish = 0;
  i32 samples = 0;
  for (u32 step = 0; step < steps; ++step) {
    result = atrac_decode_step(runtime, n, info, output, samples, finish);
    if (result != 0) break;
  }
  if (result != 0) samples = 0;
  const i32 remain = result == 0 ? atrac_remain_frames(info) : 0;
  // Written back on failure too, because earlier steps may have used up frames.
  write_context_info(runtime.memory, id->context, info);
  put_out(runtime.memory, ctx.a2(), static_cast<u32>(samples));
  put_out(runtime.memory, ctx.a3(), finish);
  if (result == 0) put_out(runtime.memory, ctx.arg(4), static_cast<u32>(remain));
  if (state.trace) {
    std::printf("[atrac] decode id %u to %s: %d samples, finish %u, remain %d, next sample %d, file offset %d -> %s\n",
                n, hex(output).c_str(), samples, finish, remain, info.next_sample, info.current_offset,
                hex(result).c_str());
  }
  ctx.v0() = result;
  // A frame that failed to decode still costs engine time; the other errors return at once.
  if (result != 0 && result != kAtracErrorFrame) return;
  state.counters.samples_decoded += static_cast<u64>(samples);
  const u64 now = virtual_time();
  // The charge yields a point in time, so subtracting `now` leaves how long the thread has to
  // wait.
  const u64 delay = charge_engine_time(scaled(atrac_frame_cost(info.codec, info.channels, info.bytes_per_frame))) - now;
  if (output != 0) {
    // The copy is due one tick before the thread wakes, so the samples are in place when it
    // resumes. Without a delay it is due at `now`, as subtracting one would put it in the past.
    copy_samples_later(runtime, *id, output, static_cast<u32>(samples),
                       static_cast<u32>(atrac_constants(info.codec).spf), delay == 0 ? now : now + delay - 1);
  }
  // An interrupt handler is not delayed; it has the result in v0 already.
  if (!in_interrupt()) delay_thread_until(runtime, ctx, now + delay, result);
}

}  // namespace talvok
