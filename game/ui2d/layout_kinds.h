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

SDK_EXTERN_C_END
