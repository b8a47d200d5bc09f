// Part k of the current layout, checked against the layout's count so that a script's part
// number never reaches past its parts.
#include "script/seq_part_values.h"

#include "script/seq_task.h"
#include "ui2d/layout_part.h"

namespace {

Layout* current_layout(const SeqCmd& cmd) {
  Layout* layout = SeqCurBindings != nullptr ? static_cast<Layout*>(SeqCurBindings->layout) : nullptr;
  if (layout == nullptr) SeqFatal(cmd.context, cmd.pc, "part without a layout");
  return layout;
}

bool inside(const Layout* layout, int32_t k) { return k >= 0 && static_cast<uint32_t>(k) < layout->count; }

}  // namespace

LayoutPart* SeqPart(const SeqCmd& cmd, int32_t k) {
  Layout* layout = current_layout(cmd);
  if (!inside(layout, k)) SeqFatal(cmd.context, cmd.pc, "part outside the layout");
  return &layout->parts[k];
}

void SeqCheckPartRange(const SeqCmd& cmd, int32_t first, int32_t last) {
  if (last < first) return;
  const Layout* layout = current_layout(cmd);
  if (!inside(layout, first) || !inside(layout, last)) SeqFatal(cmd.context, cmd.pc, "part outside the layout");
}
