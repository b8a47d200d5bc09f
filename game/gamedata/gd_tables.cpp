/*
 * Fills the start-up tables from the built-in data and answers lookups by character, stage and
 * category id. GdTablesInit has to run first, because GdCharCode, GdCharClass and GdCharPickable
 * read the filled copies. GdCharCodeCopy, GdCharName and the stage and category lookups read
 * constants and do not depend on it. Each lookup checks its id, so a bad one gives "---" or 0
 * instead of a read past the table.
 */
#include "gamedata/gd_tables.h"

#include "battle/battle_handicaps.h"
#include "battle/char_info.h"
#include "battle/player_entries.h"
#include "core/base/pin.h"
#include "fighters/chr_conditions.h"
#include "fighters/chr_life_curve.h"
#include "fighters/chr_slots.h"
#include "fighters/cpu/cpu_level_tables.h"
#include "fighters/fighter_input.h"
#include "fighters/stage_arena.h"
#include "fighters/stage_col_work.h"
#include "render3d/view/cam_track.h"
#include "sdk/string.h"

GAME_PIN(CHAR_PICK_TABLE) uint8_t CharPickTable[kGdCharacters];
GAME_PIN(CHAR_CODE_TABLE) const char* CharCodeTable[kGdCharCodeWords];

namespace {

constexpr const char* kMissing = "---";

// The index is the stage id, and the codes jump after 030: id 30 is "030", but id 31 is "051" and
// id 35 is "055".
constexpr const char* kStageCodes[kGdStages] = {
    "cmn", "001", "002", "003", "004", "005", "006", "007", "008", "009", "010", "011",
    "012", "013", "014", "015", "016", "017", "018", "019", "020", "021", "022", "023",
    "024", "025", "026", "027", "028", "029", "030", "051", "052", "053", "054", "055"};
constexpr const char* kCategoryCodes[kGdCategories] = {"cmn", "chr", "stg"};

bool in_table(int32_t id, int32_t size) { return id >= 0 && id < size; }

}  // namespace

extern "C" {

void GdTablesInit(void) {
  // The table is longer than the character list, so clearing it first keeps the words past the
  // last character null.
  memset(CharCodeTable, 0, sizeof CharCodeTable);
  for (int i = 0; i < kGdCharacters; ++i) CharCodeTable[i] = kGdCharCodes[i];
  memcpy(CharClassTable, kGdCharClasses, sizeof CharClassTable);
  memcpy(CharPickTable, kGdCharPicks, sizeof CharPickTable);
  static_assert(sizeof CharInfoTable == sizeof kGdCharInfo);
  memcpy(CharInfoTable, kGdCharInfo, sizeof CharInfoTable);
  static_assert(sizeof CamTrackTable == sizeof kGdCamTrack);
  memcpy(CamTrackTable, kGdCamTrack, sizeof CamTrackTable);
  static_assert(sizeof StgArenaBoxes == sizeof kGdArenaBoxes);
  memcpy(StgArenaBoxes, kGdArenaBoxes, sizeof StgArenaBoxes);
  StgColSweepRadius = STG_COL_DEFAULT_SWEEP_RADIUS;
  ChrPairSlotsInit();
  CpuLevelTablesInit();
  CpuStrengthFactorsInit();
  ChrLifeCurveInit();
  ChrDefaultButtonTableInit();
  static_assert(sizeof ChrButtonPresets == sizeof kGdButtonPresets);
  memcpy(ChrButtonPresets, kGdButtonPresets, sizeof ChrButtonPresets);
  memset(ChrCompanions, 0, sizeof ChrCompanions);
  // The copy stops at the first built-in row with character 0, and the rows behind it stay zero
  // from the clearing above.
  for (int i = 0; i < kChrCompanionRows && kGdCompanions[i].character != 0; ++i) ChrCompanions[i] = kGdCompanions[i];
}

const char* GdCharCode(int32_t id) { return in_table(id, kGdCharacters) ? CharCodeTable[id] : kMissing; }
const char* GdCharCodeCopy(int32_t id) { return in_table(id, kGdCharacters) ? kGdCharCodes[id] : kMissing; }
const char* GdCharName(int32_t id) { return in_table(id, kGdCharacters) ? kGdCharNames[id] : kMissing; }
const char* GdStageCode(int32_t id) { return in_table(id, kGdStages) ? kStageCodes[id] : kMissing; }
const char* GdCategoryCode(int32_t id) { return in_table(id, kGdCategories) ? kCategoryCodes[id] : kMissing; }

// The tables are read with checked ids: an id outside 0-91 is class 0 and never picked.
int32_t GdCharClass(int32_t id) { return in_table(id, kGdCharacters) ? CharClassTable[id] : 0; }

int32_t GdClampCostume(int32_t id, int32_t costume) {
  // The class doubles as the number of costumes: in class 3, costume 5 becomes 2. Class 0 leads to
  // -1, which the return raises to 0, as it does a negative costume.
  const int32_t classes = GdCharClass(id);
  if (costume >= classes) costume = classes - 1;
  return costume < 0 ? 0 : costume;
}
int32_t GdCharPickable(int32_t id) { return in_table(id, kGdCharacters) ? CharPickTable[id] : 0; }

}
