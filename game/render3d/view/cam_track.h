// The battle camera's fighter tracking: the parameter rows, the per-side requests, the focus
// points and the steps of the tracking modes (3, 4, 5, 13) and the turntable (12).
#pragma once

#include <stdint.h>

#include "render3d/view/battle_camera.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum { kCamTrackRows = 15 };

// One tracking row (56 bytes).
struct CamTrackRow {
  float min_distance;
  float zero_scale_distance;  // where the distance scale reaches 0
  float min_scale;
  float near_scale;  // the scale at the minimum distance
  float focus_height;  // above a fighter's ground height; the battle-start target height
  float group_eye_height;
  float high_close_factor;
  float high_above;
  float close_below;
  float height_addend;
  float rise_from;
  float eye_rise;
  float target_rise;
  float fov_addend;  // degrees of the full angle
};
static_assert(sizeof(CamTrackRow) == 56);

extern CamTrackRow CamTrackTable[kCamTrackRows];

// The current row (fatal outside 0-14).
const CamTrackRow* CamTrackCurrent(void);

// side 0 or 1, request 0-14; others stop the module.
void CamRequestMode(int32_t side, int32_t request);
void CamResetRequests(void);

int CamFocusPoint(const BattleCamera* cam, const FighterObject* fighter, SdkVec3* out);
int CamFocusPointGroup(const BattleCamera* cam, const FighterObject* fighter, SdkVec3* out);

void CamTrackEntry(BattleCamera* cam);
void CamTrackStep(BattleCamera* cam);
void CamTeamTrackStep(BattleCamera* cam);
void CamTrackPair(BattleCamera* cam);
void CamTrackGroup(BattleCamera* cam);
int CamClashCheck(BattleCamera* cam, const FighterObject* a, const FighterObject* b);
void CamPartnerZoom(BattleCamera* cam, const FighterObject* a, const FighterObject* b);
void CamTurntableEntry(BattleCamera* cam);
void CamTurntableStep(BattleCamera* cam);
void CamDefeatedOrbit(BattleCamera* cam);
void CamFreeOrbitReset(void);

// The placement at a battle's start (mode 3's entry).
void CamBattleStart(BattleCamera* cam);
// The fixed views of modes 6, 7 and 9 and the pad orbit of mode 10.
void CamStepSideView(BattleCamera* cam);
void CamStepFollowTarget(BattleCamera* cam);
void CamStepPlayerView(BattleCamera* cam);
void CamPadOrbitEntry(BattleCamera* cam);
void CamStepPadOrbit(BattleCamera* cam);

// The reference frame of two bones (rows: x, y, z axes, position); -100 means no bone.
void CamMatrixFromBones(SdkMat4* out, FighterObject* fighter, int32_t bone_a, int32_t bone_b, int32_t upright);

SDK_EXTERN_C_END
