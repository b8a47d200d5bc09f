/*
 * Points the fighter's match states at the byte code of its command list, entry i always going to
 * state i. One index is bound by walking the list to it, which is also how the matcher starts a
 * failed command over. A negative start binds the whole list in one pass and then forgets the
 * current match. Entries are checked against the package block before they are read.
 */
#include "fighters/chr_command_bind.h"

#include "fighters/chr_commands.h"
#include "script/seq_records.h"
#include "script/seq_vm.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kListEnd = 0xFFFFFFFFu;
// A script context with this flag keeps its commands as they are bound.
constexpr uint16_t kContextHoldsCommands = 0x10;

// The list's entry `index`, or null past its end (or the block's).
const CommandEntry* entry_at(const FighterObject* fighter, const PackageBlock& block, int32_t index) {
  // Walks up from entry 0 because an end marker on the way must stop it: with the marker at entry
  // 3, index 5 gives null.
  for (int32_t i = 0; i <= index; ++i) {
    const uint32_t address = fighter->command_list + sizeof(CommandEntry) * static_cast<uint32_t>(i);
    if (!PackageBlockHolds(&block, address, sizeof(CommandEntry))) return nullptr;
    if (reinterpret_cast<const CommandEntry*>(address)->flags == kListEnd) return nullptr;
  }
  return reinterpret_cast<const CommandEntry*>(fighter->command_list + sizeof(CommandEntry) * static_cast<uint32_t>(index));
}

bool binds_at_all(const FighterObject* fighter, const PackageBlock& block) {
  return fighter->command_list != 0 && block.context != nullptr && (block.context->flags & kContextHoldsCommands) == 0;
}

void bind_entry(FighterObject* fighter, const PackageBlock& block, int32_t index, const CommandEntry* entry) {
  CommandMatchState& state = fighter->command_states[index];
  const uint32_t code = reinterpret_cast<uint32_t>(PkgDataPtrAligned(block.context, entry->offset));
  state.flags = entry->flags;
  state.condition = entry->condition;
  state.position = PackageBlockHolds(&block, code, 4) ? code : 0;
  state.window = state.hold = 0;
  state.last_input = state.earlier_input = 0;
}

}  // namespace

bool ChrBindCommandIn(FighterObject* fighter, const PackageBlock& block, int32_t index) {
  if (index < 0 || index >= kCommandStates || !binds_at_all(fighter, block)) return false;
  const CommandEntry* entry = entry_at(fighter, block, index);
  if (entry == nullptr) return false;
  bind_entry(fighter, block, index, entry);
  return true;
}

extern "C" {

void ChrClearCommandParams(CommandParams* params) {
  memset(params, 0, sizeof *params);
  // Zero could be a real stance or kind, so -1 stands for no test; may_start checks these three
  // only from 0 up.
  params->stance = params->required_kind = params->forbidden_kind = -1;
}

void ChrBindCommands(FighterObject* fighter, int32_t start) {
  if (fighter == nullptr) return;
  const PackageBlock block = ChrPackageBlock(fighter);
  if (start >= 0) {
    ChrBindCommandIn(fighter, block, start);
    return;
  }
  if (!binds_at_all(fighter, block)) return;
  if (start != kChrBindAllKeeping && start != kChrBindAll) return;
  const auto* entry = reinterpret_cast<const CommandEntry*>(fighter->command_list);
  for (int32_t i = 0; i < kCommandStates; ++i, ++entry) {
    if (!PackageBlockHolds(&block, reinterpret_cast<uint32_t>(entry), sizeof *entry) || entry->flags == kListEnd) break;
    // A kept command holds its position and progress. The loop still advances both i and entry, so
    // the later pairs stay aligned.
    if (start == kChrBindAllKeeping && (entry->flags & kCommandKeepsState) != 0) continue;
    bind_entry(fighter, block, i, entry);
  }
  // The match is lost here, so callers that need matched_action must read it before binding the
  // whole list.
  fighter->matched_action = -1;
  fighter->matched_flags = 0;
  fighter->matched_frames = 0;
}

}  // extern "C"
