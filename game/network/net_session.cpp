/*
 * Watches the WLAN switch, the control layer and the peer links, and ends the wireless session
 * when one of them fails. NetWatchLink and NetWatchLinkTimed choose a text and pass it to
 * NetConnectionLost, which blocks, running its own frames, until the session is over.
 * GameNetSession holds what the setup and option code share with this ending: the own option row,
 * the exchanged flag and the mismatch count. NetResetSession has to save the own row before an
 * exchange fills the rows, since NetRestoreOwnOptions later copies it back.
 */
#include "network/net_session.h"

#include "network/net_messages.h"

#include "battle/battle_state.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "core/spine/game_records.h"
#include "core/spine/pause.h"
#include "network/adhoc_control.h"
#include "network/adhoc_link.h"
#include "network/adhoc_matching.h"
#include "network/pdp_transport.h"
#include "network/ptp_transport.h"
#include "network/save_dialog.h"
#include "script/seq_vm.h"
#include "sdk/net.h"
#include "sdk/string.h"

NetSession GameNetSession;

// 0x81 0x7E is the cross button.
const char NetSwitchText[] =
    "Connection lost.\nThe WLAN/WIRELESS switch was turned off.\nPress \x81\x7E to return to the main menu.";
const char NetLostText[] = "Connection lost.\nPress \x81\x7E to return to the main menu.";
const char NetDiffersText[] =
    "Your game data differs from your opponent's.\nA network error occurred. Disconnecting.\nPress \x81\x7E to "
    "return to the main menu.";

namespace {

constexpr int32_t kDisconnectLost = 8;
constexpr int32_t kRequestLost = 8;
constexpr int32_t kLostWaitFrames = 180;
constexpr int32_t kResultShowAgain = 2;
constexpr int32_t kSpeedSysVar = 12;
// Power events during which the ending only runs frames.
constexpr uint32_t kPowerEventBits = kPowerResumed | kPowerFlagsBusy;

// The ending's stages: try to open the dialog, wait for it to close, then wait for the control
// layer.
enum class Step { show, shown, wait };

bool four_players() { return (GameBattle.battle_flags & kBattleFlagFourPlayers) != 0; }

// The switch reads off, or the control layer reported an error: the text to end with, or null.
const char* switch_or_error() {
  if (AdhocExpireCheck() == 0 && SysGetLinkFlag() == 0) return NetSwitchText;
  if (AdhocCtlTakeError() < 0) return sceWlanGetSwitchState() == 0 ? NetSwitchText : NetLostText;
  return nullptr;
}

// Once every link was connected, a link in use that is no longer open is lost.
bool link_lost() {
  // Until this flag is set a link may be closed simply because it is still being made.
  if ((GameAdhocLink.flags & kAdhocLinksConnected) == 0) return false;
  for (const AdhocPeerLink& peer : GameAdhocPeers) {
    if (peer.role != kAdhocRoleNone && !peer.open) return true;
  }
  return false;
}

void wait_frame() {
  SysFrameBegin();
  TaskBroadcast(kTaskWaitFrame);
  TaskBroadcast(kTaskWaitDraw);
  SysFrameFlush();
  SysFrameEnd();
}

void hand_back() {
  NetRestoreOwnOptions();
  NetRestoreSpeed();
  AdhocShutdown();
  GameBattle.battle_flags |= kBattleFlagSessionLost;
  TaskBroadcast(kTaskStop);
  GamePause.value = 0;
  GamePause.toggle = 0;
}

}  // namespace

extern "C" {

void NetTakeLinksDown(void) {
  AdhocPtpTerm();
  AdhocPdpTerm();
  AdhocPtpCloseAll();
  AdhocPdpCloseAll();
  AdhocCtlDisconnect(kDisconnectLost);
}

void NetRestoreOwnOptions(void) {
  // Cleared ahead of the four-player return, so the next NetResetSession re-reads the own row
  // after either kind of battle.
  GameNetSession.exchanged = 0;
  if (four_players()) return;
  for (int32_t player = 0; player < 2; ++player) {
    memcpy(GameOptions.control_layouts[player], GameNetSession.own_options, sizeof GameNetSession.own_options);
  }
}

void NetRestoreSpeed(void) {
  // A session may have replaced the setting with the host's, so it is read again from the script's
  // variable.
  GameOptions.damage_rate_setting = static_cast<uint32_t>(SeqGetSysVar(kSpeedSysVar));
  GameApplyDamageRate();
}

void NetResetSession(void) {
  NetStores& s = GameNetStores;
  memset(s.setups, 0, sizeof s.setups);
  memset(s.player_values, 0, sizeof s.player_values);
  memset(s.flag_copy, 0, sizeof s.flag_copy);
  memset(s.values, 0, sizeof s.values);
  memset(s.accepted, 0, sizeof s.accepted);
  s.first_refused = 0;
  memset(s.host_settings, 0, sizeof s.host_settings);
  memset(&s.outgoing, 0, sizeof s.outgoing);
  // After an exchange row 0 may hold the other player's values, and saving it would lose this
  // console's own.
  if (GameNetSession.exchanged) return;
  memcpy(GameNetSession.own_options, GameOptions.control_layouts[0], sizeof GameNetSession.own_options);
}

int32_t NetInSession(void) { return AdhocGetLinkKind() != kAdhocKindNone ? 1 : 0; }

int32_t NetWatchLink(void) {
  const char* text = switch_or_error();
  if (text == nullptr && link_lost()) text = NetLostText;
  if (text == nullptr) return 1;
  NetConnectionLost(text);
  return 0;
}

int32_t NetWatchLinkTimed(int32_t* counter) {
  const char* text = switch_or_error();
  // The counter moves only when no error was found, and it is not reset here, so the caller zeroes
  // it before each wait.
  if (text == nullptr && ++*counter >= kNetStalledCalls) text = NetLostText;
  if (text == nullptr) return 1;
  NetConnectionLost(text);
  return 0;
}

void NetCountMismatch(void) { GameNetSession.mismatches += 1; }

int32_t NetConnectionLost(const char* text) {
  // Compares addresses, not words: only the NetLostText array itself can turn into the differs
  // text.
  if (text == NetLostText && GameNetSession.mismatches >= kNetMismatchLimit) {
    text = NetDiffersText;
    GameNetSession.mismatches = 0;
  }
  Step step = Step::show;
  int32_t frames_left = 0;
  for (;;) {
    wait_frame();
    if ((GameSysWork.power_flags & kPowerEventBits) != 0) {
      // Starts again from the dialog even if the links are already down; they are then taken down
      // once more after it closes.
      step = Step::show;
      continue;
    }
    switch (step) {
      case Step::show:
        SaveSetMessageId(-1);
        SaveSetMessageText(text);
        if (SaveStartDialog(kSaveDialogOk)) step = Step::shown;
        break;
      case Step::shown:
        if (SaveGetDialogKind() != kSaveDialogNone) break;
        NetTakeLinksDown();
        frames_left = kLostWaitFrames;
        step = Step::wait;
        break;
      case Step::wait:
        if (SaveGetLastResult() == kResultShowAgain) {
          step = Step::show;
          break;
        }
        // Ends early once the request returns 0. Otherwise 179 passes break here, and the 180th
        // brings the count to 0 and hands the game back without another request.
        if (--frames_left > 0 && AdhocCtlRequest(kRequestLost) != 0) break;
        hand_back();
        return 1;
    }
  }
}

}  // extern "C"
