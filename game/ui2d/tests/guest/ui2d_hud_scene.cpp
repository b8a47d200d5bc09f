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
#include "core/base/heap.h"
#include "guest_test.h"
#include "tests/guest/scene_2d_start.h"
#include "ui2d/draw2d.h"
#include "ui2d/layout.h"
#include "ui2d/tex_packs.h"
#include "ui2d_hud_fixture.h"
#include "ui2d_scenes.h"

namespace {

constexpr uint32_t kHudAtlas = 0x1f, kMarksAtlas = 0x1e;
constexpr int32_t kFramesBefore = 13;

}  // namespace

void Ui2dHudScene(uint8_t* pack, uint32_t size) {
  Scene2dWorld();
  Scene2dMathTables();
  const bool opened = Scene2dOpenPack("fpack/s.fpk", pack, size);
  result_put(opened && TexLoadAndRegister("2d/hud.ttd", kHudAtlas) >= 0 && TexLoadAndRegister("2d/marks.ttd", kMarksAtlas) >= 0);
  HudFixtureBattle();
  Layout* layout = HudFixtureTwoSides();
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
