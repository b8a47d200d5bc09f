// Kind 101's draw in a four-player battle: each filled slot's special gauge and its panel in
// the team's row.
#include "battle/battle_state.h"
#include "fighters/chr_slots.h"
#include "ui2d/hud_parts.h"
#include "ui2d/hud_meter.h"
#include "ui2d/layout_part.h"
#include "ui2d/widgets.h"

namespace {

// Cropping is off, so a partly filled bar squeezes its whole cell into the drawn width.
constexpr hud::SpecialForm kForm = {
    0x1f0001, 6.0f, false,
    {{170, 56, 174, 62}, {170, 62, 174, 68}},
    {204, 59, 208, 65},
    {{178, 68, 198, 88}, {198, 68, 218, 88}},
};
constexpr uint32_t kPanelColour = 0xc0ffffffu, kPanelMode = 0x2000;

// Panel rows are 18 texels high from 56, so team 2 reads 92 to 110. The panel goes one layer below
// the gauge.
void draw_panel(const LayoutPart* slot, const FighterObject* f, int32_t k, int32_t layer) {
  const float v = 56.0f + 18.0f * static_cast<float>(f->team & 3);
  const float own[4] = {0, v, 106, v + 18.0f}, other[4] = {106, v, 168, v + 18.0f};
  const hud::Quad q{0x1f0001, kPanelMode, layer - 1, kPanelColour, 1.0f, 0};
  hud::draw(q, k == 0 ? own : other, k == 0 ? 106.0f : 62.0f, 18.0f, hud::x_of(slot), hud::y_of(slot));
}

}  // namespace

// Gauges are drawn in a first pass that also fills the fighter table, and the second pass draws a
// panel for each entry that is set.
extern "C" int HudSpecialUpdate4(LayoutPart* part, SeqContext*) {
  LayoutPart* slots[kHudSlots];
  if (!hud::slot_parts(part, slots)) return 0;
  int32_t order[kHudSlots];
  hud::four_player_order(order);
  const int32_t layer = slots[0]->layer;
  const FighterObject* fighters[kHudSlots] = {};
  for (int32_t k = 0; k < kHudSlots; ++k) {
    // Slots 2 and 3 count only when there are enough main fighters: with three, slot 3 is skipped
    // and its entry stays null, so it gets no panel either.
    if (k >= 2 && GameBattle.main_fighters <= k) continue;
    fighters[k] = ChrGetByPlayer(order[k]);
    // The pointer is stored before this test, so a hidden or knocked-out fighter loses the gauge
    // but keeps its panel.
    if (!hud::special_shown(fighters[k])) continue;
    LayoutPart* slot = slots[k];
    const bool own = k == 0;
    const float x = hud::x_of(slot), y = hud::y_of(slot);
    const float side_x = own ? x - 40.0f : x + 17.0f;
    // Slot 0 has a 68 wide half anchored on the right; the others use 26 wide mirrored halves. The
    // blink counter lives in the slot's part, the boost frame in the shared HUD state.
    const hud::SpecialSlot at{own ? 68.0f : 26.0f, own ? x + 34.0f : x - 13.0f, y, side_x, y - 4.0f, side_x, y - 2.0f,
                              own ? kWgtRightEdge : kWgtLeftEdge | kWgtMirrorX, own ? 0u : kWgtMirrorX, layer,
                              &slot->user_int[hud::kBlink], &GameHud.boost_frame[k]};
    hud::draw_special(kForm, at, fighters[k]);
  }
  for (int32_t k = 0; k < kHudSlots; ++k) {
    if (fighters[k] != nullptr) draw_panel(slots[k], fighters[k], k, layer);
  }
  return 0;
}
