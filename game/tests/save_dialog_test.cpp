// The save dialogs recompiled over a scripted platform: every kind's request block against
// one built here from the request tables, the messages, the result table, the earlier titles
// in turn, the hold, the reset that lets a running dialog close, and the buffers taken twice.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "save_guest.h"

namespace save_test {
namespace {

using Block = std::vector<u8>;

// A field of the save data's constants file.
std::string constant(const std::string& name) {
  // Opened afresh on each call; a file that cannot be read or a name that is not there gives an
  // empty text.
  std::ifstream in(std::string(TALVOK_GAME_DATA_DIR) + "/save_constants.csv");
  std::string line;
  while (std::getline(in, line)) {
    // The comma belongs to the match, so a name that is the start of a longer one still finds its
    // own line. The value is the rest of the line, further commas included.
    if (line.rfind(name + ",", 0) == 0) return line.substr(name.size() + 1);
  }
  return {};
}

// Takes the hex digits two at a time, so a last odd digit is left out.
Block key_bytes() {
  const std::string hex = constant("key");
  Block key;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) key.push_back(static_cast<u8>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return key;
}

// Little-endian. Each byte is widened to u32 before its shift, so a top byte of 0x80 moved up by
// 24 does not overflow an int.
u32 get32(const Block& b, u32 at) {
  return static_cast<u32>(b[at]) | static_cast<u32>(b[at + 1]) << 8 | static_cast<u32>(b[at + 2]) << 16 |
         static_cast<u32>(b[at + 3]) << 24;
}
// Writes no terminator: the blocks start zeroed, so the byte after the text already ends it. The
// text must fit between the offset and the end of the block.
void put_text(Block& b, u32 at, const std::string& text) { std::memcpy(&b[at], text.data(), text.size()); }

// What a savedata kind carries, from the request tables.
struct KindRequest {
  int kind;
  // The word at offset 48, numbered apart from the kinds: kind 1 goes out as mode 3 and kind 4 as
  // mode 1, while kinds 9 to 11 share mode 8.
  u32 mode;
  // Each flag turns on a group of fields in expected_request(). names writes the title and the
  // save name, game_only the title alone; image means the buffer goes out filled, receive that it
  // starts zeroed.
  bool names, game_only, list, file, key, image, receive, texts, new_data, sizes;
};

// Kinds 9, 10 and 11 have equal rows and differ in the pointer slot they fill. Kinds 20 and 21
// carry nothing beyond the common fields.
constexpr KindRequest kKinds[] = {
    {1, 3, true, false, false, true, true, true, false, true, false, false},
    {2, 2, true, false, false, true, true, false, true, false, false, false},
    {3, 7, false, false, false, false, true, false, false, false, false, false},
    {4, 1, true, false, false, true, true, true, false, true, false, false},
    {5, 0, true, false, false, true, true, false, true, false, false, false},
    {6, 5, false, true, true, true, true, true, false, true, true, false},
    {7, 4, false, true, true, true, true, false, true, false, false, false},
    {8, 6, false, true, true, false, true, false, false, false, false, false},
    {9, 8, true, false, false, true, true, false, true, true, false, true},
    {10, 8, true, false, false, true, true, false, true, true, false, true},
    {11, 8, true, false, false, true, true, false, true, true, false, true},
    {20, 0, false, false, false, false, false, false, false, false, false, false},
    {21, 0, false, false, false, false, false, false, false, false, false, false},
};

class SaveDialogTest : public ::testing::Test {
 protected:
  SaveDialogTest() {
    guest.call(symbols::sym_SaveInit, {});
    guest.call(symbols::sym_SaveAllocBuffers, {});
  }
  // 1 means the kind was taken, which for 12 opens no dialog; 0 means refused. The reset, 99,
  // answers 0 as well.
  int start(int kind) { return static_cast<int>(guest.call(symbols::sym_SaveStartDialog, {static_cast<u32>(kind)})); }
  void update() { guest.call(symbols::sym_SaveUpdateDialog, {}); }
  int kind() { return static_cast<int>(guest.call(symbols::sym_SaveGetDialogKind, {})); }
  int last_result() { return static_cast<int>(guest.call(symbols::sym_SaveGetLastResult, {})); }
  // Frames until the running dialog has closed.
  void run_to_close() {
    // Ten frames bound the wait, so a dialog that stays open fails the test and does not hang it.
    // The ASSERT below leaves this helper alone; the calling test goes on.
    for (int frame = 0; frame < 10 && kind() != 0; ++frame) update();
    ASSERT_EQ(kind(), 0);
  }
  std::string text_at(u32 address, u32 width) { return guest.runtime().memory.read_string(address, width); }

