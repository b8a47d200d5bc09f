#include "render3d/motion/mot_dump.h"

#include "core/base/debug_console.h"
#include "core/base/math_utils.h"
#include "core/base/sys_work.h"

namespace {

constexpr float kStepSeconds = 1.0f / 60.0f;
constexpr const char* kFlagNames[32] = {"STOP", "END", "REV",  "LOOP", "DEBUG1", "DEBUG2", "MOVE", "INTER",
                                        "UPDATE", "GROUP", "RESREV", "HANDREV", "12", "13", "14", "15",
                                        "16",   "17",  "18",   "19",   "20",     "21",     "22",   "23",
                                        "24",   "25",  "26",   "27",   "28",     "29",     "30",   "31"};

}  // namespace

// The word the dump is silenced by is the frame's logic-step count: the drawn step has 0.
void MotDumpStep(const MotionPlayer* player) {
  if (GameSysWork.logic_steps != 0) return;
  const MotionHeader* motion = player->motion;
  DbgPrintf("MOTF");
  for (int32_t bit = 0; bit < 32; ++bit) {
    if ((player->flags & (1u << bit)) != 0) DbgPrintf(" %s", kFlagNames[bit]);
  }
  DbgPrintf("flag%04x act_no%04x time%4.3f fps%4.3f\n", static_cast<unsigned>(player->flags),
            static_cast<unsigned>(player->number), static_cast<double>(player->time),
            static_cast<double>(player->speed));
  const float last = motion->end_time - kStepSeconds;
  DbgPrintf("%3d (%3d:%4.3f)-(%3d:%4.3f)\n", static_cast<int>(frames_from_seconds(player->time)),
            static_cast<int>(frames_from_seconds(motion->blend_in)), static_cast<double>(motion->blend_in),
            static_cast<int>(frames_from_seconds(last)), static_cast<double>(last));
  for (int32_t i = 0; i < motion->track_count; ++i) {
    const MotionTrack* track = &motion->tracks[i];
    if (track->node >= 0) continue;
    for (int32_t k = 0; k < track->key_count; ++k) {
      DbgPrintf("%d ", static_cast<int>(frames_from_seconds(track->times[k])));
    }
  }
}
