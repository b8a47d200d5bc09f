// The command table at its fixed address, zeroed with the image and filled at start-up from
// the groups' handlers; an empty slot stops the program that names it.
#include "core/base/pin.h"
#include "script/seq_vm.h"
#include "sdk/string.h"

GAME_PIN(SEQ_COMMAND_TABLE) SeqCommandFn SeqCommandTable[kSeqCommandGroups];

namespace {

// The handler of each group, by group number; the command families fill their rows.
const SeqCommandFn kGroupHandlers[kSeqCommandGroups] = {};

}  // namespace

extern "C" void SeqVmInit(void) {
  memcpy(SeqCommandTable, kGroupHandlers, sizeof SeqCommandTable);
  SeqIdListInit();
}
