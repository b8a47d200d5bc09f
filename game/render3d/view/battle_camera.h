// The battle camera: the scene camera of a battle, a view it drives and the moves, shakes,
// paths and tracking state that decide where it looks. The globals it keeps lie at fixed
// addresses.
#pragma once

#include <stdint.h>

#include "render3d/view/view_camera.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

enum BattleCameraFlags : uint32_t {
  kCamRerunEntry = 0x2,
  kCamStartByLeader = 0x4,
  kCamSecondPad = 0x20,
  kCamOwnsScene = 0x40,
  kCamKeepView = 0x80,
  kCamPathYawCapped = 0x1000,
  kCamPathHeightCapped = 0x2000,
  kCamPathEnd = 0x4000,
  kCamFollowSlow = 0x8000,
  kCamAlwaysSnap = 0x10000,
  kCamSnapOnce = 0x20000,
  kCamFlipped = 0x40000,
  kCamSavedFlip = 0x80000,
  kCamRestoreFlip = 0x100000,
  kCamSkipYawCheck = 0x200000,
  kCamShakeOff = 0x400000,
  kCamShaking = 0x800000,
  kCamWorldMoves = 0x1000000,
  kCamModeWord = 0x2000000,
  kCamClashZoom = 0x4000000,
  kCamEyeLocal = 0x8000000,
  kCamTargetLocal = 0x10000000,
  kCamReaim = 0x20000000,
};

enum { kCamModes = 14, kCamDefaultFov = 17476 };

// A timed move of a point: from start to end over `frames`, in world space or by the frame.
struct CamPointMove {
  uint8_t active;
  uint8_t pad_1[3];
  SdkVec3 start;
  SdkVec3 local_start;
  SdkVec3 end;
  SdkVec3 local_end;
  int32_t counter;  // negative: a delay
  int32_t frames;
  int32_t curve;
};

struct CamValueMove {
  uint8_t active;
  uint8_t pad_1[3];
  float start;
  float end;  // degrees
  int32_t counter;
  int32_t frames;
  int32_t curve;
};

struct CamScalarMove {
  uint8_t active;
  uint8_t pad_1[3];
  float value;
  float start;
  float end;
  int32_t counter;
  int32_t frames;
  int32_t curve;
};

struct BattleCamera {
  uint32_t flags;
  uint32_t extra_flags;
  int32_t mode;  // 0-13; 10 the pad's orbit
  int32_t entry_count;
  ViewCamera view;
  uint8_t unused_516[12];
  int32_t word_528;
  uint32_t script_task;        // +532: the camera script's task
  SdkVec3 eye;
  SdkVec3 target;
  SdkVec3 side;  // horizontal, from the target toward the eye
  int32_t fov;   // the full angle in 16-bit units
  int32_t roll;
  FighterObject* fighter;  // the scripted moves' reference
  float extra[3];
  float follow_rate;
  CamPointMove eye_move;
  CamPointMove target_move;
  CamValueMove roll_move;
  CamValueMove fov_move;  // degrees of the half angle
  int32_t word_776;
  int32_t orbit_frames;
  uint8_t unused_784[8];
  CamScalarMove scalar_moves[4];
  uint8_t unused_904[4];
  SdkVec3 orbit_eye;
  uint8_t unused_920[40];
  SdkVec3 orbit_target;
  uint8_t reserved_972[140];
  int32_t shake_frames;
  float shake_horizontal;
  float shake_vertical;
  int32_t shake_curve;
  int32_t shake_counter;
  uint8_t unused_1132[32];
  int32_t bone_a;  // -100: none
  int32_t bone_b;
  int32_t tilt;
  float path_yaw_limits[2];  // for positive and negative stick x
  float path_pitch;          // degrees
  float path_height;
  float path_height_limits[2];
  const SdkMat4* path_follow;
  uint8_t unused_1204[12];
  SdkMat4 path_reference;
  SdkVec3 path_origin;
  int32_t word_1292;
  int32_t screen[4];
  uint8_t unused_1312[12];
  uint8_t orbit_words[16];
  float orbit_low;
  float orbit_high;
  float orbit_angle;  // degrees
  float orbit_blend;
  float orbit_word_1356;
  float orbit_lift;
  uint8_t unused_1364[8];
  float distance_factor;
  float eye_factor;
  float lift_factor;
};
static_assert(sizeof(BattleCamera) == 1384);
static_assert(__builtin_offsetof(BattleCamera, view) == 16);
static_assert(__builtin_offsetof(BattleCamera, word_528) == 528);
static_assert(__builtin_offsetof(BattleCamera, eye) == 536);
static_assert(__builtin_offsetof(BattleCamera, side) == 560);
static_assert(__builtin_offsetof(BattleCamera, fov) == 572);
static_assert(__builtin_offsetof(BattleCamera, fighter) == 580);
static_assert(__builtin_offsetof(BattleCamera, follow_rate) == 596);
static_assert(__builtin_offsetof(BattleCamera, eye_move) == 600);
static_assert(__builtin_offsetof(BattleCamera, target_move) == 664);
static_assert(__builtin_offsetof(BattleCamera, roll_move) == 728);
static_assert(__builtin_offsetof(BattleCamera, fov_move) == 752);
static_assert(__builtin_offsetof(BattleCamera, word_776) == 776);
static_assert(__builtin_offsetof(BattleCamera, orbit_frames) == 780);
static_assert(__builtin_offsetof(BattleCamera, scalar_moves) == 792);
static_assert(__builtin_offsetof(BattleCamera, orbit_eye) == 908);
static_assert(__builtin_offsetof(BattleCamera, orbit_target) == 960);
static_assert(__builtin_offsetof(BattleCamera, shake_frames) == 1112);
static_assert(__builtin_offsetof(BattleCamera, shake_counter) == 1128);
static_assert(__builtin_offsetof(BattleCamera, bone_a) == 1164);
static_assert(__builtin_offsetof(BattleCamera, tilt) == 1172);
static_assert(__builtin_offsetof(BattleCamera, path_yaw_limits) == 1176);
static_assert(__builtin_offsetof(BattleCamera, path_pitch) == 1184);
static_assert(__builtin_offsetof(BattleCamera, path_height_limits) == 1192);
static_assert(__builtin_offsetof(BattleCamera, path_follow) == 1200);
static_assert(__builtin_offsetof(BattleCamera, path_reference) == 1216);
static_assert(__builtin_offsetof(BattleCamera, path_origin) == 1280);
static_assert(__builtin_offsetof(BattleCamera, word_1292) == 1292);
static_assert(__builtin_offsetof(BattleCamera, screen) == 1296);
static_assert(__builtin_offsetof(BattleCamera, orbit_words) == 1324);
static_assert(__builtin_offsetof(BattleCamera, orbit_low) == 1340);
static_assert(__builtin_offsetof(BattleCamera, orbit_lift) == 1360);
static_assert(__builtin_offsetof(BattleCamera, distance_factor) == 1372);
static_assert(__builtin_offsetof(BattleCamera, lift_factor) == 1380);

