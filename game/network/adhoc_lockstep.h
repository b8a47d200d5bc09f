// The one-to-one game's lock-step pads: local samples go out in pairs over channel 1 of the
// streams, and no frame is played until every console's pad for it has arrived.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/pad_records.h"

SDK_EXTERN_C_BEGIN

struct PtpConn;

enum {
  kLockstepPairEmpty = 1,
  kLockstepPairFull = 3,
  kLockstepMsgMax = 28,
  kLockstepOffer = 0,    // the sender's pair
  kLockstepAnswer = 1,   // the answerer's pair for an offer
  kLockstepNotYet = 2,   // the answerer's pair is not ready
  kLockstepIgnored = 3
};

typedef struct LockstepPadFrame {
  uint32_t buttons;
  uint8_t x;
  uint8_t y;
  uint8_t reserved[2];
} LockstepPadFrame;

typedef struct LockstepPair {
  uint8_t state;  // kLockstepPairEmpty or kLockstepPairFull
  uint8_t index;
  uint8_t pad[2];
  LockstepPadFrame frames[2];
} LockstepPair;

typedef struct LockstepPeer {
  LockstepPair current;   // the peer's frames being played
  LockstepPair received;  // the peer's frames for the next pair
  uint32_t expected;      // the peer's next pair number
  uint8_t address[8];     // MAC and port of its stream; all zero: not known yet
} LockstepPeer;

typedef struct AdhocLockstep {
  LockstepPair current;     // index: the next frame of it to play
  LockstepPair sent;        // offered to the peers
  LockstepPair collecting;  // index: samples taken
  uint32_t sequence;        // the sent pair's number
  LockstepPeer peers[3];    // in link order
} AdhocLockstep;

extern AdhocLockstep GameLockstep;

void AdhocLockstepReset(void);
// Once a frame: the link kind's exchange when the links are ready.
void AdhocStep(void);
void AdhocLockstepStep(struct PtpConn* conn);
void AdhocLockstepOnMessage(const uint8_t* payload, int32_t length, struct PtpConn* conn);
// 1 with the links not ready; the slot's next frame number (1, 2) when its pair is full; -1.
int32_t AdhocFrameReady(int32_t slot);
// The slot's (0 this console, 1-3 the peers) agreed frame into the record: its number, or -1.
int32_t AdhocGetPadFrame(PadSample* record, int32_t slot);

SDK_EXTERN_C_END
