// The session messages as they arrive: each kept by its type in the stores the scripts' checks
// read, the setups judged, the match options put into the players' option rows.
#include "battle/battle_state.h"
#include "core/spine/game_records.h"
#include "network/adhoc_control.h"
#include "network/net_messages.h"
#include "network/net_session.h"
#include "sdk/string.h"

// NetOnSessionMessage fills these stores as payloads arrive; setups and most small messages wait
// here until NetTakeSetups or a polled check reads them. The match options are the exception,
// since they reach the option rows at once.
NetStores GameNetStores;

namespace {

constexpr int32_t kHighestRule = 51;
constexpr int32_t kSideRules = 26;
constexpr int32_t kOptionsBytes = sizeof(NetOptionsMsg);

// Copied rather than cast, so the payload may have any alignment. The index counts words (index 1
// is bytes 4 to 7), and nothing checks the end, so the caller must have tested the length.
int32_t word_at(const uint8_t* payload, int32_t index) {
  int32_t value;
  memcpy(&value, payload + 4 * index, sizeof value);
  return value;
}

bool in_range(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// The character and colour a setup may name in this matching mode (none outside 1-3).
bool setup_in_range(const uint8_t* payload) {
  const int32_t character = word_at(payload, kSetupCharacter), colour = word_at(payload, kSetupColour);
  switch (AdhocGetModeWord()) {
    case kAdhocModePair: return in_range(character, 0, 91) && in_range(colour, 0, 2);
    case kAdhocModeHost:
    case kAdhocModeClient: return in_range(character, 0, 62) && in_range(colour, 0, 3);
    default: return false;
  }
}

// The caller has checked the player number and the length. Slots go by player, not by link, so a
// second setup for a player replaces one not yet taken.
void take_setup(int32_t link, const uint8_t* payload, int32_t length) {
  const int32_t player = word_at(payload, kSetupPlayer);
  NetSetupSlot& slot = GameNetStores.setups[player];
  const bool all = word_at(payload, kSetupType) == kNetMsgSetupAll;
  // Link 0 may bring several players' whole setups, and one refusal must hold for all of them.
  // Player 0's setup starts a new round: if it is refused and player 1's is then valid,
  // accepted[0] still ends at 0.
  if (all && player == 0 && link == 0) GameNetStores.first_refused = 0;
  // Every type is judged, so that no setup reaches a player entry out of range; only the
  // whole setup says whether its link is accepted.
  const bool valid = setup_in_range(payload);
  if (valid) {
    slot.valid = 1;
    slot.link = static_cast<uint32_t>(link);
    // The full received length is kept although only kNetSetupBytes are copied; take_link drops a
    // slot whose length is not exactly that.
    slot.length = static_cast<uint32_t>(length);
    memcpy(&slot.message, payload, kNetSetupBytes);
  } else {
    slot.valid = 0;
  }
  if (!all) return;
  if (!valid) NetCountMismatch();
  if (!valid && link == 0) GameNetStores.first_refused = 1;
  GameNetStores.accepted[link] = valid && !(link == 0 && GameNetStores.first_refused) ? 1 : 0;
}

bool mirrored_rule(int32_t rule) { return rule == 7 || rule == 18 || rule == 33 || rule == 44; }

void take_options(const NetOptionsMsg& msg, int32_t rule, bool from_host) {
  // The host's values go to player 0 when the host plays side 0 (its rule below 26); in the
  // mirrored rules both players keep this console's own.
  const uint32_t* values = mirrored_rule(rule) ? GameNetSession.own_options : msg.options;
  // From the host, rule 10 gives true == true, so its values fill row 0; rule 30 gives true ==
  // false, so they fill row 1. From the guest both results turn round.
  NetAssignOptionRows(values, from_host == (rule < kSideRules) ? 1 : 0);
  GameNetStores.options_flag = msg.flag != 0 ? 1 : 0;
}

void take_host_options(const NetOptionsMsg& msg) {
  const int32_t rule = msg.rule;
  // Tested before anything is written, so a refused message leaves the speed, the rule and the
  // options state as they were.
  if (!in_range(rule, 0, kHighestRule)) return;
  GameOptions.damage_rate_setting = static_cast<uint32_t>(msg.speed);
  GameApplyDamageRate();
  const bool first_side = rule < kSideRules;
  // The same match seen from the other side: the host's rule 10 becomes 36 here, and 51 becomes
  // 25.
  GameBattle.rule_id = first_side ? rule + kSideRules : rule - kSideRules;
  GameNetStores.options.rule = rule;
  GameNetStores.options.side = first_side ? 1 : 0;
  // Needs the host's rule as sent; the rule_id just stored lies in the other half and would swap
  // the rows.
  take_options(msg, rule, true);
  GameNetStores.options.bits |= kNetOptionsHost;
}

// The least length of each type's message; 0 an unknown type.
int32_t least_length(int32_t type) {
  switch (type) {
    case kNetMsgSetupCharacter:
    case kNetMsgSetupEntry:
    case kNetMsgSetupSide:
    case kNetMsgSetupAll: return kNetSetupBytes;
    case kNetMsgFlag: return sizeof GameNetStores.flag_copy;
    case kNetMsgPlayerValue: return sizeof(NetPlayerValue);
    case kNetMsgChoice: return sizeof(NetChoiceMsg);
    case kNetMsgReady: return sizeof(NetReadyMsg);
    case kNetMsgValue: return sizeof(NetValueMsg);
    case kNetMsgHostOptions:
    case kNetMsgGuestOptions: return kOptionsBytes;
    case kNetMsgOptionsConfirmed: return 4 + sizeof GameNetStores.options.confirmed;
    default: return 0;
  }
}

}  // namespace

extern "C" {

// Both rows are written from the saved own values and the given ones, never from each other, so a
// repeated call gives the same result.
void NetAssignOptionRows(const uint32_t* values, int32_t values_first) {
  const uint32_t* own = GameNetSession.own_options;
  const uint32_t* first = values_first ? values : own;
  const uint32_t* second = values_first ? own : values;
  memcpy(GameOptions.control_layouts[0], first, sizeof GameNetSession.own_options);
  memcpy(GameOptions.control_layouts[1], second, sizeof GameNetSession.own_options);
  GameNetSession.exchanged = 1;
}

void NetOnSessionMessage(int32_t link, const uint8_t* payload, int32_t length) {
  if (link < 0 || link >= kNetPeerLinks || length < 0) return;
  GameNetStores.last_length[link] = length;
  // Kept before the type is looked at, because the settings triple and its answer carry no type
  // word and are read back from here by take_link0.
  memcpy(GameNetStores.last[link], payload, length < kNetLastPayloadBytes ? length : kNetLastPayloadBytes);
  if (length < 4) return;
  const int32_t type = word_at(payload, 0);
  const int32_t least = least_length(type);
  if (least == 0 || length < least) return;
  switch (type) {
    case kNetMsgSetupCharacter:
    case kNetMsgSetupEntry:
    case kNetMsgSetupSide:
    case kNetMsgSetupAll:
      if (in_range(word_at(payload, kSetupPlayer), 0, kNetPlayers - 1)) take_setup(link, payload, length);
      break;
    case kNetMsgFlag: memcpy(GameNetStores.flag_copy, payload, least); break;
    case kNetMsgPlayerValue: {
      const int32_t player = word_at(payload, 1);
      if (in_range(player, 0, kNetPlayers - 1)) memcpy(&GameNetStores.player_values[player], payload, least);
      break;
    }
    case kNetMsgChoice: memcpy(&GameNetStores.choices[link], payload, least); break;
    case kNetMsgReady: memcpy(&GameNetStores.ready[link], payload, least); break;
    case kNetMsgValue: memcpy(&GameNetStores.values[link], payload, least); break;
    case kNetMsgHostOptions:
    case kNetMsgGuestOptions: {
      NetOptionsMsg msg;
      memcpy(&msg, payload, sizeof msg);
      if (type == kNetMsgHostOptions) {
        take_host_options(msg);
      } else {
        // The guest sends -1 as its rule, so this console's own rule_id decides the rows.
        take_options(msg, GameBattle.rule_id, false);
        // The host bit is set too, because NetOptionsState returns 0 without it.
        GameNetStores.options.bits |= kNetOptionsHost | kNetOptionsGuest;
      }
      break;
    }
    case kNetMsgOptionsConfirmed:
      memcpy(GameNetStores.options.confirmed, payload + 4, sizeof GameNetStores.options.confirmed);
      GameNetStores.options.bits |= kNetOptionsHost | kNetOptionsConfirmed;
      break;
  }
}

}  // extern "C"
