/*
 * Turns a message kind and the message state in GameSaveDialog into a dialog request. The kind
 * picks the options and whether an error value or a text is shown. For a text, message ids 0-7
 * pick a fixed message, and other ids the custom text, converted from Shift-JIS to UTF-8.
 */
#include "network/save_messages.h"

#include "network/save_dialog.h"
#include "text/text_codes.h"

MsgDialogRequest GameMsgRequest;

namespace {

// The options of message kinds 30 to 37; bit 0x10 asks for Yes and No.
constexpr uint32_t kMessageOptions[] = {0x00, 0x01, 0x11, 0x111, 0x00, 0x10, 0x110, 0xA1};

// The fixed messages: lines joined by LF and CR. Message 2 holds the number between its two
// parts.
const char* const kMessages[] = {
    "Load failed.\n\rGame data use: Off.",
    "Game data corrupt; load failed.\n\rReinstall via DATA INSTALL\n\ron the title screen.\n\rGame data use: Off.",
    "Installing the game data needs\n\ranother ",
    "Game data already exists.\n\rOverwrite it?",
    "Installing the game data needs\n\r140 MB free on the media.\n\rCheck the battery level too.",
    "Game data installation\n\rwas cancelled.",
    "To use installed data, set\n\r\"Use Game Data\" to On in\n\rMain Menu > Settings.\n\rGame data use set to On.",
    "Use media of 256 MB\n\ror larger.",
};
constexpr int32_t kFixedMessages = sizeof kMessages / sizeof kMessages[0];
constexpr char kRoomSuffix[] = " MB free.\n\rDelete data?";
constexpr int32_t kRoomMessage = 2;

// Text stops at 511 bytes so that the terminator still fits; the rest of the added part is
// dropped.
void append(char* text, const char* more) {
  uint32_t used = 0;
  while (text[used] != '\0') ++used;
  uint32_t i = 0;
  for (; more[i] != '\0' && used + i + 1 < kMsgTextBytes; ++i) text[used + i] = more[i];
  text[used + i] = '\0';
}

void append_number(char* text) {
  // One element longer than the number and zeroed, so it ends in 0 even when all kSaveNumberChars
  // are used.
  uint16_t number[kSaveNumberChars + 1] = {};
  for (uint32_t i = 0; i < kSaveNumberChars && GameSaveDialog.number_text[i] != 0; ++i) {
    number[i] = GameSaveDialog.number_text[i];
  }
  char utf8[4 * kSaveNumberChars + 1];
  CodeUtf16ToUtf8(utf8, sizeof utf8, number);
  append(text, utf8);
}

void build_text(char* text) {
  const int32_t id = GameSaveDialog.message_id;
  text[0] = '\0';
  // Without a custom text the message stays empty.
  if (id < 0 || id >= kFixedMessages) {
    if (GameSaveDialog.custom_text != nullptr) CodeSjisToUtf8(text, kMsgTextBytes, GameSaveDialog.custom_text);
    return;
  }
  append(text, kMessages[id]);
  if (id != kRoomMessage) return;
  append_number(text);
  append(text, kRoomSuffix);
}

}  // namespace

extern "C" void SaveBuildMessage(MsgDialogRequest* request, int32_t kind) {
  // The kind must be 30-37, as it is the table index plus 30: kind 32 takes entry 2, 0x11.
  request->options = kMessageOptions[kind - kSaveDialogError];
  if (kind == kSaveDialogError) {
    request->error_value = GameSaveDialog.raw_result;
    return;
  }
  request->mode = 1;
  build_text(request->text);
  // A later text request shows the custom text unless a new id is set first. An error request
  // returns earlier and keeps the id.
  GameSaveDialog.message_id = -1;
}
