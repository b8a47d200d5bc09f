// Group 68's names and saved teams: the scratch name filled, edited and read code by code,
// the characters' default and pair names, the ten saved teams of the save record and their
// use by the player slots, the script's mark half-word and the slots' loadout indexes.
#include "battle/attach/attach_names.h"
#include "battle/battle_state.h"
#include "core/base/pin.h"
#include "gamedata/id_list.h"
#include "network/save_record.h"
#include "network/save_setups.h"
#include "script/seq_progress_rows.h"
#include "sdk/string.h"

// Fills, reads and copies names for the scripts, with the scratch list SeqNameScratch as the
// meeting point. Commands that build a name leave it there or in a player slot or pair name,
// SeqNameCodeGet reads one code at a time from any of these, and the saved-team commands copy
// between the scratch list and the save record. A script therefore builds a name first and stores
// it next, with no command in between that refills the scratch list. Teams are reached through
// SaveGetEntry56, whose null answer means there is no such entry.
GAME_PIN(SEQ_NAME_MARK) uint16_t SeqNameMark;

namespace {

uint32_t result(int32_t value) { return static_cast<uint32_t>(value); }

// A name code that SeqNameCodeGet reports as -1, separately from the end of the list.
constexpr uint32_t kNameGap = 0xFF20;
// Given in place of a slot or side, it directs the name to the scratch list.
constexpr int32_t kNoSlot = -1;

// Side 0 or 1 of the pair names; another side stops the game.
int32_t pair_side(const SeqCmd& cmd, int32_t side) {
  if (side != 0 && side != 1) SeqFatal(cmd.context, cmd.pc, "pair name side outside 0-1");
  return side;
}

// A whole list copied: every entry, the end mark and what follows it.
void copy_name(uint16_t* dst, const uint16_t* src) { memcpy(dst, src, kIdListEntries * sizeof *dst); }

// The order fixes the kind numbers 0-6 that scripts pass, so a new kind belongs at the end.
enum NameSource : int32_t { kSlotName, kPairName, kScratch, kTeamName, kItemName, kMaterialName, kSelected };

// The list a name code is read from; null where there is none.
const IdList* name_source(const SeqCmd& cmd, int32_t kind, int32_t index) {
  switch (kind) {
    case kSlotName: return &SeqPlayerSlot(cmd, index).name;
    case kPairName: return &GameBattle.pair_names[pair_side(cmd, index)];
    case kScratch: return &SeqNameScratch;
    case kTeamName: {
      const SaveSetupEntry* team = SaveGetEntry56(index);
      // The team's name array is viewed as an IdList, which holds only while an IdList begins with
      // its codes in the same layout.
      return team != nullptr ? reinterpret_cast<const IdList*>(team->names) : nullptr;
    }
    case kItemName:
      // Reading an item name replaces the scratch list, and the name is built again for each code
      // asked for. The material case below does the same.
      IdListClear(&SeqNameScratch);
      AttachGetItemName(&SeqNameScratch, index, 0);
      return &SeqNameScratch;
    case kMaterialName:
      IdListClear(&SeqNameScratch);
      AttachGetMatName(&SeqNameScratch, index, 0);
      return &SeqNameScratch;
    case kSelected: {
      // The selector is tested before IdListSelect uses it, and a refused one stops the game.
      if (IdListAccepts(index, 1) == 0) SeqFatal(cmd.context, cmd.pc, "name selector outside its players");
      uint8_t flag = 0;
      return IdListSelect(index, 1, &flag);
    }
    default: SeqFatal(cmd.context, cmd.pc, "name kind outside 0-6");
  }
}

// Saved-team fields 1-10 are the signed half-words from +24; 11 and 12 the flag words.
enum TeamField : int32_t { kTeamNameField = 0, kLastHalf = 10, kLeaderFlags = 11, kPartnerFlags = 12, kInUse = 13 };

}  // namespace

// Hands the code back as the result; a negative one stops the game.
uint32_t* SeqNameCodeCheck(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  if (o.v[0] < 0) SeqFatal(cmd.context, cmd.pc, "negative name code");
  SeqSetResult(cmd.thread, result(o.v[0]));
  return o.next;
}

uint32_t* SeqNameClear(const SeqCmd& cmd) {
  IdListClear(&SeqNameScratch);
  return cmd.pc + 1;
}

uint32_t* SeqNameSet(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  IdListSet(&SeqNameScratch, static_cast<uint32_t>(o.v[0]), o.v[1]);
  return o.next;
}

// A third operand of -1 builds the default name in the cleared scratch list. Otherwise it is a
// player slot, checked first, and the first operand is not used.
uint32_t* SeqNameDefault(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  if (o.v[2] == kNoSlot) {
    IdListClear(&SeqNameScratch);
    IdListDefault(&SeqNameScratch, o.v[0], o.v[1]);
  } else {
    IdListFromChar(&SeqPlayerSlot(cmd, o.v[2]), o.v[1]);
  }
  return o.next;
}

uint32_t* SeqNamePair(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  const auto flags = static_cast<uint32_t>(o.v[2]);
  if (o.v[3] == kNoSlot) {
    IdListClear(&SeqNameScratch);
    IdListBuildPair(&SeqNameScratch, o.v[0], o.v[1], flags);
    return o.next;
  }
  const int32_t side = pair_side(cmd, o.v[3]);
  // The side's pair name is cleared before it is built again. Side 0 joins slots 0 and 2, side 1
  // joins slots 1 and 3, and the first two operands play no part.
  IdListClearPair(side);
  IdListPairIfEmpty(side, &GameBattle.player_slots[side], &GameBattle.player_slots[side + 2], flags);
  return o.next;
}

