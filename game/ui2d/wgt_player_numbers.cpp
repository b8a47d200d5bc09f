// Kind 112: a player's panel of a small number in large digits and a large number in small
// digits, all from the battle digits atlas in white with the part's alpha.
#include "battle/battle_state.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_slots.h"
#include "ui2d/layout_part.h"
#include "ui2d/widgets.h"

namespace {

// The largest value that fits the five columns of large_number.
constexpr int32_t kLargeCap = 99999;
constexpr int32_t kLargeColumns = 5;
constexpr int32_t kCapCharacter = 55;  // its panels count to 100

// What the panel's quads have in common, filled once by WgtPlayerNumbers before the first quad is
// drawn.
struct Panel {
  float x, y;
  uint32_t colours[4];
  int32_t layer;
};

void quad(const Panel& p, const float* uv, float w, float h, float x, float y, uint32_t mode, uint32_t anchor) {
  LytDrawImageQuad(nullptr, 0, kWgtBattleDigits, mode, p.layer, p.colours, uv, w, h, x, y, 1.0f, 1.0f, anchor);
}

// Hundreds only when non-zero, tens when either is, units always: one column each.
void small_number(const Panel& p, int32_t value, float left) {
  // Each digit keeps its own column, so the units stay in place as the value grows: 7 is drawn
  // only at left + 32, while 105 fills all three columns, its middle 0 kept because the hundreds
  // are not zero.
  const int32_t digits[3] = {value / 100, value / 10 % 10, value % 10};
  for (int j = 0; j < 3; ++j) {
    if (j == 0 && digits[0] == 0) continue;
    if (j == 1 && digits[0] == 0 && digits[1] == 0) continue;
    const float u = 14.0f * static_cast<float>(digits[j]);
    const float uv[4] = {u, 40.0f, u + 14.0f, 64.0f};
    quad(p, uv, 14.0f, 24.0f, left + 16.0f * static_cast<float>(j), p.y - 10.0f, 0x2000, 0);
  }
}

// Right-aligned in five columns; the blanks are not drawn.
void large_number(const Panel& p, int32_t value, float left) {
  if (value >= kLargeCap) value = kLargeCap;
  if (value < 0) value = 0;
  int32_t digits[kLargeColumns];
  int32_t count = 0;
  // The body runs before the test, so 0 still yields one digit. Digits come out units first: 1203
  // is stored as 3, 0, 2, 1.
  do {
    digits[count++] = value % 10;
    value /= 10;
  } while (value != 0 && count < kLargeColumns);
  for (int32_t k = 0; k < count; ++k) {
    // Turns the units-first order round: digit 0 goes to column 4, so 1203 fills columns 4 down to
    // 1 and leaves column 0 empty.
    const int32_t column = kLargeColumns - 1 - k;
    const float u = 12.0f * static_cast<float>(digits[k]);
    const float uv[4] = {u, 0.0f, u + 12.0f, 12.0f};
    quad(p, uv, 12.0f, 12.0f, left + 12.0f * static_cast<float>(column), p.y, 0, 0);
  }
}

}  // namespace

extern "C" int WgtPlayerNumbers(LayoutPart* part, SeqContext*) {
  if ((GameBattle.battle_flags & static_cast<uint32_t>(kBattleFlagFourPlayers)) != 0) return 0;
  const int32_t player = part->user_int[0];
  const FighterObject* fighter = ChrGetByPlayer(player);
  if (fighter == nullptr) return 0;
  const FighterObject* partner = ChrGetPartner(fighter);
  // One such character in the pair is enough to raise the cap for both players' panels; a missing
  // partner is simply passed over.
  const bool capped_at_100 =
      fighter->character == kCapCharacter || (partner != nullptr && partner->character == kCapCharacter);
  int32_t small = part->user_int[1];
  const int32_t cap = capped_at_100 ? 100 : 99;
  // Kept within 0 and the cap, so small_number gets at most three digits and no negative
  // remainders.
  small = small > cap ? cap : small < 0 ? 0 : small;
  Panel p;
  p.x = part->matrix[12];
  p.y = part->matrix[13];
  p.layer = part->layer;
  // Takes only the alpha of the part's first colour and forces the RGB to white, the same for all
  // four corners.
  const uint32_t white = (part->color[0].current & 0xFF000000u) | 0x00FFFFFFu;
  for (uint32_t& c : p.colours) c = white;
  // Even players have the left-hand layout and odd ones the right-hand one. Only the bar is
  // mirrored; the icon, label and digits just move, so they stay readable. Each pair of offsets
  // below therefore has to be changed side by side.
  const bool left = (player & 1) == 0;
  static const float kBar[4] = {0, 32, 112, 40}, kIcon[4] = {140, 48, 172, 64}, kLabel[4] = {0, 12, 48, 24};
  quad(p, kBar, 112.0f, 8.0f, left ? p.x - 42.0f : p.x + 42.0f, p.y + 2.0f, 0x2000,
       left ? 0u : static_cast<uint32_t>(kWgtMirrorX));
  quad(p, kIcon, 32.0f, 16.0f, left ? p.x - 27.0f : p.x + 58.0f, p.y - 5.0f, 0, 0);
  quad(p, kLabel, 48.0f, 12.0f, left ? p.x - 9.0f : p.x + 71.0f, p.y + 10.0f, 0, 0);
  large_number(p, part->user_int[2], left ? p.x - 90.0f : p.x - 10.0f);
  small_number(p, small, left ? p.x - 84.0f : p.x + 1.0f);
  return 0;
}
