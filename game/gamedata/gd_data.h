// The game's data tables, written at build time from game/data/*.csv (make_game_tables.py
// checks every rule stated here before it writes them).
#pragma once

#include "fighters/chr_companions.h"
#include "fighters/fighter_traits.h"
#include "fighters/part_presets.h"
#include <stdint.h>

#include "sdk/types.h"
#include "shared/battle_state.h"

SDK_EXTERN_C_BEGIN

enum { kGdCharacters = 92, kGdGroupSize = 4 };

// Per character id 0-91: entry 0 "cmn", then 91 distinct codes of three of a-z and 0-9
// that name the characters' data folders.
extern const char* const kGdCharCodes[kGdCharacters];
// Entry 0 "COMMON", then the characters' names in upper-case letters.
extern const char* const kGdCharNames[kGdCharacters];
// The class 0-3: 0 for entry 0 only; 7 characters of class 1, 44 of 2 and 40 of 3.
extern const int32_t kGdCharClasses[kGdCharacters];
// 1 for the ids that may be drawn at random (1-84 and 91).
extern const uint8_t kGdCharPicks[kGdCharacters];
// The forms of the same person as the character, the group's head first; 0 ends a row.
extern const uint8_t kGdCharGroups[kGdCharacters][kGdGroupSize];

// The default loadout (set id) of each character.
extern const int16_t kGdCharLoadouts[kGdCharacters];

enum { kGdCharInfoWords = 27 };
// The character info rows: 27 words per character (floats as their bits).
extern const uint32_t kGdCharInfo[kGdCharacters][kGdCharInfoWords];

enum { kGdLadderSubModes = 7, kGdLadderRows = 6, kGdLadderChoices = 3 };
// A battle of a game-mode-4 ladder: its kind (0 one on one, 0x40000000 with partner,
// 0x20000000 second slot) and 1-3 alternatives of one or two ids (0 for none).
struct GdLadderRow {
  uint32_t kind;
  uint8_t choices;
  uint8_t ids[kGdLadderChoices][2];
};
// Per sub-mode 1-7 the ladder's rows 0-5.
extern const GdLadderRow kGdLadders[kGdLadderSubModes][kGdLadderRows];

enum { kGdNameVariants = 7, kGdFixedNameCount = 7 };
// Per character the variants (bit v) it has a name of, and the names as id lists.
extern const uint8_t kGdCharNameVariants[kGdCharacters];
extern const IdList kGdCharIdNames[kGdCharacters][kGdNameVariants];
// The fixed names of the selector, by p.
struct GdFixedName {
  int32_t p;
  IdList name;
};
extern const GdFixedName kGdFixedNames[kGdFixedNameCount];

// The sound library's random LFO waveform: one period of levels in -4096..4096.
enum { kGdZqvLfoPoints = 128 };
extern const int16_t kGdZqvLfoRandom[kGdZqvLfoPoints];

// The game's music names: "snd/bgm/<name>.sgh" with its body "<name>.sgb".
enum { kGdBgmNames = 47 };
extern const char* const kGdBgmNameTable[kGdBgmNames];

// The battle camera's tracking rows and the stages' arena boxes, as single-precision bits.
enum { kGdCamTrackRows = 15, kGdCamTrackColumns = 14, kGdArenaRows = 31, kGdArenaColumns = 6 };
extern const uint32_t kGdCamTrack[kGdCamTrackRows][kGdCamTrackColumns];
extern const uint32_t kGdArenaBoxes[kGdArenaRows][kGdArenaColumns];
// The computer strength factors by the strength option, as float bits.
enum { kGdStrengthOptions = 8 };
extern const uint32_t kGdStrengthFactors[kGdStrengthOptions];
// The boost life curve: four life thresholds, two rows of four duration factors and two rows
// of four power factors, as float bits.
enum { kGdBoostCurveWords = 20 };
extern const uint32_t kGdBoostCurve[kGdBoostCurveWords];

