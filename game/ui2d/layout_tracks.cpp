/*
 * Moves a layout part's position, scale, rotation, shake and corner colours over time. A start
 * call fills a track with a mode and its end values, and the matching update call then advances
 * the tracks that have a mode and writes their current values. Track times are in 256ths of a
 * frame, while the orbit counts calls. A new motion replaces the old one on the same track, but
 * different tracks of a part run side by side. Changes to place, size or angle also mark the part
 * so that its matrix is rebuilt; colours do not.
 */
#include "ui2d/layout_tracks.h"

#include "core/base/math_tables.h"
#include "sdk/math.h"
#include "ui2d/layout_part.h"

namespace {

// One whole frame of time. An update with a step of 128 advances half a frame.
constexpr int32_t kFrame = 256;
// Each is kLytChanged and kLytLive with the bit of its own tracks: 0x442 is 0x400, 0x40 and 0x2.
constexpr uint32_t kPosChanged = 0x442, kScaleChanged = 0x482, kRotChanged = 0x502, kOscChanged = 0x602;
constexpr uint32_t kChanged = kLytChanged | kLytLive;
constexpr float kSnap = 0.25f;
constexpr float kOscEnd = 0.00001f;
constexpr float kWrapLimit = 16384.0f;
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
constexpr int32_t kSineMask = 16383;

// Multiplied unsigned, so a huge count wraps instead of overflowing a signed value: 8388608 frames
// come out negative.
int32_t frames_to_time(int32_t frames) { return static_cast<int32_t>(static_cast<uint32_t>(frames) * kFrame); }

// World parts take their position arguments in hundredths.
float pos_arg(const LayoutPart* part, float value) { return (part->flags & kLytWorld) != 0 ? value * 0.01f : value; }

// Uses up the delay first and passes what is left of the step to the time. With a delay of 100 and
// a step of 256, the delay ends at 0 and the time grows by 156.
template <typename Track>
void advance(Track& t, int32_t step) {
  if (t.delay > 0) {
    t.delay -= step;
  } else {
    t.time += step;
  }
  if (t.delay < 0) {
    t.time -= t.delay;
    t.delay = 0;
  }
}

// Keeps the time from passing the duration, so that a curve ends on its target and does not
// overshoot.
template <typename Track>
void advance_clamped(Track& t, int32_t step) {
  advance(t, step);
  if (t.time > t.duration) t.time = t.duration;
}

// Values are per whole frame, so a speed of 4 with a step of 64 moves by 1.
float per_step(float value, int32_t step) { return value * static_cast<float>(step) / 256.0f; }

// The sine table read at the 16-bit angle of `degrees`, or its cosine.
float table_sine(float degrees, bool cosine) {
  // A turn is 65536 here and 16384 table entries: 90 degrees give 16384 and index 4096. The cosine
  // reads a quarter turn further on, and the mask brings negative and large angles back into the
  // table.
  const int32_t a16 = static_cast<int32_t>(degrees * 65536.0f / 360.0f);
  const int32_t index = ((a16 + 2) >> 2) + (cosine ? 4096 : 0);
  return MathSineEntry(index & kSineMask);
}

void swap(float& a, float& b) {
  const float t = a;
  a = b;
  b = t;
}

// Runs the mode bits in a fixed order on one track. The start calls set a single mode, so normally
// one block acts.
void pos_axis(LayoutPart* part, LayoutPosTrack& t, int32_t step) {
  for (uint32_t bit = kLytPosLinear; bit <= kLytPosEaseOut; bit <<= 1) {
    if ((t.mode & bit) == 0) continue;
    // Tested before advancing, so the mode ends one update after the target is reached. It also
    // keeps a duration of 0 away from the division: the value jumps to the target at once, without
    // waiting for a delay.
    if (t.time >= t.duration) {
      t.mode &= ~bit;
      t.current = t.target;
      continue;
    }
    advance_clamped(t, step);
    // While a delay runs the time is still 0, which holds the value at its start.
    t.current = t.start + LytCurve(t.time, t.duration, bit) * (t.target - t.start);
  }
  if ((t.mode & kLytPosWrap) != 0) {
    t.current += per_step(t.accel, step);
    // Moves by one span at most, so a step should stay shorter than the range. With a range of 0
    // to 100, 98 plus 5 becomes 3, and a value of exactly 0 becomes 100.
    if (t.current <= t.start) t.current += t.target - t.start;
    if (t.current > t.target) t.current -= t.target - t.start;
  }
  if ((t.mode & kLytPosApproach) != 0) {
    // Applied once per update whatever the step, and the mode never ends by itself. From 0 to 100
    // with a factor of 0.9 the value becomes 10, and the extra pull below makes it 10.25.
    t.current = t.target + (t.current - t.target) * t.speed;
    float rest = t.target - t.current;
    // The pull of at most 0.25 lets the value land exactly on the target, which the shrinking
    // distance alone would only creep towards.
    if (rest > kSnap) rest = kSnap;
    if (rest < -kSnap) rest = -kSnap;
    t.current += rest;
  }
  if ((t.mode & kLytPosCurve) != 0) {
    if (t.time >= t.duration) {
      t.mode &= ~kLytPosCurve;
    } else {
      advance_clamped(t, step);
      // A quadratic curve through start and target, bent towards control: from 0 to 0 with a
      // control of 100, the middle is 50.
      const float u = static_cast<float>(t.time) / static_cast<float>(t.duration);
      t.current = t.start * (1 - u) * (1 - u) + t.control * 2 * (1 - u) * u + t.target * u * u;
    }
  }
  if ((t.mode & kLytPosSpeed) != 0) {
    // An endless speed does not touch the time, so nothing can end it but a new mode or a stop.
    if (t.duration == -1) {
      t.current += per_step(t.speed, step);
    } else if (t.time >= t.duration) {
      t.mode &= ~kLytPosSpeed;
    } else {
      advance_clamped(t, step);
      t.current += per_step(t.speed, step);
    }
  }
  if ((t.mode & kLytPosAccel) != 0) {
    if (t.time < t.duration || t.duration == 0) {
      // The position moves by the old speed before the speed changes. LytPartAccelPos adds in the
      // same order to work out its bound.
      t.current += per_step(t.speed, step);
      t.speed += per_step(t.accel, step);
      advance(t, step);
      if (t.duration != 0 && t.time > t.duration) t.time = t.duration;
    } else {
      t.mode &= ~kLytPosAccel;
    }
    // The bound counts only for timed motion, and on the side the acceleration pushes towards: a
    // negative one stops at the target from above, a positive one from below.
    if (t.duration != 0) {
      if (t.accel < 0 && t.current < t.target) t.current = t.target;
      if (t.accel > 0 && t.current > t.target) t.current = t.target;
    }
  }
  if ((t.mode & kLytPosDecay) != 0) {
    if (t.time < t.duration || t.duration == 0) {
      t.current += 0.01f * per_step(t.speed, step);
      // The speed shrinks once per update whatever the step, so the resting value worked out by
      // LytPartDecayPos fits updates of one whole frame.
      t.speed *= t.accel;
      advance(t, step);
      if (t.duration != 0 && t.time > t.duration) t.time = t.duration;
    } else {
      t.mode &= ~kLytPosDecay;
    }
  }
  if ((t.mode & kLytPosPingPong) != 0) {
    if (t.time >= t.duration) {
      // The turning update only swaps the ends, and the value rests on the end it has reached.
      // With a duration of 0 it swaps on every update and never moves.
      t.time = 0;
      swap(t.start, t.target);
    } else {
      advance_clamped(t, step);
      t.current = t.start + static_cast<float>(t.time) / static_cast<float>(t.duration) * (t.target - t.start);
    }
  }
  part->flags |= kLytChanged;
}

void scale_axis(LayoutPart* part, LayoutScaleTrack& t, int32_t step) {
  // A duration of 0 counts as finished, which avoids dividing by it.
  const auto progress = [&t] { return t.duration == 0 ? 1.0f : static_cast<float>(t.time) / t.duration; };
  if ((t.mode & 0x2) != 0) {
    if (t.time < t.duration) advance_clamped(t, step);
    t.current = t.start + (t.target - t.start) * progress();
    // The mode ends in the same update that reaches the target, one update sooner than a position
    // tween.
    if (t.time >= t.duration) t.mode &= ~0x2u;
  }
  if ((t.mode & 0x4) != 0) {
    if (t.time < t.duration) {
      advance_clamped(t, step);
      const float u = progress();
      // The fourth power makes a slow start: halfway from 0 to 100 the scale is 6.25.
      t.current = t.start + (t.target - t.start) * u * u * u * u;
    } else {
      t.mode &= ~0x4u;
    }
  }
  if ((t.mode & 0x8) != 0) {
    if (t.time < t.duration) {
      advance_clamped(t, step);
      const float r = static_cast<float>(t.duration - t.time) / t.duration;
      // The cube of the time left makes a slow end: halfway from 0 to 100 the scale is 87.5.
      t.current = t.target + (t.start - t.target) * r * r * r;
    } else {
      t.mode &= ~0x8u;
    }
  }
  if ((t.mode & 0x10) != 0) {
    if (t.time < t.duration) advance_clamped(t, step);
    t.current = t.start + (t.target - t.start) * progress();
    if (t.time >= t.duration) {
      // The ends swap in the update that reaches the target, so the way back starts on the next
      // one. With a duration of 0 the scale flips between the two ends on every update.
      t.time = 0;
      swap(t.start, t.target);
    }
  }
  part->flags |= kLytChanged;
}

void rot_axis(LayoutPart* part, LayoutRotTrack& t, int32_t step) {
  // For a spin, start holds the speed in degrees per frame. There is no duration and a delay is
  // not waited for.
  if ((t.mode & 0x2) != 0 && t.start != 0.0f) t.current = LytWrapDegrees(t.current + per_step(t.start, step));
  if ((t.mode & 0x4) != 0) {
    if (t.time < t.duration) {
      advance_clamped(t, step);
      // Wrapping can change the sign on the way: a tween from 170 to 190 ends at -170.
      t.current = LytWrapDegrees(t.start + static_cast<float>(t.time) * (t.target - t.start) / t.duration);
    } else {
      t.mode &= ~0x4u;
    }
  }
  // This mode and the two below keep their bit when they finish; the time test alone stops them.
  if ((t.mode & 0x8) != 0 && t.time < t.duration) {
    advance_clamped(t, step);
    const float time = static_cast<float>(t.time), d = static_cast<float>(t.duration);
    t.current = LytWrapDegrees(t.start + (t.target - t.start) * (time * time) / (d * d));
  }
  if ((t.mode & 0x10) != 0 && t.time < t.duration) {
    advance_clamped(t, step);
    const float rest = static_cast<float>(t.duration - t.time), d = static_cast<float>(t.duration);
    t.current = LytWrapDegrees(t.target + (t.start - t.target) * (rest * rest) / (d * d));
  }
  if ((t.mode & 0x80) != 0 && t.time < t.duration) {
    advance(t, step);
    if (t.start != 0.0f) t.current = LytWrapDegrees(t.current + per_step(t.start, step));
  }
  part->flags |= kLytChanged;
  // Keeps the mode non-zero, so the part is marked changed on every later update until the track
  // is stopped.
  t.mode |= kLytRotated;
}

// The decay of a shake running longer than this many frames is raised by squaring rather than
// one product per frame: an elapsed time near 2^31 would cost millions of products per update.
constexpr int32_t kOscProductFrames = 4096;

// Uses the bits of the exponent: for 5, which is 101 in binary, it multiplies the base by its
// fourth power. An exponent of 0 or less gives 1.
float power(float base, int32_t exponent) {
  float result = 1.0f;
  for (; exponent > 0; exponent >>= 1) {
    if ((exponent & 1) != 0) result *= base;
    base *= base;
  }
  return result;
}

void osc_step(LayoutOscTrack& t, uint32_t kind, int32_t step) {
  // The phase moves on before the output is read, so the first update already shows one step of
  // movement.
  t.phase += per_step(t.phase_speed, step);
  t.output = t.amplitude * table_sine(t.phase, false);
  // A whole-frame step takes one more product. For other steps the amplitude is worked out afresh
  // from the initial one and the whole frames elapsed: an elapsed time of 1024 gives n = 4 and
  // three products.
  if (step == kFrame) {
    t.amplitude *= t.decay;
  } else {
    const int32_t n = t.elapsed / kFrame;
    float amplitude = t.initial;
    if (n - 1 > kOscProductFrames) {
      amplitude *= power(t.decay, n - 1);
    } else {
      for (int32_t i = 1; i < n; ++i) amplitude *= t.decay;
    }
    t.amplitude = amplitude;
  }
  // An undamped shake has no use for the elapsed time, so it can run on without the counter
  // growing.
  if (t.decay != 1.0f) t.elapsed += step;
  // A shake that has faded below 0.00001 switches itself off. The last output stays in the track,
  // but the matrix code skips a track of kind 0.
  if (t.amplitude > -kOscEnd && t.amplitude < kOscEnd) t.kind &= ~kind;
}

uint8_t byte_of(uint32_t colour, int k) { return static_cast<uint8_t>(colour >> (8 * k)); }

uint32_t blend(uint32_t start, uint32_t target, int32_t factor) {
  uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    // Signed, since a byte may have to go down: from 200 to 100 with a factor of 128 gives 150.
    // Factors outside 0-256 run past the ends and are cut to a byte.
    const int32_t s = byte_of(start, k), e = byte_of(target, k);
    const int32_t c = s + (e - s) * factor / 256;
    out |= static_cast<uint32_t>(c & 0xFF) << (8 * k);
  }
  return out;
}

