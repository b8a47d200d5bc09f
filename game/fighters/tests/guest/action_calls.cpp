// A fighter whose character script's package is a fixed guest block, for the action programs,
// the decision tests and the commit, called one at a time.
#include <stdint.h>

#include "fighters/action_commit.h"
#include "fighters/action_programs.h"
#include "fighters/chr_facing.h"
#include "fighters/chr_grabs.h"
#include "fighters/chr_props.h"
#include "fighters/chr_tables.h"
#include "fighters/chr_tag_switch.h"
#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
#include "files/res_cache.h"
#include "guest_test.h"
#include "script/seq_records.h"
#include "script/seq_task.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"

extern "C" {
FighterObject act_fighters[2] __attribute__((aligned(16)));
// act_setup leaves these bytes alone, so a caller may fill the package before the set-up, as the
// action benchmark does while working out the size argument.
uint8_t act_package[1u << 16] __attribute__((aligned(16)));
}

namespace {

// One task, header record and resource serve both fighters, so a change to the script header is
// seen through either of them.
SeqTask task;
SeqThread header_record;
ResEntry resource;

}  // namespace

extern "C" {

// Both fighters cleared; fighter 0's script package is `act_package` up to `size` bytes, whose
// first `lead` bytes (the resource's start before the data base) the offsets skip, with the
// script flag word `flags`. Fighter 0's address.
uint32_t act_setup(uint32_t size, uint32_t lead, uint32_t flags) {
  // Everything from an earlier call is wiped first, including action table bindings, so a table
  // has to be bound again after each set-up.
  memset(act_fighters, 0, sizeof act_fighters);
  memset(&task, 0, sizeof task);
  memset(&header_record, 0, sizeof header_record);
  memset(&resource, 0, sizeof resource);
  resource.data = act_package;
  // The size counts from the start of act_package, not from the data base: with size 0x100 and
  // lead 0x20, 0xE0 bytes lie beyond the base.
  resource.size = size;
  // The context gets its record before SeqHeaderOf is asked for the header, because the header
  // words below are written through the pointer it returns.
  task.context.records = &header_record;
  SeqHeader* header = SeqHeaderOf(&task.context);
  header->w[kSeqScriptFlags] = flags;
  header->w[kSeqResourceWord] = reinterpret_cast<uint32_t>(&resource);
  header->w[kSeqCurrentBase] = reinterpret_cast<uint32_t>(act_package + lead);
  for (FighterObject& f : act_fighters) {
    f.task = reinterpret_cast<uint32_t>(&task);
    // The slot is the fighter's index in the array, 0 or 1; after the clearing alone both would
    // claim slot 0.
    f.slot = static_cast<int32_t>(&f - act_fighters);
    f.decision_write = f.decision_read = 0;
  }
  // The conditions live outside the fighter objects, so the clearing above does not reach them and
  // they would carry over from the previous test.
  ActionConditionsReset(&ActionConditions);
  return reinterpret_cast<uint32_t>(&act_fighters[0]);
}

void act_bind(FighterObject* f, int32_t index) { ChrBindActionTable(f, index); }
void act_run(FighterObject* f) { ChrRunActionPrograms(f); }
int32_t act_ready(FighterObject* f) { return ChrDecisionReady(f); }
int32_t act_cancel_window(FighterObject* f) { return ChrInCancelWindow(f); }
int32_t act_commit(FighterObject* f) { return ChrCommitAction(f); }
int32_t act_detail(FighterObject* f) { return ChrActionNetDetail(f); }

// The taking of the decision at the read index as the command decision does it.
void act_take(FighterObject* f) {
  // The read index flips between the two decision entries, 0 to 1 and 1 to 0. A caller that wants
  // the taken decision's action must copy it before this call, as the benchmark does when it fills
  // requested_action.
  f->decision_read = (f->decision_read + 1) % 2;
  f->committed_action = -1;
  // Sets bits 18 and 19 and keeps the other status bits.
  f->status[kFighterStatus540] |= 0xC0000;
}

void action_entries(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(act_setup),  reinterpret_cast<const void*>(act_bind),
      reinterpret_cast<const void*>(act_run),    reinterpret_cast<const void*>(act_ready),
      reinterpret_cast<const void*>(act_cancel_window), reinterpret_cast<const void*>(act_commit),
      reinterpret_cast<const void*>(act_detail), reinterpret_cast<const void*>(act_take),
      reinterpret_cast<const void*>(MathMatRotAxis), reinterpret_cast<const void*>(&ActionConditions),
      reinterpret_cast<const void*>(act_package), reinterpret_cast<const void*>(ChrCheckGrab),
      reinterpret_cast<const void*>(ChrLinkGrab), reinterpret_cast<const void*>(ChrUpdateGrabLink),
      reinterpret_cast<const void*>(BtlEventReachedStep), reinterpret_cast<const void*>(ChrPropAddModel),
      reinterpret_cast<const void*>(ChrPropShow), reinterpret_cast<const void*>(ChrPropHide),
      reinterpret_cast<const void*>(ChrSetPropJoint), reinterpret_cast<const void*>(ChrSetPropOffset),
      reinterpret_cast<const void*>(ChrPropsClearOffsets), reinterpret_cast<const void*>(ChrPropsResetOffsets),
      reinterpret_cast<const void*>(ChrPropsReset), reinterpret_cast<const void*>(ChrTablesInit),
      reinterpret_cast<const void*>(ChrTeamLink), reinterpret_cast<const void*>(ChrTagOutStep),
      reinterpret_cast<const void*>(ChrTagInStep), reinterpret_cast<const void*>(ChrSelectTagMove),
      reinterpret_cast<const void*>(ChrUpdateFacing), reinterpret_cast<const void*>(ChrRelativeDirFlags),
      reinterpret_cast<const void*>(ChrUpdateRelativeDir), reinterpret_cast<const void*>(ChrFaceToward),
      reinterpret_cast<const void*>(BtlUpdateFightersCentre), reinterpret_cast<const void*>(&GameFightersCentre),
      reinterpret_cast<const void*>(MathInitTables)};
  // Only bare addresses go out, with no names or count, so a reader knows an entry by its
  // position: act_setup is word 0, act_take word 7, ActionConditions word 9. A new entry belongs
  // at the end, or the positions after it shift.
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
