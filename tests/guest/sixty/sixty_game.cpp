// The game's script contexts and a layout part under the 60 Hz mode, on the booted kernel with
// its frames ended by the display call. Result words, in order: the time steps (script wait
// rates) of a context set up before the mode starts and of one the program set to half itself;
// after each of kFrames frames the first one's step; the step of a context set up after those
// frames; the first context's step set back to a whole frame and then run through its frame
// step, and the half one's after its frame step; the frames a layout part with a lifetime of
// 10 stays alive; the virtual time of 60 paced frames and the pacing mode word after them.
#include "core/base/sys_work.h"
#include "core/platform/platform.h"
#include "guest_test.h"
#include "script/seq_records.h"
#include "script/seq_vm.h"
#include "sdk/thread.h"
#include "tests/guest/scene_2d_start.h"
#include "ui2d/layout.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/tex_packs.h"

namespace {

constexpr uint32_t kFrames = 8;
constexpr int32_t kLife = 10;
constexpr uint32_t kMostFrames = 40;
constexpr uint32_t kHalfStep = kSeqFrameStep / 2;
constexpr uint32_t kPacedFrames = 60;

// One thread, no globals, a small stack: the contexts only keep time.
SeqProgramHeader program = {1, 0, 16, 0};
SeqContext before_start, half_already, after_start;

uint32_t& time_step(SeqContext& context) { return context.records[0].r[kSeqTimeStep]; }

void set_up(SeqContext& context) {
  SeqInit(&context, reinterpret_cast<uint8_t*>(&program), nullptr, 0, nullptr);
  context.records[1].r[kSeqPc] = 0;  // no thread runs: the frame step only counts
}

// A frame of the 2D queue, ended by the swap's display call.
void frame(Layout* layout) {
  if (layout != nullptr) LytUpdateParts(layout, nullptr, 0, kSeqFrameStep, 0, 0);
  Scene2dDrawFrame();
  SysVblankPace();
}

uint32_t part_lifetime() {
  Layout* layout = LytCreate(1);
  if (layout == nullptr) return 0;
  LayoutPart* part = LytGetPart(layout, 0);
  LytPartSetup(part, kTexNoImage, 0, 0, 0);
  LytPartSetPos(part, 0, 100.0f);
  LytPartSetPos(part, 1, 100.0f);
  LytPartSetSize(part, 20.0f, 20.0f);
  LytPartSetLife(part, kLife);
  uint32_t frames = 0;
  // An expired part is reset, which makes its lifetime unlimited again.
  while (part->life != -1 && frames < kMostFrames) {
    frame(layout);
    ++frames;
  }
  LytFreeBlock(layout);
  return frames;
}

// Frames paced as the main loop paces them, by the pacing mode word: after a few to settle, the
// virtual time 60 of them take.
uint32_t paced_time() {
  GameSysWork.sys_flags |= kSysFlagPacedFrames;
  for (uint32_t i = 0; i < 4; ++i) frame(nullptr);
  const uint32_t start = sceKernelGetSystemTimeLow();
  for (uint32_t i = 0; i < kPacedFrames; ++i) frame(nullptr);
  return sceKernelGetSystemTimeLow() - start;
}

}  // namespace

extern "C" void test_main(void) {
  Scene2dStart();
  set_up(before_start);
  set_up(half_already);
  time_step(half_already) = kHalfStep;
  result_put(time_step(before_start));
  result_put(time_step(half_already));
  for (uint32_t i = 0; i < kFrames; ++i) {
    frame(nullptr);
    result_put(time_step(before_start));
  }
  set_up(after_start);
  result_put(time_step(after_start));
  time_step(before_start) = kSeqFrameStep;
  SeqRunFrame(&before_start, 0);
  result_put(time_step(before_start));
  SeqRunFrame(&half_already, 0);
  result_put(time_step(half_already));
  result_put(part_lifetime());
  result_put(paced_time());
  result_put(static_cast<uint32_t>(GamePacingMode));
  SeqFree(&before_start, 0);
  SeqFree(&half_already, 0);
  SeqFree(&after_start, 0);
}
