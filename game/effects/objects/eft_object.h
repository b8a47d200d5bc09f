// What every effect object shares: the flag bits the shared routines read, the end requests,
// the hiding and holding rules, the render modes and the kill-signal match.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum EftObjFlag : uint32_t {
  kEftObjDepthTest = 0x1,
  kEftObjDepthWrite = 0x2,
  kEftObjEndWithOwner = 0x100,
  kEftObjOwnerTime = 0x200,
  kEftObjHoldWithOwner = 0x400,
  kEftObjRunsInPause = 0x1000,
  kEftObjPauseOnOwnerAction = 0x2000,
  kEftObjOwnerStops = 0x4000,
  kEftObjShownWithOwnerHidden = 0x8000,
  kEftObjRunsInHitStop = 0x10000,
  kEftObjAskFade = 0x20000,
  kEftObjAskEnd = 0x40000
};

// EftObjEndCheck's answers.
enum EftObjEnd { kEftEndNone = 0, kEftEndFade = 1, kEftEndNow = 2, kEftEndAlready = 3 };

// The draw-pass bits an object may answer.
enum : uint32_t { kEftObjPassBits = 0x1F0, kEftObjEndMessage = 0x1 };

// Depth mode 1 (test and writes), 2 (writes), 3 (test) or 0 by bits 0x1 and 0x2.
void EftObjDepthMode(uint32_t flags);
// The first of bits 0x4, 0x8, 0x10, 0x20 gives modes 1-4, none 0; set and answered.
int EftObjBlendMode(uint32_t flags);
int EftObjPassOk(uint32_t message);
// 1 while the object is not drawn.
int EftObjHidden(const FighterObject* owner, uint32_t flags);
// Rules 2 to 4 of the hiding rules alone: the battle's holds, without the owner's visibility.
int EftObjBattleHidden(const FighterObject* owner, uint32_t flags);
// 1 while the object does not step.
int EftObjPaused(const FighterObject* owner, uint32_t flags);
// The end requests (EftObjEnd); a request taken clears its bit.
int EftObjEndCheck(const FighterObject* owner, uint32_t* flags, int32_t state);

// The status-end rule: with `bit` in the flags, while the battle hides effects and some fighter
// carries the team stop flag, the bit is cleared and the answer is 1.
int EftObjStatusEnd(uint32_t* flags, uint32_t bit);
// 1 when the kill signal's id and code words are the object's.
int EftObjKillMatches(int32_t kill_id, int32_t kill_code);
// 1 while nothing may be drawn: every effect hidden, or EftObjHidden.
int EftObjDrawHidden(const FighterObject* owner, uint32_t flags);
// The frame's time step in 1/256 frame: 256, or with bit 0x200 and an owner trunc(256 x its
// motion rate); -1 when that rate is exactly 0 (the object stands still).
int32_t EftObjTimeStep(const FighterObject* owner, uint32_t flags);
// That rate: 1.0, or with bit 0x200 and an owner its motion rate.
float EftObjRate(const FighterObject* owner, uint32_t flags);
// The owner's model instance, null without an owner.
struct ModelInstance* EftObjOwnerModel(const FighterObject* owner);
// The owner's current action, -1 without one.
int32_t EftObjOwnerAction(const FighterObject* owner);
// The timed states of an object that follows the shared lifecycle, its counters in 1/256
// frame; kinds copy their own fields in and out around a step.
struct EftObjLife {
  int32_t state;
  int32_t delay;
  int32_t life;      // -1 never runs out; also the fade timer in state 240
  int32_t fade_in;   // 0 or less: full strength at once
  int32_t fade_out;
  uint32_t frames;   // frames run
  float strength;
  int32_t kill_code;
};

// The state work of one frame step after the end, pause and rate rules: the delay, the
// running frames with the kind's motion, the fade-out with its motion once more (the frame a
// life runs out moves twice). 1 when the object is to be released now.
int EftObjLifeRun(EftObjLife* life, int32_t step, float rate, void (*move)(void* work, float rate), void* work);
// A signal the object obeys: a non-zero first message word is a new life (a fading object
// runs again); zero ends it, with its fade-out when it was running.
void EftObjLifeSignal(EftObjLife* life);
// The camera-facing rotation: the current view's axes with the first negated and no
// translation; the identity while no view is current.
void EftObjFacing(SdkMat4* out);
// The uniform quadratic B-spline's point at u of the span p0, p1, p2.
SdkVec3 EftObjSpline(const SdkVec3* p0, const SdkVec3* p1, const SdkVec3* p2, float u);
// Each byte of a colour word (red first) as a float.
void EftObjColourChannels(uint32_t colour, float* out);
// A ribbon vertex's colour from its running channels: the alpha times the strength, or with
// `sheen` every channel raised by the view-dependent sheen at p.
uint32_t EftObjRibbonColour(const float* running, float strength, int sheen, const SdkVec3* p);
// A point through a matrix of rows (axes, then translation).
SdkVec3 EftObjPoint(const SdkMat4* m, const SdkVec3* p);

// The look of an object drawn flat, with its image or with the screen's picture, its texture
// bound: the screen's picture when `screen`, else the image when `image`.
enum EftObjLook { kEftLookFlat, kEftLookImage, kEftLookScreen };
EftObjLook EftObjBindLook(int screen, int image, const struct ImgTexture* const* texture);
// Texturing on with the reference's image bound, or the plain default image when the reference
// found none: never the image an earlier draw left bound.
void EftObjBindImage(const struct ImgTexture* const* texture);

// A block's texture reference {set id, dictionary, entry} as the image pointer an object
// binds: the entry of the resource sets, a negative set id meaning the owner's own set.
const struct ImgTexture* const* EftObjTextureRef(const FighterObject* owner, const uint32_t* ref);

// A cleared record of the kind's pool (EftPoolIndex) as a task at the end of `list`; null
// while the effect system has no such pool or it is empty.
void* EftObjCreate(int list, int (*handler)(void*, uint32_t), int pool, uint32_t bytes);
// The primitive drawn `repeat` times from the same vertices; the repeats stop once the
// display list is full.
void EftObjDrawRepeated(int primitive, uint32_t vertex_type, int count, const void* vertices, int32_t repeat);
// Every GE state off before an object's own states.
void EftObjBeginDraw(uint32_t flags);

SDK_EXTERN_C_END