// The colour stays at factor_start during the hold, then the factor runs over the rest of the
// duration. With a duration of 1024, a hold of 256 and factors 0 to 256, time 640 gives 384 of 768
// and a factor of 128.
void colour_value(LayoutColorTrack& t) {
  int32_t e = t.time - t.hold;
  if (e < 0) e = 0;
  const int32_t span = t.duration - t.hold;
  // Also catches a hold as long as the duration or longer, where the span would be 0 or negative:
  // the target is taken at once, with no division.
  if (e >= span) {
    t.current = t.target;
    return;
  }
  // The product is taken in 64 bits, since a long time multiplied by the factor range can pass 32
  // bits.
  const int32_t factor = t.factor_start + static_cast<int32_t>(int64_t{e} * (t.factor_end - t.factor_start) / span);
  t.current = blend(t.start, t.target, factor);
}

void colour_corner(LayoutColorTrack& t, int32_t step) {
  if ((t.mode & 0x2) != 0 && t.time < t.duration) {
    advance(t, step);
    if (t.time >= t.duration) {
      // The arriving update still calls colour_value after clearing the mode, and that writes the
      // exact target.
      t.time = t.duration;
      t.mode &= ~0x2u;
    }
    colour_value(t);
  }
  if ((t.mode & 0x4) != 0) {
    if (t.time < t.duration) {
      advance_clamped(t, step);
      colour_value(t);
    }
    if (t.time >= t.duration) {
      // Only the colours swap. Each leg runs its hold and its factors from first to last again,
      // while the delay is not repeated.
      const uint32_t s = t.start;
      t.start = t.target;
      t.target = s;
      t.time = 0;
    }
  }
}

