/*
 * Builds the battle state and the layouts that the HUD scenes draw. The fighters stay in one
 * static array and the slot table points into it, so a change made to a fighter between updates is
 * seen through the table. The layouts take nothing from the fighters when built; they only place
 * parts and store slot indices in the gauge parts. HudFixtureBattle resets the fighters, the table
 * and the game mode, so a change to any of these belongs after it.
 */
#include "ui2d_hud_fixture.h"

#include "battle/battle_state.h"
#include "network/adhoc_link.h"
#include "sdk/string.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/tex_packs.h"

FighterObject HudFixtureFighters[4];

namespace {

void fighter(int32_t player, int32_t max, int32_t damage) {
  FighterObject& f = HudFixtureFighters[player];
  memset(&f, 0, sizeof f);
  f.player = player;
  f.team = player;
  f.base_life = 1000;
  f.max_life = max;
  f.damage = damage;
  // Has to follow the memset, which leaves each kind at 0.
  for (FighterStatusSlot& slot : f.status_slots) slot.kind = -1;
  ChrSlotTable()[player] = {1, {0, 0, 0}, &f};
}

LayoutPart* slot_part(Layout* layout, int32_t index, float x, float y, int32_t layer, float percent) {
  LayoutPart* part = LytGetPart(layout, index);
  LytPartSetup(part, kTexNoImage, 0, layer, kLytNotDrawn);
  LytPartSetPos(part, 0, x);
  LytPartSetPos(part, 1, y);
  LytPartSetScale(part, 0, percent);
  LytPartSetScale(part, 1, percent);
  return part;
}

// Shows the part and gives it three consecutive part indices in user ints 10 to 12: a first_slot
// of 4 stores 4, 5 and 6, with part 7 itself as the fourth slot.
void gauge_part(LayoutPart* part, int32_t kind, int32_t first_slot) {
  part->flags &= ~kLytNotDrawn;
  LytPartSetKind(part, kind);
  for (int32_t i = 0; i < 3; ++i) LytPartSetUserInt(part, 10 + static_cast<uint32_t>(i), first_slot + i);
}

}  // namespace

Layout* HudFixtureTwoSides(float record_y) {
  Layout* layout = LytCreate(9);
  if (layout == nullptr) return nullptr;
  slot_part(layout, 0, 232, 20, 4, 100);
  slot_part(layout, 1, 248, 20, 4, 100);
  slot_part(layout, 2, 172, 8, 4, 75);
  gauge_part(slot_part(layout, 3, 308, 8, 4, 75), 100, 0);
  slot_part(layout, 4, 130, 250, 8, 100);
  slot_part(layout, 5, 283, 250, 8, 100);
  slot_part(layout, 6, 0, 0, 8, 100);
  gauge_part(slot_part(layout, 7, 0, 0, 8, 100), 101, 4);
  LytPartSetKind(slot_part(layout, 8, 180, record_y, 6, 100), 102);
  LytGetPart(layout, 8)->flags &= ~kLytNotDrawn;
  return layout;
}

Layout* HudFixtureFourPlayers(void) {
  Layout* layout = LytCreate(8);
  if (layout == nullptr) return nullptr;
  const float x[4] = {90, 210, 310, 410};
  for (int32_t k = 0; k < 4; ++k) {
    LytPartSetUserFloat(slot_part(layout, k, x[k], 120, 4, 100), 4, 1.0f);
    slot_part(layout, 4 + k, x[k], 170, 8, 100);
  }
  // Must follow the loop, since slot_part sets each part up as not drawn.
  gauge_part(LytGetPart(layout, 3), 100, 0);
  gauge_part(LytGetPart(layout, 7), 101, 4);
  return layout;
}

void HudFixtureFourPlayerMode(bool on) {
  // Replaces the whole flag word, so turning the mode off clears every battle flag.
  GameBattle.battle_flags = on ? static_cast<uint32_t>(kBattleFlagFourPlayers) : 0;
  GameBattle.game_mode = on ? kGameModeWireless : 6;
}

void HudFixtureBattle(void) {
  memset(ChrSlotTable(), 0, sizeof(ObjectSlot) * kObjectSlots);
  // Life left over base life gives the bars: (2500 - 500) / 1000 = 2.
  fighter(0, 2500, 500);
  fighter(1, 1000, 300);
  fighter(2, 1000, 0);
  fighter(3, 1000, 600);
  // Set after the fighter() calls, whose memset would wipe these fields.
  HudFixtureFighters[0].gauge = 2.25f;
  HudFixtureFighters[0].side_meter = 300.0f;
  HudFixtureFighters[0].rounds_won = 1;
  HudFixtureFighters[1].gauge = 3.0f;
  HudFixtureFighters[1].boost_active = 1;
  HudFixtureFighters[1].boost_timer = 600;
  HudFixtureFighters[1].boost_start = 1000;
  GameBattle.side_flags = 0xC;
  GameBattle.game_mode = 6;
  GameBattle.rounds_to_win = 2;
  // 2502 frames at 30 a second: 60 s, 23 s and 12 frames, or 01:23.40.
  GameBattle.time_limit = 1800 + 30 * 23 + 12;
  GameBattle.main_fighters = 4;
  HudFixtureFighters[2].target = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&HudFixtureFighters[1]));
  AdhocSetSessionForm(3, 2);
}

