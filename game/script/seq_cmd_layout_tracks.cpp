// Groups 44 to 49: the tracks of the current layout's parts: position and orbit (44), scale
// (45), rotation (46), shake (47), custom kinds (48) and corner colours (49). Each command
// starts, sets or stops one track and returns; the layout's per-frame update runs them. Value
// words reach the tracks as integers made floats, fetched operands as the floats they hold;
// axis and corner numbers follow the library's rule (writes outside are dropped).
#include "script/seq_layout_access.h"
#include "core/base/seq_numbers.h"
#include "ui2d/layout.h"
#include "ui2d/layout_tracks.h"

namespace {

using Values = SeqLayoutValues;

// Row args for kind_text, which passes them unchanged to LytPartSetKind.
constexpr int32_t kTextKindA = 13, kTextKindB = 15;
// Sizes both the word list in kind_text and the loop that stores it, so user ints 0 to 4 are
// written.
constexpr uint32_t kTextUserWords = 5;

// Starts the reader on the word behind the command word. Each read moves v.at on, and the handlers
// return v.at as the next instruction, so every word of a command has to be consumed, in its
// order, even when the value is not wanted.
Values inline_values(const SeqCmd& cmd) { return Values{cmd, cmd.pc + 1}; }

// A float from the next value word, or (register forms) from the next operand word.
template <bool kReg>
float real(Values& v) {
  // kReg is fixed when the template is instantiated, so one handler body serves both the inline
  // and the register row of a command. The two reads may advance v.at differently, which is why a
  // row must name the right form.
  return kReg ? v.operand_float() : v.f();
}

// The float truncated toward zero, as a float.
float whole(float value) { return static_cast<float>(SeqTruncate(value)); }

// These types let a library function be a template argument, so a new command of a known shape
// needs only a table row. The library takes the frames before the target, while the command words
// hold them the other way round.
typedef void (*AxisValueFn)(LayoutPart*, uint32_t, float);
typedef void (*AxisTweenFn)(LayoutPart*, uint32_t, int32_t, float);
typedef void (*AxisFramesFn)(LayoutPart*, uint32_t, int32_t);
typedef void (*AxisFn)(LayoutPart*, uint32_t);

// Part, axis (or corner), value.
template <AxisValueFn set, bool kReg>
uint32_t* axis_value(const SeqCmd& cmd) {
  // C++ leaves the evaluation order of call arguments open. Part and axis are therefore read into
  // locals first, and at most one read stays inside a call; the other handlers here follow the
  // same rule.
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t axis = v.u();
  set(part, axis, real<kReg>(v));
  return v.at;
}

// Part, axis, target, frames.
template <AxisTweenFn tween, bool kReg>
uint32_t* axis_tween(const SeqCmd& cmd) {
  // The words are part, axis, target, frames.
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t axis = v.u();
  // The target needs its own local: it is read before the frames but passed after them. With both
  // reads inside the call, the two words could be swapped.
  const float target = real<kReg>(v);
  tween(part, axis, v.i(), target);
  return v.at;
}

// For the delay commands: an axis (or corner) and a count of frames, without a target.
template <AxisFramesFn delay>
uint32_t* axis_frames(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t axis = v.u();
  delay(part, axis, v.i());
  return v.at;
}

// For the stop commands of all five track groups that have one; for colours the number read as the
// axis is a corner.
template <AxisFn stop>
uint32_t* axis_only(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  stop(part, v.u());
  return v.at;
}

// Skips its words and does nothing, the part not looked up (the row's arg 1: the value is an
// operand word).
uint32_t* axis_nothing(const SeqCmd& cmd) {
  // The words skipped are those of an axis_value command: part, axis, value. With arg 0 the result
  // is cmd.pc + 4.
  Values v = inline_values(cmd);
  v.at += 2;
  if (cmd.arg != 0) {
    // Fetched only for its advance over the operand; the value is dropped.
    v.operand();
  } else {
    ++v.at;
  }
  return v.at;
}

// ---- group 44, position

uint32_t* pos_get(const SeqCmd& cmd) {
  // Copies one coordinate into the script's table, dropping the fraction: -3.7 is stored as -3,
  // that is 0xFFFFFFFD.
  Values v = inline_values(cmd);
  const LayoutPart* part = v.part();
  const uint32_t axis = v.u();
  // The post-increment hands over the address of the destination word and leaves v.at behind it,
  // ready to be returned.
  uint32_t* t = SeqIndexedEntry(cmd, v.at++);
  *t = static_cast<uint32_t>(SeqTruncate(LytPartGetPos(part, axis)));
  return v.at;
}

// The words hold speed, low, high, but the library wants the speed last.
template <bool kReg>
uint32_t* pos_wrap(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t axis = v.u();
  // Declarators in one declaration are evaluated left to right, so this line reads the three
  // values in word order. Reordering the names would change which word each one gets.
  const float speed = real<kReg>(v), low = real<kReg>(v), high = real<kReg>(v);
  LytPartWrapPos(part, axis, low, high, speed);
  return v.at;
}

// The rate comes before the target in the words and after it in the call.
template <bool kReg>
uint32_t* pos_approach(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t axis = v.u();
  const float rate = real<kReg>(v), target = real<kReg>(v);
  LytPartApproachPos(part, axis, target, rate);
  return v.at;
}

// The words are part, axis, control, target, frames; the frames are read last but passed ahead of
// the two floats.
template <bool kReg>
uint32_t* pos_curve(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t axis = v.u();
  const float control = real<kReg>(v), target = real<kReg>(v);
  LytPartCurvePos(part, axis, v.i(), control, target);
  return v.at;
}

// Unlike the tweens, this command has its frames before the value.
uint32_t* pos_speed(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t axis = v.u();
  const int32_t frames = v.i();
  // whole() drops the speed's fraction, so 1.5 moves the part by a speed of 1 and -1.5 by -1.
  LytPartSpeedPos(part, axis, frames, whole(v.inline_float()));
  return v.at;
}

// The words are part, axis, flags, speed, accel, start, and last an integer that the library takes
// straight after the flags.
template <bool kReg>
uint32_t* pos_accel(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t axis = v.u(), flags = v.u();
  const float speed = real<kReg>(v), accel = real<kReg>(v), start = real<kReg>(v);
  LytPartAccelPos(part, axis, flags, v.i(), speed, accel, start);
  return v.at;
}

// The two floats are read by different calls: the speed is a value word made a float, the factor
// an inline float cut to a whole number. The integer behind them is read last.
uint32_t* pos_decay(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t axis = v.u();
  const float speed = v.f(), factor = whole(v.inline_float());
  LytPartDecayPos(part, axis, v.i(), speed, factor);
  return v.at;
}

// The orbit's centre and the offset of (x, y) from it.
void orbit_place(LayoutOrbit& orbit, float cx, float cy, float x, float y) {
  // With centre (100, 50) and point (130, 50) the offset is (30, 0). Only these four fields
  // change; the callers fill in the rest of the orbit.
  orbit.centre[0] = cx;
  orbit.centre[1] = cy;
  orbit.offset[0] = x - cx;
  orbit.offset[1] = y - cy;
}

// The row's arg: 0 from a given point, 1 from the part's current position, 2 a given point
// with a head start and scales.
uint32_t* orbit_arc(const SeqCmd& cmd) {
  // The length depends on the arg. Arg 0 has part, centre x and y, point x and y, angle and n; arg
  // 1 lacks the point; arg 2 adds the head start and two scales at the end. That makes 7, 5 and 10
  // words behind the command word.
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const float cx = v.f(), cy = v.f();
  // With arg 1 no word is consumed here or for y, so the angle follows the centre directly.
  const float x = cmd.arg == 1 ? part->pos[0].current : v.f();
  const float y = cmd.arg == 1 ? part->pos[1].current : v.f();
  const float angle = v.f();
  const int32_t n = v.i();
  const int32_t ahead = cmd.arg == 2 ? v.i() : 0;
  // The scales are percentages in the script: 150 becomes 1.5. Without them the radius factors are
  // 1.
  const float sx = cmd.arg == 2 ? v.f() / 100.0f : 1.0f;
  const float sy = cmd.arg == 2 ? v.f() / 100.0f : 1.0f;
  LayoutOrbit& orbit = part->orbit;
  orbit_place(orbit, cx, cy, x, y);
  // Guards the division by n below. The words are all consumed by now, so v.at is right; the
  // centre and offset have already changed, while rate, counts, radius and mode keep their earlier
  // values.
  if (n == 0) return v.at;
  // The head start moves the counter and the end alike, so n counts remain, and the rate is worked
  // out from n alone. An angle of 90 with n 30 and ahead 10 gives rate 3, counter 10 and count 40.
  orbit.count = n + ahead;
  orbit.rate = angle / static_cast<float>(n);
  orbit.counter = ahead;
  orbit.radius[0] = sx;
  orbit.radius[1] = sy;
  orbit.mode = 1;
  return v.at;
}

// Eleven words: part, centre, point, rate, n, start, end and two scales in percent.
uint32_t* orbit_ramp(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const float cx = v.f(), cy = v.f(), x = v.f(), y = v.f();
  LayoutOrbit& orbit = part->orbit;
  orbit_place(orbit, cx, cy, x, y);
  // From here on the assignments read the words as they go, so the statements must stay in this
  // order.
  orbit.rate = v.f();
  const int32_t n = v.i();
  orbit.counter = 0;
  orbit.count = n;
  orbit.start = v.f();
  orbit.end = v.f();
  orbit.radius[0] = v.f() / 100.0f;
  orbit.radius[1] = v.f() / 100.0f;
  // With n 0 the mode is left as it was, although, unlike in orbit_arc, the other orbit fields
  // have already been overwritten.
  if (n != 0) orbit.mode = 2;
  return v.at;
}

// Each row is sub-code, arg, handler. The <true> rows are the register forms of the inline ones,
// so 0x0F is 0x03 with a fetched target; pos_speed and pos_decay have an inline form only. The
// three orbit_arc rows differ just in their arg.
constexpr SeqSubRow kPosRows[] = {
    {0x00, 0, axis_value<LytPartSetPos, false>},        {0x01, 0, axis_value<LytPartAddPos, false>},
    {0x02, 0, pos_get},                                 {0x03, 0, axis_tween<LytPartTweenPos, false>},
    {0x04, 0, axis_tween<LytPartTweenPosIn, false>},    {0x05, 0, axis_tween<LytPartTweenPosOut, false>},
    {0x06, 0, pos_wrap<false>},                         {0x07, 0, pos_approach<false>},
    {0x08, 0, pos_curve<false>},                        {0x09, 0, pos_speed},
    {0x0A, 0, pos_accel<false>},                        {0x0B, 0, pos_decay},
    {0x0C, 0, axis_only<LytPartStopPos>},               {0x0D, 0, axis_value<LytPartSetPos, true>},
    {0x0E, 0, axis_value<LytPartAddPos, true>},         {0x0F, 0, axis_tween<LytPartTweenPos, true>},
    {0x10, 0, axis_tween<LytPartTweenPosIn, true>},     {0x11, 0, axis_tween<LytPartTweenPosOut, true>},
    {0x12, 0, pos_wrap<true>},                          {0x13, 0, pos_approach<true>},
    {0x14, 0, pos_curve<true>},                         {0x15, 0, pos_accel<true>},
    {0x16, 0, axis_frames<LytPartPosDelay>},            {0x17, 0, axis_tween<LytPartPingPongPos, false>},
    {0x18, 0, axis_tween<LytPartPingPongPos, true>},    {0x19, 0, orbit_arc},
    {0x1A, 1, orbit_arc},                               {0x1B, 2, orbit_arc},
    {0x1C, 0, orbit_ramp},
};
// The sub-table that SeqGroupLytPos hands to SeqRunSub; the other groups are wired in the same
// way.
constexpr SeqSubTable kPosTable = SeqSubTableOf(kPosRows);

// ---- group 45, scale (percent)

constexpr SeqSubRow kScaleRows[] = {
    {0x00, 0, axis_value<LytPartSetScale, false>},       {0x01, 0, axis_tween<LytPartTweenScale, false>},
    {0x02, 0, axis_tween<LytPartTweenScaleIn, false>},   {0x03, 0, axis_tween<LytPartTweenScaleOut, false>},
    {0x04, 0, axis_tween<LytPartPingPongScale, false>},  {0x05, 0, axis_only<LytPartStopScale>},
    {0x06, 0, axis_value<LytPartSetScale, true>},        {0x07, 0, axis_tween<LytPartTweenScale, true>},
    {0x08, 0, axis_tween<LytPartTweenScaleIn, true>},    {0x09, 0, axis_tween<LytPartTweenScaleOut, true>},
    {0x0A, 0, axis_tween<LytPartPingPongScale, true>},   {0x0B, 0, axis_frames<LytPartScaleDelay>},
};
// Scale values go to the library as the percentages they are, with no division by 100 here, in
// contrast to the orbit scales.
constexpr SeqSubTable kScaleTable = SeqSubTableOf(kScaleRows);

// ---- group 46, rotation (degrees)

// Part, axis, speed, then the spin's count of frames as it stands.
uint32_t* rot_spin_count(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t axis = v.u();
  const float speed = v.f();
  LytPartSpinRotTimed(part, axis, v.i(), speed);
  return v.at;
}

// Rows 0x05 and 0x0C have no effect on the part, but they have to stay: they step over their words
// so that the next instruction is found.
constexpr SeqSubRow kRotRows[] = {
    {0x00, 0, axis_value<LytPartSetRot, false>},      {0x01, 0, axis_value<LytPartSpinRot, false>},
    {0x02, 0, axis_tween<LytPartTweenRot, false>},    {0x03, 0, axis_tween<LytPartTweenRotIn, false>},
    {0x04, 0, axis_tween<LytPartTweenRotOut, false>}, {0x05, 0, axis_nothing},
    {0x06, 0, axis_only<LytPartStopRot>},             {0x07, 0, axis_value<LytPartSetRot, true>},
    {0x08, 0, axis_value<LytPartSpinRot, true>},      {0x09, 0, axis_tween<LytPartTweenRot, true>},
    {0x0A, 0, axis_tween<LytPartTweenRotIn, true>},   {0x0B, 0, axis_tween<LytPartTweenRotOut, true>},
    {0x0C, 1, axis_nothing},                          {0x0D, 0, axis_frames<LytPartRotDelay>},
    {0x0E, 0, rot_spin_count},
};
constexpr SeqSubTable kRotTable = SeqSubTableOf(kRotRows);

// ---- group 47, shake

typedef void (*ShakeFn)(LayoutPart*, uint32_t, float, float, float, float);

// Inline: four unsigned integers, the decay in percent. Register forms: four floats, the
// decay factor as it stands.
template <ShakeFn shake, bool kReg>
uint32_t* shake_axis(const SeqCmd& cmd) {
  // The words are part, axis and four values; the fourth is the decay.
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t axis = v.u();
  float words[4];
  // The loop fixes the reading order of the four values. The inline words are unsigned, so a word
  // of all ones becomes a large positive float and not -1.
  for (float& word : words) word = kReg ? v.operand_float() : static_cast<float>(v.u());
  // An inline 80 gives a decay of 0.8; in the register form the script supplies 0.8 itself.
  const float decay = kReg ? words[3] : words[3] / 100.0f;
  shake(part, axis, words[0], words[1], words[2], decay);
  return v.at;
}

// One stop row serves the position, scale and rotation shakes: it names the part and axis, not the
// kind of shake.
constexpr SeqSubRow kShakeRows[] = {
    {0, 0, shake_axis<LytPartShakePos, false>},  {1, 0, shake_axis<LytPartShakeScale, false>},
    {2, 0, shake_axis<LytPartShakeRot, false>},  {3, 0, axis_only<LytPartStopShake>},
    {4, 0, shake_axis<LytPartShakePos, true>},   {5, 0, shake_axis<LytPartShakeScale, true>},
    {6, 0, shake_axis<LytPartShakeRot, true>},
};
constexpr SeqSubTable kShakeTable = SeqSubTableOf(kShakeRows);

// ---- group 48, custom kinds

uint32_t* kind_set(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  LytPartSetKind(part, v.i());
  return v.at;
}

uint32_t* kind_clear(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LytPartClearKind(v.part());
  return v.at;
}

uint32_t* kind_set_obj_reg(const SeqCmd& cmd) {
  uint32_t* a = nullptr;
  // SeqOp1 fetches A, which stands in front of the part, and returns where the value words start.
  Values v{cmd, SeqOp1(cmd, &a)};
  LayoutPart* part = v.part();
  // Passes the pointer to A's word itself and not the word's content, unlike color_set_reg, which
  // passes *a.
  LytPartSetKindDataRef(part, v.i(), a);
  return v.at;
}

uint32_t* kind_set_data(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const int32_t kind = v.i();
  // The data's address travels as a 32-bit word, the form that kind_text uses for its text as
  // well.
  LytPartSetKindData(part, kind, SeqWordOf(v.data()));
  return v.at;
}

// The row's arg is the text kind: user ints 0-4 = (the text's address, 0, 0, 0, 1).
uint32_t* kind_text(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  // The data word is read while the list is built, before the part is changed. Entry n of the list
  // becomes user int n.
  const int32_t words[kTextUserWords] = {static_cast<int32_t>(SeqWordOf(v.data())), 0, 0, 0, 1};
  LytPartSetKind(part, static_cast<int32_t>(cmd.arg));
  for (uint32_t n = 0; n < kTextUserWords; ++n) LytPartSetUserInt(part, n, words[n]);
  return v.at;
}

constexpr SeqSubRow kKindRows[] = {
    {0, 0, kind_set},      {1, 0, kind_clear},          {2, 0, kind_set_obj_reg},
    {3, 0, kind_set_data}, {4, kTextKindA, kind_text},  {5, kTextKindB, kind_text},
};
constexpr SeqSubTable kKindTable = SeqSubTableOf(kKindRows);

// ---- group 49, corner colours (R in the low byte)

uint32_t rgba(Values& v) {
  // Red, green and blue need their own statement so that they are read in word order, ahead of the
  // alpha read below. The words 255, 128, 0, 255 give 0xFF0080FF. Nothing is masked: a red of 256
  // would set the lowest bit of green.
  const uint32_t r = v.u(), g = v.u(), b = v.u();
  return r | g << 8 | b << 16 | v.u() << 24;
}

// The colour is one packed word here, where color_set_rgba builds it from four.
uint32_t* color_set(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t corner = v.u();
  LytPartSetColor(part, corner, v.inline_word());
  return v.at;
}

// A held colour: A, then the part, the corner and a word not read.
uint32_t* color_set_reg(const SeqCmd& cmd) {
  uint32_t* a = nullptr;
  Values v{cmd, SeqOp1(cmd, &a)};
  LayoutPart* part = v.part();
  // The corner is the last word read; the + 1 in the return steps over the one behind it, without
  // which the next instruction would start a word early.
  LytPartSetColor(part, v.u(), *a);
  return v.at + 1;
}

uint32_t* color_set_rgba(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  // The corner must be read before rgba() takes the four words that follow.
  const uint32_t corner = v.u();
  LytPartSetColor(part, corner, rgba(v));
  return v.at;
}

// The library takes the target, then the start frames, then the end frames. The words run end
// frames, target, start frames.
typedef void (*ColourTweenFn)(LayoutPart*, uint32_t, int32_t, int32_t, uint32_t, int32_t, int32_t);

// Part, corner, blend factors at the start and the end, the end frames, the target colour
// (the row's arg: 0 inline, 1 held by A in front, 2 four value words), the start frames.
template <ColourTweenFn tween>
uint32_t* color_tween(const SeqCmd& cmd) {
  uint32_t* held = nullptr;
  // `held` is set only for arg 1, and the target line dereferences it under the same test.
  Values v{cmd, cmd.arg == 1 ? SeqOp1(cmd, &held) : cmd.pc + 1};
  LayoutPart* part = v.part();
  const uint32_t corner = v.u();
  const int32_t factor_start = v.i(), factor_end = v.i(), end_frames = v.i();
  // The target takes no value word when held, one when inline and four as components. The start
  // frames therefore lie at cmd.pc + 7 for arg 0 and at cmd.pc + 10 for arg 2.
  const uint32_t target = cmd.arg == 1 ? *held : cmd.arg == 2 ? rgba(v) : v.inline_word();
  tween(part, corner, factor_start, factor_end, target, v.i(), end_frames);
  return v.at;
}

// As in color_tween, the end frames come before the target alpha and the start frames come last.
uint32_t* alpha_fade(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t corner = v.u();
  const int32_t end_frames = v.i();
  const uint32_t alpha = v.u();
  LytPartFadeAlpha(part, corner, alpha, v.i(), end_frames);
  return v.at;
}

uint32_t* alpha_set(const SeqCmd& cmd) {
  Values v = inline_values(cmd);
  LayoutPart* part = v.part();
  const uint32_t corner = v.u();
  LytPartSetAlpha(part, corner, v.u());
  return v.at;
}

// Rows 0x01, 0x06 and 0x0A are the same tween with three sources for the target; the ping-pong has
// the inline source only.
constexpr SeqSubRow kColorRows[] = {
    {0x00, 0, color_set},                         {0x01, 0, color_tween<LytPartTweenColor>},
    {0x02, 0, color_tween<LytPartPingPongColor>}, {0x03, 0, axis_only<LytPartStopColor>},
    {0x04, 0, axis_frames<LytPartColorDelay>},    {0x05, 0, color_set_reg},
    {0x06, 1, color_tween<LytPartTweenColor>},    {0x07, 0, alpha_fade},
    {0x08, 0, alpha_set},                         {0x09, 0, color_set_rgba},
    {0x0A, 2, color_tween<LytPartTweenColor>},
};
constexpr SeqSubTable kColorTable = SeqSubTableOf(kColorRows);

}  // namespace

extern "C" {

// C linkage gives these entry points unmangled names, while the handlers and tables stay private
// to this unit. Adding a command to a group takes a row and perhaps a handler, with no change
// here.
uint32_t* SeqGroupLytPos(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kPosTable, context, thread, pc);
}
uint32_t* SeqGroupLytScale(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kScaleTable, context, thread, pc);
}
uint32_t* SeqGroupLytRot(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kRotTable, context, thread, pc);
}
uint32_t* SeqGroupLytShake(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kShakeTable, context, thread, pc);
}
uint32_t* SeqGroupLytKind(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kKindTable, context, thread, pc);
}
uint32_t* SeqGroupLytColor(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kColorTable, context, thread, pc);
}

}  // extern "C"
