#include "adhoc_session.h"

#include "battle/battle_state.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "network/adhoc_link.h"
#include "network/save_dialog.h"
#include "network/save_messages.h"
#include "sdk/string.h"
#include "text/text_codes.h"

namespace {

constexpr float kStartColour[4] = {0.2f, 0.2f, 0.2f, 1.0f};
// As the message dialog shows them: UTF-8, the cross button U+00D7.
constexpr char kLostShown[] = "Connection lost.\nPress \xC3\x97 to return to the main menu.";
constexpr char kSwitchShown[] =
    "Connection lost.\nThe WLAN/WIRELESS switch was turned off.\nPress \xC3\x97 to return to the main menu.";
constexpr char kDiffersShown[] =
    "Your game data differs from your opponent's.\nA network error occurred. Disconnecting.\nPress \xC3\x97 to "
    "return to the main menu.";

uint16_t jis_to_ucs[kCodeTableEntries];

// The code table the dialog's texts need (the game reads its own from the packs): LF, ASCII
// and the cross button.
void install_code_table() {
  jis_to_ucs['\n'] = '\n';
  for (uint32_t c = 0x20; c < 0x7F; ++c) jis_to_ucs[c] = static_cast<uint16_t>(c);
  const uint8_t cross[] = {0x81, 0x7E};
  const uint8_t* cursor = cross;
  jis_to_ucs[SjisDecodeChar(&cursor) & (kCodeTableEntries - 1)] = 0xD7;
  GameCodeTables.jis_to_ucs = jis_to_ucs;
}

}  // namespace

void adhoc_session_start(void) {
  static bool drawing = false;
  if (!drawing) {
    TaskInit();
    SaveDialogInit();
    SysGuInit(kStartColour);
    // As the main loop starts: the default view for the frames.
    SysLoadBegin();
    install_code_table();
    drawing = true;
  }
  GameBattle.game_mode = kGameModeWireless;
  AdhocSetLinkKind(kAdhocKindOneToOne);
}

AdhocShownText adhoc_shown_text(void) {
  if (strcmp(GameMsgRequest.text, kLostShown) == 0) return kShownLost;
  if (strcmp(GameMsgRequest.text, kSwitchShown) == 0) return kShownSwitch;
  if (strcmp(GameMsgRequest.text, kDiffersShown) == 0) return kShownDiffers;
  return kShownOther;
}
