// A fighter's face: keyed face animations that set the eye and mouth pictures and pose model
// node 55, mouth sequences that hold or swing between two poses, blinking and eyes turned
// toward the opponent.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;
struct ModelInstance;

enum { kFaceNode = 55, kFacePoses = 8, kFaceEyeSlots = 150, kFaceMouthSlots = 166 };
enum { kFaceKeyEmpty = -1, kFaceKeyCycle = -2, kFaceKeyHold = -3 };

// 16 bytes: a pose key (kinds 0-7) blends from its pose toward the next key's.
struct FaceKey {
  int32_t time;
  int32_t kind;
  int32_t eye;    // -1 none
  int32_t mouth;  // -1 none; the mouth sequence of cycle and hold keys
};

// A ".fan" resource's data.
struct FaceAnim {
  uint32_t word_0;
  uint32_t flags;  // 0x1 blinking allowed
  int32_t count;
  uint32_t word_12;
  FaceKey keys[1];
};

// A ".bpo" resource's data (28 bytes).
struct FacePose {
  uint32_t word_0;
  float position[3];
  float second[3];
};

// 1 while the animation runs; 0 past its last key or without one. Null anim and keys take
// the fighter's current animation and its keys.
int32_t ChrFaceAnimStep(FighterObject* f, const FaceAnim* anim, const FaceKey* keys);
// The face at whole time t, the stored time left as it is.
void ChrFaceAnimAt(FighterObject* f, int32_t t, const FaceAnim* anim, const FaceKey* keys);
// Eye 20 or more: picture eye - 20 of the eye slot on material entry `mouth`.
void ChrSetFaceTextures(FighterObject* f, int32_t eye, int32_t mouth);
void ChrFaceLook(FighterObject* f, int32_t t, const FaceAnim* anim, const FaceKey* keys);
void ChrFaceBlend(FighterObject* f, const FaceAnim* anim, const FaceKey* keys, int32_t t, int32_t i, int32_t advance);
void ChrFaceHold(FighterObject* f, const FaceAnim* anim, const FaceKey* keys, int32_t i);
void ChrFaceCycle(FighterObject* f, const FaceAnim* anim, const FaceKey* keys, int32_t i, int32_t t);
// The pose into node 55's state (nothing without one).
void ChrSetFaceNode(ModelInstance* model, const FacePose* pose);

SDK_EXTERN_C_END
