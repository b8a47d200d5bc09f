// Effect signals: the kill message sent with a message context in the system work block that
// tells the battle's listener scripts what to start. The signal table's entries read their
// operand words from the script and fill the context each their own way.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

struct ModelInstance;
struct ViewCamera;

enum { kEftSignalEntries = 23, kEftSignalReservedEntries = 20 };

// Target (the owner's id when negative), code and owner words set, then entry n with the
// words at `words`; the address after its words. Null for an entry past the table: the script
// stops there.
const uint32_t* EftSpawnByKind(void* script, int32_t code, uint32_t n, int32_t target, const FighterObject* owner,
                               struct ModelInstance* data, const uint32_t* words);
// The reserved commands take nothing: `words`, or null past their table.
const uint32_t* EftSignalReserved(uint32_t n, uint32_t argument, const uint32_t* words);
// Owner, target and code words, then the message to task list 18 up to `limit` handlers.
int EftSignalToList(const FighterObject* owner, int32_t target, int32_t code, uint32_t message, uint32_t limit);
// Code 52 to one listener of list 18 with I25, I13 = a, b and F0, F1, F12, F13 = x, y, z, w.
int EftSignalHitSpot(const FighterObject* owner, int32_t a, int32_t b, float x, float y, float z, float w);
// Of the nodes up to the -1 that ends `nodes`, the one whose refreshed world matrix lies
// nearest `point` (the first of equals; 0 when none is nearer than 99999); -1 without a fighter.
int32_t EftHitNodeNearest(const FighterObject* fighter, const int32_t* nodes, const SdkVec3* point);
// The hit signal's node and mode by the fighter's character, model and status words.
void EftHitNodeRule(const FighterObject* fighter, int32_t* node, int32_t* mode);
// Code 47 to one listener of list 18: I10 the rule's node (the nearest in mode 2), I25 the
// mode and V7 the nearest node's stored place. Nothing without a fighter.
int EftSignalHitNode(const FighterObject* fighter, const SdkVec3* point);
// The up vector that turns a frame along `dir` to the camera with the view's roll; where the
// formula would divide by 0, the view's up for `point`.
void EftFaceUp(SdkVec3* out, const struct ViewCamera* view, const SdkVec3* dir, const SdkVec3* point);

// The arguments of a placed signal beside its placement.
struct EftPlacedWords {
  int32_t i12, i13, i14, i15, i21;
  int32_t i16_20[5];
  float f11;
  const SdkVec3* v5;
  const SdkVec3* v6;
  const SdkVec3* v8;
};

// A placement matrix M from the flags (bits 0-3 the rotation order of `angles` in degrees,
// 0x10000/0x20000/0x40000 a mirror in x, y or z, 0x200000 facing the camera from `position`)
// over `base`, the placed words and vectors, then the message to every listener.
int EftSignalPlaced(const FighterObject* owner, int32_t target, int32_t code, const SdkVec3* position,
                    int32_t flags, const SdkVec3* angles, const SdkMat4* base, const EftPlacedWords* words,
                    uint32_t message);

SDK_EXTERN_C_END
