/* The wireless platform's records as the game passes them to its ad hoc calls and as the host
   fills them: the poll set's entries, the group's peer list, the stream status list and the
   area a matching event's MAC and option are handed over in. Little-endian, packed as the
   asserts say; lists are chained through guest addresses (0 ends the list). */
#ifndef SHARED_ADHOC_RECORDS_H
#define SHARED_ADHOC_RECORDS_H

#include <stdint.h>

#include "shared/shared_assert.h"

enum {
  kAdhocMacBytes = 6,
  kAdhocNicknameBytes = 128,
  kAdhocGroupNameBytes = 8,
  kAdhocProductCodeBytes = 9,
  /* The largest matching option the host hands to an event callback. */
  kAdhocMatchingOptionMax = 1024,

  /* Poll events (requested and returned). */
  kAdhocPollSend = 0x1,
  kAdhocPollRecv = 0x2,
  kAdhocPollConnect = 0x4,
  kAdhocPollAccept = 0x8,
  kAdhocPollInvalid = 0x100,
  kAdhocPollDeleted = 0x200,
  kAdhocPollAlert = 0x400,
  kAdhocPollDisconnected = 0x800,

  /* Stream states in the status list. */
  kAdhocPtpClosed = 0,
  kAdhocPtpListen = 1,
  kAdhocPtpSynSent = 2,
  kAdhocPtpSynReceived = 3,
  kAdhocPtpEstablished = 4,

  /* Control states and events. */
  kAdhocctlDisconnected = 0,
  kAdhocctlConnected = 1,
  kAdhocctlEventError = 0,
  kAdhocctlEventConnect = 1,
  kAdhocctlEventDisconnect = 2
};

/* One entry of the poll set. */
typedef struct AdhocPollEntry {
  int32_t socket;  /* +0 */
  int32_t events;  /* +4: what the caller asks for */
  int32_t revents; /* +8: what happened (written by the poll) */
} AdhocPollEntry;
SHARED_STATIC_ASSERT(sizeof(AdhocPollEntry) == 12, "AdhocPollEntry is 12 bytes");

/* One station of the group, as sceNetAdhocctlGetPeerList writes it. */
typedef struct AdhocPeerEntry {
  uint32_t next;                              /* +0: guest address of the next entry, 0 last */
  uint8_t nickname[kAdhocNicknameBytes];      /* +4: zero-terminated */
  uint8_t mac[kAdhocMacBytes];                /* +132 */
  uint8_t pad[2];                             /* +138 */
  uint32_t flags;                             /* +140: 0 */
  uint32_t last_heard_low;                    /* +144: µs of the station's clock */
  uint32_t last_heard_high;                   /* +148 */
} AdhocPeerEntry;
SHARED_STATIC_ASSERT(sizeof(AdhocPeerEntry) == 152, "AdhocPeerEntry is 152 bytes");

/* One stream socket, as sceNetAdhocGetPtpStat writes it. */
typedef struct AdhocPtpStatEntry {
  uint32_t next;                   /* +0: guest address of the next entry, 0 last */
  int32_t socket;                  /* +4 */
  uint8_t local_mac[kAdhocMacBytes]; /* +8 */
  uint8_t peer_mac[kAdhocMacBytes];  /* +14 */
  uint16_t local_port;             /* +20 */
  uint16_t peer_port;              /* +22 */
  uint32_t send_waiting;           /* +24: bytes not yet acknowledged */
  uint32_t receive_waiting;        /* +28: bytes not yet read */
  int32_t state;                   /* +32: kAdhocPtp* */
} AdhocPtpStatEntry;
SHARED_STATIC_ASSERT(sizeof(AdhocPtpStatEntry) == 36, "AdhocPtpStatEntry is 36 bytes");

/* What a matching event callback's MAC and option pointers point into: the host writes it
   below the calling thread's stack for the length of the call. */
typedef struct AdhocMatchingEventArea {
  uint8_t mac[kAdhocMacBytes];            /* +0 */
  uint8_t pad[2];                         /* +6 */
  uint8_t option[kAdhocMatchingOptionMax]; /* +8 */
} AdhocMatchingEventArea;
SHARED_STATIC_ASSERT(sizeof(AdhocMatchingEventArea) == 1032, "AdhocMatchingEventArea is 1032 bytes");

#endif
