// The custom kinds of layout parts: a part's kind code selects a step handler, run with its
// tracks, and a draw handler, run in its draw step.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct LayoutPart;
struct SeqContext;

typedef void (*LytKindStepFn)(LayoutPart* part, SeqContext* context, int32_t step);
// 1 when the part's own quad is drawn as well.
typedef int (*LytKindDrawFn)(LayoutPart* part, SeqContext* context);

struct LytKindRow {
  int32_t first, last;  // the codes the row covers
  LytKindStepFn step;   // null: nothing
  LytKindDrawFn draw;   // null: nothing drawn, no quad
};

void LytKindStep(LayoutPart* part, SeqContext* context, int32_t step);
// 1 when the part's own quad is to be drawn too; 0 for codes without a row.
int LytKindDraw(LayoutPart* part, SeqContext* context);
// The row of the code, or null.
const LytKindRow* LytKindFind(int32_t code);

// The layout system's own kinds (the widget and gauge kinds keep theirs with them).
int LytKindViewRect(LayoutPart* part, SeqContext* context);     // 10, 11, 12
int LytKindFreeQuad(LayoutPart* part, SeqContext* context);     // 16
int LytKindFreePolygon(LayoutPart* part, SeqContext* context);  // 17
void LytKindUvWindowStep(LayoutPart* part, SeqContext* context, int32_t step);  // 18
int LytKindUvWindow(LayoutPart* part, SeqContext* context);
void LytKindRingStep(LayoutPart* part, SeqContext* context, int32_t step);  // 36
int LytKindTrail(LayoutPart* part, SeqContext* context);
int LytKindCircle(LayoutPart* part, SeqContext* context);  // 37
void LytKindFollowStep(LayoutPart* part, SeqContext* context, int32_t step);  // 40
void LytKindFlipBookStep(LayoutPart* part, SeqContext* context, int32_t step);  // 44
int LytKindCapture(LayoutPart* part, SeqContext* context);  // 270

SDK_EXTERN_C_END
