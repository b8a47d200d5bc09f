/*
 * Runs script commands one after another: the low byte of the word at pc picks a handler from
 * SeqCommandTable, and the handler returns the next pc or null to stop. SeqRunCode keeps the pc to
 * itself, while SeqRunTurn stores it in the thread's register after each command and also keeps
 * the header's current base in step with the thread's alternate base.
 */
#include "script/seq_run.h"

#include "script/seq_vm.h"
#include "sdk/thread.h"

namespace {

// A turn, hook or event that never yields would hold the Main thread for ever.
constexpr uint32_t kCommandLimit = 1u << 24;

SeqCommandFn handler_of(const SeqContext* context, const uint32_t* pc) {
  const uint32_t group = *pc & 0xFF;
  if (group >= kSeqCommandGroups) SeqFatal(context, pc, "command group out of range");
  const SeqCommandFn handler = SeqCommandTable[group];
  if (handler == nullptr) SeqFatal(context, pc, "empty command slot");
  return handler;
}

void swap_in(SeqHeader* header, SeqThreadExt* ext) {
  ext->saved_base = header->w[kSeqCurrentBase];
  header->w[kSeqCurrentBase] = ext->alternate_base;
  ext->flags |= kSeqAlternateIn;
}

// A saved base of 0 falls back to the program's own base. The saved word is cleared so that it
// cannot be restored a second time.
void swap_out(const SeqContext* context, SeqHeader* header, SeqThreadExt* ext) {
  ext->flags &= static_cast<uint16_t>(~kSeqAlternateIn);
  header->w[kSeqCurrentBase] = ext->saved_base != 0
                                   ? ext->saved_base
                                   : reinterpret_cast<uint32_t>(context->program_base);
  ext->saved_base = 0;
}

}  // namespace

void SeqRunCode(SeqContext* context, SeqThread* thread, uint32_t* pc, bool cache_sync) {
  for (uint32_t count = 0; pc != nullptr; ++count) {
    if (count == kCommandLimit) SeqFatal(context, pc, "code that never yields");
    if (cache_sync) sceKernelDcacheWritebackInvalidateAll();
    pc = handler_of(context, pc)(context, thread, pc);
    if (cache_sync) sceKernelDcacheWritebackInvalidateAll();
  }
}

int SeqRunTurn(SeqContext* context, uint32_t index) {
  SeqHeader* header = SeqHeaderOf(context);
  SeqThread* thread = &context->records[index];
  SeqThreadExt* ext = &context->extensions[index];
  header->w[kSeqMarker] = index;
  if ((ext->flags & kSeqAlternateBase) != 0) swap_in(header, ext);
  for (uint32_t count = 0;; ++count) {
    auto* pc = reinterpret_cast<uint32_t*>(thread->r[kSeqPc]);
    if (count == kCommandLimit) SeqFatal(context, pc, "code that never yields");
    // Compared before each command because the one before may have set or cleared the
    // alternate-base flag. A changed alternate_base alone has no effect until the next swap in.
    const bool alternate = (ext->flags & kSeqAlternateBase) != 0;
    const bool swapped = (ext->flags & kSeqAlternateIn) != 0;
    if (alternate && !swapped) swap_in(header, ext);
    if (!alternate && swapped) swap_out(context, header, ext);
    uint32_t* next = handler_of(context, pc)(context, thread, pc);
    // The pc register is not advanced here: the next turn starts at this same command unless its
    // handler stored another pc, or 0 to end the thread.
    if (next == nullptr) break;
    thread->r[kSeqPc] = reinterpret_cast<uint32_t>(next);
  }
  // The header is shared, so a base left swapped in would also apply to the threads that run next.
  if ((ext->flags & kSeqAlternateIn) != 0) swap_out(context, header, ext);
  return thread->r[kSeqPc] != 0 ? 1 : 0;
}
