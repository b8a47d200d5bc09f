// Group 68's ranking records and usage counts in the options record, and the data files the
// scripts load into four slots and read into their text table.
#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "core/base/heap.h"
#include "core/base/pin.h"
#include "core/spine/game_records.h"
#include "files/file_access.h"
#include "network/adhoc_link.h"
#include "network/rank_boards.h"
#include "script/seq_progress_rows.h"
#include "script/seq_vm.h"
#include "sdk/string.h"

// Script commands that write and read twelve ranking records, add to usage counters, and keep up
// to four loaded files for scripts to index. The handlers return the address where the thread goes
// on, which lies past any inline text or entry word the command carries. The record commands go
// through rank_record, which hides that the records lie in two separate blocks of GameOptions. The
// data commands share SeqDataSlots: a load fills a slot, row reads work while it is filled, and a
// free empties it.
enum { kSeqDataSlots = 4 };

// Null means empty. A filled slot owns its block, which goes back to MainHeap when the slot is
// loaded again or freed.
GAME_PIN(SEQ_DATA_SLOTS) int8_t* SeqDataSlots[kSeqDataSlots];

namespace {

uint32_t result(int32_t value) { return static_cast<uint32_t>(value); }

// ---- ranking records 0-11: records 0-6 in the first block, 7-11 in the second

struct RankRecord {
  // These point into GameOptions, so a write through a RankRecord changes the options record
  // itself.
  uint32_t* values[2];
  char* name;
  uint8_t* mark;
  uint32_t* pair;
  uint32_t* loadouts;
};

RankRecord rank_record(const SeqCmd& cmd, int32_t r) {
  OptionsRecord& o = GameOptions;
  if (r >= 0 && r < kRankEarlyRecords) {
    return {{&o.rank_values_0[r], &o.rank_values_1[r]}, o.rank_names[r], &o.rank_marks[r], o.rank_pairs[r],
            o.rank_loadouts[r]};
  }
  // With seven early records, record 9 becomes k = 2 of the second block. A negative r stays
  // negative and fails the check below.
  const int32_t k = r - kRankEarlyRecords;
  if (k < 0 || k >= kRankLateRecords) SeqFatal(cmd.context, cmd.pc, "ranking record outside 0-11");
  // Record 11's mark byte is the first byte of the usage counts (character 0's, never counted).
  uint8_t* mark = k < kRankLateRecords - 1 ? &o.late_marks[k] : reinterpret_cast<uint8_t*>(o.usage_counts);
  return {{&o.record_words[k], &o.late_values_1[k]}, o.late_names[k], mark, o.late_pairs[k], o.late_loadouts[k]};
}

// Scripts pass these numbers as operands, so their order is fixed by the script data.
enum RecordKind : int32_t { kValue0, kValue1, kName, kPlayers };
constexpr uint32_t kHasPartner = 0x40000000, kSecondSlot = 0x20000000;
// Tested against the battle's flags, while the two masks above are tested against a player entry's
// flags.
constexpr uint32_t kTeamBattle = 0x80000000;

void store_players(const RankRecord& record) {
  const PlayerEntry& leader = GamePlayerEntries.entries[0];
  const PlayerEntry& partner = GamePlayerEntries.entries[2];
  record.pair[0] = result(leader.character);
  record.pair[1] = result(partner.character);
  record.loadouts[0] = result(leader.next_loadout);
  record.loadouts[1] = result(partner.next_loadout);
  // Character and loadout are cleared together, so neither keeps entry 2's value.
  if ((leader.player_flags & kHasPartner) != 0 || (GameBattle.battle_flags & kTeamBattle) != 0) {
    record.pair[1] = 0;
    record.loadouts[1] = 0;
  }
}

// ---- usage counts

constexpr int32_t kNetMode = 7, kSeveralPeers = 2, kUsageCharacterMax = 84;
constexpr int32_t kFirstLoadout = 1, kLastLoadout = 252;

void count_character(int32_t character) {
  // Ids past 84 would count into the loadouts' words.
  if (character >= 0 && character <= kUsageCharacterMax) ++GameOptions.usage_counts[character];
}

// Loadouts share the array with the characters and start after them: loadout 1 counts at
// kCountedCharacters + 1. Ids outside 1-252 are ignored.
void count_loadout(int32_t loadout) {
  if (loadout >= kFirstLoadout && loadout <= kLastLoadout) ++GameOptions.usage_counts[kCountedCharacters + loadout];
}

// The entries of this console's side: alone with several peers, else with its partner (+2).
struct CountedSide {
  int32_t first;
  bool partner;
};

// Own index 1 with a partner means entries 1 and 3. The link's index is not checked here;
// SeqRecordUsageCount does that before using it.
CountedSide counted_side() {
  if (GameBattle.game_mode != kNetMode) return {0, true};
  if (AdhocGetLinkKind() == kSeveralPeers) return {AdhocGetOwnIndex(), false};
  return {AdhocGetOwnIndex(), true};
}

void fresh_board_name(char* name, uint8_t* mark) {
  // Clearing the whole field first leaves no tail of a longer old name behind the new one.
  memset(name, 0, kRecordNameBytes);
  RankMakeBoardName(-1, name);
  *mark = 0;
}

// ---- data files

constexpr int32_t kDataRowBytes = 22;

// Gives null for a bad slot number and for an empty slot alike, so callers need one test.
int8_t* data_block(int32_t slot) { return slot >= 0 && slot < kSeqDataSlots ? SeqDataSlots[slot] : nullptr; }

}  // namespace

