/*
 * Sets up the next battle of a run, filling the shared battle state and the four player entries
 * from mode tables, run lists or the chosen stage. GdSetupBattle first does the steps common to
 * all modes, then hands over to the mode's own set-up, which may report that the run has ended.
 * The order matters: the sound set is reset before the mode can choose one, and the system voice
 * is reloaded last.
 */
#include "gamedata/gd_setup.h"

#include "battle/battle_state.h"
#include "battle/mode3_rules.h"
#include "battle/mode3_tournament.h"
#include "battle/player_entries.h"
#include "core/spine/game_records.h"
#include "gamedata/gd_ai_level.h"
#include "gamedata/gd_battle_entries.h"
#include "gamedata/gd_fill_battles.h"
#include "gamedata/gd_mode_tables.h"
#include "gamedata/gd_run_lists.h"
#include "network/adhoc_link.h"
#include "network/ptp_transport.h"
#include "sound/sound_manager.h"
#include "sound/sound_sets.h"

namespace {

constexpr int32_t kRunEnd = 1, kRunGoesOn = 0;
constexpr int32_t kDemoStrength = 255;
constexpr int32_t kSecondHalfRecords = 26;  // kind-0 records from here put the partners on side 1
constexpr int32_t kTeamWord = 9;
constexpr int32_t kLadderEnd = 6, kShortLadderEnd = 5, kShortLadderTime = 10799;
constexpr int32_t kEndlessEnd = 9999;

BattleState& battle() { return GameBattle; }

// The words every set-up writes: +4 of entries 0 and 1, and +344 of all four.
void clear_entry_words(int32_t mode) {
  // Only the demo, mode 1, gives the entries a strength; other modes start from 0.
  for (int32_t i = 0; i < kPlayerEntries; ++i) GdEntry(i)->cpu_strength = mode == 1 ? kDemoStrength : 0;
  GdEntry(0)->word_4 = 0;
  GdEntry(1)->word_4 = 0;
}

void set_pairing(int32_t first, int32_t second) {
  GdEntry(0)->pairing = first;
  GdEntry(1)->pairing = second;
}

void setup_demo() {
  battle().stage = GdModeTableGet(1, 0);
  battle().cpu_level = GdAiLevel(1, 0);
  GamePlayerEntries.words_24[0] = -1;
  uint32_t presence = 0;
  for (int32_t i = 0; i < kPlayerEntries; ++i) {
    PlayerEntry& e = *GdEntry(i);
    e.character = GdModeValue(1, i, 0);
    e.form = 0;
    e.side = i;
    e.control = kGdControlCpu;
    e.word_4 = e.pairing = e.word_352 = e.partner = 0;
    // Bit i stands for entry i, so characters in entries 0 and 1 alone give 0x3.
    if (e.character != 0) presence |= 1u << i;
  }
  GdSetPresence(presence);
}

// The four entries of record `record` of mode table `kind`.
void table_entries(int32_t kind, int32_t record, bool form_zero) {
  // A record holds its fighters in pairs: entry 0 in fields 4-6 and entry 2 in 7-9 with shared
  // flags in 10, then entry 1 in 11-13 and entry 3 in 14-16 with shared flags in 17.
  static constexpr int32_t kFirstField[kPlayerEntries] = {4, 11, 7, 14};
  static constexpr int32_t kFlagsField[kPlayerEntries] = {10, 17, 10, 17};
  battle().stage = GdModeField(kind, record, 0);
  battle().cpu_level = GdModeField(kind, record, 2);
  for (int32_t i = 0; i < kPlayerEntries; ++i) {
    const int32_t f = kFirstField[i];
    GdSetFighter(i, GdModeField(kind, record, f), form_zero ? 0 : GdModeField(kind, record, f + 1),
                 GdModeField(kind, record, f + 2), static_cast<uint32_t>(GdModeField(kind, record, kFlagsField[i])));
  }
  // Entry 2 is left out here because its control depends on the battle; table0_sides and
  // table1_sides set it.
  GdSetControl(0, kGdControlPlayer);
  GdSetControl(1, kGdControlCpu);
  GdSetControl(3, kGdControlCpu);
}

// A battle of table 0: a one-on-one with partners, or three against one.
void table0_sides(int32_t record) {
  // Needs table_entries to have run first, since it hands the record's flags to entry 0.
  if ((GdEntry(0)->player_flags & kGdTeamBattle) == 0) {
    GdSetSides(0, 1, 0, 1);
    GdSetControl(2, kGdControlPlayer);
    GdSetPresence(GdPairPresence());
    return;
  }
  const bool first_half = record < kSecondHalfRecords;
  if (first_half) battle().setup_word_4856 = 1;
  // Before record 26, entries 0, 2 and 3 stand together against entry 1; from 26 on, entry 0
  // stands alone against the other three.
  GdSetSides(0, 1, first_half ? 0 : 1, first_half ? 0 : 1);
  GdSetControl(2, kGdControlCpu);
  if (record == 33 || record == 44) battle().setup_word_4844 = kTeamWord;
  // Tests the word and not the record, so a value of 9 that was already there also makes a team
  // battle.
  if (battle().setup_word_4844 == kTeamWord) GdSetTeamBattle(1);
  GdSetPresence(kGdPresenceBits);
}

// A battle of table 1: three team records, and the presence of each record.
void table1_sides(int32_t record) {
  switch (record) {
    // The one record where all four entries have a side of their own.
    case 12: GdSetSides(0, 1, 2, 3); break;
    case 13: GdSetSides(0, 1, 0, 1); break;
    case 22: GdSetSides(0, 1, 1, 1); break;
    default: GdSetSides(0, 1, 0, 1); break;
  }
  const bool team = record == 12 || record == 13 || record == 22;
  GdSetTeamBattle(team ? 1 : 0);
  GdSetControl(2, team ? kGdControlCpu : kGdControlPlayer);
  switch (record) {
    // With bit i for entry i, 0xC is entries 2 and 3, 0x6 entries 1 and 2, 0x9 entries 0 and 3,
    // and 0x3 entries 0 and 1.
    case 9: GdSetPresence(0xC); break;
    case 8: case 10: case 11: GdSetPresence(0x6); break;
    case 20: GdSetPresence(0x9); break;
    default: GdSetPresence(0x3); break;
  }
}

void setup_table_battle() {
  const int32_t record = battle().table_index;
  // table0_sides only ever turns the team battle on, so it has to be turned off here first.
  GdSetTeamBattle(0);
  if (battle().game_sub_mode == 1) {
    table_entries(0, record, false);
    table0_sides(record);
  } else if (battle().game_sub_mode == 2) {
    table_entries(1, record, true);
    table1_sides(record);
    SndSetGamePackSet(GdModeField(1, record, 31));
  }
}

void setup_chosen_stage(int32_t mode) {
  // These modes take the stage already stored with the player entries instead of one from a table.
  battle().stage = GamePlayerEntries.stage;
  battle().cpu_level = GdAiLevel(mode, 0);
}

// Modes 6 and 8: entry 0 the player, its partner the player's unless in a team battle.
void player_against_cpu() {
  const bool team = (battle().battle_flags & kGdTeamBattle) != 0;
  GdSetControl(0, kGdControlPlayer);
  GdSetControl(1, kGdControlCpu);
  GdSetControl(2, team ? kGdControlCpu : kGdControlPlayer);
  GdSetControl(3, kGdControlCpu);
}

void setup_wireless() {
  if (battle().game_sub_mode == 2) {
    int32_t record = battle().table_index;
    AdhocSetIndexWord(record >= kSecondHalfRecords ? 1 : 0);
    // Both halves play the same table records, and the index word keeps which half was asked for:
    // 30 sets the word to 1 and plays record 4. `table_index` itself stays unchanged.
    if (record >= kSecondHalfRecords) record -= kSecondHalfRecords;
    table_entries(0, record, false);
    table0_sides(record);
    AdhocSetLinkKind((GdEntry(0)->player_flags & kGdTeamBattle) != 0 ? 2 : 1);
    AdhocSetPollInThread(0);
    return;
  }
  setup_chosen_stage(kGameModeWireless);
  // A guest takes its pairing from the link's words; otherwise both entries start at -1.
  if (AdhocIsGuest() != 0) {
    set_pairing(NetPairWord(0), NetPairWord(1));
  } else {
    set_pairing(-1, -1);
  }
  if (AdhocGetLinkKind() == 2) {
    const int32_t consoles = AdhocGetPlayerCount();
    for (int32_t i = 0; i < kPlayerEntries; ++i) {
      GdEntry(i)->player_flags |= kGdTeamBattle;
      // Consoles take the entries from 0 up and the CPU fills the rest: with 3 consoles, only
      // entry 3 is the CPU's.
      GdSetControl(i, i < consoles ? kGdControlPlayer : kGdControlCpu);
    }
  }
}

// A battle of the current mode-3 rule: the contest's next pairing, the rule's sound set.
int32_t setup_contest() {
  // The result is only looked at on return, so the steps below also run when no battle was made.
  const int32_t made = ProgSetupBattle(&battle().stage);
  ProgInitWinCounts();
  SndSetGamePackSet(ProgGetRuleField(-1, 10, 0, 0));
  battle().word_64 = 0;
  battle().cpu_level = GdAiLevel(3, 0);
  return made != 0 ? kRunGoesOn : kRunEnd;
}

int32_t setup_ladder() {
  const int32_t counter = battle().battle_counter;
  battle().cpu_level = GdAiLevel(4, counter);
  // Counters 0-4 go on whatever the time. The sixth battle, counter 5, is reached only with a time
  // up to 10799; 10800 ends the run there.
  if (counter < 0 || counter >= kLadderEnd || (counter == kShortLadderEnd && battle().scores[0].time > kShortLadderTime)) {
    return kRunEnd;
  }
  battle().word_64 = 0;
  GdFillListBattle(4);
  return kRunGoesOn;
}

// Whether the opponent list has a row of three at the counter.
bool has_trio_row(int32_t counter) {
  // All three ids must fit in the list, and a first id of 0 marks a row that was never filled.
  return counter >= 0 && kRunRowIds * counter + kRunRowIds <= kRunOpponents &&
         GdRunLists.opponents[kRunRowIds * counter] != 0;
}

int32_t setup_trials(int32_t advance) {
  const int32_t counter = battle().battle_counter;
  battle().cpu_level = GdAiLevel(5, counter);
  switch (battle().game_sub_mode) {
    case 4:
      if (!has_trio_row(counter)) return kRunEnd;
      GdFillTrioBattle(advance);
      return kRunGoesOn;
    case 3:
      // Counters 0-58 can be played; 59 ends the run.
      if (counter < 0 || counter >= kGdTrioRunLast) return kRunEnd;
      GdFillTrioBattle(advance);
      return kRunGoesOn;
    case 1: case 2:
      if (counter < 0 || counter >= kEndlessEnd) return kRunEnd;
      // The random rows last ten battles, so counters 0, 10, 20 and so on draw a fresh ten before
      // the battle is filled from them.
      if (counter % kGdRandomRows == 0) GdResetModeData(5);
      GdFillListBattle(5);
      return kRunGoesOn;
    default: return kRunEnd;
  }
}

}  // namespace

