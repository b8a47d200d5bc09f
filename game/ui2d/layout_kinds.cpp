/*
 * Maps a part's kind code to the routines that advance and draw it, through one constant table of
 * inclusive code ranges. Stepping and drawing each look the code up afresh, so a kind changed in
 * between takes effect at the draw. The draw result steers LytPartDraw: 0 ends the part's drawing,
 * anything else lets it go on to the hidden test and the ordinary quad or text.
 */
#include "ui2d/layout_kinds.h"

#include "ui2d/hud_gauges.h"
#include "ui2d/layout_part.h"
#include "ui2d/widgets.h"

namespace {

// A null draw entry would not do here: it gives 0, and the part's own quad would be skipped, as it
// is for kinds 40 and 44.
int own_quad(LayoutPart*, SeqContext*) { return 1; }

// Codes without a row step and draw nothing (13-15, 22-25, 41-43, 192, 240, 271 among them).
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
    {45, 45, WgtCodeLabelPick, WgtCodeLabel},
    {46, 46, nullptr, WgtBracket},
    {47, 47, nullptr, WgtGoalCounter},
    {48, 48, nullptr, WgtRankRow},
    {49, 49, nullptr, WgtRankEntry},
    {100, 100, HudLifeSwap, HudLifeUpdate},
    {101, 101, HudSpecialSlide, HudSpecialUpdate},
    {102, 102, nullptr, HudRecordUpdate},
    {106, 106, nullptr, own_quad},
    {111, 111, nullptr, own_quad},
    {112, 112, nullptr, WgtPlayerNumbers},
    {140, 140, nullptr, own_quad},
    {270, 270, nullptr, LytKindCapture},
    // Valid codes that scripts mark parts with, whose routines are empty: nothing is drawn.
    {103, 105, nullptr, nullptr}, {107, 107, nullptr, nullptr}, {109, 110, nullptr, nullptr},
    {113, 114, nullptr, nullptr}, {116, 118, nullptr, nullptr}, {120, 131, nullptr, nullptr},
    {135, 136, nullptr, nullptr}, {141, 143, nullptr, nullptr}, {150, 154, nullptr, nullptr},
    {160, 163, nullptr, nullptr}, {170, 178, nullptr, nullptr}, {180, 181, nullptr, nullptr},
    {190, 190, nullptr, nullptr}, {195, 196, nullptr, nullptr}, {198, 198, nullptr, nullptr},
    {200, 200, nullptr, nullptr}, {205, 206, nullptr, nullptr}, {210, 212, nullptr, nullptr},
    {220, 220, nullptr, nullptr}, {225, 226, nullptr, nullptr}, {230, 230, nullptr, nullptr},
    {260, 261, nullptr, nullptr}, {272, 274, nullptr, nullptr}, {280, 281, nullptr, nullptr},
    {285, 285, nullptr, nullptr}, {290, 291, nullptr, nullptr},
};

}  // namespace

extern "C" {

// Rows are not in code order (270 stands before 103), so the scan can't stop early; 104 finds the
// row 103 to 105, while 271 finds none and gives null.
const LytKindRow* LytKindFind(int32_t code) {
  for (const LytKindRow& row : kKinds) {
    if (code >= row.first && code <= row.last) return &row;
  }
  return nullptr;
}

void LytKindStep(LayoutPart* part, SeqContext* context, int32_t step) {
  const LytKindRow* row = LytKindFind(part->kind);
  // Kind 16, for one, has a row without a step routine, so both tests are needed.
  if (row != nullptr && row->step != nullptr) row->step(part, context, step);
}

int LytKindDraw(LayoutPart* part, SeqContext* context) {
  const LytKindRow* row = LytKindFind(part->kind);
  return row != nullptr && row->draw != nullptr ? row->draw(part, context) : 0;
}

}  // extern "C"
