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
#include "sdk/gu.h"
#include "tests/guest/scene_2d_start.h"
#include "ui2d/draw2d.h"
#include "ui2d/hud_parts.h"
#include "ui2d/layout.h"
#include "ui2d/tex_packs.h"
#include "ui2d_hud_fixture.h"
#include "ui2d_scenes.h"

namespace {

constexpr uint32_t kHudAtlas = 0x1f, kMarksAtlas = 0x1e;
constexpr int32_t kFramesBefore = 13;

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
  HudFixtureBattle();
  Layout* layout = HudFixtureTwoSides(240);
  Scene2dDrawFrame();  // an empty frame: the bands' picture starts black
  Scene2dCopyRows(0, GU_SCREEN_HEIGHT, kVideoCaptureStart, 0);
  for (int32_t f = 0; f <= kFramesBefore + kStages; ++f) {
    if (f == 1) HudFixtureFighters[0].damage = 800;
    if (f == kFramesBefore + 1) HudFixtureFighters[0].state_flags |= kFighterOffField;  // the partner tags in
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
  HudFixtureBattle();
  Layout* layout = HudFixtureTwoSides(48);
  Layout* four = HudFixtureFourPlayers();
  for (int32_t f = 0; f <= kFramesBefore; ++f) {
    if (f == 1) HudFixtureFighters[0].damage = 800;  // 2 bars down to 1.7
    Draw2dReset();
    HudFixtureFourPlayerMode(false);
    LytUpdateParts(layout, nullptr, 0, 256, 0, 0);
    HudFixtureFourPlayerMode(true);
    LytUpdateParts(four, nullptr, 0, 256, 0, 0);
  }
  result_put(static_cast<uint32_t>(LytGetPart(layout, 0)->user_int[2]));
  Scene2dDrawFrame();
  LytFreeBlock(four);
  LytFreeBlock(layout);
  Draw2dTerm();
}
