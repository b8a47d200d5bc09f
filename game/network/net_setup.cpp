// The player setups of a session: built from the player entries (and, on the room's host, the
// match settings), sent to every peer, and taken back into the entries once every link's
// setups are in; the per-player values and the reads of what the host sent.
#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "battle/unlock_flags.h"
#include "core/spine/game_records.h"
#include "gamedata/gd_setup.h"
#include "gamedata/id_list.h"
#include "network/adhoc_link.h"
#include "network/net_messages.h"
#include "network/net_session.h"
#include "sdk/rtc.h"
#include "sdk/string.h"

namespace {

constexpr int32_t kSessionChannel = 0;
// Both ends are included, so 52 ids are tested.
constexpr int32_t kFirstCountedUnlock = 112, kLastCountedUnlock = 163;
constexpr int32_t kStats = 5;
constexpr uint32_t kHighestItemId = 478;
// Codes an id list holds besides item ids: its end and the blank.
constexpr uint32_t kIdListBlank = 0xFF20;

bool four_players() { return (GameBattle.battle_flags & kBattleFlagFourPlayers) != 0; }
bool is_host() { return GameAdhocPeers[0].role == kAdhocRoleListens; }
uint32_t word(int32_t value) { return static_cast<uint32_t>(value); }

// Unsigned addition wraps, so 0xFFFFFFFF and 2 give 1 on both consoles. The sum word itself is
// left out.
uint32_t sum_of(const NetSetupMsg& msg) {
  uint32_t sum = 0;
  for (int32_t i = 0; i < kSetupSum; ++i) sum += msg.words[i];
  return sum;
}

bool has(int32_t type, int32_t group) { return type == group || type == kNetMsgSetupAll; }

void build_host_part(NetSetupMsg& msg) {
  uint64_t tick = 0;
  sceRtcGetCurrentTick(&tick);
  // Only the low 32 bits of the tick fit the word; take_host_part does not read it.
  msg.words[kSetupTick] = static_cast<uint32_t>(tick);
  for (int32_t i = 0; i < 2; ++i) msg.words[kSetupCoreSettings + i] = word(GameNetStores.core_settings[i]);
  msg.words[kSetupHostTime] = GameOptions.time_option;
  msg.words[kSetupHostLimit] = four_players() ? 0 : GameOptions.time_limit_option;
  msg.words[kSetupSpeed] = GameOptions.damage_rate_setting;
  // The host applies the setting it sends, as take_host_part does on the receiving console, so
  // both run at the same rate.
  GameApplyDamageRate();
  PlayerEntry* entries = GamePlayerEntries.entries;
  // The query is asked once from each side, with the characters swapped, so the two results are
  // kept apart.
  entries[0].pairing = GdQueryStub(entries[0].character, entries[1].character);
  entries[1].pairing = GdQueryStub(entries[1].character, entries[0].character);
  msg.words[kSetupQuery] = word(entries[0].pairing);
  msg.words[kSetupQuery + 1] = word(entries[1].pairing);
}

bool id_list_taken(const IdList& list) {
  for (uint16_t code : list.codes) {
    // Every code is tested, even those after an end mark: 478 passes, 479 refuses the whole list,
    // and 0xFF20 passes as the blank.
    if (code > kHighestItemId && code != kIdListEnd && code != kIdListBlank) return false;
  }
  return true;
}

void take_host_part(const NetSetupMsg& msg) {
  for (int32_t i = 0; i < 2; ++i) {
    GameNetStores.core_settings[i] = static_cast<int32_t>(msg.words[kSetupCoreSettings + i]);
    // The second pass reads the word after kSetupHostTime, so kSetupHostLimit must stay next to
    // it.
    GameNetStores.host_settings[i] = static_cast<int32_t>(msg.words[kSetupHostTime + i]);
    GameNetStores.host_query[i] = static_cast<int32_t>(msg.words[kSetupQuery + i]);
  }
  GameOptions.damage_rate_setting = msg.words[kSetupSpeed];
  GameApplyDamageRate();
}

// A side of 1 marks the console that takes the host's settings; it also puts the sender's options
// in row 0 and this console's own in row 1.
void take_whole(int32_t player, const NetSetupMsg& msg, int32_t side) {
  PlayerEntry& entry = GamePlayerEntries.entries[player];
  if (player < 2) {
    IdList list;
    memcpy(&list, reinterpret_cast<const uint8_t*>(msg.words) + kSetupIdListByte, sizeof list);
    // A refused list leaves the old one in place, while the rest of the setup is still taken.
    if (id_list_taken(list)) GameBattle.pair_names[player] = list;
    PlayerSlot& slot = GameBattle.player_slots[player];
    memcpy(&slot.flags, reinterpret_cast<const uint8_t*>(msg.words) + kSetupSlotFlagsByte, sizeof slot.flags);
    memcpy(&slot.entry_flags, reinterpret_cast<const uint8_t*>(msg.words) + kSetupSlotWordByte,
           sizeof slot.entry_flags);
  }
  if (side == 1 && player == 0) take_host_part(msg);
  for (int32_t i = 0; i < kStats; ++i) entry.scale_inputs[i] = static_cast<int32_t>(msg.words[kSetupStats + i]);
  // NetAssignOptionRows sets the exchanged flag, so the first whole setup fills the rows and later
  // ones return here.
  if (four_players() || GameNetSession.exchanged) return;
  GameNetStores.options_flag = msg.words[kSetupFlagWord] != 0 ? 1 : 0;
  NetAssignOptionRows(&msg.words[kSetupOptions], side);
}

// Copies only the groups its type names. The sender leaves the other groups zero, so copying them
// would wipe good values in the entry.
void take_setup(int32_t player, const NetSetupMsg& msg, int32_t side) {
  PlayerEntry& entry = GamePlayerEntries.entries[player];
  const int32_t type = static_cast<int32_t>(msg.words[kSetupType]);
  if (has(type, kNetMsgSetupCharacter)) {
    entry.character = static_cast<int32_t>(msg.words[kSetupCharacter]);
    entry.form = static_cast<int32_t>(msg.words[kSetupColour]);
    entry.control = static_cast<int32_t>(msg.words[kSetupControl]);
    entry.cpu_strength = static_cast<int32_t>(msg.words[kSetupStrength]);
    entry.word_4 = static_cast<int32_t>(msg.words[kSetupWord4]);
    entry.word_316 = static_cast<int32_t>(msg.words[kSetupWord316]);
  }
  if (has(type, kNetMsgSetupEntry)) {
    entry.player_flags = msg.words[kSetupPlayerFlags];
    // Narrowed back to 16 bits to recover the sign: a loadout of -1 travels as 0xFFFF and is -1
    // again here.
    entry.next_loadout = static_cast<int16_t>(msg.words[kSetupLoadout]);
  }
  if (has(type, kNetMsgSetupSide)) entry.side = static_cast<int32_t>(msg.words[kSetupSide]);
  if (type == kNetMsgSetupAll) take_whole(player, msg, side);
}

// The link's setups in player order: -1 at a wrong sum (the rest stay), else 1.
int32_t take_link(int32_t link, int32_t side) {
  for (int32_t player = 0; player < kNetPlayers; ++player) {
    NetSetupSlot& slot = GameNetStores.setups[player];
    if (!slot.valid || static_cast<int32_t>(slot.link) != link) continue;
    // A wrong length drops just this slot and counts no mismatch, unlike a wrong sum, which stops
    // the link.
    if (slot.length != kNetSetupBytes) {
      slot.valid = 0;
      continue;
    }
    if (sum_of(slot.message) != slot.message.words[kSetupSum]) {
      NetCountMismatch();
      // The slot stays valid and the link stays pending, so a further call judges the same setup
      // again unless a new one has replaced it.
      return -1;
    }
    take_setup(player, slot.message, side);
    slot.valid = 0;
  }
  return 1;
}

bool player_ok(int32_t player) { return player >= 0 && player < kNetPlayers; }

}  // namespace

