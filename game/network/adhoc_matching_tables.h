// The matching tables' own operations, shared by the handlers and the script's requests: the
// lock (a callback arriving on the thread that holds it waits until the lock is let go), the
// slots, the peer table, the room and refusals.
#pragma once

#include <stdint.h>

#include "network/adhoc_matching.h"

bool MacIsZero(const uint8_t* mac);
bool MacEquals(const uint8_t* a, const uint8_t* b);

void MatchLock(void);
// Lets the lock go; the outermost release runs the events that arrived meanwhile.
void MatchUnlock(void);
// True when the calling thread holds the lock (an event must wait for its release).
bool MatchHeldHere(void);
void MatchDefer(int32_t event, const uint8_t* mac, int32_t length, const uint8_t* option);

uint64_t MatchNow(void);
// The slot of `mac`, else the first free one (taken); null when none is free.
AdhocMatchSlot* MatchTakeSlot(const uint8_t* mac);
AdhocMatchSlot* MatchFindSlot(const uint8_t* mac);
void MatchFreeSlot(AdhocMatchSlot* slot);
// Back to idle after a refusal or an ended request: free when its MAC is zero, else known.
void MatchIdleSlot(AdhocMatchSlot* slot);
void MatchClearSlots(void);

int32_t MatchPeerIndex(const uint8_t* mac);
// Stores the hello of `mac` (its entry, else the first free one); the index or -1.
int32_t MatchStorePeer(const uint8_t* mac, const uint8_t* hello);
// The peer table index of the n-th non-empty entry; -1 none.
int32_t MatchNthPeer(int32_t n);
// Removes the peer from the peer table (packed); the target follows its MAC.
void MatchRemovePeer(const uint8_t* mac);
void MatchSetTarget(int32_t index);
void MatchClearTarget(void);

int32_t MatchRoomCount(void);
int32_t MatchRoomIndex(const uint8_t* mac);
void MatchRemoveFromRoom(const uint8_t* mac);
void MatchFreeSlotAndPeer(AdhocMatchSlot* slot);
// Clears the slot (packing the used ones), the peer table entry and the room entry.
void MatchForget(const uint8_t* mac);

int32_t MatchRefuse(const uint8_t* mac, uint32_t reason);
