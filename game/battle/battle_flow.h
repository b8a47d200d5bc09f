// The battle flow task on list 2 and the flow phase: scripts set the phase, and the phase
// message of the leaving phase takes the battle out of network play.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Creates the task with its state word 0; 0.
int BtlFlowStart(void);
// A phase message in phase 4 leaves network play (1); steps otherwise run the task's states.
int BtlFlowTask(void* work, uint32_t message);
// Stores the flow phase and sends the phase message to every task.
void BtlSetPhase(int32_t phase);
// The end of a battle's network play. In game mode 7: scenes 0 and 12 end the wireless
// session and hand the options and speed back; scenes 5 and 29 hand back options still
// exchanged, and the speed. Then, when MainState is 6, the main loop ends.
void BtlNetLeave(int32_t unused);

SDK_EXTERN_C_END
