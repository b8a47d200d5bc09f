/*
 * Puts the scene's shared globals into a known state, then creates the game record. Broadcasts
 * reach the log through a task, so the task system has to be running before the set-up.
 */
#include "scn_fixture.h"

#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/pad_input.h"
#include "core/platform/platform.h"
#include "sdk/gum.h"
#include "sdk/string.h"
#include "sound/snd_pending_ids.h"
#include "ui2d/layout.h"
#include "ui2d/scn_scene.h"

ScnEventLog scn_events;

namespace {

ProjectionBlock scn_projection;

// The event is read from GameSysWork, not from the arguments. Event n fills words 2n and 2n + 1,
// so 128 events fill the 256 words; later ones are dropped and the count stays at 128.
int scn_listener(void*, uint32_t message) {
  if (message != kScnEventMessage) return 0;
  if (scn_events.count < 128) {
    scn_events.words[2 * scn_events.count] = GameSysWork.task_message.code;
    scn_events.words[2 * scn_events.count + 1] = GameSysWork.task_message.value;
    scn_events.count += 1;
  }
  return 0;
}

}  // namespace

extern "C" {

ScnGame* scn_setup(void) {
  static const int counts[GUM_MODES] = {0, 0, 0, 0};
  gum_init(nullptr, counts);
  memset(&scn_projection, 0, sizeof scn_projection);
  scn_projection.screen_right = 200.0f;
  scn_projection.screen_bottom = 200.0f;
  // Only the address is stored, so the block must outlive this call.
  GameSysWork.projection = &scn_projection;
  memset(&GameScn, 0, sizeof GameScn);
  memset(&scn_events, 0, sizeof scn_events);
  memset(&GamePads.summary, 0, sizeof GamePads.summary);
  GameBattle.stage_object = 0;
  SndPendingIdsClear();
  TaskCreate(0, scn_listener, 16);
  return ScnGameCreate();
}

Layout* scn_layout(uint32_t count) {
  Layout* layout = LytCreate(count);
  if (layout == nullptr) return nullptr;
  // OR keeps whatever flags LytCreate left on the part.
  for (uint32_t i = 0; i < count; ++i) layout->parts[i].flags |= kLytWorld;
  return layout;
}

LayoutPart* scn_parts(uint32_t count) {
  Layout* layout = scn_layout(count);
  return layout != nullptr ? &layout->parts[0] : nullptr;
}

}  // extern "C"
