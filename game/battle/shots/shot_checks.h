// The shot task's per-frame checks: notifications to the shot's effect, the end conditions
// tied to the owner and the stage, and the shot's pause.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum ShotCancel { kShotGoOn = 0, kShotExpire = 1, kShotEndNow = 2 };
// Task states.
enum { kShotTaskEnding = 239, kShotTaskLingering = 240, kShotTaskFinished = 241 };

// Writes the code through the task's notify slot when it is set and the shot's effect link
// asks for notifications.
void ShotNotify(ShotTaskWork* task, int32_t code);
// Whether an end condition holds: go on, expire (the life set to 1) or end at once.
int32_t ShotCheckCancel(ShotObject* shot);
// 0 while the shot stays paused, 1 when its owner's state cut the pause short.
int32_t ShotPauseTick(ShotObject* shot);
// The life set to 1 with the pause and the life hold cleared: the shot ends on its next count.
void ShotExpireSoon(ShotObject* shot);

SDK_EXTERN_C_END
