// Kind 100's draw in a two-side battle: up to three bar layers of life per shown fighter with
// the damage trail of the layer in which the life ends, the gauge frames and the round marks.
#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "fighters/chr_slots.h"
#include "ui2d/hud_parts.h"
#include "ui2d/layout_part.h"
#include "ui2d/widgets.h"

namespace {

constexpr int32_t kAtlas = 0x1f0000;
constexpr float kBar = 170.0f, kBarHeight = 4.0f;
constexpr int32_t kLayers = 3;
constexpr uint32_t kRed = 0xff0000ffu, kFrameMode = 0x2000;
constexpr uint32_t kTagMember = 0x40000000u;
constexpr float kFrontInset = 14.0f, kBehindInset = 10.0f;
constexpr float kMarkStep = 20.0f, kMarkY = 34.0f, kMarkHalf = 12.0f, kScreenWidth = 480.0f;

// One fighter's gauge to draw. The player picks the slot and side, while the fighter may be the
// partner whose life is shown there.
struct Shown {
  int32_t player;
  const FighterObject* fighter;  // whose life the bars show
  bool front;
};

// Side 1 uses the same texture cells as side 0, mirrored and anchored at the opposite edge.
uint32_t bar_anchor(int32_t side) { return side == 0 ? kWgtRightEdge : kWgtLeftEdge | kWgtMirrorX; }

float bar_scale(const LayoutPart* slot) { return slot->scale[1].current / 100.0f; }

// One bar of fill `d` (0-1 of a bar) from x; its far end into user floats `end`, `end` + 1.
void bar(LayoutPart* slot, const hud::Quad& q, float d, float v0, float x, float y, bool alive, int end) {
  // The empty part of the bar, which also shifts the cell's left edge: d = 0.25 gives h = 127.5, a
  // width of 42.5 and a cell starting at 128.5.
  const float h = kBar * (1.0f - d);
  float width = kBar - h;
  // A living fighter keeps at least one pixel of bar, however little life is left.
  if (alive && width < 1.0f) width = 1.0f;
  const float cell[4] = {0.0f, v0, 1.0f + h, v0 + 4.0f};
  hud::draw(q, cell, width, kBarHeight, x, y);
  // A bar anchored at its right edge grows to the left, so its far end lies at x minus the scaled
  // width.
  const float sign = (q.anchor & kWgtRightEdge) != 0 ? -1.0f : 1.0f;
  slot->user_float[end] = x + sign * width * q.scale;
  slot->user_float[end + 1] = y;
}

void draw_bars(LayoutPart* const slots[kHudSlots], const Shown& s, int32_t layer) {
  LayoutPart* slot = slots[s.player];
  const FighterObject* f = s.fighter;
  const int32_t side = s.player & 1;
  const bool off_field = (f->state_flags & kFighterOffField) != 0;
  const bool released = f->combo_damage < 1 || (f->state_flags & kFighterKnockedOut) != 0 ||
                        (s.player == 3 && off_field);
  const int32_t base = f->base_life;
  const int32_t life = BtlLifeLeft(f);
  // Life counted in bars of base_life: 250 of 100 is 2.5, so layers 0 and 1 are full and layer 2
  // is half full. A base of 0 gives no bars instead of a division by zero.
  const float bars = base > 0 ? static_cast<float>(life) / static_cast<float>(base) : 0.0f;
  const float inset = s.front ? kFrontInset : kBehindInset;
  const float x = hud::x_of(slot) + (side == 0 ? -inset : inset), y = hud::y_of(slot);
  const float scale = bar_scale(slot);
  const hud::Quad white{kAtlas, 0, layer + 2, hud::kWhite, scale, bar_anchor(side)};
  hud::Quad red = white;
  red.colour = kRed;
  for (int32_t i = 0; i < kLayers; ++i) {
    float d = bars - static_cast<float>(i);
    if (d > 1.0f) d = 1.0f;
    int32_t& trail = slot->user_int[hud::kTrail0 + i];
    // True for at most one layer. Exactly 2.0 bars end in layer 1, at its full width; with no life
    // left no layer qualifies and every trail is reset.
    const bool life_ends_here = d > 0.0f && bars - static_cast<float>(i + 1) <= 0.0f;
    // An off-field fighter's trail is dropped, except for player 3, whose trail goes on as
    // released.
    if (life_ends_here && (s.player == 3 || !off_field)) {
      trail = hud::trail_step(trail, static_cast<int32_t>(hud::kFill * d), &slot->user_int[hud::kHold], released);
    } else {
      trail = 0;
    }
    // The trail goes out before the white bar of its layer and leaves its far end in user floats 2
    // and 3; the white bar uses 0 and 1. It borrows the third layer's texture row, tinted red.
    if (trail > 0) bar(slot, red, static_cast<float>(trail) / hud::kFill, 20.0f, x, y, life > 0, 2);
    if (d > 0.0f) bar(slot, white, d, 12.0f + 4.0f * static_cast<float>(i), x, y, life > 0, 0);
  }
}

void draw_frame(const LayoutPart* slot, int32_t side, int32_t layer) {
  static const float kFrame[4] = {0, 0, 212, 12};
  const hud::Quad q{kAtlas, kFrameMode, layer, hud::kWhite, bar_scale(slot), bar_anchor(side)};
  hud::draw(q, kFrame, 212.0f, 12.0f, hud::x_of(slot) + (side == 0 ? 4.0f : -4.0f), hud::y_of(slot) + 1.0f);
}

// Marks beyond the screen's edge are not drawn, which also bounds a wild count.
void draw_marks(int32_t side, int32_t rounds, int32_t layer) {
  static const float kMark[4] = {26, 64, 50, 88};
  const hud::Quad q{kWgtBattleDigits, 0, layer + 3, hud::kWhite, 1.0f, 0};
  for (int32_t i = 0; i < rounds; ++i) {
    const float step = kMarkStep * static_cast<float>(i);
    const float x = side == 0 ? 220.0f - step : 260.0f + step;
    // Marks run outwards from the centre, so at most 12 fit: on side 0 the twelfth is at x = 0 and
    // the next, at -20, ends the loop.
    if (x < -kMarkHalf || x > kScreenWidth + kMarkHalf) return;
    hud::draw(q, kMark, 24.0f, 24.0f, x, kMarkY);
  }
}

}  // namespace