  // The block the request tables give for the kind; pointer fields are taken from the block
  // the game wrote and checked apart.
  Block expected_request(const KindRequest& k, const Block& written) {
    // Starting from zeros checks the fields a kind leaves alone too: a stray write by the game
    // shows as a difference.
    Block b(1536, 0);
    put32(b, 0, 1536);
    // The four priorities are set relative to kPriority. A smaller number runs first on the PSP,
    // so each of them comes before a thread at kPriority.
    const u32 p = SaveGuest::kPriority;
    put32(b, 12, p - 8);
    put32(b, 16, p - 6);
    put32(b, 20, p - 7);
    put32(b, 24, p - 9);
    put32(b, 48, k.mode);
    // The overwrite word stands at 1 without a call of SaveSetOverwrite.
    put32(b, 56, 1);
    if (k.names || k.game_only) put_text(b, 60, "QXRV52804");
    if (k.names) put_text(b, 76, "0000");
    // Copying the game's pointer makes this word equal by construction; the test follows it and
    // checks the list itself.
    if (k.list) put32(b, 96, get32(written, 96));
    if (k.file) put_text(b, 100, "DATA.BIN");
    if (k.image || k.receive) {
      put32(b, 116, guest.data_buffer());
      put32(b, 120, 0x24000);
    }
    // The data size at 124 is the full buffer for saves and 4 for kinds 9 to 11; it stays 0 for
    // the plain loads, which fill in just the buffer and its size.
    if (k.image) put32(b, 124, 0x24000);
    if (k.sizes) put32(b, 124, 4);
    if (k.texts) {
      put_text(b, 128, "TALVOK: Quorrin 7");
      put_text(b, 256, "Save Data");
      put_text(b, 384, constant("detail"));
      b[1408] = 1;
    }
    if (k.new_data) put32(b, 1476, get32(written, 1476));
    // One of three neighbouring slots: kind 9 uses offset 1488, kind 10 uses 1492 and kind 11 uses
    // 1496.
    if (k.sizes) put32(b, 1488 + 4 * static_cast<u32>(k.kind - 9), get32(written, 1488 + 4 * static_cast<u32>(k.kind - 9)));
    if (k.key) {
      const Block key = key_bytes();
      std::copy(key.begin(), key.end(), b.begin() + 1500);
    }
    return b;
  }

