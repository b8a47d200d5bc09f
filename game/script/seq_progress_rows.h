// Group 68's rows kept apart from the progress family: the ranking records, usage counts and
// data files; the items, loadouts and custom sets; the names and saved teams. The group's
// one table (the progress family's file) holds them all.
#pragma once

#include "script/seq_commands.h"
#include "script/seq_layout_access.h"
#include "shared/battle_state.h"

// The name the scripts fill, edit entry by entry and store, at its fixed address.
extern IdList SeqNameScratch;

// Player slot 0-3 of the battle state; another slot stops the game.
PlayerSlot& SeqPlayerSlot(const SeqCmd& cmd, int32_t slot);

// The value words behind the first word (a value, or a text-table entry); `next` lies behind
// the form's last (arg: how many, at most nine).
struct SeqProgressValues {
  int32_t v[9] = {};
  uint32_t* next = nullptr;
  explicit SeqProgressValues(const SeqCmd& cmd, uint32_t* first) {
    for (uint32_t i = 0; i < cmd.arg; ++i) v[i] = SeqIntOf(cmd, first + i);
    next = first + cmd.arg;
  }
  explicit SeqProgressValues(const SeqCmd& cmd) : SeqProgressValues(cmd, cmd.pc + 1) {}
};

// Ranking records, usage counts and data files.
uint32_t* SeqRecordStore(const SeqCmd& cmd);
uint32_t* SeqRecordGet(const SeqCmd& cmd);
uint32_t* SeqRecordUsageCount(const SeqCmd& cmd);
uint32_t* SeqDataLoad(const SeqCmd& cmd);
uint32_t* SeqDataFree(const SeqCmd& cmd);
uint32_t* SeqDataRowByte(const SeqCmd& cmd);
uint32_t* SeqDataRowCount(const SeqCmd& cmd);

// The rule battle: its rule records, tournament, checks and bracket slots.
uint32_t* SeqRuleId(const SeqCmd& cmd);
uint32_t* SeqRuleSlotReset(const SeqCmd& cmd);
uint32_t* SeqRuleField(const SeqCmd& cmd);
uint32_t* SeqRuleQuery(const SeqCmd& cmd);
uint32_t* SeqRuleCountGet(const SeqCmd& cmd);
uint32_t* SeqBracketLimitGet(const SeqCmd& cmd);
uint32_t* SeqBracketPairGet(const SeqCmd& cmd);
uint32_t* SeqBracketEntryGet(const SeqCmd& cmd);
uint32_t* SeqRuleMatchDefault(const SeqCmd& cmd);
uint32_t* SeqRuleMatch(const SeqCmd& cmd);
uint32_t* SeqRuleCheck(const SeqCmd& cmd);
uint32_t* SeqBracketSize(const SeqCmd& cmd);
uint32_t* SeqRuleClassCount(const SeqCmd& cmd);
uint32_t* SeqBracketListGet(const SeqCmd& cmd);
uint32_t* SeqRuleRow(const SeqCmd& cmd);
uint32_t* SeqRuleMode3Value(const SeqCmd& cmd);
uint32_t* SeqBracketGet(const SeqCmd& cmd);
uint32_t* SeqRuleStart(const SeqCmd& cmd);

// Items, loadouts and the custom sets.
uint32_t* SeqItemSlot(const SeqCmd& cmd);
uint32_t* SeqLoadoutField(const SeqCmd& cmd);
uint32_t* SeqItemName(const SeqCmd& cmd);
uint32_t* SeqMaterialByte(const SeqCmd& cmd);
uint32_t* SeqCustomClear(const SeqCmd& cmd);
uint32_t* SeqCustomSetItem(const SeqCmd& cmd);
uint32_t* SeqCustomSetValue(const SeqCmd& cmd);
uint32_t* SeqCustomSetName(const SeqCmd& cmd);
uint32_t* SeqItemCount(const SeqCmd& cmd);
uint32_t* SeqItemFlagOp(const SeqCmd& cmd);
uint32_t* SeqEntryItemsCheck(const SeqCmd& cmd);
uint32_t* SeqEntryItemsSetup(const SeqCmd& cmd);
uint32_t* SeqLoadoutFlags(const SeqCmd& cmd);
uint32_t* SeqStatModCheck(const SeqCmd& cmd);
uint32_t* SeqSlotFieldSet(const SeqCmd& cmd);

// Names and saved teams.
uint32_t* SeqNameCodeCheck(const SeqCmd& cmd);
uint32_t* SeqNameClear(const SeqCmd& cmd);
uint32_t* SeqNameSet(const SeqCmd& cmd);
uint32_t* SeqNameDefault(const SeqCmd& cmd);
uint32_t* SeqNamePair(const SeqCmd& cmd);
uint32_t* SeqSavedTeamStore(const SeqCmd& cmd);
uint32_t* SeqSavedTeamReset(const SeqCmd& cmd);
uint32_t* SeqSavedTeamExtra(const SeqCmd& cmd);
uint32_t* SeqNameCodeGet(const SeqCmd& cmd);
uint32_t* SeqSavedTeamApply(const SeqCmd& cmd);
uint32_t* SeqSavedTeamGet(const SeqCmd& cmd);
uint32_t* SeqSavedTeamSetName(const SeqCmd& cmd);
uint32_t* SeqNameMarkSet(const SeqCmd& cmd);
uint32_t* SeqNameMarkGet(const SeqCmd& cmd);
uint32_t* SeqLoadoutIndexSet(const SeqCmd& cmd);
uint32_t* SeqLoadoutIndexGet(const SeqCmd& cmd);
