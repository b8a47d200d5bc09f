/*
 * Keeps the shared event block and hands out a live pointer to its state, so writes through
 * BtlPairEvent show in the later queries.
 */
#include "battle/pair_event.h"

#include "core/base/pin.h"
#include "sdk/string.h"

GAME_PIN(EVENT_BLOCK) BtlEventBlock GameEventBlock;

extern "C" {

PairEventState* BtlPairEvent(void) { return &GameEventBlock.event; }

void BtlEventsClear(void) { memset(&GameEventBlock.event, 0, sizeof GameEventBlock.event); }

int32_t BtlIsEventKindA(void) {
  const int32_t kind = GameEventBlock.event.kind;
  return kind == 1 || kind == 2 || kind == 8 ? 1 : 0;
}

}  // extern "C"
