#include "ui2d/layout_kinds.h"

#include "ui2d/layout_part.h"

namespace {

int own_quad(LayoutPart*, SeqContext*) { return 1; }

// Codes without a row step and draw nothing (13-15, 22-25, 41-43, 192, 240, 271 among them).
// The widget and gauge codes take their rows with their handlers.
const LytKindRow kKinds[] = {
    {10, 12, nullptr, LytKindViewRect},
    {16, 16, nullptr, LytKindFreeQuad},
    {17, 17, nullptr, LytKindFreePolygon},
    {18, 18, LytKindUvWindowStep, LytKindUvWindow},
    {20, 21, nullptr, own_quad},
    {36, 36, LytKindRingStep, LytKindTrail},
    {37, 37, nullptr, LytKindCircle},
    {40, 40, LytKindFollowStep, nullptr},
    {44, 44, LytKindFlipBookStep, nullptr},
    {106, 106, nullptr, own_quad},
    {111, 111, nullptr, own_quad},
    {140, 140, nullptr, own_quad},
    {270, 270, nullptr, LytKindCapture},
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
