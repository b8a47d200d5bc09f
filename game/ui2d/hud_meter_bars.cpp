/*
 * Draws one fighter's special gauge from a form, which gives the texture cells, and a slot, which
 * gives the place and the counters to advance. The boost display replaces the gauge whenever
 * either boost test holds. Counters are reached through the slot's pointers, so their values must
 * outlive the call, and each slot needs its own. Callers test special_shown first, because
 * draw_special uses the fighter without a null check of its own.
 */
#include "battle/btl_vitals.h"
#include "fighters/chr_status.h"
#include "ui2d/hud_parts.h"
#include "ui2d/hud_meter.h"

namespace hud {
namespace {

constexpr float kLevelStep = 1.5f;
constexpr int32_t kBlinkTop = 80, kBlinkHalf = 40, kBoostFrames = 12;
constexpr uint32_t kAnimMode = 0x100;

// Nothing for a width of 0 or less (the image helper would take the cell's span instead).
void bar(const Quad& q, const float* full, bool cropped, float width, float height, float x, float y) {
  // Written as a negated comparison so that a width that is not a number is dropped too.
  if (!(width > 0.0f)) return;
  // Cropping moves the left edge so that texels keep their size: 38.5 of a cell ending at 190
  // starts at 151.5.
  const float cell[4] = {cropped ? full[2] - width : full[0], full[1], full[2], full[3]};
  draw(q, cell, width, height, x, y);
}

void draw_boost(const SpecialForm& form, const SpecialSlot& s, const FighterObject* f) {
  const float total = static_cast<float>(f->boost_start);
  float b = total > 0.0f ? static_cast<float>(f->boost_timer) / total : 0.0f;
  if (b < 0.0f) b = 0.0f;
  const Quad q{form.atlas, 0, s.layer, kWhite, 1.0f, s.bar_anchor};
  bar(q, form.boost, form.cropped, s.width * b, form.height, s.bar_x, s.bar_y);
  int32_t& frame = *s.boost_frame;
  // The frame runs 0 to 11 and wraps; a value outside that range restarts at 0.
  frame = frame >= kBoostFrames - 1 || frame < 0 ? 0 : frame + 1;
  // Twelve frames share eight pictures: frame 5 gives 5 * 8 / 12 = 3, hence u = 72.
  const float u = 24.0f * static_cast<float>(frame * 8 / kBoostFrames);
  const float cell[4] = {u, 41, u + 24.0f, 64};
  const Quad anim{form.atlas, kAnimMode, s.layer + 2, kWhite, 1.0f, 0};
  draw(anim, cell, 24.0f, 23.0f, s.anim_x, s.anim_y);
}

// Each half stands for 1.5 units. A gauge of 2.1 gives half = 1.4 and level 1: the first half is
// full, the second is drawn at 0.4 of the width one layer higher, and icon 0 is shown. Level 2
// starts at 3.0.
void draw_gauge(const SpecialForm& form, const SpecialSlot& s, const FighterObject* f) {
  const float g = BtlGetGauge(f);
  const float half = g / kLevelStep;
  const int32_t level = g < kLevelStep ? 0 : g < 2.0f * kLevelStep ? 1 : 2;
  const Quad q{form.atlas, 0, s.layer, kWhite, 1.0f, s.bar_anchor};
  bar(q, form.halves[0], form.cropped, level >= 1 ? s.width : s.width * half, form.height, s.bar_x, s.bar_y);
  if (level == 0) return;
  Quad second = q;
  second.layer = s.layer + 1;
  bar(second, form.halves[1], form.cropped, s.width * (half - 1.0f), form.height, s.bar_x, s.bar_y);
  int32_t& c = *s.blink;
  if (!paused()) c = pulse_step(c, kBlinkTop);
  // Opacity rises to 255 at count 40 and falls back to 0 at 80, so 20 and 60 both give 127. The
  // wide arithmetic and the clamp cover counts outside the range.
  const int64_t alpha = c < kBlinkHalf ? int64_t{c} * 255 / kBlinkHalf : (kBlinkTop - int64_t{c}) * 255 / kBlinkHalf;
  const uint32_t a = static_cast<uint32_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
  const Quad icon{form.atlas, 0, s.layer + 2, a << 24 | 0x00ffffffu, 1.0f, s.icon_anchor};
  draw(icon, form.icons[level - 1], 20.0f, 20.0f, s.icon_x, s.icon_y);
}

}  // namespace

bool special_shown(const FighterObject* fighter) {
  return fighter != nullptr && !hidden(fighter) && (fighter->state_flags & kFighterKnockedOut) == 0;
}

void draw_special(const SpecialForm& form, const SpecialSlot& slot, const FighterObject* fighter) {
  if (ChrInBoostMode(fighter) != 0 || ChrHasBoostSlot(fighter) != 0) {
    draw_boost(form, slot, fighter);
  } else {
    draw_gauge(form, slot, fighter);
  }
}

}  // namespace hud
