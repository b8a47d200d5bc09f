// The ranking session's hold on the connection manager: the script begins a session, polls
// it (its first poll starts the connection), asks it to stop and ends it; the save dialogs'
// frame step forwards the per-frame step while the session wants it.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kRankNetForward = 1,    // forward the per-frame step to the machine
  kRankNetStop = 2,       // the user asked to stop
  kRankNetStarted = 4,    // the machine was started in this session
  kRankNetConnected = 8,  // the machine reached QWINET_STATUS_CONNECTED
};

struct RankNetSession {
  int32_t result;  // the machine's result word
  uint32_t flags;
};

extern RankNetSession GameRankNet;

void RankNetBegin(void);
// `steps` frames have passed (2 when the frames are paced at 30 a second).
void RankNetUpdate(int32_t steps);
// Prints "Status: <name>" to the debug console and acts on the status (see rank_net.cpp).
int32_t RankNetPoll(void);
int32_t RankNetGetStatus(void);
void RankNetRequestStop(void);
int32_t RankNetEnd(void);

SDK_EXTERN_C_END