// The camera's globals (guest 0x08A40A80-0x08A40ACB).
struct CamGlobals {
  BattleCamera* battle;
  uint32_t words_4[5];
  int32_t zoom_step;   // 0-4
  int32_t track_row;   // 0-14
  float orbit_angle;   // the free camera's
  float orbit_distance;
  int32_t requests[2];  // per side
  const float* path_eye;
  const float* path_target;
  const float* path_roll;
  const float* path_fov;
  int32_t path_hold;
  int32_t path_keys;
  int32_t path_key;
};
static_assert(sizeof(CamGlobals) == 76);

extern CamGlobals GameCamera;

// The battle state's current camera, null when there is none.
BattleCamera* BattleCameraCurrent(void);

BattleCamera* CamCreate(BattleCamera* cam);
void CamResetExtra(BattleCamera* cam);
void CamDestroy(BattleCamera* cam);
void CamRegisterBattle(BattleCamera* cam);
BattleCamera* CamGetBattle(void);
// Nothing for a null camera; a mode outside 0-13 stops the module.
void CamSetMode(BattleCamera* cam, int32_t mode, int32_t kind);
void CamRequestShake(BattleCamera* cam, int32_t frames, int32_t curve, float horizontal, float vertical);
void CamStopShake(BattleCamera* cam);
// `count` points to the key count as a float; the keys from `start` on play.
void CamSetPath(BattleCamera* cam, const float* count, const float* eye, const float* target, const float* roll,
                const float* fov, int32_t start);
void CamSetPathHold(int32_t frames);
int32_t CamGetPathHold(void);

// The per-frame mode step (the current camera becomes `cam`), then the hand-over to the view.
void CamUpdate(BattleCamera* cam);
void CamApply(BattleCamera* cam);
// Whether the eye (0), target (1) or roll (2) move runs; only in mode 2.
int CamMoveActive(const BattleCamera* cam, int32_t which);
// Whether a scripted event (moves, a path, a turntable roll, the battle's event bit) runs.
int CamIsEventActive(const BattleCamera* cam);
// The 3D scene's draw passes through the task lists.
void CamDrawScene(BattleCamera* cam);

// Steps of single modes, run by CamUpdate.
void CamStepMoves(BattleCamera* cam);
void CamFollowEyeMove(BattleCamera* cam);
void CamStepOrbit(BattleCamera* cam);
void CamStepPath(BattleCamera* cam);
void CamStepShake(BattleCamera* cam);

SDK_EXTERN_C_END
