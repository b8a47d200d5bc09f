// The text manager's task on list 22 and its frame: each box's reveal clock, marquee, layout
// and box command, then the manager's own 32-part layout.
#include "core/base/task.h"
#include "sdk/string.h"
#include "ui2d/layout.h"
#include "ui2d/txt_manager.h"

TxtWork GameTxt;

namespace {

constexpr uint32_t kStepTime = 256;

struct TxtTaskWork {
  uint32_t state;
  TxtWork* work;
};
static_assert(sizeof(TxtTaskWork) == 8);

int txt_task(void* work, uint32_t message) {
  auto* w = static_cast<TxtTaskWork*>(work);
  if (message == kTaskStep) return 0;
  switch (w->state) {
    case kTaskStarting: w->state = kTaskRunning; break;
    case kTaskRunning:
      if ((message & kTaskDrawPass4) != 0) TxtFrame();
      break;
    case kTaskEnding: w->state = kTaskDeleteNow; break;
    case kTaskDeleteNow: TxtStop(); break;
    default: break;
  }
  return 0;
}

}  // namespace

extern "C" {

void TxtStart(void) {
  if (GameTxt.task != nullptr) return;
  auto* w = static_cast<TxtTaskWork*>(TaskCreate(kTxtTaskList, txt_task, sizeof(TxtTaskWork)));
  if (w == nullptr) return;
  w->state = kTaskStarting;
  w->work = &GameTxt;
  GameTxt.task = w;
  GameTxt.part_count = kTxtBound;
  GameTxt.layout = LytCreate(kTxtBound);
  TaskSend(w, 0x80);
}

// Also the 2D module's end: nothing is left behind whether or not the task runs.
void TxtStop(void) {
  for (uint32_t i = 0; i < kTxtBoxes; ++i) TxtDeleteBox(static_cast<int32_t>(i));
  TxtFontRelease(0);
  if (GameTxt.layout != nullptr) LytFreeBlock(GameTxt.layout);
  void* task = GameTxt.task;
  memset(&GameTxt, 0, sizeof GameTxt);
  if (task != nullptr) TaskDelete(task);
}

void TxtFrame(void) {
  for (uint32_t i = 0; i < kTxtBoxes; ++i) {
    TxtBox* box = GameTxt.boxes[i];
    if (box == nullptr) continue;
    TxtBoxSettings& s = box->settings;
    if ((s.layout_flags & kTxtRevealHeld) == 0) {
      const uint64_t next = uint64_t{s.current_time} + kStepTime;
      s.current_time = next < s.total_time ? static_cast<uint32_t>(next) : s.total_time;
    }
    if (i < kTxtBound && (GameTxt.scroll[i].flags & 0x3) != 0) TxtMarquee(box, &GameTxt.scroll[i]);
    TxtLayout(box);
    Draw2dTextBox(static_cast<int32_t>(i), s.layer);
  }
  LytUpdateParts(GameTxt.layout, nullptr, 0, kStepTime, 0, 0);
}

}  // extern "C"
