/*
 * Broadcasts a pause notice to the tasks and switches the pause flags of the music streams. The
 * notice's code and pad number travel in the shared task message block, so both are written before
 * the broadcast.
 */
#include "gamedata/gd_requests.h"

#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/pad_input.h"
#include "sound/sound_sets.h"

namespace {

constexpr uint32_t kStartPressed = 0x8;
constexpr int32_t kStreams[3] = {1, 2, 0};

uint32_t first_start_player() {
  for (uint32_t pad = 0; pad < 4; ++pad) {
    // The lowest pad wins when several press together.
    if ((GamePads.records[pad].pressed & kStartPressed) != 0) return pad;
  }
  return 0;
}

}  // namespace

extern "C" {

void GdPauseRequest(void) {
  GameSysWork.task_message.code = kGdPauseCode;
  GameSysWork.task_message.value = first_start_player();
  TaskBroadcast(kGdPauseMessage);
}

void GdBgmFlagsSet(void) {
  for (const int32_t stream : kStreams) SndBgmSetPauseFlag(stream);
}

void GdBgmFlagsClear(void) {
  for (const int32_t stream : kStreams) SndBgmClearPauseFlag(stream);
}

}
