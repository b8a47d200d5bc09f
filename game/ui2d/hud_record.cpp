// Kind 102's draw: the record panel, a count of wins or a clock of the record time in the
// battle digits.
#include "battle/battle_state.h"
#include "battle/mode3_tournament.h"
#include "fighters/frames_clock.h"
#include "ui2d/hud_parts.h"
#include "ui2d/layout_part.h"
#include "ui2d/widgets.h"

namespace {

constexpr int32_t kGameModeScore = 4, kGameModeRun = 5, kNoRecord = -1, kCountTop = 9999;
constexpr float kLeft = 43.0f, kStep = 12.0f;

struct Cell {
  float uv[4];
  float width;
};

constexpr Cell kCountWord = {{450, 46, 478, 62}, 28}, kCountPlural = {{480, 46, 493, 62}, 13};
constexpr Cell kSecondsMark = {{434, 46, 446, 62}, 12}, kMinutesMark = {{424, 46, 432, 62}, 8};

Cell digit(int32_t d) {
  const float u = 256.0f + 16.0f * static_cast<float>(d);
  return {{u, 46, u + 16.0f, 62}, 16};
}

struct Panel {
  float x, y;
  hud::Quad q;
  void put(const Cell& c, float dx) const { hud::draw(q, c.uv, c.width, 16.0f, x + kLeft + dx, y); }
};

// Thousands to units without the leading zeros, then the word and, above 1, its plural end.
void draw_count(const Panel& p, int32_t count) {
  if (count < 0) count = 0;
  if (count > kCountTop) count = kCountTop;
  const int32_t digits[4] = {count / 1000, count / 100 % 10, count / 10 % 10, count % 10};
  bool leading = true;
  for (int32_t i = 0; i < 4; ++i) {
    leading = leading && digits[i] == 0 && i < 3;
    if (!leading) p.put(digit(digits[i]), kStep * static_cast<float>(i));
  }
  p.put(kCountWord, kStep * 4.0f + 7.0f);
  if (count != 1) p.put(kCountPlural, kStep * 5.0f + 19.0f);
}

// mm, the minutes mark, ss, the seconds mark, hh; later cells drawn closer together.
void draw_time(const Panel& p, int32_t frames) {
  int32_t m, s, h;
  FramesToClock(frames, &m, &s, &h);
  const Cell cells[8] = {digit(m / 10), digit(m % 10), kMinutesMark, digit(s / 10),
                         digit(s % 10), kSecondsMark,  digit(h / 10), digit(h % 10)};
  static const float kCloser[8] = {0, 0, 0, 2, 2, 3, 4, 4};
  for (int32_t i = 0; i < 8; ++i) p.put(cells[i], kStep * static_cast<float>(i) - kCloser[i]);
}

}  // namespace

extern "C" int HudRecordUpdate(LayoutPart* part, SeqContext*) {
  if (ProgMode3Query(0) != 0) return 0;
  const BattleState& b = GameBattle;
  const bool count = b.game_mode == kGameModeRun && (b.game_sub_mode == 1 || b.game_sub_mode == 2);
  const int32_t value = b.game_mode == kGameModeScore ? b.scores[0].time : count ? b.battle_counter : b.time_limit;
  if (value == kNoRecord) return 0;
  const Panel p{part->matrix[12], part->matrix[13], {kWgtBattleDigits, 0, part->layer + 5, hud::kWhite, 1.0f, 0}};
  if (count) {
    draw_count(p, value);
  } else {
    draw_time(p, value);
  }
  return 0;
}
