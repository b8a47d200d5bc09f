// The request records' remaining adjustments on the booted kernel: the pan from a point that
// the GU's matrices put on the screen, the level by kind and mix, the stop by bank and the
// stops of all records; the player left running over a stretch of virtual time for the
// host to count its output blocks; and the library started before and beside the player.
#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "core/platform/platform.h"
#include "gamedata/gd_tables.h"
#include "sdk/gum.h"
#include "sdk/string.h"
#include "sdk/thread.h"
#include "sdk/wave.h"
#include "sound/snd_pending_ids.h"
#include "sound/sound_manager.h"
#include "sound/sound_player.h"
#include "sound/zqv/zqvsys.h"
#include "sound_player_cases.h"

namespace {

ProjectionBlock projection;

// With every matrix the identity, a point at x lands on 240 + 240 x.
void identity_screen() {
  static const int counts[GUM_MODES] = {0, 0, 0, 0};
  gum_init(nullptr, counts);
  memset(&projection, 0, sizeof projection);
  projection.screen_right = 480.0f;
  projection.screen_bottom = 272.0f;
  GameSysWork.projection = &projection;
}

struct PointCase {
  float x, limit;
};
constexpr PointCase kPoints[] = {{0.5f, 0.5f}, {0.5f, 0.25f}, {-1.0f, 0.5f}, {0.0f, 1.0f}, {2.0f, 1.0f}};

void pans_from_points() {
  identity_screen();
  SndRequest& r = SndRequests[0];
  for (const PointCase& c : kPoints) {
    const SdkVec3 point = {c.x, 0.0f, 0.0f};
    put(SndReqSetPanFromPoint(&r, &point, c.limit)->pan);
  }
  const SdkVec3 origin = {0.0f, 0.0f, 0.0f};
  put(SndReqSetPanFromPoint(nullptr, &origin, 1.0f) == nullptr ? 1 : 0);
}

struct LevelCase {
  uint16_t kind;
  float v;
};
constexpr LevelCase kLevels[] = {{4, 0.1f}, {3, 0.5f}, {3, 2.0f}, {3, -1.0f}, {1, 0.01f}, {0, 0.02f}};

void levels() {
  for (const LevelCase& c : kLevels) {
    SndRequests[1].kind = c.kind;
    put(SndReqApplyLevel(&SndRequests[1], c.v)->level);
  }
  SndSetMixLevel(0.5f, 3);
  SndSetMixLevel(0.5f, 5);
  SndRequests[1].kind = 3;
  put(SndReqApplyLevel(&SndRequests[1], 1.0f)->level);
  put(SndReqApplyLevel(nullptr, 1.0f) == nullptr ? 1 : 0);
}

// Records in states 1, 2, 4 and 5 of banks 5 and 6.
constexpr int16_t kStates[] = {4, 5, 4, 2, 1, 5};
constexpr int16_t kIds[] = {0x0503, 0x05FF, 0x0603, 0x0501, 0x0500, 0x0601};

void lay_out_records() {
  SndReqClearAll();
  for (int n = 0; n < 6; ++n) {
    SndRequests[n].state = kStates[n];
    SndRequests[n].sound_id = kIds[n];
  }
}

void note_states() {
  for (int n = 0; n < 6; ++n) put(SndRequests[n].state);
}

void stops() {
  lay_out_records();
  SndReqStopBank(0, 5);  // kind 0 does nothing
  note_states();
  SndReqStopBank(1, 5);
  note_states();
  lay_out_records();
  SndReqStopAll(1);
  note_states();
  lay_out_records();
  SndReqStopAll(0);
  note_states();
}

}  // namespace

void levels_case() {
  GameBattle.scene_code = 0;  // the start sets the mix levels to 1 and the settings to 100
  SndPlayerStart();
  pans_from_points();
  levels();
  stops();
  SndPlayerStop();
}

void output_case() {
  SndPlayerStart();
  const uint32_t start = sceKernelGetSystemTimeLow();
  sceKernelDelayThread(200000);
  const uint32_t end = sceKernelGetSystemTimeLow();
  SndPlayerStop();
  put(static_cast<int32_t>(end - start));
}

// The boot load clears the records (here left over in states 1, 2 and 5) before it loads the
// banks; a start of the player, in the game's order after the boot, clears them and the first
// pending id.
void clears_case() {
  SndRequests[0].state = 1;
  SndRequests[5].state = 2;
  SndRequests[kSndRequests - 1].state = 5;
  GdTablesInit();
  SndInit(1, -1, -1, 1);
  SndBootLoad();
  put(GameSound.slot_resource[0] >= 0 ? 1 : 0);
  int32_t left = 0;
  for (const SndRequest& r : SndRequests) left += r.state != 0 ? 1 : 0;
  put(left);
  SndPlayerStart();
  SndPlayerStop();
  SndRequests[3].state = 1;
  SndQueueId(1, 0x105);
  put(SndPendingIds[0].id);
  SndPlayerStart();
  put(SndRequests[3].state);
  put(SndPendingIds[0].id);
  SndPlayerStop();
  zqvSysTerm();
}

// The library and the player in the game's order (library first), then the other way round:
// the library refuses to start beside a wave library that the player already runs, and the
// player's channel stays reserved, so its thread keeps waiting on its writes.
void late_library_case() {
  GdTablesInit();
  SndInit(1, -1, -1, 1);
  SndPlayerStart();
  put(GameSound.library_running);
  put(sceWaveAudioGetRestLength(kSndOutputChannel) >= 0 ? 1 : 0);
  SndPlayerStop();
  zqvSysTerm();
  SndPlayerStart();
  SndInit(1, -1, -1, 1);
  put(GameSound.library_running);
  put(sceWaveAudioGetRestLength(kSndOutputChannel) >= 0 ? 1 : 0);
  const uint32_t start = sceKernelGetSystemTimeLow();
  sceKernelDelayThread(20000);
  put(static_cast<int32_t>(sceKernelGetSystemTimeLow() - start) >= 20000 ? 1 : 0);
  SndPlayerStop();
}
