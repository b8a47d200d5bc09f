// No wireless session keeps received battle-state messages yet: none is ever pending.
#include "network/adhoc_state_msg.h"

extern "C" {

int32_t AdhocTakeStateMsg(int32_t, void*, int32_t) { return 0; }
int32_t AdhocSendStateMsg1(int32_t, const void*) { return 0; }
void BattleStateMsg(int32_t, const void*) {}

}  // extern "C"
