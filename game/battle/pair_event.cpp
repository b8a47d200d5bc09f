#include "battle/pair_event.h"

#include "talvok_guest_addresses.h"

extern "C" {

PairEventState* BtlPairEvent(void) {
  return reinterpret_cast<PairEventState*>(static_cast<uintptr_t>(TALVOK_GUEST_PAIR_EVENT_STATE));
}

}  // extern "C"
