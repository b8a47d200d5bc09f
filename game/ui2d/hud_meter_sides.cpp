// Kind 101's draw in a two-side battle: each side's special gauge (its shown fighter follows
// the panel's slide state), the gauge frames and the pulsing tag switch icon of a side whose
// tag gauge is full.
#include "fighters/chr_side_meter.h"
#include "fighters/chr_slots.h"
#include "ui2d/hud_parts.h"
#include "ui2d/hud_meter.h"
#include "ui2d/layout_part.h"
#include "ui2d/widgets.h"

namespace {

// Cropping is on here: the cell's left edge moves with the fill, so the picture is cut rather than
// squeezed.
constexpr hud::SpecialForm kForm = {
    0x1f0000, 4.0f, true,
    {{113, 24, 190, 28}, {113, 28, 190, 32}},
    {175, 12, 252, 24},
    {{192, 44, 212, 64}, {212, 44, 232, 64}},
};
constexpr float kTagFull = 300.0f;
constexpr int32_t kPulseTop = 30, kPulseHalf = 15;

// The partner is shown while the panel is slid out for it (states 2-4).
int32_t shown_player(const LayoutPart* slot, int32_t side) {
  // The slide step moves this state on, so the drawn fighter changes while the panel is out rather
  // than when the switch starts.
  const int32_t state = slot->user_int[hud::kSlideState];
  return state >= 2 && state <= 4 ? side + kHudSides : side;
}

// Draws a solid icon that shrinks and recovers, with a halo behind it that keeps growing. At count
// 10 the icon is at 80 percent and the halo at 90 with alpha 170; at count 20 they are at 80 and
// 110, again with alpha 170. Over a whole cycle the halo goes from 70 to 130 percent, invisible at
// both ends, which hides its jump back.
void draw_switch_icon(int32_t side, float x, float y, int32_t layer) {
  static const float kIcon[4] = {192, 24, 216, 40};
  int32_t& c = GameHud.switch_pulse[side];
  c = hud::pulse_step(c, kPulseTop);
  const bool rising = c <= 14;
  const float big = rising ? 100.0f - 2.0f * static_cast<float>(c) : 100.0f - 2.0f * static_cast<float>(kPulseTop - c);
  const hud::Quad solid{0x1f0000, 0x2000, layer + 3, hud::kWhite, big / 100.0f, 0};
  hud::draw(solid, kIcon, 24.0f, 16.0f, x, y);
  const int32_t alpha = rising ? 255 * c / kPulseHalf : 255 * (kPulseTop - c) / kPulseHalf;
  const uint32_t a = static_cast<uint32_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
  const float glow = (100.0f - 2.0f * static_cast<float>(kPulseHalf - c)) / 100.0f;
  const hud::Quad halo{0x1f0000, 0x2100, layer + 2, a << 24 | 0x00ffffffu, glow, 0};
  hud::draw(halo, kIcon, 24.0f, 16.0f, x, y);
}

}  // namespace

// Hands four-player battles to the other form. Otherwise the two sides are laid out from slots 0
// and 1, and the gauge and the switch icon are decided separately, so a side may show either one
// alone.
extern "C" int HudSpecialUpdate(LayoutPart* part, SeqContext* context) {
  if (hud::four_players()) return HudSpecialUpdate4(part, context);
  LayoutPart* slots[kHudSlots];
  if (!hud::slot_parts(part, slots)) return 0;
  const int32_t layer = slots[0]->layer;
  for (int32_t side = 0; side < kHudSides; ++side) {
    LayoutPart* slot = slots[side];
    // The sign mirrors the horizontal offsets: side 0 is laid out to the left of its anchor point,
    // side 1 to the right.
    const float s = side == 0 ? -1.0f : 1.0f;
    const float ax = hud::x_of(slot) + (side == 0 ? 0.0f : 70.0f), ay = hud::y_of(slot);
    const FighterObject* f = ChrGetByPlayer(shown_player(slot, side));
    if (hud::special_shown(f)) {
      const hud::SpecialSlot at{77.0f, ax + 18.0f * s, ay + 2.0f, ax + 100.0f * s, ay - 2.0f, ax + 100.0f * s, ay + 1.0f,
                                side == 0 ? kWgtRightEdge : kWgtLeftEdge | kWgtMirrorX,
                                side == 0 ? 0u : kWgtMirrorX, layer, &slot->user_int[hud::kBlink],
                                &GameHud.boost_frame[side]};
      hud::draw_special(kForm, at, f);
      static const float kFrame[4] = {0, 24, 112, 40};
      // The frame reuses the bar's anchor so that both mirror together, and lies one layer below
      // it.
      const hud::Quad frame{0x1f0000, 0, layer - 1, hud::kWhite, 1.0f, at.bar_anchor};
      hud::draw(frame, kFrame, 112.0f, 16.0f, ax, ay + 2.0f);
    }
    const FighterObject* lead = ChrGetByPlayer(side);
    // This tests the lead even while the panel shows the partner. The null test has to come before
    // the calls that take the fighter.
    if (hud::has_partner(side) && lead != nullptr && !hud::hidden(lead) && ChrGetTagGauge(lead) >= kTagFull) {
      draw_switch_icon(side, ax + 80.0f * s, ay - 22.0f, layer);
    }
  }
  return 0;
}
