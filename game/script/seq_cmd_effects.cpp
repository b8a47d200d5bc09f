// The script command group for effects: group 90 hands the whole instruction to the effect
// commands, as an effect script's opcode 90 does.
#include "effects/commands/eft_commands.h"
#include "script/seq_commands.h"

extern "C" uint32_t* SeqGroupEffectCommands(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return EftCmdDispatch(context, thread, pc, 0);
}
