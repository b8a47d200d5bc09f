// Matching before a wireless game: the consoles heard (the peer table), the host's room of up
// to four members in play order, a slot per peer following the platform's matching events,
// and the private group name the accepting console hands over. Three event handlers, one per
// matching mode; the script's requests and queries work on the same tables under one lock.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/adhoc_records.h"

SDK_EXTERN_C_BEGIN

enum {
  kAdhocPeersHeard = 15,
  kAdhocRoomMembers = 4,
  kAdhocMatchSlots = 16,
  kAdhocHelloBytes = 136,
  kAdhocRoomMsgBytes = 568,
  kAdhocRoomKindFinal = 1,

  // Slot states.
  kMatchSlotFree = 0,
  kMatchSlotTaken = 1,
  kMatchSlotKnown = 2,
  kMatchSlotRequested = 3,  // a request from the peer is being accepted / waits
  kMatchSlotAsked = 4,      // this console asked the peer or accepted it
  kMatchSlotMatched = 5,
  kMatchSlotAccepted = 6,  // the peer accepted and named the group

  // Matching states.
  kMatchIdle = 0,
  kMatchJoined = 1,
  kMatchAsked = 2,
  kMatchRequestWaits = 3,
  kMatchEndedUnmatched = 5,

  // Refusal reasons.
  kMatchRefuseNormal = 0,
  kMatchRefuseRoomFull = 1
};

// The hello every console advertises and sends with its requests.
typedef struct AdhocHello {
  char nickname[kAdhocNicknameBytes];
  uint32_t tag;    // the game mode word when built
  uint32_t value;  // 1 host, else 0; a pair puts its room member count here
} AdhocHello;

typedef struct AdhocHeardPeer {
  uint8_t mac[8];  // 6 bytes, all zero: free
  AdhocHello hello;
} AdhocHeardPeer;

typedef struct AdhocRoomEntry {
  uint8_t mac[kAdhocMacBytes];  // zero: free
  char nickname[kAdhocNicknameBytes];
  uint8_t pad[2];
  uint32_t tag;
} AdhocRoomEntry;

// The room as the host sends it; kind 1 is the final room.
typedef struct AdhocRoomMsg {
  uint32_t zero;
  uint32_t kind;
  AdhocRoomEntry room[kAdhocRoomMembers];
} AdhocRoomMsg;

typedef struct AdhocMatchSlot {
  int32_t state;
  uint8_t mac[8];
  uint64_t last_event;  // the platform's µs clock
} AdhocMatchSlot;

typedef void (*AdhocMatchHandler)(int32_t event, const uint8_t* mac, int32_t length, const uint8_t* option);

typedef struct AdhocMatching {
  AdhocHeardPeer peers[kAdhocPeersHeard];
  AdhocHello own;
  AdhocRoomEntry room[kAdhocRoomMembers];
  AdhocMatchSlot slots[kAdhocMatchSlots];
  uint8_t state;
  uint8_t closing;
  uint8_t room_final_sent;
  int32_t context;
  AdhocMatchHandler handler;
  int32_t lock;
  int32_t lock_holder;  // the thread holding the lock, 0 none
  int32_t lock_depth;
  int32_t room_full;
  uint8_t target_mac[8];
  int32_t target_index;
  uint8_t remembered_mac[8];
  char group_name[kAdhocGroupNameBytes];
  char names[2][kAdhocNicknameBytes];
} AdhocMatching;

extern AdhocMatching GameAdhocMatching;

// Start and stop (the control layer's mode entries); the starts answer 1 even when the
// service could not be started.
int32_t AdhocMatchingStartClient(void);
int32_t AdhocMatchingStartHost(void);
int32_t AdhocMatchingStartPair(void);
int32_t AdhocMatchingTerm(void);
// Clears the tables, the own hello, the room and the target.
void AdhocMatchingClear(void);
// The whole matching state as before any start (a running service is ended first).
void AdhocMatchingReset(void);
void AdhocMakeGroupName(void);
// The platform's callback: events of the current context go to the active handler.
void AdhocMatchingCallback(int32_t id, int32_t event, const uint8_t* mac, int32_t length, const void* option);

// The three handlers (the mode's events).
void AdhocHostHandler(int32_t event, const uint8_t* mac, int32_t length, const uint8_t* option);
void AdhocClientHandler(int32_t event, const uint8_t* mac, int32_t length, const uint8_t* option);
void p2p_mode_handler(int32_t event, const uint8_t* mac, int32_t length, const uint8_t* option);

// The script's requests.
int32_t AdhocRequestPeer(int32_t n);
int32_t AdhocP2pSelect(int32_t n);
int32_t AdhocSelectTarget(const uint8_t* mac, const char* name);
int32_t AdhocCancelSelection(void);
int32_t AdhocHostDisband(void);
int32_t AdhocSendRoom(int32_t kind);
void AdhocRoomClear(void);
int32_t AdhocP2pUpdateHello(void);
int32_t AdhocExpireCheck(void);
int32_t AdhocMatchingSend(const uint8_t* mac, int32_t length, const void* data);

// Queries; n counts the non-empty peer table entries in table order.
int32_t AdhocPeerCount(void);
int32_t AdhocRoomCount(void);
const AdhocHello* AdhocPeerHello(int32_t n);
const char* AdhocPeerNickname(int32_t n);
uint32_t AdhocPeerTag(int32_t n);
// The position of peer table index `index` among the non-empty entries; -1 none.
int32_t AdhocPeerPosition(int32_t index);
int32_t AdhocSelectedIndex(void);
int32_t AdhocRememberedIndex(void);
const AdhocHello* AdhocOwnHello(void);
// Room entry `entry`'s nickname (its MAC printed on the debug console); null when empty.
const char* AdhocRoomNickname(int32_t entry);
int32_t AdhocGetMatchState(void);
void AdhocSetMatchState(int32_t state);
int32_t AdhocRoomFull(void);
int32_t AdhocRoomFinalSent(void);
int32_t AdhocCtlPeerCount(void);
// Copies the n-th peer's nickname into name buffer `buffer` (0 or 1); null when none.
const char* AdhocCopyPeerNickname(int32_t n, int32_t buffer);

SDK_EXTERN_C_END