// Nine operands describe the team, and its name comes from the scratch list, so the name has to be
// built before this command.
uint32_t* SeqSavedTeamStore(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  const int32_t* v = o.v;
  SeqSetResult(cmd.thread, result(SaveStoreSetup(v[0], v[1], v[2], v[3], v[4], v[5], v[6], static_cast<uint32_t>(v[7]),
                                                 static_cast<uint32_t>(v[8]), &SeqNameScratch)));
  return o.next;
}

uint32_t* SeqSavedTeamReset(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  // Looked up before the reset, so the answer tells whether the entry was there when the command
  // began.
  const bool exists = SaveGetEntry56(o.v[0]) != nullptr;
  SaveResetSetup(o.v[0]);
  SeqSetResult(cmd.thread, exists ? 1 : 0);
  return o.next;
}

uint32_t* SeqSavedTeamExtra(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  SeqSetResult(cmd.thread, result(SaveSetSetupExtra(o.v[0], o.v[1], o.v[2], o.v[3], o.v[4])));
  return o.next;
}

// Operands are the kind of name, its index and the position of the code.
uint32_t* SeqNameCodeGet(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  const uint32_t e = IdListGet(name_source(cmd, o.v[0], o.v[1]), o.v[2]);
  SeqThread* t = cmd.thread;
  // The end of the name gives -1 with the condition cleared, so a loop over the codes can stop on
  // the condition.
  if (e == kIdListEnd) {
    t->r[kSeqResult] = result(-1);
    t->r[kSeqCondition] = 0;
  } else if (e == kNameGap) {
    SeqSetResult(t, result(-1));
  } else {
    // The condition is set to 1 by hand, so it does not depend on the value of the code.
    t->r[kSeqResult] = e;
    t->r[kSeqCondition] = 1;
  }
  return o.next;
}

uint32_t* SeqSavedTeamApply(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  // Called for its range check alone. A first operand of 0 then applies a team to the slot, and
  // any other value undoes it.
  SeqPlayerSlot(cmd, o.v[1]);
  if (o.v[0] == 0) SaveApplySetup(o.v[1]);
  else SaveUnapplySetup(o.v[1]);
  return o.next;
}

uint32_t* SeqSavedTeamGet(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  const SaveSetupEntry* team = SaveGetEntry56(o.v[0]);
  const int32_t field = o.v[1];
  // Without an entry neither the result nor the scratch list is written, so a script still sees
  // the result it had before.
  if (team == nullptr) return o.next;
  // Fields 1-10 are read as one run of half-words starting at character: field 1 is at +24 and
  // field 10 at +42. The members there must stay adjacent and in order.
  const auto* halves = reinterpret_cast<const int16_t*>(team->character);
  // The name field fills the scratch list and writes no result.
  if (field == kTeamNameField) copy_name(SeqNameScratch.codes, team->names);
  else if (field >= 1 && field <= kLastHalf) SeqSetResult(cmd.thread, result(halves[field - 1]));
  else if (field == kLeaderFlags || field == kPartnerFlags) SeqSetResult(cmd.thread, team->value_d[field - kLeaderFlags]);
  else if (field == kInUse) SeqSetResult(cmd.thread, team->used & static_cast<uint32_t>(o.v[2]));
  return o.next;
}

uint32_t* SeqSavedTeamSetName(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  SaveSetupEntry* team = SaveGetEntry56(o.v[0]);
  // The reverse of the name field in SeqSavedTeamGet. It copies only when the second operand is 0
  // and the entry exists.
  if (team != nullptr && o.v[1] == 0) copy_name(team->names, SeqNameScratch.codes);
  return o.next;
}

uint32_t* SeqNameMarkSet(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  // Keeps the low 16 bits: 70000 is stored as 4464.
  SeqNameMark = static_cast<uint16_t>(o.v[0]);
  return o.next;
}

uint32_t* SeqNameMarkGet(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, SeqNameMark);
  return cmd.pc + 1;
}

uint32_t* SeqLoadoutIndexSet(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  PlayerSlot& slot = SeqPlayerSlot(cmd, o.v[0]);
  // Checked before LoadoutSetIndex is called, so an index outside the saved teams never reaches
  // it.
  if (o.v[1] < 0 || o.v[1] >= kSaveSetupCount) SeqFatal(cmd.context, cmd.pc, "loadout index outside 0-9");
  LoadoutSetIndex(o.v[0], o.v[1]);
  // Read back from the slot after the call, so the script gets the index the slot now holds and
  // not simply its own operand.
  SeqSetResult(cmd.thread, result(slot.loadout_index));
  return o.next;
}

uint32_t* SeqLoadoutIndexGet(const SeqCmd& cmd) {
  const SeqProgressValues o(cmd);
  // Stops the game on a bad slot before LoadoutGetIndex receives it; the reference is not needed.
  SeqPlayerSlot(cmd, o.v[0]);
  SeqSetResult(cmd.thread, result(LoadoutGetIndex(o.v[0])));
  return o.next;
}
