// Kind 100's draw in a four-player battle: each slot's life in two bar layers of its team's
// row with a yellow trail below, the panels, the player or computer tags and the marker over
// the slot of the own fighter's target.
#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "fighters/chr_slots.h"
#include "network/adhoc_link.h"
#include "ui2d/hud_parts.h"
#include "ui2d/layout_part.h"
#include "ui2d/widgets.h"

namespace {

constexpr int32_t kAtlas = 0x1f0001;
constexpr int32_t kLayers = 2;
constexpr float kBarHeight = 6.0f;
constexpr uint32_t kYellow = 0xff00ffffu, kPanelColour = 0xc0ffffffu, kPanelMode = 0x2000;
constexpr uint32_t kTeamColours[4] = {0xff3674f3u, 0xffef9158u, 0xff14c637u, 0xff42fbffu};
constexpr float kMarkerX[kHudSlots] = {0, 222, 324, 426};

// Masking to the low two bits keeps the result within 0-3, the range of the four-entry colour and
// marker tables and of the texture rows.
int32_t team_of(const FighterObject* f) { return f->team & 3; }

// Fighter links are kept as 32-bit words, so the address is widened through uintptr_t before it
// becomes a pointer.
const FighterObject* as_fighter(uint32_t address) {
  return reinterpret_cast<const FighterObject*>(static_cast<uintptr_t>(address));
}

// Life is shown as a ratio that may exceed 1, with one full bar for each whole unit up to two
// layers. A ratio of 1.4 gives d = 1 on layer 0 and 0.4 on layer 1, so the own bar is 110 wide
// with 44 over it. Slot 0 is anchored at its right edge and extends to the left; the other slots
// are mirrored and extend to the right.
void draw_bars(LayoutPart* slot, const FighterObject* f, int32_t k, float ramp, int32_t layer) {
  const bool own = k == 0;
  const float width = own ? 110.0f : 58.0f;
  const float x = hud::x_of(slot) + (own ? 57.0f : -30.0f), y = hud::y_of(slot);
  const uint32_t anchor = own ? kWgtRightEdge : kWgtLeftEdge | kWgtMirrorX;
  // The trail is held while combo damage stands at 1 or more, and a knockout lets it drain
  // regardless.
  const bool released = f->combo_damage < 1 || (f->state_flags & kFighterKnockedOut) != 0;
  // The ramp scales the real ratio, so the bars grow from empty at the start. A fighter without a
  // positive maximum life counts as empty.
  const float ratio = f->max_life > 0 ? ramp * BtlLifeRatio(f) : 0.0f;
  // The team rows are 6 texels high from 86 down, so team 2 reads 98 to 104.
  const float v = 86.0f + 6.0f * static_cast<float>(team_of(f));
  const float bar_cell[4] = {170, v, 174, v + 6.0f};
  static const float kTrailCell[4] = {170, 80, 174, 86};
  const hud::Quad bar{kAtlas, 0, layer + 2, hud::kWhite, 1.0f, anchor};
  const hud::Quad trail_quad{kAtlas, 0, layer + 1, kYellow, 1.0f, anchor};
  for (int32_t i = 0; i < kLayers; ++i) {
    float d = ratio - static_cast<float>(i);
    if (d > 1.0f) d = 1.0f;
    int32_t& trail = slot->user_int[hud::kTrail0 + i];
    if (!(d > 0.0f)) {  // also a ramp that a script made no number
      // An empty layer drops its trail at once. Without this, an old value would come back as a
      // trail when the layer next fills.
      trail = 0;
      continue;
    }
    // The fill is passed in trail units, so d = 0.4 becomes 4000. Both layers use the same hold
    // counter, user int 3, next to their own trails in user ints 1 and 2.
    trail = hud::trail_step(trail, static_cast<int32_t>(hud::kFill * d), &slot->user_int[hud::kHold4], released);
    const float trail_width = width * static_cast<float>(trail) / hud::kFill;
    if (trail_width > 0.0f) {
      hud::draw(trail_quad, kTrailCell, trail_width, kBarHeight, x, y);
      slot->user_float[2] = x + (own ? -trail_width : trail_width);
      slot->user_float[3] = y;
    }
    hud::draw(bar, bar_cell, width * d, kBarHeight, x, y);
    // User floats 0-1 keep the moving end of the bar and 2-3 that of the trail. Each filled layer
    // overwrites them, so they end up describing the topmost one drawn.
    slot->user_float[0] = x + (own ? -width * d : width * d);
    slot->user_float[1] = y;
  }
}

// A player that is no console of the session gets the computer tag.
bool computer(int32_t k, int32_t player) {
  // In wireless play the consoles take the lowest player numbers, so with two consoles players 2
  // and 3 are computers. In other modes only slot 0 is a person.
  if (GameBattle.game_mode == kGameModeWireless) return player >= AdhocGetPlayerCount();
  return k != 0;
}

void draw_tags(const LayoutPart* slot, const FighterObject* f, int32_t k, int32_t player, int32_t layer) {
  static const float kPlayerTags[kHudSlots][4] = {
      {178, 88, 202, 104}, {178, 104, 202, 120}, {202, 88, 226, 104}, {202, 104, 226, 120}};
  static const float kComputerTag[4] = {218, 68, 256, 84};
  const float x = hud::x_of(slot), y = hud::y_of(slot) + 14.0f;
  const hud::Quad q{kAtlas, 0, layer + 3, kTeamColours[team_of(f)], 1.0f, 0};
  if (computer(k, player)) {
    hud::draw(q, kComputerTag, 38.0f, 16.0f, x - 26.0f, y);
  } else {
    // The tag cell is picked by player number, not by slot, so a player keeps the same tag on each
    // console although the slot order differs.
    hud::draw(q, kPlayerTags[player], 24.0f, 16.0f, k == 0 ? x + 44.0f : x - 24.0f, y);
  }
}

void draw_panel(const LayoutPart* slot, const FighterObject* f, int32_t k, int32_t layer) {
  // Each team has a 14 texel row split at u = 154: the wide left cell is for slot 0, the 102 wide
  // right one for the others.
  const float v = 14.0f * static_cast<float>(team_of(f));
  const float own[4] = {0, v, 154, v + 14.0f}, other[4] = {154, v, 256, v + 14.0f};
  const hud::Quad q{kAtlas, kPanelMode, layer, kPanelColour, 1.0f, 0};
  hud::draw(q, k == 0 ? own : other, k == 0 ? 154.0f : 102.0f, 14.0f, hud::x_of(slot), hud::y_of(slot));
}

void draw_target_marker(const LayoutPart* slot0, const FighterObject* own, const int32_t order[kHudSlots],
                        int32_t layer) {
  static const float kMarkers[4][4] = {{50, 82, 106, 100}, {106, 82, 162, 100}, {106, 64, 162, 82}, {50, 64, 106, 82}};
  if (own == nullptr || own->target == 0) return;
  // The marker needs a slot, so the target's player number is looked up in the display order. The
  // search starts at slot 1, and nothing is drawn when no other slot shows that player.
  const int32_t target = as_fighter(own->target)->player;
  for (int32_t k = 1; k < kHudSlots; ++k) {
    if (order[k] != target) continue;
    const hud::Quad q{kWgtBattleDigits, 0, layer + 3, hud::kWhite, 1.0f, 0};
    hud::draw(q, kMarkers[team_of(own)], 56.0f, 18.0f, kMarkerX[k], hud::y_of(slot0) - 10.0f);
    return;
  }
}

}  // namespace

// The counters advance before the ramp is read, so the bars use this frame's value. Slot 0's ramp
// and layer serve the whole display. Fighters are fetched once in display order and reused by the
// later passes; an empty slot stays null and is skipped.
extern "C" int HudLifeUpdate4(LayoutPart* part, SeqContext*) {
  LayoutPart* slots[kHudSlots];
  if (!hud::slot_parts(part, slots)) return 0;
  hud::advance_counters(slots);
  int32_t order[kHudSlots];
  hud::four_player_order(order);
  const int32_t layer = slots[0]->layer;
  const float ramp = slots[0]->user_float[hud::kFillRamp];
  const FighterObject* fighters[kHudSlots];
  for (int32_t k = 0; k < kHudSlots; ++k) {
    fighters[k] = ChrGetByPlayer(order[k]);
    if (fighters[k] != nullptr) draw_bars(slots[k], fighters[k], k, ramp, layer);
  }
  for (int32_t k = 0; k < kHudSlots; ++k) {
    if (fighters[k] == nullptr) continue;
    draw_panel(slots[k], fighters[k], k, layer);
    draw_tags(slots[k], fighters[k], k, order[k], layer);
  }
  draw_target_marker(slots[0], fighters[0], order, layer);
  return 0;
}
