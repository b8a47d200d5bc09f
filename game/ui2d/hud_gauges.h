// The battle HUD's gauge kinds: 100 the life gauges, 101 the special gauges, 102 the record
// panel. A gauge part serves all four slots: its user ints 10-12 name the parts of slots 0-2
// in the current layout and the part itself is slot 3; the slot parts carry each slot's
// position and its per-player words.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct LayoutPart;
struct SeqContext;

enum { kHudSlots = 4, kHudSides = 2 };

// The HUD's own state, kept for the module's lifetime.
struct HudState {
  int32_t boost_frame[kHudSlots];   // 0-11
  int32_t switch_pulse[kHudSlots];  // 0-30, slots 0 and 1
  int32_t swap_hold[kHudSides];     // the life gauges' swap wait after a tag switch
  int32_t slide_hold[kHudSides];    // the special panels' slide wait: the side lock words
};
static_assert(sizeof(HudState) == 48);

extern HudState GameHud;

// The side's lock word (non-zero while its special panel waits to slide); 0 for another side.
int32_t HudSideLockWord(int32_t side);

int HudLifeUpdate(LayoutPart* part, SeqContext* context);   // kind 100 draw
void HudLifeSwap(LayoutPart* part, SeqContext* context, int32_t step);  // kind 100 step
int HudLifeUpdate4(LayoutPart* part, SeqContext* context);
int HudSpecialUpdate(LayoutPart* part, SeqContext* context);  // kind 101 draw
void HudSpecialSlide(LayoutPart* part, SeqContext* context, int32_t step);  // kind 101 step
int HudSpecialUpdate4(LayoutPart* part, SeqContext* context);
int HudRecordUpdate(LayoutPart* part, SeqContext* context);  // kind 102 draw

SDK_EXTERN_C_END
