// The battle HUD scene of a two-side tag battle, drawn as one of the game's frames after 13
// frames of play: side 0's lead (1.7 bars after a hit, its trail still draining) in front of
// its partner at 75 percent, its special gauge at level 1 with the blinking icon and the tag
// switch icon pulsing; side 1's lead in boost with the boost bar and its animation, its
// partner behind; one round mark; the record panel's clock at 01:23.40. Into the same frame,
// across the middle, a four-player battle's HUD of game mode 7 with this console's index 2 of
// three: slot 0 its own player, the other slots ascending, the computer tag on player 3, the
// marker over its target's slot and each slot's special gauge. The atlases are the
// pack's "2d/hud.ttd" (slot id 0x1f: the two-side and the four-player atlas) and
// "2d/marks.ttd" (slot id 0x1e, image 1 the battle digits), their cells painted apart.
#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/platform/platform.h"
#include "fighters/chr_slots.h"
#include "guest_test.h"
#include "network/adhoc_link.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "tests/guest/scene_2d_start.h"
#include "ui2d/draw2d.h"
#include "ui2d/hud_parts.h"
#include "ui2d/layout.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/tex_packs.h"
#include "ui2d_scenes.h"

namespace {

constexpr uint32_t kHudAtlas = 0x1f, kMarksAtlas = 0x1e;
constexpr int32_t kFramesBefore = 13;

FighterObject fighters[4];

void fighter(int32_t player, int32_t max, int32_t damage) {
  FighterObject& f = fighters[player];
  memset(&f, 0, sizeof f);
  f.player = player;
  f.team = player;
  f.base_life = 1000;
  f.max_life = max;
  f.damage = damage;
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

void gauge_part(LayoutPart* part, int32_t kind, int32_t first_slot) {
  part->flags &= ~kLytNotDrawn;
  LytPartSetKind(part, kind);
  for (int32_t i = 0; i < 3; ++i) LytPartSetUserInt(part, 10 + static_cast<uint32_t>(i), first_slot + i);
}

// Parts 0-3 the life gauges' slots (3 the kind-100 part), 4-7 the special gauges' (7 the
// kind-101 part), 8 the record panel at (180, record_y).
Layout* hud_layout(float record_y) {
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

// The four-player HUD: parts 0-3 the life gauges' slots at y 120, 4-7 the special gauges' at
// y 170, their fill ramps full.
Layout* four_player_layout(void) {
  Layout* layout = LytCreate(8);
  if (layout == nullptr) return nullptr;
  const float x[4] = {90, 210, 310, 410};
  for (int32_t k = 0; k < 4; ++k) {
    LytPartSetUserFloat(slot_part(layout, k, x[k], 120, 4, 100), 4, 1.0f);
    slot_part(layout, 4 + k, x[k], 170, 8, 100);
  }
  gauge_part(LytGetPart(layout, 3), 100, 0);
  gauge_part(LytGetPart(layout, 7), 101, 4);
  return layout;
}

void four_players(bool on) {
  GameBattle.battle_flags = on ? static_cast<uint32_t>(kBattleFlagFourPlayers) : 0;
  GameBattle.game_mode = on ? kGameModeWireless : 6;
}

void battle(void) {
  memset(ChrSlotTable(), 0, sizeof(ObjectSlot) * kObjectSlots);
  fighter(0, 2500, 500);
  fighter(1, 1000, 300);
  fighter(2, 1000, 0);
  fighter(3, 1000, 600);
  fighters[0].gauge = 2.25f;
  fighters[0].side_meter = 300.0f;
  fighters[0].rounds_won = 1;
  fighters[1].gauge = 3.0f;
  fighters[1].boost_active = 1;
  fighters[1].boost_timer = 600;
  fighters[1].boost_start = 1000;
  GameBattle.side_flags = 0xC;
  GameBattle.game_mode = 6;
  GameBattle.rounds_to_win = 2;
  GameBattle.time_limit = 1800 + 30 * 23 + 12;
  GameBattle.main_fighters = 4;
  fighters[2].target = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&fighters[1]));
  AdhocSetSessionForm(3, 2);
}

// A stage's band: the top rows (the life gauges) and the bottom rows (the special gauges and
// the record panel) one under the other.
constexpr int kTopRows = 30, kBottomFrom = 238, kBottomRows = 24, kBandRows = kTopRows + kBottomRows;
constexpr int kStages = 5;

void copy_band(int stage) {
  Scene2dCopyRows(0, kTopRows, kVideoCaptureStart, stage * kBandRows);
  Scene2dCopyRows(kBottomFrom, kBottomRows, kVideoCaptureStart, stage * kBandRows + kTopRows);
}

// The record panel as a count from stage 2: game mode 5's first sub-mode counts wins.
void record_stage(int stage) {
  static const int32_t kCounts[kStages] = {0, 0, 1, 2, 1234};
  GameBattle.game_mode = stage < 2 ? 6 : 5;
  GameBattle.game_sub_mode = 1;
  GameBattle.battle_counter = kCounts[stage];
}

}  // namespace

void Ui2dHudStagesScene(uint8_t* pack, uint32_t size) {
  Scene2dWorld();
  Scene2dMathTables();
  const bool opened = Scene2dOpenPack("fpack/s.fpk", pack, size);
  result_put(opened && TexLoadAndRegister("2d/hud.ttd", kHudAtlas) >= 0 && TexLoadAndRegister("2d/marks.ttd", kMarksAtlas) >= 0);
  battle();
  Layout* layout = hud_layout(240);
  Scene2dDrawFrame();  // an empty frame: the bands' picture starts black
  Scene2dCopyRows(0, GU_SCREEN_HEIGHT, kVideoCaptureStart, 0);
  for (int32_t f = 0; f <= kFramesBefore + kStages; ++f) {
    if (f == 1) fighters[0].damage = 800;
    if (f == kFramesBefore + 1) fighters[0].state_flags |= kFighterOffField;  // the partner tags in
    const int stage = f - kFramesBefore - 1;
    if (stage >= 0) record_stage(stage);
    Draw2dReset();
    LytUpdateParts(layout, nullptr, 0, 256, 0, 0);
    if (stage < 0) continue;
    Scene2dDrawFrame();
    copy_band(stage);
  }
  result_put(static_cast<uint32_t>(LytGetPart(layout, 0)->user_int[hud::kSwapped]));
  LytFreeBlock(layout);
  Draw2dTerm();
}

void Ui2dHudScene(uint8_t* pack, uint32_t size) {
  Scene2dWorld();
  Scene2dMathTables();
  const bool opened = Scene2dOpenPack("fpack/s.fpk", pack, size);
  result_put(opened && TexLoadAndRegister("2d/hud.ttd", kHudAtlas) >= 0 && TexLoadAndRegister("2d/marks.ttd", kMarksAtlas) >= 0);
  battle();
  Layout* layout = hud_layout(48);
  Layout* four = four_player_layout();
  for (int32_t f = 0; f <= kFramesBefore; ++f) {
    if (f == 1) fighters[0].damage = 800;  // 2 bars down to 1.7
    Draw2dReset();
    four_players(false);
    LytUpdateParts(layout, nullptr, 0, 256, 0, 0);
    four_players(true);
    LytUpdateParts(four, nullptr, 0, 256, 0, 0);
  }
  result_put(static_cast<uint32_t>(LytGetPart(layout, 0)->user_int[2]));
  Scene2dDrawFrame();
  LytFreeBlock(four);
  LytFreeBlock(layout);
  Draw2dTerm();
}
