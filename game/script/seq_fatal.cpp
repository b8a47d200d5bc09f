// The two ways a program speaks: the fatal stop that names the script and the instruction,
// and the debug prints.
#include "core/base/debug_console.h"
#include "script/seq_vm.h"
#include "sdk/fatal.h"
#include "sdk/string.h"

namespace {

constexpr size_t kPrintBytes = 256;

}  // namespace

extern "C" {

// Without a pc, the instruction is the one the thread whose turn it is runs.
void SeqFatal(const SeqContext* context, const uint32_t* pc, const char* reason) {
  int script = -1, group = -1, sub = -1;
  uint32_t base = 0;
  if (context != nullptr && context->records != nullptr) {
    const SeqHeader* header = SeqHeaderOf(context);
    script = static_cast<int>(header->w[kSeqScriptId]);
    base = header->w[kSeqCurrentBase];
    const uint32_t marker = header->w[kSeqMarker];
    if (pc == nullptr && marker >= 1 && marker < context->record_count) {
      pc = reinterpret_cast<const uint32_t*>(context->records[marker].r[kSeqPc]);
    }
  }
  uint32_t offset = reinterpret_cast<uint32_t>(pc) - base;
  if (pc != nullptr) {
    group = static_cast<int>(*pc & 0xFF);
    sub = static_cast<int>((*pc >> 8) & 0xFF);
  } else {
    offset = 0;
  }
  sdk_fatal_message("script %d group %d sub %d at +%u: %s", script, group, sub, offset, reason);
}

// The console turns the newlines of what it prints into NULs: it prints a copy, so the
// program's inline text stays as it is.
void SeqDebugPrint(SeqContext* context, const char* text) { SeqDebugPrintIn(context, text, 0); }

void SeqDebugPrintIn(SeqContext* context, const char* text, int32_t colour) {
  const SeqHeader* header = SeqHeaderOf(context);
  if ((header->w[kSeqScriptFlags] & kSeqDebugPrints) == 0) return;
  if (static_cast<int32_t>(header->w[kSeqDebugLevel]) > 0) return;
  char copy[kPrintBytes];
  strncpy(copy, text, kPrintBytes - 1);
  copy[kPrintBytes - 1] = '\0';
  DbgPuts(copy, colour);
}

}  // extern "C"
