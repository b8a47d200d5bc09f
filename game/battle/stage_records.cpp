/*
 * Books a cleared stage of a run into the save record and sets up the flags of the stage being
 * started. ProgMarkStageCleared picks the sub-mode's arrays, marks the stage at the battle's table
 * index and then moves that index on. ProgStageStart reads the same index, so it sees the new
 * stage when it runs after the marking. Outside sub-mode 1 the grade is fixed at 3 and the stage
 * parameter at -1.
 */
#include "battle/stage_records.h"

#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "core/base/pin.h"
#include "core/spine/game_records.h"
#include "fighters/stage_object.h"
#include "gamedata/gd_mode_tables.h"
#include "network/save_record.h"
#include "shared/fighter_object.h"

GAME_PIN(STAGE_RESULT) StageResult GameStageResult;
GAME_PIN(MODE3_STAGE_WORDS) Mode3StageWords GameMode3Stage;
GAME_PIN(STAGE_START_WORD) int32_t StageStartWord;

namespace {

constexpr int32_t kStageTable = 0, kLateStageTable = 1;
constexpr int32_t kNoLimit = -1;
constexpr int32_t kFieldTicks = 18, kFieldStep = 25, kFieldNoClearMark = 26, kFieldFlagged = 32;
constexpr uint32_t kStageClearedFlag = 0x100;
constexpr int32_t kGrades = 3;
constexpr int32_t kPlainSceneTop = 110, kSkippedScene = 134;

// One sub-mode's stage arrays in the save record.
struct StageArrays {
  uint8_t* cleared;
  int8_t* first_clear;
  uint8_t* seen;
  int32_t* last_stage;
  int32_t count;
};

// Fills `a` with pointers into the save record only when it returns true; for other sub-modes `a`
// stays unset and must not be read.
bool arrays_of(int32_t sub_mode, StageArrays& a) {
  SaveRecord& s = GameSave;
  if (sub_mode == 1) {
    a = {s.stage_cleared_1, s.stage_first_clear_1, s.stage_seen_1, &s.last_stage_1, kSaveStages1};
    return true;
  }
  if (sub_mode == 2) {
    a = {s.progress_list, s.stage_first_clear_2, s.stage_seen_2, &s.last_stage_2, kSaveStages2};
    return true;
  }
  return false;
}

bool within(int32_t limit, int32_t value, bool at_least) {
  return limit == kNoLimit || (at_least ? value >= limit : limit >= value);
}

// Grade g's pair of limits (fields 18 + 2g, 19 + 2g): the ticks at most, the life at least.
bool meets(int32_t stage, int32_t g, int32_t life) {
  // Grade 1 reads fields 20 and 21. If they held 1800 and 50, a battle of 1700 ticks ending at 60
  // percent life would meet it.
  const int32_t ticks = GdModeField(kStageTable, stage, kFieldTicks + 2 * g);
  const int32_t least = GdModeField(kStageTable, stage, kFieldTicks + 2 * g + 1);
  return within(ticks, GameBattle.round_ticks, false) && within(least, life, true);
}

uint32_t stage_flags_for_scene(int32_t scene) {
  switch (scene) {
    case 102:
    case 115:
    case 116:
    case 119:
    case 121:
    case 122:
      return 1;
    case 113:
      return 0x440001;
    default:
      return scene >= 125 && scene <= 130 ? 1 : 0;
  }
}

}  // namespace

extern "C" {

void ProgMarkStageCleared(void) {
  BattleState& b = GameBattle;
  const int32_t s = b.table_index;
  StageArrays a;
  const bool staged = arrays_of(b.game_sub_mode, a);
  if (staged && s >= 0 && s < a.count) {
    // Has to read the cleared mark before the next line sets it: the first clear writes 1, a
    // repeat writes 0.
    a.first_clear[s] = a.cleared[s] == 0 ? 1 : 0;
    a.cleared[s] = 1;
    a.seen[s] = 1;
    *a.last_stage = s;
    GameStageResult.first_clear = a.first_clear[s];
  }
  auto* stage = reinterpret_cast<StageObject*>(static_cast<uintptr_t>(b.stage_object));
  if (stage != nullptr && GdModeField(kStageTable, s, kFieldNoClearMark) == -1) stage->flags |= kStageClearedFlag;
  // Steps on from s, the stage just cleared. Sub-mode 1 takes its step from table 0 and sub-mode 2
  // from table 1; other sub-modes move on by 1.
  b.table_index = staged ? s + GdModeField(b.game_sub_mode - 1, s, kFieldStep) : s + 1;
}

int32_t ProgGradeLife(const FighterObject* fighter, int32_t stage) {
  if (GameBattle.game_sub_mode != 1) return kGrades;
  // Cut to a whole percent: a ratio of 0.996 gives 99 and misses a life limit of 100.
  const int32_t life = static_cast<int32_t>(100.0f * BtlLifeRatio(fighter));
  int32_t grade = kGrades;
  // Tried from grade 0 up, and the first match wins, so a battle that meets several grades gets
  // the lowest number; meeting none leaves 3.
  for (int32_t g = 0; g < kGrades; ++g) {
    if (meets(stage, g, life)) {
      grade = g;
      break;
    }
  }
  return grade == 0 && GameOptions.grade_floor == 1 ? 1 : grade;
}

void ProgStageStart(void) {
  BattleState& b = GameBattle;
  const int32_t scene = b.mode3_scene;
  if (scene == kSkippedScene) return;
  GameMode3Stage.stage = b.table_index;
  GameMode3Stage.param = 0;
  StageStartWord = 0;
  const int32_t table = scene > kPlainSceneTop ? kLateStageTable : kStageTable;
  if (GdModeField(table, b.table_index, kFieldFlagged) > 0) b.mode3_stage_flags |= 0x800001;
  if (ProgStageParam() > 0.0f) b.mode3_stage_flags |= 0x1000001;
  // Has to follow the field test, which may have set 0x800000: on a flagged stage 0x800001 becomes
  // 0x400001 here.
  if (scene == 103) {
    b.mode3_stage_flags &= ~0x800000u;
    b.mode3_stage_flags |= 0x400001;
  }
  b.mode3_stage_flags |= stage_flags_for_scene(scene);
}

float ProgStageParam(void) {
  if (GameBattle.game_sub_mode != 1) return -1.0f;
  switch (GameBattle.table_index) {
    case 3:
    case 6:
    case 42:
    case 47:
    case 52:
      return 0.2f;
    case 15:
    case 53:
    case 54:
      return 0.1f;
    case 36:
    case 41:
    case 43:
      return 1.0f / 3.0f;
    default:
      return -1.0f;
  }
}

int32_t ProgNewUnlockCount(void) { return GameMode3Stage.new_unlocks; }
void ProgNewUnlockReset(void) { GameMode3Stage.new_unlocks = 0; }
void ProgNewUnlockAdd(void) { ++GameMode3Stage.new_unlocks; }

}  // extern "C"
