/*
 * Maps a game mode and a battle index to a computer strength. The mode chooses the source: a
 * constant, a formula on the index, the difficulty option, or a table addressed by two save words.
 * The battle, save and option records are only read, so they have to be set up before the call.
 */
#include "gamedata/gd_ai_level.h"

#include "battle/battle_state.h"
#include "core/base/pin.h"
#include "core/spine/game_records.h"
#include "network/save_record.h"

namespace {

constexpr int32_t kMaxLevel = 255;
constexpr int32_t kFirstOpenRule = 50;
constexpr uint32_t kStrongestSide = 0x10;  // BattleState +4: the computer plays its strongest

constexpr int32_t kRuleLevels[3][5] = {
    {80, 90, 100, 110, 200}, {150, 160, 170, 180, 250}, {200, 205, 205, 205, 255}};
constexpr int32_t kDifficultyLevels[5] = {0, 60, 120, 180, 255};

// Save and option words index the tables: they are held to the tables' rows and columns.
int32_t held(int32_t value, int32_t last) { return value < 0 ? 0 : (value > last ? last : value); }

int32_t limited(int32_t level) { return held(level, kMaxLevel); }

int32_t difficulty_level() {
  return kDifficultyLevels[held(static_cast<int32_t>(GameOptions.difficulty), 4)];
}

// Rule ids from 50 up ignore the save words. Below that, row 0 with a column word of 7 gives 200,
// because 7 is held to column 4.
int32_t rule_level() {
  if (GameBattle.rule_id >= kFirstOpenRule) return kMaxLevel;
  const int32_t row = held(GameSave.progress[kSaveRuleRow], 2);
  return kRuleLevels[row][held(GameSave.progress[kSaveRuleColumn], 4)];
}

}  // namespace

extern "C" {

GAME_CODE_PIN(GD_AI_LEVEL)
int32_t GdAiLevel(int32_t mode, int32_t index) {
  const int32_t sub_mode = GameBattle.game_sub_mode;
  switch (mode) {
    case 1: return kMaxLevel;
    case 3: return rule_level();
    case 4: case 11:
      // Index 4 gives 150 + 120 = 270, cut to 255, in sub-modes 6 and 7, and 50 + 160 = 210 in the
      // others.
      return limited(sub_mode == 6 || sub_mode == 7 ? 150 + 30 * index : 50 + 40 * index);
    case 5:
      if (sub_mode == 3 || sub_mode == 4) return 230;
      return sub_mode == 1 || sub_mode == 2 ? limited(index + 1) : 0;
    case 6: case 10:
      return (GameBattle.side_flags & kStrongestSide) != 0 ? kMaxLevel : difficulty_level();
    case 8: return difficulty_level();
    default: return 0;
  }
}

}