// Sets track `n` of `count` to its resting value: no mode, no delay. False for a number
// outside the array.
template <typename Track, typename Value>
bool rest(Track* tracks, uint32_t n, uint32_t count, Value value, uint32_t mode) {
  // The result lets callers set the part's flags only when a track was really changed.
  if (n >= count) return false;
  tracks[n].current = value;
  tracks[n].mode = mode;
  tracks[n].delay = 0;
  return true;
}

// Stops track `n` of `count` where it stands.
template <typename Track>
bool stop(Track* tracks, uint32_t n, uint32_t count) {
  // The number is checked here as well, because tracks[n].current is read for the call before rest
  // can test it.
  return n < count && rest(tracks, n, count, tracks[n].current, 0);
}

// A position or scale tween from the current value towards `target`.
template <typename Track>
void start_tween(Track& t, int32_t frames, float target, uint32_t mode) {
  // Starting from the current value lets a new tween take over from a running one without a jump.
  t.start = t.current;
  t.time = 0;
  t.duration = frames_to_time(frames);
  t.target = target;
  t.mode = mode;
  // Starting clears the delay, so a delay must be set after the motion it belongs to.
  t.delay = 0;
}

void start_pos(LayoutPart* part, uint32_t axis, int32_t frames, float target, uint32_t mode) {
  if (axis >= kLytAxes) return;
  // On a world part a target of 250 is stored as 2.5.
  start_tween(part->pos[axis], frames, pos_arg(part, target), mode);
  part->flags |= kPosChanged;
}

