#pragma once
// The offsets of a shot, of its task record and of its kind's block, and the shot state's bits.
#include "battle_guest.h"

namespace battle_test {

// Shot offsets.
enum : u32 {
  kShotClass = 16, kShotMode = 20, kShotBehaviour = 24, kShotState = 28, kShotKind = 40, kShotOwner = 52,
  kShotLastHit = 56, kShotHitLimit = 84, kShotHitsUsed = 88, kShotSet = 100, kShotPosition = 1012,
  kShotPrevious = 1024, kShotDirection = 1048, kShotSpeed = 1060, kShotVertical = 1076, kShotDefinition = 1164,
  kShotPause = 2812, kShotPauseMode = 2816, kShotLink = 2836, kShotTask = 2848, kShotContacts = 2852
};
constexpr u32 kShotId = 44, kShotModel = 60, kShotTimeStep = 76, kShotVolumeScale = 80, kShotSetStart = 104,
              kShotTag = 336, kShotAttackId = 912, kBounceCount = 1096, kBounceGravity = 1120, kShotPackage = 2820,
              kShotParent = 2840, kShotSetState = kShotSet + kSetState, kSetFlagsB = kShotSet + kFlagsB;
// Task record offsets.
enum : u32 {
  kTaskFlags = 4, kTaskStateCopy = 8, kTaskState = 12, kTaskLife = 16, kTaskLinger = 20, kTaskMain = 32,
  kTaskDrawn = 96, kTaskStart = 160, kTaskLength = 236, kTaskMaxLength = 240, kTaskPitch = 300, kTaskYaw = 304,
  kTaskContact = 308, kTaskTargetMatrix = 348, kTaskTargetOffset = 352, kTaskTurnRate = 364, kTaskNear = 368,
  kTaskCone = 372, kTaskUnhomed = 376, kTaskNotify = 420
};
constexpr u32 kTaskOwner = 332;
// Kind block offsets.
enum : u32 {
  kBlockKind = 0, kBlockAngles = 24, kBlockLife = 40, kBlockLinger = 44, kBlockSpeed = 48, kBlockFactor = 52,
  kBlockMin = 56, kBlockMax = 60, kBlockWords = 64
};
// A shot package's layout: its definition, its kinds and its size.
constexpr u32 kDef = 0x10, kKindsAt = 0x200, kPackageBytes = 0x800;
// The shot and its parameter record in scratch memory.
constexpr u32 kShot = BattleGuest::kScratch, kParams = BattleGuest::kScratch;
// Shot state bits.
constexpr u32 kEnded = 0x80000000u, kCancel = 0x8000000, kLifeHeld = 0x1000000, kNoAimTarget = 0x100000;

}  // namespace battle_test
