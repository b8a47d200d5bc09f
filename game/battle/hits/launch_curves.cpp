/*
 * Turns a launch angle into the upward and ground speeds of a knocked-down fighter. start_curve
 * resets the slide and gravity fields and folds the angle, the curve maps the result to a
 * sine-table index, and set_velocity writes the final speeds. Curves A, B and C share curve_ab; D
 * and F share curve_f, which shrinks the index as the attacker's combo grows. E shrinks it too but
 * gives no ground speed.
 */
#include "battle/hits/launch_curves.h"

#include "battle/param_sets.h"
#include "core/base/math_tables.h"

namespace {

constexpr float kSlideFactor = 0.9375f, kGravity = -0.0146484375f, kFinalScale = 1.65f;
constexpr int32_t kQuarter = kSineEntries / 4, kIndexMask = kSineEntries - 1, kComboSpan = 64;
constexpr uint32_t kStrong = 0x4, kHigh = 0x8;  // +548 strength and height bits

float sine(int32_t i) { return MathSineEntry(i); }

// Every curve starts from no slide, the slide factor and the launch gravity, on |a| AND 0xFFFF.
int32_t start_curve(FighterObject* d, int32_t angle) {
  d->speed_forward = 0.0f;
  d->speed_forward_change = kSlideFactor;
  d->speed_y_change = kGravity;
  const int32_t magnitude = angle < 0 ? -angle : angle;
  return magnitude & 0xFFFF;
}

// Both ground axes get the same speed. The 1.65 scales the speeds but not the gravity, so changing
// it alters the height and length of the flight.
void set_velocity(FighterObject* d, float vertical, float horizontal) {
  d->speed_y = vertical * kFinalScale;
  d->speed_x = horizontal * kFinalScale;
  d->speed_z = horizontal * kFinalScale;
}

int32_t combo_hits(const FighterObject* attacker) { return attacker->combo_hits; }

// About n / 16, rounded: 0x6000 gives (6144 + 2) >> 2 = 1536, and the largest folded angle,
// 0xFFFF, gives 4096. curve_ab adds a quarter turn without masking, so it relies on a small index.
int32_t index_a(int32_t n) { return ((n >> 2) + 2) >> 2; }

// The curve of kinds 8 and 9 before their own extras, weight-scaled in all components.
void curve_f(FighterObject* d, const FighterObject* attacker, int32_t angle, float& vertical, float& horizontal) {
  const int32_t n = start_curve(d, angle);
  const int32_t h = combo_hits(attacker);
  int32_t i = 0;
  float lift = 0.0f;
  if (h <= kComboSpan) {
    // The factor is 65/64 at no hits, 1 at one hit and 1/64 at 64. For n = 0x6000 the sum is 18432
    // + 8192 = 26624, so one hit gives index 6656 and 64 hits give 104.
    const int32_t b = (((n * 6) >> 3) + 8192) * (kComboSpan + 1 - h) / kComboSpan;
    i = ((b + 2) & 0xFFFF) >> 2;
  } else {
    // Past 64 hits the index stays 0 and the vertical term drops by 0.01 per further hit, 0.1 at
    // 74 hits, before the weight scale.
    lift = -0.01f * static_cast<float>(h - kComboSpan);
  }
  const float scale = LaunchWeightScale(d);
  vertical = (lift + 0.1015625f * -sine((i + kQuarter) & kIndexMask)) * scale;
  horizontal = 0.0390625f * -sine(i) * scale;
}

// Kinds 6, 7 and 10: both components weight-scaled; kind 7 doubles the vertical after it.
void curve_ab(FighterObject* d, int32_t i, float horizontal_factor, float vertical_after) {
  const float scale = LaunchWeightScale(d);
  const float vertical = 0.125f * -sine(i + kQuarter) * scale * vertical_after;
  set_velocity(d, vertical, horizontal_factor * -sine(i) * scale);
}

}  // namespace

extern "C" {

float LaunchWeightScale(const FighterObject* d) {
  const ParamSet* set = ChrCurrentParamSet(d);
  if (set == nullptr) return 1.0f;
  // Weight 0 gives 1.2, weight 1 gives 1 and weight 2 about 0.857, so heavier fighters launch
  // slower. Weight -5 makes the divisor zero.
  const float divisor = 4000.0f + 800.0f * set->weight;
  return divisor == 0.0f ? 1.0f : 4800.0f / divisor;
}

void LaunchCurveA(FighterObject* d, const FighterObject*, int32_t angle) {
  curve_ab(d, index_a(start_curve(d, angle)), 0.1875f, 2.0f);
}

void LaunchCurveB(FighterObject* d, const FighterObject*, int32_t angle) {
  curve_ab(d, index_a(start_curve(d, angle)), 0.1875f, 1.0f);
}

void LaunchCurveC(FighterObject* d, const FighterObject*, int32_t angle) {
  const int32_t n = start_curve(d, angle);
  curve_ab(d, (((n >> 2) & kIndexMask) + 12290) >> 2, 0.25f, 1.0f);
}

void LaunchCurveE(FighterObject* d, const FighterObject* attacker, int32_t angle) {
  const int32_t n = start_curve(d, angle);
  int32_t h = combo_hits(attacker);
  // Without this clamp the factor 65 - h would reach zero at 65 hits and then turn negative.
  if (h > kComboSpan) h = kComboSpan;
  const int32_t c = (n / 2 + 0x4000) * (kComboSpan + 1 - h);
  const int32_t i = ((((c / kComboSpan) + 2) >> 2) + kQuarter) & kIndexMask;
  set_velocity(d, 0.0625f * -sine(i) * LaunchWeightScale(d), 0.0f);
}

void LaunchCurveF(FighterObject* d, const FighterObject* attacker, int32_t angle) {
  float vertical, horizontal;
  curve_f(d, attacker, angle, vertical, horizontal);
  set_velocity(d, vertical, horizontal);
}

void LaunchCurveD(FighterObject* d, const FighterObject* attacker, int32_t angle) {
  float vertical, horizontal;
  curve_f(d, attacker, angle, vertical, horizontal);
  const uint32_t word = d->status[kFighterStatus548];
  if ((word & kStrong) != 0) {
    // The 1.8 applies only on top of the 1.1: both bits give 1.98, and 0x8 alone changes nothing.
    vertical *= 1.1f;
    if ((word & kHigh) != 0) vertical *= 1.8f;
  }
  set_velocity(d, vertical, horizontal);
}

}  // extern "C"