extern "C" int HudLifeUpdate(LayoutPart* part, SeqContext* context) {
  if (hud::four_players()) return HudLifeUpdate4(part, context);
  LayoutPart* slots[kHudSlots];
  if (!hud::slot_parts(part, slots)) return 0;
  // Runs before the fighter check, so the counters advance even on frames that draw nothing.
  hud::advance_counters(slots);
  if (ChrGetByPlayer(0) == nullptr || ChrGetByPlayer(1) == nullptr) return 0;
  Shown shown[kHudSlots];
  int32_t count = 0;
  for (int32_t player = 0; player < kHudSlots; ++player) {
    const int32_t side = player & 1;
    if (player >= kHudSides && !hud::has_partner(side)) continue;
    const FighterObject* f = ChrGetByPlayer(player);
    if (f == nullptr || hud::hidden(f)) continue;
    const bool swapped = slots[side]->user_int[hud::kSwapped] != 0;
    // Players 0 and 1 are in front until their side's swapped word is set; then their partners
    // are. This only chooses the inset.
    Shown s{player, f, player < kHudSides ? !swapped : swapped};
    const FighterObject* partner = ChrGetByPlayer(player + kHudSides);
    // A tagged fighter who is off the field lends the gauge to the partner: the bars show the
    // partner's life, but still at this player's slot.
    if (player < kHudSides && partner != nullptr && (f->attach_flags & kTagMember) != 0 &&
        (f->state_flags & kFighterOffField) != 0) {
      s.fighter = partner;
    }
    shown[count++] = s;
  }
  const int32_t layer = slots[0]->layer;
  for (int32_t i = 0; i < count; ++i) draw_bars(slots, shown[i], layer);
  for (int32_t i = 0; i < count; ++i) draw_frame(slots[shown[i].player], shown[i].player & 1, layer);
  // With a single round to win there is nothing to count, so no marks are drawn.
  if (GameBattle.rounds_to_win == 1) return 0;
  for (int32_t i = 0; i < count; ++i) {
    // One row of marks per side, counted from the side's first player even when the bars show the
    // partner. A side whose first player is hidden gets none.
    if (shown[i].player < kHudSides) draw_marks(shown[i].player, ChrGetByPlayer(shown[i].player)->rounds_won, layer);
  }
  return 0;
}
