#include "ui2d/layout_kinds.h"

#include "ui2d/layout_part.h"

namespace {

int own_quad(LayoutPart*, SeqContext*) { return 1; }

// Codes without a row step and draw nothing. The widget and gauge codes take their rows with
// their handlers.
const LytKindRow kKinds[] = {
    {20, 21, nullptr, own_quad},
    {106, 106, nullptr, own_quad},
    {111, 111, nullptr, own_quad},
    {140, 140, nullptr, own_quad},
};

}  // namespace

extern "C" {

const LytKindRow* LytKindFind(int32_t code) {
  for (const LytKindRow& row : kKinds) {
    if (code >= row.first && code <= row.last) return &row;
  }
  return nullptr;
}

void LytKindStep(LayoutPart* part, SeqContext* context, int32_t step) {
  const LytKindRow* row = LytKindFind(part->kind);
  if (row != nullptr && row->step != nullptr) row->step(part, context, step);
}

int LytKindDraw(LayoutPart* part, SeqContext* context) {
  const LytKindRow* row = LytKindFind(part->kind);
  return row != nullptr && row->draw != nullptr ? row->draw(part, context) : 0;
}

}  // extern "C"
