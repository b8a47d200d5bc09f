// The keyframe tracks of layout parts: position, scale, rotation, oscillation and corner
// colour tracks and the orbit, each with its own clock in 1/256 frame. Axis and corner
// numbers outside 0-2 and 0-3 make the set-ups do nothing and the reads give 0.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

// Lets callers start, delay, stop and advance the animation of a layout part through plain
// functions. A set-up call picks a part and one axis or corner and describes the change, and the
// group updates then move the tracks on by the step they are given. C linkage rules out
// overloading, so position, scale, rotation and colour calls have separate names. LayoutPart is
// only declared here, so callers of this header handle it purely by pointer.
SDK_EXTERN_C_BEGIN

struct LayoutPart;

// Each mode is a single bit, so modes can be combined and tested with a mask: ease-in with
// ease-out is 0x4 | 0x8 = 0xC. A new mode needs a bit of its own; the named ones fill 0x2 to 0x400
// without a gap.
enum LytPosMode : uint32_t {
  kLytPosLinear = 0x2, kLytPosEaseIn = 0x4, kLytPosEaseOut = 0x8, kLytPosWrap = 0x10, kLytPosApproach = 0x20,
  kLytPosCurve = 0x40, kLytPosSpeed = 0x80, kLytPosAccel = 0x100, kLytPosDecay = 0x200, kLytPosPingPong = 0x400,
};

// The track groups of one update, with the time step (256 = one frame).
void LytPosUpdate(LayoutPart* part, int32_t step);
// A step of 128 is half a frame: a 10-frame track lasts 2560 clock units, which is ten updates at
// 256 or twenty at 128.
void LytScaleUpdate(LayoutPart* part, int32_t step);
void LytRotUpdate(LayoutPart* part, int32_t step);
void LytOscUpdate(LayoutPart* part, int32_t step);
void LytColorUpdate(LayoutPart* part, int32_t step);
// Takes no step, unlike the group updates, so the caller cannot scale its advance through an
// argument.
void LytPartOrbit(LayoutPart* part);
float LytCurve(int32_t time, int32_t duration, uint32_t mode);
// Into -180..180; a non-finite angle gives 0.
float LytWrapDegrees(float degrees);

void LytPartSetPos(LayoutPart* part, uint32_t axis, float value);
void LytPartAddPos(LayoutPart* part, uint32_t axis, float delta);
float LytPartGetPos(const LayoutPart* part, uint32_t axis);
// No start value is passed, just the frame count and the target; a caller that wants a particular
// start has to set the position first.
void LytPartTweenPos(LayoutPart* part, uint32_t axis, int32_t frames, float target);
void LytPartTweenPosIn(LayoutPart* part, uint32_t axis, int32_t frames, float target);
void LytPartTweenPosOut(LayoutPart* part, uint32_t axis, int32_t frames, float target);
void LytPartPingPongPos(LayoutPart* part, uint32_t axis, int32_t frames, float target);
// Has no frame count, as with the approach below, so the call itself names no end time.
void LytPartWrapPos(LayoutPart* part, uint32_t axis, float low, float high, float speed);
void LytPartApproachPos(LayoutPart* part, uint32_t axis, float target, float rate);
void LytPartCurvePos(LayoutPart* part, uint32_t axis, int32_t frames, float control, float target);
void LytPartSpeedPos(LayoutPart* part, uint32_t axis, int32_t frames, float speed);
void LytPartAccelPos(LayoutPart* part, uint32_t axis, uint32_t bound_flag, int32_t frames, float speed, float accel,
                     float bound);
void LytPartDecayPos(LayoutPart* part, uint32_t axis, int32_t frames, float speed, float decay);
void LytPartPosDelay(LayoutPart* part, uint32_t axis, int32_t frames);
void LytPartStopPos(LayoutPart* part, uint32_t axis);

void LytPartSetScale(LayoutPart* part, uint32_t axis, float percent);
void LytPartTweenScale(LayoutPart* part, uint32_t axis, int32_t frames, float target);
void LytPartTweenScaleIn(LayoutPart* part, uint32_t axis, int32_t frames, float target);
void LytPartTweenScaleOut(LayoutPart* part, uint32_t axis, int32_t frames, float target);
void LytPartPingPongScale(LayoutPart* part, uint32_t axis, int32_t frames, float target);
void LytPartScaleDelay(LayoutPart* part, uint32_t axis, int32_t frames);
void LytPartStopScale(LayoutPart* part, uint32_t axis);

// Angles here are in degrees, while scale is set in percent, where 100 is natural size.
void LytPartSetRot(LayoutPart* part, uint32_t axis, float degrees);
void LytPartSpinRot(LayoutPart* part, uint32_t axis, float speed);
void LytPartSpinRotTimed(LayoutPart* part, uint32_t axis, int32_t duration, float speed);
void LytPartTweenRot(LayoutPart* part, uint32_t axis, int32_t frames, float target);
void LytPartTweenRotIn(LayoutPart* part, uint32_t axis, int32_t frames, float target);
void LytPartTweenRotOut(LayoutPart* part, uint32_t axis, int32_t frames, float target);
void LytPartRotDelay(LayoutPart* part, uint32_t axis, int32_t frames);
void LytPartStopRot(LayoutPart* part, uint32_t axis);

// The three shakes differ in what they move, but LytPartStopShake takes just a part and an axis,
// so a caller cannot name one of the three to stop.
void LytPartShakePos(LayoutPart* part, uint32_t axis, float amplitude, float phase, float phase_speed, float decay);
void LytPartShakeScale(LayoutPart* part, uint32_t axis, float amplitude, float phase, float phase_speed, float decay);
void LytPartShakeRot(LayoutPart* part, uint32_t axis, float amplitude, float phase, float phase_speed, float decay);
void LytPartStopShake(LayoutPart* part, uint32_t axis);

// Works on one corner. Giving the whole part one colour takes four calls, for corners 0 to 3;
// setting fewer leaves the others as they were.
void LytPartSetColor(LayoutPart* part, uint32_t corner, uint32_t colour);
void LytPartSetAlpha(LayoutPart* part, uint32_t corner, uint32_t alpha);
void LytPartTweenColor(LayoutPart* part, uint32_t corner, int32_t factor_start, int32_t factor_end, uint32_t target,
                       int32_t hold, int32_t frames);
void LytPartPingPongColor(LayoutPart* part, uint32_t corner, int32_t factor_start, int32_t factor_end,
                          uint32_t target, int32_t hold, int32_t frames);
void LytPartFadeAlpha(LayoutPart* part, uint32_t corner, uint32_t alpha, int32_t hold, int32_t frames);
void LytPartColorDelay(LayoutPart* part, uint32_t corner, int32_t frames);
void LytPartStopColor(LayoutPart* part, uint32_t corner);

SDK_EXTERN_C_END