// The mode-3 rules' read-only tables: which rules need something to be started (ended by rule
// -1), the bracket slots by participant count, the wins that win a knockout (6 for another
// count), the fixed sets a restriction may force, and the computer level bytes by difficulty
// and stage step.
typedef struct GdMode3Availability {
  int16_t rule;
  int16_t prerequisite;  // -1 none
  int8_t count;          // rules of the group to be cleared, -1 none
  uint32_t flags;        // 1 every character unlocked, 4 the rule's own open flag
} GdMode3Availability;
typedef struct GdMode3KnockoutWins {
  int16_t count;
  int8_t wins;
} GdMode3KnockoutWins;
enum {
  kGdMode3Brackets = 8,
  kGdMode3Slots = 64,
  kGdMode3KnockoutRows = 8,
  kGdMode3KnockoutWinsOther = 6,
  kGdMode3FixedSetCount = 4,
  kGdDifficulties = 12,
  kGdDifficultySteps = 11
};
extern const GdMode3Availability kGdMode3Availability[];
extern const int32_t kGdMode3BracketCounts[kGdMode3Brackets];
extern const uint8_t kGdMode3BracketSlots[kGdMode3Brackets][kGdMode3Slots];
extern const GdMode3KnockoutWins kGdMode3KnockoutWins[kGdMode3KnockoutRows];
extern const int16_t kGdMode3FixedSets[kGdMode3FixedSetCount];
extern const int8_t kGdDifficultyLevels[kGdDifficulties][kGdDifficultySteps];

// The companion rows, ended by a row of character 0.
extern const ChrCompanionRow kGdCompanions[];

// The computer players' level tables (16 bytes by level / 16, in address order) and every
// character's reach entry (the reach in hundredths as single-precision bits, a zero word).
enum { kGdCpuLevelTables = 9, kGdCpuLevelRows = 16 };
extern const uint8_t kGdCpuLevels[kGdCpuLevelTables][kGdCpuLevelRows];
extern const uint32_t kGdCpuReach[kGdCharacters][2];

enum { kGdButtonPresetCount = 3, kGdButtonPresetWords = 10 };
extern const uint32_t kGdButtonPresets[kGdButtonPresetCount][kGdButtonPresetWords];

// A voice pair of the ladder mode (20 bytes): the table ends at a row whose a is 0.
struct GdVoicePair {
  int32_t number, a, b, word3, word4;
};
extern const GdVoicePair kGdVoicePairs[];

// A run of system flags from first to last.
struct GdFlagRange {
  uint16_t first, last;
};
// The flags of every new game, and those added for new-game modes 0 and 1.
extern const GdFlagRange kGdDefaultFlags[];
extern const uint32_t kGdDefaultFlagRows;
extern const GdFlagRange kGdNewGameFlags0[];
extern const uint32_t kGdNewGameFlagRows0;
extern const GdFlagRange kGdNewGameFlags1[];
extern const uint32_t kGdNewGameFlagRows1;

enum { kGdTiers = 6, kGdRewardTierItems = 31, kGdGrades = 4, kGdRewardRules = 50 };
// Per tier 0-5 up to 31 reward items (ids 1-252), ended by 0; per grade the item of each
// rule id 0-49 (0 none).
extern const uint8_t kGdRewardTiers[kGdTiers][kGdRewardTierItems];
extern const uint8_t kGdRewardGrades[kGdGrades][kGdRewardRules];

// An unlock rule: kind 0, 2 or 3 of the reward checks, or 5 a single step of the due query;
// every rule of a kind and id must hold. The table ends at kind -1.
enum GdUnlockCondition : uint8_t {
  kGdUnlockPercent = 0,  // the share of stage flags 112-163 is at least `a`
  kGdUnlockFlag = 1,     // unlock flag `a` is set
  kGdUnlockChoice = 2,   // unlock flag `a` (320-325) is set; granting sets a + 6
  kGdUnlockCounter = 3,  // the options record's word at offset `a` is positive
  kGdUnlockSysFlag = 4   // system flag `a` is set
};
struct GdUnlockRule {
  int16_t kind;
  int16_t id;
  uint8_t condition;
  int16_t a;
};
extern const GdUnlockRule kGdUnlockRules[];

enum { kGdRankCharacterEntries = 3, kGdRankOverallEntries = 10 };
// A default ranking entry: its three-letter name, score and (overall) character.
struct GdRankDefault {
  const char* name;
  int32_t score;
  int32_t character;
};
extern const GdRankDefault kGdRankCharacter[kGdRankCharacterEntries];
extern const GdRankDefault kGdRankOverall[kGdRankOverallEntries];

enum { kGdCostumes = 4 };
// A costume's chains: the extra nodes the joint set-up copies and the enable word (0: none).
struct GdChainCostume {
  int32_t extra;
  int32_t enable;
};
extern const GdChainCostume kGdChainCostumes[kGdCharacters][kGdCostumes];

SDK_EXTERN_C_END
