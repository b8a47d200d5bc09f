/*
 * Holds the session record and the three peer links, and answers the game's questions from them. A
 * link's role decides whether it is in use: kAdhocRoleNone marks a free one, and the other two
 * roles give the order of the consoles. Opening the streams and installing the channels work on
 * the same two globals, so the answers here follow that progress.
 */
#include "network/adhoc_link.h"

#include "sdk/string.h"

#include "battle/battle_state.h"

// Until ad hoc play starts the console plays alone: one console, no peer.
AdhocLink GameAdhocLink = {0, kAdhocKindNone, 0, 0, 1};
AdhocPeerLink GameAdhocPeers[kAdhocLinks] = {
    {0, 0, 0, 0, {}, kAdhocRoleNone, nullptr, nullptr, 0, nullptr, 0, 0},
    {0, 0, 0, 0, {}, kAdhocRoleNone, nullptr, nullptr, 0, nullptr, 0, 0},
    {0, 0, 0, 0, {}, kAdhocRoleNone, nullptr, nullptr, 0, nullptr, 0, 0}};

namespace {

constexpr int32_t kSubModeAlternate = 2;

// Port offsets of the pair {own index, link}: every unordered pair of players has its own.
constexpr int8_t kPairOffsets[4][kAdhocLinks] = {{0, 1, 2}, {0, 3, 4}, {1, 3, 5}, {2, 4, 5}};

}  // namespace

extern "C" {

int32_t AdhocGetLinkKind(void) {
  return GameBattle.game_mode == kGameModeWireless ? GameAdhocLink.kind : kAdhocKindNone;
}
void AdhocSetLinkKind(int32_t kind) { GameAdhocLink.kind = kind; }

int32_t AdhocIsGuest(void) {
  for (const AdhocPeerLink& peer : GameAdhocPeers) {
    if (peer.role == kAdhocRoleConnects) return 1;
  }
  return 0;
}

int32_t AdhocGetPlayerCount(void) { return GameAdhocLink.console_count; }

int32_t AdhocGetOwnIndex(void) {
  return GameBattle.game_sub_mode == kSubModeAlternate ? GameAdhocLink.alt_own_index : GameAdhocLink.own_index;
}

AdhocLink* AdhocGetLink(void) { return &GameAdhocLink; }
void AdhocSetFirstRole(int32_t role) { GameAdhocPeers[0].role = role; }

void AdhocSetSessionForm(int32_t consoles, int32_t own_index) {
  if (consoles < 1 || consoles > 4 || own_index < 0 || own_index >= consoles) return;
  GameAdhocLink.console_count = consoles;
  GameAdhocLink.own_index = own_index;
}

void AdhocSetIndexWord(int32_t value) { GameAdhocLink.alt_own_index = value; }
int32_t AdhocGetIndexWord(void) { return GameAdhocLink.alt_own_index; }

int32_t AdhocLinksReady(void) {
  int32_t in_use = 0;
  for (const AdhocPeerLink& peer : GameAdhocPeers) {
    if (peer.role == kAdhocRoleNone) continue;
    if (!peer.channels_installed) return 0;
    in_use += 1;
  }
  return in_use > 0 ? 1 : 0;
}

// Both ends get the same port because links are in room order without the console itself: player
// 0's link 2 and player 3's link 0 are one pair, offset 2, so base 2000 gives 2002. An index out
// of range gives the base.
int32_t AdhocPairPort(int32_t base, int32_t own_index, int32_t link) {
  if (own_index < 0 || own_index > 3 || link < 0 || link >= kAdhocLinks) return base;
  return base + kPairOffsets[own_index][link];
}

int32_t AdhocLinkOfConn(const PtpConn* conn) {
  // A listening link holds a null stream until a peer is accepted, so a null argument would match
  // it.
  if (conn == nullptr) return -1;
  for (int32_t i = 0; i < kAdhocLinks; ++i) {
    if (GameAdhocPeers[i].role != kAdhocRoleNone && GameAdhocPeers[i].conn == conn) return i;
  }
  return -1;
}

int32_t AdhocClearLink(void) {
  // The console count becomes 0, not the 1 it has at program start; the peer links are untouched.
  memset(&GameAdhocLink, 0, sizeof GameAdhocLink);
  return 1;
}

int32_t AdhocTakeLinkError(void) {
  for (AdhocPeerLink& peer : GameAdhocPeers) {
    if (peer.role == kAdhocRoleNone || peer.last_error == 0) continue;
    // One error is taken per call; calling until 0 drains the links in order.
    const int32_t error = peer.last_error;
    peer.last_error = 0;
    return error;
  }
  return 0;
}

// Errors of a connection no link holds go nowhere.
void AdhocSetLinkError(PtpConn* conn, int32_t code) {
  const int32_t link = AdhocLinkOfConn(conn);
  if (link >= 0) GameAdhocPeers[link].last_error = code;
}

}  // extern "C"
