// The battle-state messages' senders: each message is an 8-byte header about one fighter and
// its kind's payload, queued on channel 2 of every link's stream (kinds 1-3) or datagram socket
// (kinds 0, 4-7).
#include "battle/battle_state.h"
#include "battle/pair_event.h"
#include "fighters/chr_slots.h"
#include "network/adhoc_link.h"
#include "network/adhoc_state_msg.h"
#include "network/adhoc_state_store.h"
#include "sdk/string.h"

namespace {

constexpr int32_t kThrowKind = 4, kEventKind = 5, kPressLogKind = 6, kHeldKind = 7;
constexpr uint32_t kMirrored = 0x200000;  // +528
constexpr uint32_t kRulesHoldPosition = 0x8 | 0x4;  // battle state rule flags

enum class Air { stream, datagram };

bool valid_player(int32_t player) { return player >= 0 && player < kStatePlayers; }

// Byte 4 of the object (its player), or 0xFF without one.
uint8_t sub_id(uint32_t object) {
  return object != 0 ? reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(object))[4] : 0xFF;
}

// Kinds 4 and 5 carry the kind, player and mirror byte only; kind 7 the kind and player.
void write_header(uint8_t* out, int32_t kind, int32_t player, const FighterObject* f) {
  // Link bytes that a kind leaves out stay 0, which differs from the 0xFF that marks an absent
  // object.
  memset(out, 0, kStateHeaderBytes);
  out[0] = static_cast<uint8_t>(kind);
  out[1] = static_cast<uint8_t>(player);
  if (kind == kHeldKind) return;
  out[2] = (f->state_flags & kMirrored) != 0 ? 1 : 0;
  if (kind == kThrowKind || kind == kEventKind) return;
  // The order is fixed by position: the target goes in byte 3 and the holder in byte 7. A fighter
  // with neither sends 0xFF in both.
  const uint32_t links[5] = {f->target, f->hit_link, f->hold_link, f->grab_link, f->holder};
  for (int i = 0; i < 5; ++i) out[3 + i] = sub_id(links[i]);
}

// The buffer fits the longest kind, 8 + 244 bytes; a kind 2 message uses 24 of them. Kind 0 has no
// payload, so its null pointer is never read.
int32_t send(int32_t kind, int32_t player, const FighterObject* f, const void* payload, Air air) {
  uint8_t message[kStateHeaderBytes + kStateLongest];
  write_header(message, kind, player, f);
  const int32_t bytes = kStatePayloadBytes[kind];
  if (bytes > 0) memcpy(message + kStateHeaderBytes, payload, static_cast<uint32_t>(bytes));
  const int32_t length = kStateHeaderBytes + bytes;
  return air == Air::stream ? AdhocPtpSendAll(message, length, 0, kStateChannel)
                            : AdhocPdpSendAll(message, length, 0, kStateChannel);
}

bool event_start_pending() {
  StateStoreLock lock;
  return (GameStateStore.pending & (1u << kEventKind)) != 0;
}

// Kinds 2 and 3 wait while a paired event runs or a peer's event start waits.
bool event_holds(int32_t player, const FighterObject* f, const void* payload) {
  if (f == nullptr || payload == nullptr || !valid_player(player)) return true;
  const int32_t pair = BtlPairEvent()->kind;
  // The pending bit outlives the taking of the event start and falls only when the state step next
  // settles it, so these sends stay held until then.
  return pair == 1 || pair == 2 || event_start_pending();
}

// Kinds 4-6 are about this console's own fighter.
int32_t send_own(int32_t kind, const void* payload) {
  // The header names this console's player even for a throw; the thrower and thrown travel in the
  // payload.
  const int32_t own = AdhocGetOwnIndex();
  const FighterObject* f = ChrGetByPlayer(own);
  if (f == nullptr || payload == nullptr) return 0;
  return send(kind, own, f, payload, Air::datagram);
}

}  // namespace

extern "C" {

int32_t AdhocSendStateMsg1(int32_t player, const void* record) {
  const FighterObject* f = ChrGetByPlayer(player);
  if (f == nullptr || record == nullptr) return 0;
  // Restarting at 0 still lets the step send its other fighters in the same frame, as 0 is also a
  // multiple of 10. It is reset before the send, so a refused message waits for the next period.
  GameStateStore.vitals_period = 0;
  return send(1, player, f, record, Air::stream);
}

int32_t AdhocSendStateMsg2(int32_t player, const AdhocPositionRecord* record) {
  const FighterObject* f = ChrGetByPlayer(player);
  if (event_holds(player, f, record) || (GameBattle.round_flags & kRulesHoldPosition) != 0) return 0;
  // A held send returns before this and leaves the count running, so the step tries again at the
  // next multiple of 15: held at 15, tried at 30.
  GameStateStore.position_period = 0;
  return send(2, player, f, record, Air::stream);
}

int32_t AdhocSendStateMsg3(int32_t player, const AdhocActionRecord* record) {
  const FighterObject* f = ChrGetByPlayer(player);
  if (event_holds(player, f, record)) return 0;
  return send(3, player, f, record, Air::stream);
}

int32_t AdhocSendStateMsg4(const AdhocThrowRecord* record) {
  // Checked before the players are narrowed to bytes, where 256 would turn into player 0.
  if (record == nullptr || !valid_player(record->thrower) || !valid_player(record->thrown)) return 0;
  if (GameStateStore.throw_sent != 0) return 0;
  const ThrowOnAir m = {static_cast<uint8_t>(record->thrower), static_cast<uint8_t>(record->thrown), {0, 0},
                        record->connect_action, record->linked_action,
                        {record->position[0], record->position[1], record->position[2]}, record->facing};
  const int32_t sent = send_own(kThrowKind, &m);
  // Set only when the send succeeds, so a refused outcome can be tried again in the same frame.
  // The state step clears it.
  if (sent != 0) GameStateStore.throw_sent = 1;
  return sent;
}

int32_t AdhocSendStateMsg5(const AdhocEventRecord* record) { return send_own(kEventKind, record); }

int32_t AdhocSendStateMsg6(int32_t count, const uint32_t* words) {
  if (words == nullptr) return 0;
  PressLogOnAir m;
  m.count = count;
  // Copies 60 words whatever the count says, so the caller's array must be that long.
  memcpy(m.words, words, sizeof m.words);
  return send_own(kPressLogKind, &m);
}

// The fighter must not be null, as the header is built from its fields without a check.
int32_t AdhocSendStateLinks(int32_t player, const FighterObject* fighter) {
  return send(0, player, fighter, nullptr, Air::datagram);
}

int32_t BattleStateMsg(int32_t player, const void* record) {
  // The own fighter only has to exist: a kind 7 header takes nothing from it and names the player
  // passed in.
  const FighterObject* own = ChrGetByPlayer(AdhocGetOwnIndex());
  if (!valid_player(player) || own == nullptr || record == nullptr) return 0;
  return send(kHeldKind, player, own, record, Air::datagram);
}

}  // extern "C"
