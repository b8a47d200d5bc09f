// The battle camera's record, its globals and its flags as the camera tests reach them.
#pragma once

#include "instance_guest.h"
#include "kelprun/types.h"

namespace camera_layout {

using kelprun::u32;

// BattleCamera.
constexpr u32 kFlags = 0, kExtraFlags = 4, kMode = 8, kEntryCount = 12, kView = 16, kWord528 = 528, kEye = 536,
              kTarget = 548, kSide = 560, kFov = 572, kRoll = 576, kExtra = 584, kFollowRate = 596, kMoves = 600,
              kEyeMove = 600, kTargetMove = 664, kRollMove = 728, kFovMove = 752, kWord776 = 776, kOrbitFrames = 780,
              kScalarMoves = 792, kOrbitEye = 908, kOrbitTarget = 960, kShakeFrames = 1112, kShakeHorizontal = 1116,
              kShakeCounter = 1128, kBoneA = 1164, kTilt = 1172, kPathPitch = 1184, kPathFollow = 1200,
              kPathReference = 1216, kPathOrigin = 1280, kScreen = 1296, kFactors = 1372;
// CamGlobals.
constexpr u32 kBattle = 0, kZoomStep = 24, kTrackRow = 28, kPathEye = 48, kPathRoll = 56, kPathHold = 64,
              kPathKeys = 68, kPathKey = 72;
constexpr u32 kBattleCamera = 4656;  // the battle state's current camera
// Where the tests put a battle camera and its path keys; the angle units in a degree.
constexpr u32 kCam = instance_test::InstanceGuest::kData + 0x1000, kKeys = kCam + 0x1000;
constexpr double kUnitsPerDegree = 182.04444;
constexpr u32 kRerunEntry = 0x2, kSecondPad = 0x20, kPathEnd = 0x4000, kFollowSlow = 0x8000, kAlwaysSnap = 0x10000,
              kSnapOnce = 0x20000, kFlipped = 0x40000, kSavedFlip = 0x80000, kShakeOff = 0x400000,
              kShaking = 0x800000, kWorldMoves = 0x1000000;

}  // namespace camera_layout