extern "C" {

int32_t GdSetupBattle(int32_t mode, int32_t advance) {
  // With `advance` 0 the counter stays, and the current battle is set up again.
  if (advance != 0) ++battle().battle_counter;
  SndSetGamePackSet(kSndNoPackSet);
  // Mode 6 applies the damage rate, a wireless battle leaves it as it stands, and every other mode
  // resets it.
  if (mode == 6) {
    GameApplyDamageRate();
  } else if (mode != kGameModeWireless) {
    GameResetDamageRate();
  }
  // Must come before the mode's set-up, which may write the same entries.
  clear_entry_words(mode);
  int32_t result = kRunGoesOn;
  switch (mode) {
    case 1: setup_demo(); break;
    case 2: setup_table_battle(); break;
    case 3: result = setup_contest(); break;
    case 4: result = setup_ladder(); break;
    case 5: result = setup_trials(advance); break;
    case 6: setup_chosen_stage(6); player_against_cpu(); break;
    case 7: setup_wireless(); break;
    case 8: setup_chosen_stage(8); player_against_cpu(); break;
    case 10: setup_chosen_stage(10); break;
    case 11: setup_chosen_stage(11); set_pairing(-1, -1); break;
    // An unknown mode gets just the shared steps and still reports that the run goes on.
    default: break;
  }
  // The battle's system voice: the set chosen above, else the options' (a run that has ended
  // sets up no battle).
  if (result == kRunGoesOn) SndReloadSysVoice();
  return result;
}

// Ignores both arguments and gives the same answer for any query.
int32_t GdQueryStub(int32_t, int32_t) { return -1; }

}