void start_scale(LayoutPart* part, uint32_t axis, int32_t frames, float target, uint32_t mode) {
  if (axis >= kLytAxes) return;
  start_tween(part->scale[axis], frames, target, mode);
  part->flags |= kScaleChanged;
}

// Takes the duration in 256ths of a frame, unlike the position and scale starts; callers that have
// frames convert first. start is an angle or a spin speed, depending on the mode.
void start_rot(LayoutPart* part, uint32_t axis, int32_t duration, float start, float target, uint32_t mode) {
  if (axis >= kLytAxes) return;
  LayoutRotTrack& t = part->rot[axis];
  t.start = start;
  t.time = 0;
  t.duration = duration;
  t.target = target;
  t.mode = mode | kLytRotated;
  t.delay = 0;
  part->flags |= kRotChanged;
}

void start_shake(LayoutPart* part, uint32_t axis, uint32_t kind, float amplitude, float phase, float speed,
                 float decay) {
  if (axis >= kLytAxes) return;
  LayoutOscTrack& t = part->osc[axis];
  t.kind = kind;
  // The initial amplitude is kept because osc_step rebuilds the faded one from it when a step is
  // not one whole frame.
  t.amplitude = t.initial = amplitude;
  t.phase = phase;
  t.phase_speed = speed;
  t.decay = decay;
  t.output = 0.0f;
  t.elapsed = 0;
  part->flags |= kOscChanged;
}

