// The wireless session's links: the session-wide record the rest of the game asks whether this
// is a wireless game, how many consoles play and which player this console is, and one link
// per other console (in room order) holding its stream, its datagram socket and its state.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct PtpConn;
struct PtpPort;

enum {
  kAdhocLinks = 3,
  kAdhocStreamBase = 2000,
  kAdhocDatagramBase = 2100,
  kAdhocLinksConnected = 0x1,  // AdhocLink.flags
  kAdhocRoleNone = -1,
  kAdhocRoleListens = 0,   // the peer ranks after this console
  kAdhocRoleConnects = 1,  // the peer ranks before this console
  kAdhocKindNone = 0,
  kAdhocKindOneToOne = 1,
  kAdhocKindSeveral = 2
};

typedef struct AdhocLink {
  uint32_t flags;
  int32_t kind;
  int32_t own_index;
  int32_t alt_own_index;  // used instead while the game sub-mode word is 2
  int32_t console_count;
} AdhocLink;

typedef struct AdhocPeerLink {
  uint8_t open;
  uint8_t connected;
  uint8_t session_pending;
  uint8_t channels_installed;
  uint8_t mac[8];  // 6 bytes, then 2 zero bytes
  int32_t role;
  struct PtpConn* conn;
  struct PtpPort* port;
  int32_t datagram_socket;  // 0 none
  const uint8_t* session_payload;
  int32_t session_length;
  int32_t last_error;
} AdhocPeerLink;

extern AdhocLink GameAdhocLink;
extern AdhocPeerLink GameAdhocPeers[kAdhocLinks];

// The link kind in game mode 7, else 0.
int32_t AdhocGetLinkKind(void);
void AdhocSetLinkKind(int32_t kind);
// 1 when a peer ranks before this console.
int32_t AdhocIsGuest(void);
int32_t AdhocGetPlayerCount(void);
// The alternate own index while the game sub-mode word is 2, else the own index.
int32_t AdhocGetOwnIndex(void);
AdhocLink* AdhocGetLink(void);
void AdhocSetFirstRole(int32_t role);
// The session's consoles (1-4) and this console's index in it (0 to consoles - 1); other
// values are ignored.
void AdhocSetSessionForm(int32_t consoles, int32_t own_index);
// The alternate own index (battle set-up).
void AdhocSetIndexWord(int32_t value);
int32_t AdhocGetIndexWord(void);
// 1 when at least one link is in use and every link in use has its channels installed.
int32_t AdhocLinksReady(void);
// Word i (0 or 1) of the pairing words the host console's setup carried (0 before any);
// -1 for other words.
int32_t NetPairWord(int32_t i);

// The stream (kAdhocStreamBase) or datagram port of the pair {own index, link i}.
int32_t AdhocPairPort(int32_t base, int32_t own_index, int32_t link);
// The link in use whose stream is this connection; -1 none.
int32_t AdhocLinkOfConn(const struct PtpConn* conn);

int32_t AdhocOpenLinks(void);
int32_t AdhocConnectOneToOne(void);
int32_t AdhocListenOneToOne(void);
int32_t AdhocCheckLinks(void);
int32_t AdhocCountLinks(void);
int32_t AdhocInstallChannels(void);
int32_t AdhocResetChannels(void);
int32_t AdhocPtpCloseAll(void);
int32_t AdhocClearLink(void);
// The last error of the first link in use that has one (then cleared); 0 none.
int32_t AdhocTakeLinkError(void);
void AdhocSetLinkError(struct PtpConn* conn, int32_t code);
// 1 when the message was queued on every link in use's stream; 0 at the first refusal.
int32_t AdhocPtpSendAll(const void* data, int32_t length, int32_t flag, int32_t channel);

// Link kind 2 and a datagram socket per link in use; always 1.
int32_t AdhocPdpOpenAll(void);
int32_t AdhocPdpCloseAll(void);
// 1 when the message was queued on every link in use's datagram socket; 0 at the first refusal.
int32_t AdhocPdpSendAll(const void* data, int32_t length, int32_t flag, int32_t channel);

// The transport's callbacks on the links' port records.
void AdhocOnSessionData(const uint8_t* payload, int32_t length, struct PtpConn* conn);
int32_t AdhocOnLinkAccepted(struct PtpConn* conn, struct PtpPort* port);
void AdhocOnLinkClosed(struct PtpConn* conn, struct PtpPort* port);

SDK_EXTERN_C_END
