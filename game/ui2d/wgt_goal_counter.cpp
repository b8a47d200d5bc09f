// Kind 47: the goal count against its target, the count popping (growing, fading) when it
// changes.
#include "battle/battle_state.h"
#include "battle/goal_list.h"
#include "sound/sound_manager.h"
#include "ui2d/layout_part.h"
#include "ui2d/widgets.h"

namespace {

constexpr uint32_t kColour = 0xff6080ffu;
constexpr int kChangeSound = 9;
constexpr float kScale = 1.2f;

int32_t clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

void digit(const LayoutPart* part, int32_t value, float x, float y, uint32_t colour, float scale) {
  if (value < 0 || value > 9) value = 0;
  // Draws a single digit from a row of 16-texel cells: 3 spans u 304 to 320. Values outside 0-9
  // have become 0 above.
  const float u = 256.0f + 16.0f * static_cast<float>(value);
  const float uv[4] = {u, 46.0f, u + 16.0f, 62.0f};
  const uint32_t colours[4] = {colour, colour, colour, colour};
  LytDrawImageQuad(nullptr, 0, kWgtBattleDigits, 0x2000, part->layer, colours, uv, 16.0f, 16.0f, x, y, scale, scale, 0);
}

}  // namespace

extern "C" int WgtGoalCounter(LayoutPart* part, SeqContext*) {
  int32_t* u = part->user_int;
  const int32_t count = GoalGetFirstCount();
  // u[1] keeps the count from the previous call. A difference in either direction plays the sound
  // and restarts the pop at 1.2 times size and full alpha.
  if (count != u[1]) {
    SndPlay(kChangeSound);
    u[1] = count;
    u[2] = 120;
    u[3] = 255;
  }
  // Read before stepping, so the frame of the change draws the pop at its starting values. The
  // scale then needs 14 steps of 6 to go from 120 to 200 and the alpha 13 steps of 20 to reach 0,
  // so the pop has faded out just before it stops growing.
  const int32_t pop_scale = u[2], pop_alpha = u[3];
  u[2] = clamp(u[2] + 6, 120, 200);
  u[3] = clamp(u[3] - 20, 0, 255);
  const bool four = (GameBattle.battle_flags & static_cast<uint32_t>(kBattleFlagFourPlayers)) != 0;
  const float x = part->matrix[12];
  const float y = part->matrix[13] + (four ? 25.0f : 0.0f);
  digit(part, count, x - 20.0f, y, kColour, kScale);
  // Swaps the colour's alpha byte for the pop's and keeps its RGB.
  const uint32_t pop = (kColour & 0x00FFFFFFu) | static_cast<uint32_t>(clamp(pop_alpha, 0, 255)) << 24;
  digit(part, count, x - 20.0f, y, pop, static_cast<float>(pop_scale) / 100.0f);
  static const float kSeparator[4] = {432.0f, 46.0f, 448.0f, 62.0f};
  const uint32_t colours[4] = {kColour, kColour, kColour, kColour};
  LytDrawImageQuad(nullptr, 0, kWgtBattleDigits, 0x2000, part->layer, colours, kSeparator, 16.0f, 16.0f, x, y, kScale,
                   kScale, 0);
  digit(part, u[0], x + 20.0f, y, kColour, kScale);
  return 0;
}
