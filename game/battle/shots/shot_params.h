// A shot definition's records: the parameter record built from its source record in package
// data, the kind block copied by its kind's size, and the attack words a shot's set takes.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kShotSourceBytes = 168 };

void ShotBuildParams(ShotParams* out, const uint32_t* source);
// Copies the kind's size of the block (nothing for a kind outside 0-5); the kind's size or 0.
int32_t ShotCopyParam(ShotKindParams* out, const void* source, int32_t kind);
// The kind block's size, 0 for a kind outside 0-5.
int32_t ShotKindBytes(int32_t kind);
// The parameter record's attack words in the shot's set and hit words; the owner's action
// names the set's window.
void ShotApplyAttackWords(ShotObject* shot, const ShotParams* params);

SDK_EXTERN_C_END