uint32_t* SeqRecordStore(const SeqCmd& cmd) {
  uint32_t* text = nullptr;
  // The text operand comes first in the command and the value words follow it, so it is decoded
  // for every kind although only kName uses it.
  const SeqProgressValues o(cmd, SeqOp1(cmd, &text));
  const RankRecord record = rank_record(cmd, o.v[0]);
  switch (o.v[2]) {
    case kValue0: *record.values[0] = result(o.v[1]); break;
    case kValue1: *record.values[1] = result(o.v[1]); break;
    case kName:
      memset(record.name, 0, kRecordNameBytes);
      // The limit of one byte less than the field keeps the last zero from the memset as the
      // terminator.
      memcpy(record.name, SeqTextAt(*text), SeqCheckedTextLength(cmd, *text, kRecordNameBytes - 1));
      *record.mark = 0;
      break;
    case kPlayers: store_players(record); break;
    default: break;
  }
  return o.next;
}

uint32_t* SeqRecordGet(const SeqCmd& cmd) {
  uint32_t* unused = nullptr;
  const SeqProgressValues o(cmd, SeqOp1(cmd, &unused));
  const RankRecord record = rank_record(cmd, o.v[0]);
  // Another selector leaves the result as it was, but a bad record number has already stopped the
  // game.
  if (o.v[1] == kValue0 || o.v[1] == kValue1) SeqSetResult(cmd.thread, *record.values[o.v[1]]);
  return o.next;
}

uint32_t* SeqRecordUsageCount(const SeqCmd& cmd) {
  const CountedSide side = counted_side();
  if (side.first >= 0 && side.first < kPlayerEntries) {
    const PlayerEntry& first = GamePlayerEntries.entries[side.first];
    count_character(first.character);
    count_loadout(first.next_loadout);
    const int32_t partner_index = side.first + 2;
    if (side.partner && partner_index < kPlayerEntries && (first.player_flags & (kHasPartner | kSecondSlot)) != 0) {
      const PlayerEntry& partner = GamePlayerEntries.entries[partner_index];
      count_character(partner.character);
      // Either flag counts the partner's character; its loadout counts only with kSecondSlot.
      if ((first.player_flags & kSecondSlot) != 0) count_loadout(partner.next_loadout);
    }
  }
  // Both board names are made afresh even when nothing was counted.
  for (int32_t i = 0; i < 2; ++i) fresh_board_name(GameOptions.board_names[i], &GameOptions.board_marks[i]);
  return cmd.pc + 1;
}

uint32_t* SeqDataLoad(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  const int32_t slot = o.v[0];
  if (slot >= 0 && slot < kSeqDataSlots) {
    // A block still in the slot would be lost: it goes back to the heap first.
    if (SeqDataSlots[slot] != nullptr) HeapFree(&MainHeap, SeqDataSlots[slot]);
    SeqDataSlots[slot] = static_cast<int8_t*>(FileLoad(reinterpret_cast<const char*>(o.next), 0, 0));
  }
  // The file name follows the operands inline. It is skipped for a bad slot too, or the thread
  // would run its letters as commands.
  return SeqSkipText(o.next);
}

uint32_t* SeqDataFree(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  if (int8_t* block = data_block(o.v[0])) {
    HeapFree(&MainHeap, block);
    // Without this a second free would release the block twice and row reads would use freed
    // memory.
    SeqDataSlots[o.v[0]] = nullptr;
  }
  return o.next;
}

uint32_t* SeqDataRowByte(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  uint32_t* const entry_word = o.next;
  const int8_t* block = data_block(o.v[0]);
  // The entry word is stepped over even without a block; the text entry then keeps its old value.
  if (block == nullptr) return o.next + 1;
  // Byte 0 is the row count and rows of 22 bytes follow: row 2, column 3 is byte 1 + 44 + 3 = 48.
  // Bytes are signed, so a count byte above 127 turns negative and makes each read give 0.
  const int32_t rows = block[0], row = o.v[1], column = o.v[2];
  uint32_t* entry = SeqIndexedEntry(cmd, entry_word);
  // A row outside the file's rows (or past its block's bytes) reads as 0, as a column past the row does.
  const bool inside = rows >= 1 && column >= 0 && column < kDataRowBytes && row >= 0 && row < rows &&
                      uint64_t{1} + uint64_t(row) * kDataRowBytes + column < HeapBlockSize(&MainHeap, const_cast<int8_t*>(block));
  *entry = inside ? result(block[1 + row * kDataRowBytes + column]) : 0;
  return o.next + 1;
}

uint32_t* SeqDataRowCount(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  // An empty slot leaves the text entry unchanged, so a script cannot tell that case from the
  // entry alone.
  if (const int8_t* block = data_block(o.v[0])) *SeqIndexedEntry(cmd, o.next) = result(block[0]);
  return o.next + 1;
}
