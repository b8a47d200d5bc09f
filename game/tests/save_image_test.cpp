// The save image recompiled: loaded images judged and taken (the edge cases of scrambling
// and loading as one table), the stamps, and the loaded fields that are reset.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

#include "save_guest.h"
#include "shared/save_record.h"

namespace save_test {
namespace {

constexpr u32 kVersion = offsetof(SaveRecord, version);
constexpr u32 kValue16 = offsetof(SaveRecord, value16);
constexpr u32 kSetups = offsetof(SaveRecord, setups);
constexpr u32 kItemSlots = offsetof(SaveRecord, item_slots);
constexpr u32 kUnlocks = offsetof(SaveRecord, unlock_flags);

// Starts each test from an initialised record with its stamp committed and the dialog buffers
// allocated. The buffers have to exist before save() or the buffer helpers run, since these write
// through the address the guest returns.
class SaveImageTest : public ::testing::Test {
 public:
  SaveImageTest() {
    guest.call(symbols::sym_SaveInit, {});
    guest.call(symbols::sym_SaveCommitStamp, {});
    guest.call(symbols::sym_SaveAllocBuffers, {});
  }
  u32 save_word(u32 offset) { return guest.word(symbols::sym_GameSave + offset); }
  void set_save_word(u32 offset, u32 value) { guest.set_word(symbols::sym_GameSave + offset, value); }
  // The record's bytes from the unlock flags on; a save's preparation rewrites the options
  // and rankings before them.
  void set_body(const std::function<u8(u32)>& byte) {
    // The callback gets the offset in the record, not the distance from the unlock flags, so its
    // first argument is kUnlocks.
    for (u32 i = kUnlocks; i < kRecordBytes; ++i) guest.runtime().memory.store8(symbols::sym_GameSave + i, byte(i));
  }
  // A save as the dialog makes it: prepared, scrambled and copied to the data buffer, and the
  // stamp committed once it is written.
  void save(kelprun::u64 tick) {
    // The tick goes in before the preparation, which reads the clock into the record's header.
    guest.set_tick(tick);
    guest.call(symbols::sym_SavePrepare, {});
    guest.call(symbols::sym_SaveScramble, {});
    const u32 buffer = guest.data_buffer();
    // The whole 0x24000 bytes are cleared, not just the record's length, so nothing of an earlier
    // load is left behind the image.
    for (u32 i = 0; i < 0x24000; i += 4) guest.set_word(buffer + i, 0);
    guest.put_bytes(buffer, guest.image());
    // The commit makes this save the one later images are compared with; a load straight
    // afterwards compares as 1, the same save.
    guest.call(symbols::sym_SaveCommitStamp, {});
  }
  // Imitates a short read: the bytes before the offset stay and the rest of the record's length is
  // zero.
  void clear_buffer(u32 from) {
    for (u32 i = from; i < kRecordBytes; ++i) set_buffer_byte(i, 0);
  }
  u8 buffer_byte(u32 offset) { return guest.runtime().memory.load8(guest.data_buffer() + offset); }
  void set_buffer_byte(u32 offset, u8 value) { guest.runtime().memory.store8(guest.data_buffer() + offset, value); }
  std::vector<u8> options() { return guest.bytes(symbols::sym_GameOptions, kOptionsBytes); }
  SaveGuest guest;
};

// One load. The compare column holds 0 when nothing has been saved yet, 1 for the same stamp, 2
// for another stamp and 3 for a body that does not match its sum. The applied column says whether
// the body is taken, which the compare result alone does not decide.
struct LoadCase {
  const char* name;
  std::function<void(SaveImageTest&)> arrange;  // leaves the loaded image in the data buffer
  int compare;
  bool applied;
};

TEST_F(SaveImageTest, LoadedImagesAreJudgedAndTakenOnlyWhenWhole) {
  // Puts every byte value into the body, so any key from 1 to 255 would collide with one of them
  // and the image has to stay plain.
  const auto all_values = [](u32 i) { return static_cast<u8>(i % 256); };
  const LoadCase cases[] = {
      {"right after start-up", [](SaveImageTest&) {}, 0, false},
      {"the same save", [](SaveImageTest& t) { t.save(500); }, 1, true},
      {"another save",
       [](SaveImageTest& t) {
         t.save(500);
         // Changes the stamp in the record, not in the image: 500 was saved and 2000 is now
         // remembered, so the sum still holds but the stamps differ.
         t.set_save_word(64, 2000);
       },
       2, true},
      {"every value: plain",
       [&](SaveImageTest& t) {
         t.set_body(all_values);
         t.save(700);
       },
       1, true},
      {"a plain image's B changed",
       [&](SaveImageTest& t) {
         t.set_body(all_values);
         t.save(700);
         // A first byte of 0xFF already means key 0, so B takes no part in the decoding.
         t.set_buffer_byte(1, static_cast<u8>(t.buffer_byte(1) + 1));
       },
       1, true},
      {"one body byte changed",
       [](SaveImageTest& t) {
         t.save(900);
         t.set_buffer_byte(5000, static_cast<u8>(t.buffer_byte(5000) ^ 0x01));
       },
       3, false},
      {"another version",
       [](SaveImageTest& t) {
         // The image is saved with '9' in its version and the record then gets its '0' back, so
         // the stamps agree and the versions do not.
         t.guest.runtime().memory.store8(symbols::sym_GameSave + kVersion + 10, '9');
         t.save(900);
         t.guest.runtime().memory.store8(symbols::sym_GameSave + kVersion + 10, '0');
       },
       1, false},
      {"an empty DATA.BIN",
       [](SaveImageTest& t) {
         t.save(900);
         // Zeros decode to zeros under any key, so the sum 0 matches the stored 0 and the result
         // is 2, not 3. The version is zero as well, and the body is refused.
         t.clear_buffer(0);
       },
       2, false},
      {"100 bytes of DATA.BIN",
       [](SaveImageTest& t) {
         t.save(900);
         // The stored sum in bytes 24 and 25 survives while the body behind byte 100 is lost, so
         // the two disagree.
         t.clear_buffer(100);
       },
       3, false},
  };
  for (const LoadCase& c : cases) {
    // Each row begins anew, as the guest is shared and the row before may have left its stamp,
    // record and image behind.
    guest.call(symbols::sym_SaveInit, {});
    guest.call(symbols::sym_SaveCommitStamp, {});
    clear_buffer(0);
    set_save_word(kValue16, 0x1234);
    c.arrange(*this);
    // The record moves on after the save; an applied image brings the saved value back.
    const u32 saved_value = save_word(kValue16) & 0xFFFF;
    set_save_word(kValue16, 0x4321);
    const auto options_before = options();
    // Compared before applying, because a taken image replaces the record that the comparison
    // reads.
    EXPECT_EQ(static_cast<int>(guest.call(symbols::sym_SaveCompareImage, {})), c.compare) << c.name;
    // The call returns 1 for refused images too; value16 shows whether the body was taken.
    EXPECT_EQ(guest.call(symbols::sym_SaveApplyImage, {}), 1u) << c.name;
    EXPECT_EQ(save_word(kValue16) & 0xFFFF, c.applied ? saved_value : 0x4321u) << c.name;
    if (!c.applied) {
      EXPECT_EQ(options(), options_before) << c.name;
    }
  }
}

TEST_F(SaveImageTest, AnImageOfAnotherVersionKeepsTheBodyButTakesTheStamp) {
  save(4242);
  guest.set_tick(9999);
  guest.call(symbols::sym_SavePrepare, {});
  // A damaged body must leave even the header alone: tick 9999 stays and the image's 4242 is not
  // taken.
  set_buffer_byte(5000, static_cast<u8>(buffer_byte(5000) ^ 0x80));
  guest.call(symbols::sym_SaveApplyImage, {});
  EXPECT_EQ(save_word(8), 9999u) << "a wrong sum changes nothing";

  guest.runtime().memory.store8(symbols::sym_GameSave + kVersion, 'X');
  save(5151);
  guest.runtime().memory.store8(symbols::sym_GameSave + kVersion, 'T');
  guest.call(symbols::sym_SavePrepare, {});
  set_save_word(kValue16, 0x0707);
  guest.call(symbols::sym_SaveApplyImage, {});
  EXPECT_EQ(save_word(kValue16) & 0xFFFF, 0x0707u) << "the body stays";
  EXPECT_EQ(save_word(8), 5151u) << "the header's tick is the stamp's";
  // The header's random word at 16 has to be the stamp's copy at 72, so both parts of the stamp
  // were taken.
  EXPECT_EQ(save_word(16), save_word(72));
}

TEST_F(SaveImageTest, StampsAreRememberedAndCompared) {
  guest.call(symbols::sym_SaveFreeBuffers, {});
  // Without buffers there is nowhere to keep a stamp: remembering returns 0 and matching returns
  // -1, distinct from 0 for a mismatch.
  EXPECT_EQ(guest.call(symbols::sym_SaveRememberStamp, {}), 0u);
  EXPECT_EQ(static_cast<int>(guest.call(symbols::sym_SaveStampMatches, {})), -1);
  guest.call(symbols::sym_SaveAllocBuffers, {});
  save(31);
  EXPECT_EQ(guest.word(guest.stamp_buffer()), 0x0F0F0F0Fu);
  EXPECT_EQ(guest.call(symbols::sym_SaveStampMatches, {}), 0u) << "0x0F bytes match no stamp";
  EXPECT_EQ(guest.call(symbols::sym_SaveRememberStamp, {}), 1u);
  EXPECT_EQ(guest.word(guest.stamp_buffer()), 31u);
  EXPECT_EQ(guest.call(symbols::sym_SaveStampMatches, {}), 1u);
  // A later commit does not touch the remembered stamp, so 31 is held against 32 and no longer
  // matches.
  save(32);
  EXPECT_EQ(guest.call(symbols::sym_SaveStampMatches, {}), 0u);
}

TEST_F(SaveImageTest, LoadedFieldsOutsideTheTablesAreReset) {
  constexpr u32 kSetup = sizeof(SaveSetupEntry);
  const auto setup_at = [&](u32 n, u32 field) { return symbols::sym_GameSave + kSetups + n * kSetup + field; };
  auto& memory = guest.runtime().memory;
  // Setups 1 to 3 each hold one value just past a limit: character 92, colour 4 and id 479. Setup
  // 4 holds the last accepted ones, 91, 3 and 478, and must come through unchanged.
  memory.store16(setup_at(1, offsetof(SaveSetupEntry, character)), 92);
  memory.store16(setup_at(2, offsetof(SaveSetupEntry, colour) + 2), 4);
  memory.store16(setup_at(3, offsetof(SaveSetupEntry, names) + 8), 479);
  memory.store16(setup_at(4, offsetof(SaveSetupEntry, names) + 8), 478);
  memory.store16(setup_at(4, offsetof(SaveSetupEntry, character) + 2), 91);
  memory.store16(setup_at(4, offsetof(SaveSetupEntry, colour)), 3);
  memory.store16(symbols::sym_GameSave + kItemSlots + 2 * 2, 0xFFFF);
  memory.store16(symbols::sym_GameSave + kItemSlots + 3 * 2, 478);
  save(12);
  // Taken after the save, because its preparation rewrites part of the record.
  const auto loaded = guest.record();
  // Gives the defaults to compare resets with, and clears the bad values so that what follows can
  // come only from the image.
  guest.call(symbols::sym_SaveInit, {});
  const auto fresh = guest.record();
  guest.call(symbols::sym_SaveApplyImage, {});
  const auto applied = guest.record();

  const auto setup = [](const std::vector<u8>& record, u32 n) {
    return std::vector<u8>(record.begin() + kSetups + n * kSetup, record.begin() + kSetups + (n + 1) * kSetup);
  };
  for (const u32 n : {1u, 2u, 3u}) EXPECT_EQ(setup(applied, n), setup(fresh, n)) << "setup " << n << " is reset";
  EXPECT_EQ(setup(applied, 4), setup(loaded, 4)) << "478, 91 and 3 are in the tables";
  // Slots are two bytes wide, so slot 2 is at +4, slot 3 at +6 and slot 5 at +10.
  EXPECT_EQ(static_cast<int16_t>(memory.load16(symbols::sym_GameSave + kItemSlots + 4)), 3) << "slot 2's reset";
  EXPECT_EQ(memory.load16(symbols::sym_GameSave + kItemSlots + 6), 478u);
  EXPECT_EQ(memory.load16(symbols::sym_GameSave + kItemSlots + 10), 253u) << "253 is the empty slot";
  const std::vector<std::string> expected = {
      "[game] save: setup 1 holds a character outside the tables; reset\n",
      "[game] save: setup 2 holds a colour outside the tables; reset\n",
      "[game] save: setup 3 holds an id outside the tables; reset\n",
      "[game] save: item slot 2 holds -1; reset\n"};
  // Compares everything printed since the guest was built, so an additional line or another order
  // fails too.
  EXPECT_EQ(guest.lines(), expected);
}

}  // namespace
}  // namespace save_test