extern "C" {

// Writes five words to `out` and the same five to the player's entry, so the sender's entry agrees
// with what its peers store. Their order is fixed, because take_whole copies them back by index.
void NetFillStats(int32_t player, uint32_t* out) {
  // Starts from the first record rather than 0, so if every word is negative when read as signed,
  // the largest of them is still found.
  int32_t largest = static_cast<int32_t>(GameOptions.record_words[0]);
  for (uint32_t value : GameOptions.record_words) {
    if (static_cast<int32_t>(value) > largest) largest = static_cast<int32_t>(value);
  }
  int32_t unlocks = 0;
  for (int32_t id = kFirstCountedUnlock; id <= kLastCountedUnlock; ++id) unlocks += ProgTestUnlock(id);
  const int32_t stats[kStats] = {static_cast<int32_t>(GameOptions.word_c8), static_cast<int32_t>(GameGetNetCount()),
                                 largest, static_cast<int32_t>(GameOptions.play_total), unlocks};
  PlayerEntry& entry = GamePlayerEntries.entries[player];
  for (int32_t i = 0; i < kStats; ++i) {
    entry.scale_inputs[i] = stats[i];
    out[i] = word(stats[i]);
  }
}

void NetBuildSetup(int32_t player, int32_t type) {
  NetSetupMsg& msg = GameNetStores.outgoing;
  // The outgoing message is reused, so words outside this type's groups would otherwise carry over
  // from the last setup. The type and sum words stay 0 until NetSendSetup fills them.
  memset(&msg, 0, sizeof msg);
  const PlayerEntry& entry = GamePlayerEntries.entries[player];
  msg.words[kSetupPlayer] = word(player);
  if (has(type, kNetMsgSetupCharacter)) {
    msg.words[kSetupCharacter] = word(entry.character);
    msg.words[kSetupColour] = word(entry.form);
    msg.words[kSetupControl] = word(entry.control);
    msg.words[kSetupStrength] = word(entry.cpu_strength);
    msg.words[kSetupWord4] = word(entry.word_4);
    msg.words[kSetupWord316] = word(entry.word_316);
  }
  if (has(type, kNetMsgSetupEntry)) {
    msg.words[kSetupPlayerFlags] = entry.player_flags;
    msg.words[kSetupLoadout] = static_cast<uint16_t>(entry.next_loadout);
  }
  if (has(type, kNetMsgSetupSide)) msg.words[kSetupSide] = word(entry.side);
  if (type != kNetMsgSetupAll) return;
  uint8_t* bytes = reinterpret_cast<uint8_t*>(msg.words);
  if (player < 2) {
    memcpy(bytes + kSetupIdListByte, &GameBattle.pair_names[player], sizeof(IdList));
    const PlayerSlot& slot = GameBattle.player_slots[player];
    memcpy(bytes + kSetupSlotFlagsByte, &slot.flags, sizeof slot.flags);
    memcpy(bytes + kSetupSlotWordByte, &slot.entry_flags, sizeof slot.entry_flags);
  }
  if (is_host()) build_host_part(msg);
  NetFillStats(player, &msg.words[kSetupStats]);
  msg.words[kSetupFlagWord] = GameOptions.partner_switch;
  // Sends the saved own row, not row 0, which may already hold a peer's values.
  memcpy(&msg.words[kSetupOptions], GameNetSession.own_options, sizeof GameNetSession.own_options);
}

void NetSendSetup(int32_t player, int32_t type) {
  if (!player_ok(player)) return;
  if (type >= kNetMsgSetupCharacter && type <= kNetMsgSetupAll) {
    NetBuildSetup(player, type);
    NetSetupMsg& msg = GameNetStores.outgoing;
    msg.words[kSetupType] = word(type);
    // Must come last: the type is among the summed words, and a word changed after this would make
    // the receiver's take_link return -1.
    msg.words[kSetupSum] = sum_of(msg);
    NetResendSetup();
  } else if (type == kNetMsgFlag) {
    memset(GameNetStores.choices, 0, sizeof GameNetStores.choices);
    // Set here as well, so NetGetType5Flag reads 1 on the sender too.
    GameNetStores.flag_copy[1] = 1;
    const int32_t msg[2] = {kNetMsgFlag, 1};
    AdhocPtpSendAll(msg, sizeof msg, 0, kSessionChannel);
  } else if (type == kNetMsgPlayerValue) {
    // The value itself is not an argument; NetSetPlayerValue has to store it before this sends the
    // record.
    NetPlayerValue& record = GameNetStores.player_values[player];
    record.type = kNetMsgPlayerValue;
    record.player = player;
    AdhocPtpSendAll(&record, sizeof record, 0, kSessionChannel);
  }
}

// Sends the message as it last stood, type and sum included, so it relies on an earlier
// NetSendSetup with no NetResetSession since.
int32_t NetResendSetup(void) {
  return AdhocPtpSendAll(&GameNetStores.outgoing, sizeof GameNetStores.outgoing, 0, kSessionChannel);
}

// Returns -1 at a closed link or a wrong sum, and otherwise 1, even when no link had anything
// pending. Links before the failing one have already been taken.
int32_t NetTakeSetups(int32_t side) {
  // Cleared on each call, so NetPairWord gives 0 unless this call takes player 0's whole setup
  // with side 1.
  GameNetStores.host_query[0] = GameNetStores.host_query[1] = 0;
  // The count includes this console: four players make three links, and a count of 0 or 1 runs no
  // pass.
  const int32_t links = AdhocGetPlayerCount() - 1;
  for (int32_t link = 0; link < links && link < kNetPeerLinks; ++link) {
    AdhocPeerLink& peer = GameAdhocPeers[link];
    if (!peer.open) return -1;
    if (!peer.session_pending) continue;
    if (take_link(link, side) < 0) return -1;
    peer.session_pending = 0;
  }
  return 1;
}

void NetSetPlayerValue(int32_t player, int32_t value) {
  if (player_ok(player)) GameNetStores.player_values[player].value = value;
}

// A player out of range gives 0, which can't be told from a stored 0.
int32_t NetGetPlayerValue(int32_t player) {
  return player_ok(player) ? GameNetStores.player_values[player].value : 0;
}

int32_t NetGetType5Flag(void) { return GameNetStores.flag_copy[1]; }

int32_t NetIsAccepted(int32_t link) {
  if (link >= 0 && link < kNetPeerLinks) return GameNetStores.accepted[link];
  if (link != -1) return 0;
  // A link of -1 asks about all links at once. Unused ones are passed over, so with no link in use
  // the answer is 1.
  for (int32_t i = 0; i < kNetPeerLinks; ++i) {
    if (GameAdhocPeers[i].role != kAdhocRoleNone && !GameNetStores.accepted[i]) return 0;
  }
  return 1;
}

// Points at the live row, so a caller that keeps the pointer sees the values change when
// NetResetSession saves the row again.
const uint32_t* NetGetOwnOptions(void) { return GameNetSession.own_options; }
int32_t NetGetHostSettingA(void) { return GameNetStores.host_settings[0]; }
int32_t NetGetHostSettingB(void) { return GameNetStores.host_settings[1]; }
int32_t NetGetOptionsFlag(void) { return GameNetStores.options_flag; }

int32_t NetPairWord(int32_t index) { return index == 0 || index == 1 ? GameNetStores.host_query[index] : -1; }

}  // extern "C"