void start_colour(LayoutPart* part, uint32_t corner, int32_t factor_start, int32_t factor_end, uint32_t target,
                  int32_t hold, int32_t frames, uint32_t mode) {
  if (corner >= kLytCorners) return;
  LayoutColorTrack& t = part->color[corner];
  t.factor_start = factor_start;
  t.factor_end = factor_end;
  t.duration = frames_to_time(frames);
  t.hold = frames_to_time(hold);
  t.time = 0;
  t.target = target;
  t.start = t.current;
  t.mode = mode;
  t.delay = 0;
  // Colours are not part of the matrix, so the part is not marked changed.
  part->flags |= kLytLive;
}

template <typename Track>
void set_delay(LayoutPart* part, Track* tracks, uint32_t n, uint32_t count, int32_t frames) {
  if (n >= count) return;
  tracks[n].delay = frames_to_time(frames);
  part->flags |= kChanged;
}

}  // namespace

extern "C" {

// At half time the three modes give 0.5, 0.25 and 0.75. The mode must be a single bit, and the
// duration must not be 0.
float LytCurve(int32_t time, int32_t duration, uint32_t mode) {
  const float t = static_cast<float>(time), d = static_cast<float>(duration);
  switch (mode) {
    case kLytPosLinear: return t / d;
    case kLytPosEaseIn: return t * t / (d * d);
    case kLytPosEaseOut: return 1.0f - (d - t) * (d - t) / (d * d);
    default: return 0.0f;
  }
}

float LytWrapDegrees(float degrees) {
  // Infinity minus itself is NaN, and NaN equals nothing, so both fail the test. Without it an
  // infinite angle would keep the loops below running for ever.
  if (!(degrees - degrees == 0.0f)) return 0.0f;  // infinite or NaN
  // Brings large angles near first. Beyond a certain size, taking 360 from a float no longer
  // changes it, and the loop would not end.
  if (degrees > kWrapLimit || degrees < -kWrapLimit) degrees = fmodf(degrees, 360.0f);
  while (degrees < -180.0f) degrees += 360.0f;
  while (degrees > 180.0f) degrees -= 360.0f;
  return degrees;
}

// A resting track has mode 0 and is skipped, so a part with no moving axis is not marked changed
// here.
void LytPosUpdate(LayoutPart* part, int32_t step) {
  for (LayoutPosTrack& t : part->pos) {
    if (t.mode != 0) pos_axis(part, t, step);
  }
}

void LytScaleUpdate(LayoutPart* part, int32_t step) {
  for (LayoutScaleTrack& t : part->scale) {
    if (t.mode != 0) scale_axis(part, t, step);
  }
}

void LytRotUpdate(LayoutPart* part, int32_t step) {
  for (LayoutRotTrack& t : part->rot) {
    if (t.mode != 0) rot_axis(part, t, step);
  }
}

void LytOscUpdate(LayoutPart* part, int32_t step) {
  for (LayoutOscTrack& t : part->osc) {
    if (t.kind == 0) continue;
    // The bits 0x2, 0x4 and 0x8 stand for position, scale and rotation shakes. They share one
    // phase, which would advance once for each bit set; the start calls set just one.
    for (uint32_t kind = 0x2; kind <= 0x8; kind <<= 1) {
      if ((t.kind & kind) != 0) osc_step(t, kind, step);
    }
    part->flags |= kLytChanged;
  }
}

void LytColorUpdate(LayoutPart* part, int32_t step) {
  for (LayoutColorTrack& t : part->color) {
    if (t.mode != 0) colour_corner(t, step);
  }
}

void LytPartOrbit(LayoutPart* part) {
  LayoutOrbit& o = part->orbit;
  float a;
  if (o.mode == 1) {
    // With a rate of 10, a count of 4 and the counter at 0, the calls give angles of 0, 10 and 20,
    // then 40 on the last one, which also ends the orbit.
    if (o.counter < o.count - 1) {
      a = o.rate * static_cast<float>(o.counter);
      ++o.counter;
    } else {
      a = o.rate * static_cast<float>(o.count);
      o.mode = 0;
    }
  } else if (o.mode == 2) {
    ++o.counter;
    if (o.count <= 0 || o.counter >= o.count) {
      a = o.rate * o.end / 1000.0f;  // a count of 0 or less ends at the end value at once
      o.mode = 0;
    } else {
      // The angle is interpolated, then scaled by a rate in thousandths: from 0 to 90 over 3 calls
      // with a rate of 1000 gives 30, 60 and 90.
      a = o.rate * (o.start + static_cast<float>(o.counter) * (o.end - o.start) / o.count) / 1000.0f;
    }
  } else {
    return;
  }
  const float c = table_sine(a, true), s = table_sine(a, false);
  // Turns the offset by the angle, stretches it by a radius for each axis, which allows ellipses,
  // and adds the centre. It overwrites what the x and y tracks have set.
  part->pos[0].current = o.centre[0] + o.radius[0] * (o.offset[0] * c - o.offset[1] * s);
  part->pos[1].current = o.centre[1] + o.radius[1] * (o.offset[0] * s + o.offset[1] * c);
  part->flags |= kLytChanged;
}

void LytPartSetPos(LayoutPart* part, uint32_t axis, float value) {
  if (!rest(part->pos, axis, kLytAxes, pos_arg(part, value), 0)) return;
  // Lets LytPartGetPos return the new place before the next matrix build, though without the
  // parent's part in it.
  part->pos[axis].final_value = part->pos[axis].current;
  part->flags |= kChanged;
}

void LytPartAddPos(LayoutPart* part, uint32_t axis, float delta) {
  if (axis >= kLytAxes) return;
  // The running mode is kept. A tween works its value out from start and target and so drops the
  // shift on its next update, while modes that add to current carry it along.
  part->pos[axis].current += pos_arg(part, delta);
  part->flags |= kChanged;
}

// Gives the place with the parent included, as of the last matrix build. World parts return it
// undivided, so after setting 250 an unlinked part gives 2.5.
float LytPartGetPos(const LayoutPart* part, uint32_t axis) { return axis < kLytAxes ? part->pos[axis].final_value : 0; }

void LytPartTweenPos(LayoutPart* part, uint32_t axis, int32_t frames, float target) {
  start_pos(part, axis, frames, target, kLytPosLinear);
}
void LytPartTweenPosIn(LayoutPart* part, uint32_t axis, int32_t frames, float target) {
  start_pos(part, axis, frames, target, kLytPosEaseIn);
}
void LytPartTweenPosOut(LayoutPart* part, uint32_t axis, int32_t frames, float target) {
  start_pos(part, axis, frames, target, kLytPosEaseOut);
}
void LytPartPingPongPos(LayoutPart* part, uint32_t axis, int32_t frames, float target) {
  start_pos(part, axis, frames, target, kLytPosPingPong);
}

void LytPartWrapPos(LayoutPart* part, uint32_t axis, float low, float high, float speed) {
  if (axis >= kLytAxes) return;
  // The current value is left alone, so the scrolling begins where the part stands.
  LayoutPosTrack& t = part->pos[axis];
  t.start = pos_arg(part, low);
  t.target = pos_arg(part, high);
  t.accel = speed;
  t.mode = kLytPosWrap;
  t.delay = 0;
  part->flags |= kPosChanged;
}

void LytPartApproachPos(LayoutPart* part, uint32_t axis, float target, float rate) {
  if (axis >= kLytAxes) return;
  LayoutPosTrack& t = part->pos[axis];
  t.target = pos_arg(part, target);
  // On a screen part a rate of 90 keeps 0.9 of the distance on each update, so smaller rates
  // arrive sooner.
  t.speed = pos_arg(part, rate) / 100.0f;
  t.mode = kLytPosApproach;
  t.delay = 0;
  part->flags |= kPosChanged;
}

void LytPartCurvePos(LayoutPart* part, uint32_t axis, int32_t frames, float control, float target) {
  if (axis >= kLytAxes) return;
  start_pos(part, axis, frames, target, kLytPosCurve);
  part->pos[axis].control = pos_arg(part, control);
}

void LytPartSpeedPos(LayoutPart* part, uint32_t axis, int32_t frames, float speed) {
  if (axis >= kLytAxes) return;
  LayoutPosTrack& t = part->pos[axis];
  // start_pos overwrites the target, so it is saved and put back.
  const float target = t.target;
  start_pos(part, axis, frames, 0.0f, kLytPosSpeed);
  t.target = target;
  t.speed = pos_arg(part, speed);
  // start_pos would have turned -1 into -256, but pos_axis looks for exactly -1 as the endless
  // mark.
  if (frames == -1) t.duration = -1;
}

// The bound is the position after the steps of whole frames below the frame count (one step
// for any count up to 256); the steps end when the elapsed time stops growing.
void LytPartAccelPos(LayoutPart* part, uint32_t axis, uint32_t bound_flag, int32_t frames, float speed, float accel,
                     float bound) {
  if (axis >= kLytAxes) return;
  LayoutPosTrack& t = part->pos[axis];
  // Must come before the lines below, because it sets the target to 0 and takes the current
  // position as the start.
  start_pos(part, axis, frames, 0.0f, kLytPosAccel);
  t.speed = pos_arg(part, speed);
  t.accel = pos_arg(part, accel);
  if ((bound_flag & 1) != 0) {
    t.target = pos_arg(part, bound);
    return;
  }
  float value = t.current, v = t.speed;
  int32_t elapsed = 0;
  for (;;) {
    // Added in 64 bits, since a duration near the 32-bit limit would overflow here.
    int64_t next = int64_t{elapsed} + kFrame;
    if (next > t.duration) next = t.duration;
    const bool grew = next > elapsed;
    elapsed = static_cast<int32_t>(next);
    value += v;
    v += t.accel;
    if (!grew || elapsed >= frames) break;
  }
  t.target = value;
}

void LytPartDecayPos(LayoutPart* part, uint32_t axis, int32_t frames, float speed, float decay) {
  if (axis >= kLytAxes) return;
  LayoutPosTrack& t = part->pos[axis];
  start_pos(part, axis, frames, 0.0f, kLytPosDecay);
  t.speed = pos_arg(part, speed);
  t.accel = pos_arg(part, decay);
  // Sums the same steps as the update: on a screen part a speed of 1000 and a decay of 0.5 over 2
  // frames add 10 and then 5, so it comes to rest 15 further on.
  float value = t.current, v = t.speed;
  for (int64_t elapsed = 0; elapsed < t.duration; elapsed += kFrame) {
    value += 0.01f * v;
    v *= t.accel;
  }
  t.target = value;
}

// Call it after the start call, which clears the delay.
void LytPartPosDelay(LayoutPart* part, uint32_t axis, int32_t frames) { set_delay(part, part->pos, axis, kLytAxes, frames); }

void LytPartStopPos(LayoutPart* part, uint32_t axis) { stop(part->pos, axis, kLytAxes); }

void LytPartSetScale(LayoutPart* part, uint32_t axis, float percent) {
  if (rest(part->scale, axis, kLytAxes, percent, 0)) part->flags |= kScaleChanged;
}

void LytPartTweenScale(LayoutPart* part, uint32_t axis, int32_t frames, float target) {
  start_scale(part, axis, frames, target, 0x2);
}
void LytPartTweenScaleIn(LayoutPart* part, uint32_t axis, int32_t frames, float target) {
  start_scale(part, axis, frames, target, 0x4);
}
void LytPartTweenScaleOut(LayoutPart* part, uint32_t axis, int32_t frames, float target) {
  start_scale(part, axis, frames, target, 0x8);
}
void LytPartPingPongScale(LayoutPart* part, uint32_t axis, int32_t frames, float target) {
  start_scale(part, axis, frames, target, 0x10);
}

void LytPartScaleDelay(LayoutPart* part, uint32_t axis, int32_t frames) {
  set_delay(part, part->scale, axis, kLytAxes, frames);
}

void LytPartStopScale(LayoutPart* part, uint32_t axis) { stop(part->scale, axis, kLytAxes); }

void LytPartSetRot(LayoutPart* part, uint32_t axis, float degrees) {
  // The mode is kLytRotated rather than 0, so later updates go on marking the part changed. The
  // angle is stored as given, without wrapping.
  if (rest(part->rot, axis, kLytAxes, degrees, kLytRotated)) part->flags |= kRotChanged;
}

void LytPartSpinRot(LayoutPart* part, uint32_t axis, float speed) {
  if (axis >= kLytAxes) return;
  // The speed goes in as start; duration and target are passed back unchanged, as a spin does not
  // read them.
  start_rot(part, axis, part->rot[axis].duration, speed, part->rot[axis].target, 0x2);
  part->rot[axis].time = 0;
}

// The duration is already in 256ths of a frame: 512 lasts two frames.
void LytPartSpinRotTimed(LayoutPart* part, uint32_t axis, int32_t duration, float speed) {
  if (axis >= kLytAxes) return;
  start_rot(part, axis, duration, speed, part->rot[axis].target, 0x80);
}

// Turns straight from the current number to the target, not by the shorter way: from 170 to -170
// it goes back through 0, over 340 degrees.
void LytPartTweenRot(LayoutPart* part, uint32_t axis, int32_t frames, float target) {
  if (axis < kLytAxes) start_rot(part, axis, frames_to_time(frames), part->rot[axis].current, target, 0x4);
}
void LytPartTweenRotIn(LayoutPart* part, uint32_t axis, int32_t frames, float target) {
  if (axis < kLytAxes) start_rot(part, axis, frames_to_time(frames), part->rot[axis].current, target, 0x8);
}
void LytPartTweenRotOut(LayoutPart* part, uint32_t axis, int32_t frames, float target) {
  if (axis < kLytAxes) start_rot(part, axis, frames_to_time(frames), part->rot[axis].current, target, 0x10);
}

void LytPartRotDelay(LayoutPart* part, uint32_t axis, int32_t frames) { set_delay(part, part->rot, axis, kLytAxes, frames); }

void LytPartStopRot(LayoutPart* part, uint32_t axis) { stop(part->rot, axis, kLytAxes); }

void LytPartShakePos(LayoutPart* part, uint32_t axis, float amplitude, float phase, float phase_speed, float decay) {
  start_shake(part, axis, 0x2, pos_arg(part, amplitude), phase, phase_speed, decay);
}
void LytPartShakeScale(LayoutPart* part, uint32_t axis, float amplitude, float phase, float phase_speed, float decay) {
  start_shake(part, axis, 0x4, amplitude, phase, phase_speed, decay);
}
void LytPartShakeRot(LayoutPart* part, uint32_t axis, float amplitude, float phase, float phase_speed, float decay) {
  start_shake(part, axis, 0x8, amplitude * kRadiansPerDegree, phase, phase_speed, decay);
}

void LytPartStopShake(LayoutPart* part, uint32_t axis) {
  // The matrix code then ignores the output, so position and scale return to their tracks' values.
  // A rotation keeps the last angle, because the shake was written into it.
  if (axis < kLytAxes) part->osc[axis].kind = 0;
}

void LytPartSetColor(LayoutPart* part, uint32_t corner, uint32_t colour) {
  if (rest(part->color, corner, kLytCorners, colour, 0)) part->flags |= kLytLive;
}

void LytPartSetAlpha(LayoutPart* part, uint32_t corner, uint32_t alpha) {
  // Keeps the lower three bytes and replaces the top one. The shift drops higher bits, so an alpha
  // of 256 becomes 0.
  if (corner < kLytCorners) LytPartSetColor(part, corner, (part->color[corner].current & 0xFFFFFF) | alpha << 24);
}

void LytPartTweenColor(LayoutPart* part, uint32_t corner, int32_t factor_start, int32_t factor_end, uint32_t target,
                       int32_t hold, int32_t frames) {
  start_colour(part, corner, factor_start, factor_end, target, hold, frames, 0x2);
}

void LytPartPingPongColor(LayoutPart* part, uint32_t corner, int32_t factor_start, int32_t factor_end,
                          uint32_t target, int32_t hold, int32_t frames) {
  start_colour(part, corner, factor_start, factor_end, target, hold, frames, 0x4);
}

void LytPartFadeAlpha(LayoutPart* part, uint32_t corner, uint32_t alpha, int32_t hold, int32_t frames) {
  if (corner >= kLytCorners) return;
  // The other three bytes are the same in start and target, so the blend from 0 to 256 changes the
  // alpha alone.
  const uint32_t target = (part->color[corner].current & 0xFFFFFF) | alpha << 24;
  start_colour(part, corner, 0, 256, target, hold, frames, 0x2);
}

void LytPartColorDelay(LayoutPart* part, uint32_t corner, int32_t frames) {
  if (corner >= kLytCorners) return;
  part->color[corner].delay = frames_to_time(frames);
  part->flags |= kLytLive;
}

void LytPartStopColor(LayoutPart* part, uint32_t corner) {
  // The colour stays as it was at this moment, even halfway through a blend.
  if (stop(part->color, corner, kLytCorners)) part->flags |= kLytLive;
}

}  // extern "C"
