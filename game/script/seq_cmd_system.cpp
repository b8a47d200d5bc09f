// Group 0, system: holding and ending threads, the debug break and debug texts, the events
// switch, the globals and the assertion.
#include "core/base/sys_work.h"
#include "script/seq_commands.h"
#include "sdk/string.h"
#include "sdk/system.h"

namespace {

// Runs the group's commands through one row table, where each handler returns the word its thread
// goes on at, or null when there is none to go on to. The handlers act on three levels of state:
// the thread's registers, the context's thread records and globals, and the words of the program's
// header.
constexpr uint32_t kDevelopmentPrintsOff = 0x80;  // bit 7 of the development switches

uint32_t* hold(const SeqCmd&) { return nullptr; }

// Unlike hold, which also returns null, this zeroes the stored pc, so the thread has no place left
// to resume from.
uint32_t* end_thread(const SeqCmd& cmd) {
  cmd.thread->r[kSeqPc] = 0;
  return nullptr;
}

uint32_t* end_program(const SeqCmd& cmd) {
  // Starts at 1, so record 0 keeps its pc and hook pc.
  for (uint32_t i = 1; i < cmd.context->record_count; ++i) {
    cmd.context->records[i].r[kSeqPc] = 0;
    cmd.context->records[i].r[kSeqHookPc] = 0;
  }
  return nullptr;
}

uint32_t* debug_break(const SeqCmd& cmd) {
  SeqPrintf(cmd.context, "sys_bp(): seq_p%08x reg_p%08x pc%08x\n", SeqWordOf(cmd.context),
            SeqWordOf(cmd.thread), SeqWordOf(cmd.pc));
  SeqFatal(cmd.context, cmd.pc, "sys_bp");
}

uint32_t* debug_text(const SeqCmd& cmd) {
  uint32_t* value = nullptr;
  uint32_t* text = SeqOp1(cmd, &value);
  if (*value != 1 && (sceKernelGetGPI() & kDevelopmentPrintsOff) == 0) {
    SeqDebugPrint(cmd.context, reinterpret_cast<const char*>(text));
  }
  // The text sits inline behind the operand, so it must be stepped over whether or not it was
  // printed.
  return SeqSkipText(text);
}

uint32_t* skip_operand(const SeqCmd& cmd) {
  uint32_t* value = nullptr;
  return SeqOp1(cmd, &value);
}

uint32_t* nothing(const SeqCmd& cmd) { return cmd.pc + 1; }

uint32_t* allow_events(const SeqCmd& cmd) {
  SeqHeader* header = SeqHeaderOf(cmd.context);
  header->w[kSeqScriptFlags] &= ~uint32_t{kSeqIgnoreEvents};
  header->w[kSeqCurrentBase] = SeqWordOf(cmd.context->program_base);
  return cmd.pc + 1;
}

uint32_t* events_ignored(const SeqCmd& cmd) {
  // The result is the masked flag bit itself, or 0, not a normalised 1.
  SeqSetResult(cmd.thread, SeqHeaderOf(cmd.context)->w[kSeqScriptFlags] & kSeqIgnoreEvents);
  return cmd.pc + 1;
}

uint32_t* clear_globals(const SeqCmd& cmd) {
  // global_words counts 32-bit words, so 16 of them clear 64 bytes.
  memset(cmd.context->globals, 0, 4u * cmd.context->global_words);
  return cmd.pc + 1;
}

// The system word at +0xA38 of the work block.
uint32_t* system_word(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, GameSysWork.words_a30[2]);
  return cmd.pc + 1;
}

uint32_t* assertion(const SeqCmd& cmd) {
  uint32_t* value = nullptr;
  uint32_t* word = SeqOp1(cmd, &value);
  if (*value == 0) SeqFatal(cmd.context, cmd.pc, "assertion failed");
  // One unread word lies between the operand and the text, hence the extra step.
  return SeqSkipText(word + 1);
}

constexpr SeqSubRow kRows[] = {
    {0, 0, hold},          {1, 0, end_thread},     {2, 0, end_program},
    {3, 0, debug_break},   {4, 0, debug_text},     {5, 0, skip_operand},
    {6, 0, nothing},       {7, 0, nothing},        {8, 0, allow_events},
    {9, 0, events_ignored}, {10, 0, clear_globals}, {11, 0, system_word},
    {12, 0, assertion},    {13, 0, nothing},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupSystem(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
