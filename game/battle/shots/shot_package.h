// Shot definitions in a character's package: where their records lie in the package's data
// block, checked against the package's end, and binding a definition to a shot.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct SeqContext;

// The word-aligned bytes [offset, offset + bytes) of the package's data block; null when
// they leave the package (a package whose resource has no size has no known end: only its
// start is checked).
const uint32_t* ShotPackageAt(const SeqContext* package, uint32_t offset, uint32_t bytes);
// Binds the definition at `offset` to the shot: its parameter record and kind block built,
// its owner and model words resolved. Nothing when an argument is null or any record or
// index of the definition lies outside the package.
void ShotLoadDef(const SeqContext* package, ShotObject* shot, uint32_t offset);
// Binds the further definition a parameter record names (+232) to the shot; none when it
// names none.
void ShotBindScript(const SeqContext* package, ShotObject* shot, const ShotParams* params);

SDK_EXTERN_C_END
