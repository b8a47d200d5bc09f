#include "battle/pair_event.h"

#include "core/base/pin.h"

GAME_PIN(EVENT_BLOCK) BtlEventBlock GameEventBlock;

extern "C" {

PairEventState* BtlPairEvent(void) { return &GameEventBlock.event; }

}  // extern "C"
