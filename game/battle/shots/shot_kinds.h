// The behaviour kinds' handlers: the set-up that gives a shot its task, speeds, target and
// launch; the update that moves it; the end that frees it and deletes the task. Each is
// looked up in a const table of six by a checked kind.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kShotTaskList = 18 };

// The shot's task record, or null: the kind lies outside 0-5, or no task was free (the shot
// is then freed).
ShotTaskWork* ShotKindSetup(FighterObject* owner, FighterObject* target, ShotObject* shot, const ShotParams* params,
                            ShotKindParams* block);
// The kind's update handler run once; the new heading.
float ShotRunUpdate(ShotTaskWork* task);
// The kind's end handler: the shot freed (with notification 9 by the kind's rule) and the
// task deleted. The record is gone afterwards.
void ShotRunEnd(ShotTaskWork* task);

SDK_EXTERN_C_END
