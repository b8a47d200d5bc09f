/*
 * Checks that rebuild_pack applies word patches and picture changes to a pack and gives back one
 * that still passes the game's own check. Most tests start from the three members of sample,
 * rebuild through the small wrapper, and compare entries unpacked with entry_of or the tables of
 * both packs. A change that does not fit must refuse the whole rebuild and leave its reason in the
 * message. Members that no change touches must keep their stored bytes.
 */
#include "talvok/merge/rebuild_pack.h"

#include <gtest/gtest.h>

#include "merge_fixture.h"
#include "talvok/disc/fpk.h"
#include "talvok/disc/pack_lz.h"

namespace talvok::test {
namespace {

using disc_writer::picture_record;
using disc_writer::write_fpk;
using disc_writer::write_picture_set;

const std::string kScript = std::string(3000, 'a') + "the script's words";

std::vector<u8> sample() {
  // The script starts with the words 0x10, 0x20 and 0x30 at offsets 0, 4 and 8, which the patches
  // below name as their old values. With the 3018 bytes of kScript the member is 3030 bytes long,
  // not a multiple of 4.
  return bytes_of(write_fpk({{"script.seq", words({0x10, 0x20, 0x30}) + kScript, true},
                             {"menu.ttd", write_picture_set({picture_record("one", "1111"), picture_record("two", "22")}), true},
                             {"other.bin", std::string(500, 'o'), true}}));
}

std::vector<u8> entry_of(const std::vector<u8>& pack, const std::string& name) {
  std::string message;
  auto bytes = pack_entry(pack, name, message);
  EXPECT_TRUE(bytes) << message;
  // A missing entry is recorded as a failure and comes back empty, so the test goes on to its own
  // comparison without reading an empty optional.
  return bytes.value_or(std::vector<u8>{});
}

// Taking vectors lets the tests write their patches and pictures as braced lists at the call.
std::optional<std::vector<u8>> rebuild(const std::vector<u8>& pack, const std::vector<MergePatch>& patches,
                                       const std::vector<MergePicture>& pictures, std::string& message) {
  return rebuild_pack(pack, patches, pictures, message);
}

TEST(RebuildPack, RefusesPacksAndChangesThatDoNotFit) {
  const std::vector<u8> pack = sample();
  std::vector<u8> high = pack;
  // The data sum has 16 bits, so a stored word with bit 16 set can never equal it, even though its
  // low half is still right. The check has to compare the whole word.
  write_le32(high, 0, read_le32(pack, 0) | 0x10000);
  // The picture cases show how the two callbacks differ: the first edits a record that exists, the
  // second makes a picture that the set lacks. With neither, a missing picture is an error. When a
  // callback returns false, the text it left in its message ends the reason given. With two
  // missing entries, the first in the list is the one named.
  struct Case {
    std::vector<u8> pack;
    std::vector<MergePatch> patches;
    std::vector<MergePicture> pictures;
    std::string message;
  } cases[] = {
      {high, {}, {}, "checksum does not match"},
      {std::vector<u8>(15, 0), {}, {}, "not a pack"},
      {pack, {{"script.seq", 4, 0x21, 1, ""}}, {}, "\"script.seq\" has 0x00000020 at 0x00000004, not 0x00000021"},
      {pack, {{"script.seq", 0x10000, 5, 1, ""}}, {}, "offset 0x00010000 is past the end of \"script.seq\""},
      {pack, {{"gone.a", 0, 0, 1, ""}, {"gone.b", 0, 0, 1, ""}}, {}, "no entry \"gone.a\""},
      {pack, {}, {{"gone.ttd", "one", {}, "", {}, {}}}, "no entry \"gone.ttd\""},
      {pack, {}, {{"menu.ttd", "three", {}, "", {}, {}}}, "\"menu.ttd\" has no picture \"three\""},
      {pack,
       {},
       {{"menu.ttd", "one", {}, "", [](std::vector<u8>&, std::string& m) { m = "no painter"; return false; }, {}}},
       "\"menu.ttd\" picture \"one\": no painter"},
      {pack,
       {},
       {{"menu.ttd", "new", {}, "", {}, [](const std::vector<u8>&, std::vector<u8>&, std::string& m) {
           m = "no card";
           return false;
         }}},
       "\"menu.ttd\" picture \"new\" not added: no card"},
  };
  for (const Case& c : cases) {
    std::string message;
    EXPECT_FALSE(rebuild(c.pack, c.patches, c.pictures, message)) << c.message;
    EXPECT_EQ(message, c.message);
  }
}

TEST(RebuildPack, PatchesWordsAndKeepsUntouchedMembersByteForByte) {
  const std::vector<u8> pack = sample();
  std::string message;
  // Old 0 at the member's end: the member grows by a word first.
  const u32 aligned = static_cast<u32>((12 + kScript.size() + 3) / 4 * 4);
  std::vector<MergePatch> patches = {{"script.seq", 4, 0x20, 0x99, ""}, {"script.seq", aligned, 0, 0x77, ""}};
  const auto rebuilt = rebuild(pack, patches, {}, message);
  ASSERT_TRUE(rebuilt) << message;
  // The expected script is made from the original by the same steps, so the padding bytes are
  // compared as well as the two words.
  std::vector<u8> script = entry_of(pack, "script.seq");
  write_le32(script, 4, 0x99);
  script.resize(aligned + 4, 0);
  write_le32(script, aligned, 0x77);
  EXPECT_EQ(entry_of(*rebuilt, "script.seq"), script);
  EXPECT_EQ(fpk_game_check(*rebuilt), "");
  std::string error;
  const auto before = *read_fpk_table(pack, error);
  const auto after = *read_fpk_table(*rebuilt, error);
  EXPECT_EQ(after[0].unpacked_size, aligned + 4);
  // The stored bytes are compared, not the unpacked ones, so packing an untouched member again
  // would show up here. Only their offsets may change, as the member before them has grown.
  for (std::size_t i : {1u, 2u}) {
    EXPECT_EQ(std::vector<u8>(pack.begin() + before[i].offset, pack.begin() + before[i].offset + before[i].stored_size),
              std::vector<u8>(rebuilt->begin() + after[i].offset, rebuilt->begin() + after[i].offset + after[i].stored_size));
  }
  // Past the end but not a multiple of 4: no growth.
  EXPECT_FALSE(rebuild(pack, {{"script.seq", aligned + 9, 0, 1, ""}}, {}, message));
  EXPECT_EQ(message, "offset 0x00000BE1 is past the end of \"script.seq\"");
}

TEST(RebuildPack, MembersStoredOutOfOrderComeOutInTableOrder) {
  std::vector<u8> pack = sample();
  std::string error;
  const auto table = *read_fpk_table(pack, error);
  // Swap the data of members 0 and 2 by moving member 0's record to the pack's end.
  const std::vector<u8> first(pack.begin() + table[0].offset, pack.begin() + table[0].offset + table[0].stored_size);
  // The pack is padded to 16 before its size is taken as member 0's new offset, so that the record
  // appended there is aligned. That offset is the field at 16 + 36 = 52.
  pack.resize((pack.size() + 15) / 16 * 16);
  write_le32(pack, 16 + 36, static_cast<u32>(pack.size()));
  pack.insert(pack.end(), first.begin(), first.end());
  // The data has changed, so the sum is computed again; with the old one the rebuild would stop at
  // the checksum and never reach the order of the members.
  write_le32(pack, 0, fpk_data_sum(pack, 3));
  std::string message;
  // 0x6F6F6F6F is four letters o, the word that other.bin really starts with, so the patch fits.
  const auto rebuilt = rebuild(pack, {{"other.bin", 0, 0x6F6F6F6F, 1, ""}}, {}, message);
  ASSERT_TRUE(rebuilt) << message;
  const auto after = *read_fpk_table(*rebuilt, error);
  for (std::size_t i = 0; i + 1 < after.size(); ++i) {
    EXPECT_EQ(after[i].offset % 16, 0u);
    EXPECT_LT(after[i].offset, after[i + 1].offset);
  }
  EXPECT_EQ(entry_of(*rebuilt, "script.seq"), entry_of(sample(), "script.seq"));
  EXPECT_EQ(rebuilt->size() % 16, 0u);
  // The word at byte 12 is the pack's total size, which must count the padding after the last
  // member.
  EXPECT_EQ(read_le32(*rebuilt, 12), rebuilt->size());
}

// One set gets all three kinds of change at once. The longer record for two moves what follows it,
// the edit of one turns 1111 into 1119 in place, and three is added after the pictures already
// there. The set's first word is its picture count, and the maker still sees 2 because its own
// picture is not in yet.
TEST(RebuildPack, PicturesAreReplacedEditedAndMade) {
  const std::vector<u8> pack = sample();
  const std::string bigger = picture_record("two", "a much longer picture");
  std::vector<MergePicture> pictures = {
      {"menu.ttd", "two", bytes_of(bigger), "", {}, {}},
      {"menu.ttd", "one", {}, "", [](std::vector<u8>& record, std::string&) { record.back() = '9'; return true; }, {}},
      {"menu.ttd", "three", {}, "", {}, [](const std::vector<u8>& set, std::vector<u8>& out, std::string&) {
         EXPECT_EQ(read_le32(set, 0), 2u);
         out = bytes_of(picture_record("three", "333"));
         return true;
       }}};
  std::string message;
  const auto rebuilt = rebuild(pack, {}, pictures, message);
  ASSERT_TRUE(rebuilt) << message;
  EXPECT_EQ(bytes_of(write_picture_set(
                {picture_record("one", "1119"), bigger, picture_record("three", "333")})),
            entry_of(*rebuilt, "menu.ttd"));
}

TEST(RebuildPack, NeverWritesChecksumZeroAndStoresIncompressibleMembersRaw) {
  // A member of noise that packing cannot shorten: stored at its unpacked size.
  std::string noise;
  u32 state = 12345;
  // The generator has a fixed seed and wraps at 32 bits, so the noise is the same 64 bytes on
  // every run.
  for (int i = 0; i < 64; ++i) noise += static_cast<char>((state = state * 1103515245 + 12345) >> 24);
  const std::vector<u8> pack = bytes_of(write_fpk({{"n", noise, false}, {"w", words({0}), false}}));
  std::string message;
  // Tune the patched word so that the rebuilt data sums to 0 modulo 65536.
  for (u32 value = 0; value < 0x400; ++value) {
    const auto rebuilt = rebuild(pack, {{"w", 0, 0, value, ""}}, {}, message);
    ASSERT_TRUE(rebuilt) << message;
    EXPECT_NE(read_le32(*rebuilt, 0), 0u);
    EXPECT_EQ(fpk_game_check(*rebuilt), "");
  }
  // The old word is read from the noise itself, so the patch fits whatever the generator gave. The
  // member has to stay raw after the change too, which equal stored and unpacked sizes show.
  const auto rebuilt = rebuild(pack, {{"n", 0, read_le32(bytes_of(noise), 0), 1, ""}}, {}, message);
  ASSERT_TRUE(rebuilt) << message;
  std::string error;
  const auto table = *read_fpk_table(*rebuilt, error);
  EXPECT_EQ(table[0].stored_size, table[0].unpacked_size);
  std::string changed = noise;
  changed.replace(0, 4, words({1}));
  EXPECT_EQ(entry_of(*rebuilt, "n"), bytes_of(changed));
}

}  // namespace
}  // namespace talvok::test