  SaveGuest guest;
};

TEST_F(SaveDialogTest, EverySavedataKindFillsItsRequestFromTheTables) {
  auto& memory = guest.runtime().memory;
  for (const KindRequest& k : kKinds) {
    const u32 buffer = guest.data_buffer();
    // A non-zero pattern over the whole buffer, so bytes the game neither clears nor overwrites
    // stand out in the comparisons below.
    for (u32 i = 0; i < 0x24000; i += 4) memory.store32(buffer + i, 0xABABABAB);
    ASSERT_EQ(start(k.kind), 1) << k.kind;
    EXPECT_EQ(kind(), k.kind);
    const Block& written = guest.savedata.request;
    EXPECT_EQ(written, expected_request(k, written)) << "kind " << k.kind;
    if (k.list) {
      // Entries take 20 bytes each: the names "0000" to "0019", then an empty one as the end. Kind
      // 6 has "NEW" in the 21st place, which moves the end one further.
      const u32 list = get32(written, 96);
      for (u32 n = 0; n < 20; ++n) {
        char name[8];
        std::snprintf(name, sizeof name, "%04u", n);
        EXPECT_EQ(text_at(list + 20 * n, 20), name) << k.kind;
      }
      EXPECT_EQ(text_at(list + 20 * 20, 20), k.new_data ? "NEW" : "") << k.kind;
      if (k.new_data) {
        EXPECT_EQ(text_at(list + 20 * 21, 20), "") << "kind 6 ends at the 22nd";
      }
    }
    if (k.new_data) {
      const u32 record = get32(written, 1476);
      for (u32 w = 0; w < 4; ++w) EXPECT_EQ(guest.word(record + 4 * w), 0u);
      EXPECT_EQ(text_at(guest.word(record + 16), 16), "New Data");
    }
    if (k.sizes) {
      const u32 record = get32(written, 1488 + 4 * static_cast<u32>(k.kind - 9));
      // The record length goes by kind: 20 bytes for 9, 64 for 10 and 28 for 11. Kind 10's begins
      // with the title and the save name; the other two are expected as zeros.
      const u32 bytes[] = {20, 64, 28};
      const Block contents = guest.bytes(record, bytes[k.kind - 9]);
      Block expected(bytes[k.kind - 9], 0);
      if (k.kind == 10) {
        put_text(expected, 0, "QXRV52804");
        put_text(expected, 16, "0000");
      }
      EXPECT_EQ(contents, expected) << k.kind;
    }
    // A load receives into a zeroed buffer; a save's buffer is the image and zeros.
    const Block data = guest.bytes(buffer, 0x24000);
    if (k.receive) {
      EXPECT_EQ(data, Block(0x24000, 0)) << "kind " << k.kind;
    }
    if (k.image) {
      Block expected = guest.image();
      expected.resize(0x24000, 0);
      EXPECT_EQ(data, expected) << "kind " << k.kind;
    }
    // The next start in the loop would be refused while this dialog runs.
    run_to_close();
  }
}

TEST_F(SaveDialogTest, TheEarlierTitlesAreTriedInTurn) {
  struct Title {
    const char* game;
    u32 secure;
    bool key;
  };
  const Title titles[] = {{"QXRV41730", 1, false}, {"QXRV58216", 1, false}, {"QXRV63047", 2, true},
                          {"QXRV36921", 0, true},  {"QXRV27594", 0, true},  {"QXRV85163", 0, true}};
  guest.savedata.result = 0x80110307;  // no such save: 43
  const Block key = key_bytes();
  // Seven tries over six titles, so the last shows the turn coming round: 6 % 6 picks the first
  // again.
  for (int attempt = 0; attempt < 7; ++attempt) {
    ASSERT_EQ(start(22), 1);
    const Block& r = guest.savedata.request;
    const Title& t = titles[attempt % 6];
    EXPECT_EQ(text_at(guest.savedata.request_address + 60, 16), t.game) << attempt;
    EXPECT_EQ(get32(r, 1516), t.secure) << attempt;
    EXPECT_EQ(Block(r.begin() + 1500, r.begin() + 1516), t.key ? key : Block(16, 0)) << attempt;
    EXPECT_EQ(get32(r, 48), 0u);
    EXPECT_EQ(text_at(guest.savedata.request_address + 76, 20), "0000");
    EXPECT_EQ(text_at(guest.savedata.request_address + 100, 16), "DATA.BIN");
    EXPECT_EQ(get32(r, 120), 0x24000u);
    run_to_close();
    EXPECT_EQ(last_result(), 43);
  }
  // After an outcome but no save, a broken save or success (44; 39, a failed save) the next
  // try starts again at the first.
  for (const u32 word : {0x80110308u, 0x80110383u}) {
    // This try moves the turn on, so a return to the first title can be told from standing still.
    // In the first round it takes QXRV58216, the failing try takes QXRV63047, and the one after
    // must be QXRV41730 again.
    ASSERT_EQ(start(22), 1);
    run_to_close();
    guest.savedata.result = word;
    ASSERT_EQ(start(22), 1);
    run_to_close();
    guest.savedata.result = 0x80110307;
    ASSERT_EQ(start(22), 1);
    EXPECT_EQ(text_at(guest.savedata.request_address + 60, 16), "QXRV41730") << std::hex << word;
    run_to_close();
  }
}

TEST_F(SaveDialogTest, ResultWordsMapByTheTable) {
  // Several words may share a code, as 0x80110344 and 0x80110384 share 40. Words the table does
  // not know, such as 0x80110303, 0x80110007 and 3, end at 47.
  const std::pair<u32, int> rows[] = {
      {0, 0},           {1, 1},           {2, 2},           {0x80110001, 16}, {0x80110006, 21},
      {0x80110300, 36}, {0x801103C1, 37}, {0x80110342, 38}, {0x80110383, 39}, {0x80110344, 40},
      {0x80110384, 40}, {0x80110385, 41}, {0x80110306, 42}, {0x80110347, 43}, {0x801103C8, 44},
      {0x80110309, 48}, {0x80110303, 47}, {0x80110007, 47}, {3, 47},
  };
  for (const auto& [word, code] : rows) {
    guest.savedata.result = word;
    guest.savedata.answer = word;  // the abort status maps by the same table
    ASSERT_EQ(start(3), 1);
    run_to_close();
    EXPECT_EQ(last_result(), code) << std::hex << word;
    EXPECT_EQ(static_cast<int>(guest.call(symbols::sym_SaveGetAbortResult, {})), code) << std::hex << word;
    // Codes 0 and 1 are no failure; from 2 on the function answers 1.
    EXPECT_EQ(guest.call(symbols::sym_SaveResultIsFailure, {}), static_cast<u32>(code) > 1 ? 1u : 0u);
    EXPECT_EQ(guest.call(symbols::sym_SaveGetRawResult, {}), word);
  }
  // A message dialog's result knows only 0-2 and 16-21.
  guest.message.result = 0x80110307;
  // After a savedata dialog this word gives 43; here it ends at 47, so the two sorts of dialog are
  // mapped apart.
  ASSERT_EQ(start(30), 1);
  run_to_close();
  EXPECT_EQ(last_result(), 47);
}

// options is the word expected at offset 572. The rows that expect the caller's own text have id
// -1 or 8.
struct MessageCase {
  int kind;
  int id;
  u32 options;
  const char* text;
};

TEST_F(SaveDialogTest, MessagesCarryTheirTextAndOptions) {
  // This "12" turns up in the expected text of kind 32, "another 12 MB free".
  guest.call(symbols::sym_SaveSetMessageParam, {guest.put_bytes(SaveGuest::kArea, std::vector<u8>{'1', '2', 0, 0, 0, 0, 0, 0})});
  const std::string own = "Own text";
  const u32 custom = guest.put_bytes(SaveGuest::kArea + 0x40, std::vector<u8>(own.c_str(), own.c_str() + own.size() + 1));
  guest.call(symbols::sym_SaveSetMessageText, {custom});
  // The code table the boot loads, here with the single-byte codes of the own text only.
  const u32 table = SaveGuest::kArea + 0x10000;
  // Entries are two bytes wide and indexed by the byte's value. Each character used maps to
  // itself, so the own text comes out unchanged.
  for (const char c : own) guest.runtime().memory.store16(table + 2 * static_cast<u8>(c), static_cast<u8>(c));
  guest.set_word(symbols::sym_GameCodeTables, table);
  const MessageCase cases[] = {
      {31, 0, 0x01, "Load failed.\n\rGame data use: Off."},
      {32, 2, 0x11, "Installing the game data needs\n\ranother 12 MB free.\n\rDelete data?"},
      {33, 6, 0x111,
       "To use installed data, set\n\r\"Use Game Data\" to On in\n\rMain Menu > Settings.\n\rGame data use set to On."},
      {34, 7, 0x00, "Use media of 256 MB\n\ror larger."},
      {35, -1, 0x10, "Own text"},
      {36, 8, 0x110, "Own text"},
      {37, 5, 0xA1, "Game data installation\n\rwas cancelled."},
  };
  for (const MessageCase& c : cases) {
    // Set anew for each case, because a start uses the id up and leaves -1.
    guest.call(symbols::sym_SaveSetMessageId, {static_cast<u32>(c.id)});
    ASSERT_EQ(start(c.kind), 1) << c.kind;
    const Block& r = guest.message.request;
    // The message block has 708 bytes and the same head as the savedata one: its size, then the
    // four priorities at 12 to 24. Word 52 is 1 for a text and 0 for an error code.
    Block expected(708, 0);
    put32(expected, 0, 708);
    const u32 p = SaveGuest::kPriority;
    put32(expected, 12, p - 8);
    put32(expected, 16, p - 6);
    put32(expected, 20, p - 7);
    put32(expected, 24, p - 9);
    put32(expected, 52, 1);
    put_text(expected, 60, c.text);
    put32(expected, 572, c.options);
    EXPECT_EQ(r, expected) << c.kind << ": " << text_at(guest.message.request_address + 60, 512);
    EXPECT_EQ(static_cast<int>(guest.call(symbols::sym_SaveGetMessageId, {})), -1) << "used up by " << c.kind;
    guest.message.answer = 2;
    run_to_close();
    EXPECT_EQ(guest.call(symbols::sym_SaveGetDialogAnswer, {}), 2u);
  }
  // The error kind shows the platform's text for the last raw result and keeps the id.
  guest.savedata.result = 0x80110305;
  // Run for its result alone: the raw word it leaves must turn up at offset 56 of the error
  // request.
  ASSERT_EQ(start(3), 1);
  run_to_close();
  guest.call(symbols::sym_SaveSetMessageId, {4});
  ASSERT_EQ(start(30), 1);
  EXPECT_EQ(get32(guest.message.request, 52), 0u);
  EXPECT_EQ(get32(guest.message.request, 56), 0x80110305u);
  EXPECT_EQ(guest.message.request[60], 0);
  EXPECT_EQ(guest.call(symbols::sym_SaveGetMessageId, {}), 4u);
  guest.message.answer = 7;
  run_to_close();
  EXPECT_EQ(guest.call(symbols::sym_SaveGetDialogAnswer, {}), 0u) << "only 1-3 are answers";
}

TEST_F(SaveDialogTest, StartsAreRefusedWhileOneRunsAndOverwriteIsZeroOrOne) {
  EXPECT_EQ(start(99), 0) << "nothing runs";
  EXPECT_EQ(start(12), 1) << "a kind of no dialog";
  EXPECT_EQ(kind(), 0);
  EXPECT_EQ(guest.savedata.starts + guest.message.starts, 0u);
  // 5 must arrive as 1: what counts is whether the value is zero.
  guest.call(symbols::sym_SaveSetOverwrite, {5});
  ASSERT_EQ(start(3), 1);
  EXPECT_EQ(get32(guest.savedata.request, 56), 1u);
  EXPECT_EQ(start(2), 0) << "one runs";
  // Two reads with no frame between them give 1 and then 2, so the status has to come from the
  // platform at each call and not from a copy made by update().
  EXPECT_EQ(guest.call(symbols::sym_SaveGetDialogStatus, {}), 1u) << "initialising";
  EXPECT_EQ(guest.call(symbols::sym_SaveGetDialogStatus, {}), 2u) << "the platform's status, read now";
  update();
  EXPECT_EQ(guest.call(symbols::sym_SaveGetDialogStatus, {}), 3u);
  run_to_close();
  guest.call(symbols::sym_SaveSetOverwrite, {0});
  ASSERT_EQ(start(3), 1);
  EXPECT_EQ(get32(guest.savedata.request, 56), 0u);
  run_to_close();
  // A refused start must leave kind and status at 0, or the game would seem to have a dialog
  // running.
  guest.savedata.start_answer = 0x80110001;
  EXPECT_EQ(start(3), 0) << "the platform refused";
  EXPECT_EQ(kind(), 0);
  EXPECT_EQ(guest.call(symbols::sym_SaveGetDialogStatus, {}), 0u);
}

TEST_F(SaveDialogTest, TheHoldRunsUntilTheReset) {
  ASSERT_EQ(start(40), 1);
  EXPECT_EQ(kind(), 40);
  // The hold reports status 2, like a visible dialog, with none open on the platform. Its reset is
  // therefore complete at once, and the next start needs no frames in between.
  EXPECT_EQ(guest.call(symbols::sym_SaveGetDialogStatus, {}), 2u);
  update();
  EXPECT_EQ(kind(), 40);
  EXPECT_EQ(start(3), 0);
  EXPECT_EQ(start(99), 0);
  EXPECT_EQ(kind(), 0);
  EXPECT_EQ(start(3), 1) << "no platform dialog was left behind";
  run_to_close();
}

TEST_F(SaveDialogTest, AResetLetsTheRunningDialogCloseWithoutTakingItsResult) {
  // The first dialog leaves 0 as the last result. The next is given 0x80110385, which maps to 41,
  // so a result taken after the reset would be seen.
  guest.savedata.result = 0;
  ASSERT_EQ(start(3), 1);
  run_to_close();
  guest.savedata.result = 0x80110385;
  ASSERT_EQ(start(1), 1);
  update();  // the platform dialog is visible
  EXPECT_EQ(start(99), 0);
  EXPECT_EQ(kind(), 0) << "the caller forgets it at once";
  EXPECT_EQ(start(2), 0) << "the platform dialog is still closing";
  // kind() is already 0, so run_to_close() would return without a single update; the frames are
  // counted out here to let the platform dialog shut down.
  for (int frame = 0; frame < 5; ++frame) update();
  EXPECT_EQ(guest.savedata.status, 0) << "stepped to its close";
  // One shutdown for the first dialog and one for the dialog that was reset.
  EXPECT_EQ(guest.savedata.shutdowns, 2u);
  EXPECT_EQ(last_result(), 0) << "its result is not taken";
  EXPECT_EQ(start(2), 1) << "a later save dialog starts";
  run_to_close();

  ASSERT_EQ(start(1), 1);
  EXPECT_EQ(start(99), 0);
  // No update comes between the reset and this call, so freeing has to step the dialog to its
  // close itself; the request still points at the data buffer.
  guest.call(symbols::sym_SaveFreeBuffers, {});
  EXPECT_EQ(guest.savedata.status, 0) << "the buffers are freed after it closed";
  EXPECT_EQ(guest.data_buffer(), 0u);
}

// The menus' buffers taken again while held (the test heap has room for one data buffer
// only): the held ones are kept, the stamp filled afresh; once freed, they are all back.
TEST_F(SaveDialogTest, BuffersTakenAgainWhileHeldAreKept) {
  const u32 data = guest.data_buffer(), stamp = guest.stamp_buffer();
  ASSERT_NE(data, 0u);
  ASSERT_NE(stamp, 0u);
  // A value other than the fill pattern, so the check below can tell a stamp filled again from one
  // left as it was.
  guest.set_word(stamp, 31);
  guest.call(symbols::sym_SaveAllocBuffers, {});
  EXPECT_EQ(guest.data_buffer(), data);
  EXPECT_EQ(guest.stamp_buffer(), stamp);
  EXPECT_EQ(guest.word(stamp), 0x0F0F0F0Fu);
  guest.call(symbols::sym_SaveFreeBuffers, {});
  EXPECT_EQ(guest.data_buffer(), 0u);
  guest.call(symbols::sym_SaveAllocBuffers, {});
  EXPECT_EQ(guest.data_buffer(), data) << "nothing was lost on the heap";
  EXPECT_EQ(guest.stamp_buffer(), stamp);
}

}  // namespace
}  // namespace save_test
