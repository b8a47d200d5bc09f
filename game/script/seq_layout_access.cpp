/*
 * Turns a layout command's words into checked addresses. The lookups build on one another: a part
 * or a part range goes through the layout, an entry through the text table, and both through
 * SeqCurBindings, so a missing link stops the game with its own message before it is used.
 */
#include "script/seq_layout_access.h"

#include "sdk/string.h"

SeqLayoutWords SeqLayoutShared;

SeqBindings* SeqBindingsOf(const SeqCmd& cmd) {
  if (SeqCurBindings == nullptr) SeqFatal(cmd.context, cmd.pc, "no bindings");
  return SeqCurBindings;
}

Layout* SeqLayoutOf(const SeqCmd& cmd) {
  auto* layout = static_cast<Layout*>(SeqBindingsOf(cmd)->layout);
  if (layout == nullptr) SeqFatal(cmd.context, cmd.pc, "no layout");
  return layout;
}

LayoutPart* SeqPartOf(const SeqCmd& cmd, int32_t k) {
  Layout* layout = SeqLayoutOf(cmd);
  if (k < 0 || static_cast<uint32_t>(k) >= layout->count) SeqFatal(cmd.context, cmd.pc, "part outside the layout");
  return &layout->parts[k];
}

void SeqCheckPartRange(const SeqCmd& cmd, int64_t first, int64_t count) {
  const Layout* layout = SeqLayoutOf(cmd);
  // An empty range may start right at the end: with 5 parts, first 5 and count 0 pass, while first
  // 4 and count 2 stop the game.
  if (first < 0 || count < 0 || first + count > int64_t{layout->count}) {
    SeqFatal(cmd.context, cmd.pc, "parts outside the layout");
  }
}

SeqWordTable* SeqTableOf(const SeqCmd& cmd) {
  SeqWordTable* table = SeqBindingsOf(cmd)->text_table;
  if (table == nullptr) SeqFatal(cmd.context, cmd.pc, "no text table");
  return table;
}

uint32_t* SeqEntryOf(const SeqCmd& cmd, int64_t index) {
  SeqWordTable* table = SeqTableOf(cmd);
  if (index < 0 || index >= int64_t{table->count}) SeqFatal(cmd.context, cmd.pc, "entry outside the text table");
  return &table->entries[index];
}

uint32_t SeqValueOf(const SeqCmd& cmd, const uint32_t* word) {
  // The compare is signed, so negative words stay plain values: 0xFFFFFFFF comes back as it is,
  // while 0x7FFFFF03 yields the content of entry 3, which is not looked up again.
  if (static_cast<int32_t>(*word) < int32_t{kSeqTextReference}) return *word;
  return *SeqEntryOf(cmd, *word - kSeqTextReference);
}

void SeqLayoutSharedReset(void) { memset(&SeqLayoutShared, 0, sizeof SeqLayoutShared); }
