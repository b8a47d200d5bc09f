/*
 * Checks the readers for packs, picture sets and music headers on bytes built in memory. The
 * writers produce a good file, a test overwrites one field at a fixed offset, and the reader must
 * then refuse it or stop there. The readers take the bytes as a vector and hand back a value, an
 * error text or a filled struct.
 */
#include "talvok/disc/fpk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "talvok/disc/bgm_header.h"
#include "talvok/disc_writer/fpk_writer.h"

namespace talvok {
namespace {

using disc_writer::FpkMember;
using disc_writer::write_fpk;

std::vector<u8> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

std::string picture(const std::string& name, const std::string& body) {
  return disc_writer::picture_record(name, body);
}
std::string picture_set(const std::vector<std::string>& records) { return disc_writer::write_picture_set(records); }

TEST(FpkTable, HeadersThatAreNoPackOrCountWrong) {
  std::vector<u8> pack = bytes_of(write_fpk({{"a.bin", "hello", true}}));
  std::string error;
  ASSERT_TRUE(read_fpk_table(pack, error));
  // at is the byte offset of the header word to overwrite. The count at byte 4 is refused at 0, at
  // 4097, and at 3 in this pack, which was written with one member.
  struct Case {
    u64 at;
    u32 value;
    const char* error;
  } cases[] = {{8, 32, "not a pack"}, {4, 0, "bad entry count"}, {4, 4097, "bad entry count"}, {4, 3, "bad entry count"}};
  for (const Case& c : cases) {
    std::vector<u8> broken = pack;
    write_le32(broken, c.at, c.value);
    EXPECT_FALSE(read_fpk_table(broken, error)) << c.at << " " << c.value;
    EXPECT_EQ(error, c.error);
  }
  // One byte short of the 16-byte header, so there is nothing to read a count from.
  EXPECT_FALSE(read_fpk_table(std::vector<u8>(15, 0), error));
  EXPECT_EQ(error, "not a pack");
}

TEST(PackEntry, UnpacksByExactNameAndReadsRawMembersRaw) {
  const std::string text(2000, 'x');
  const std::vector<u8> pack = bytes_of(write_fpk({{"a.txt", text, true}, {"raw.bin", "\x01\x02\x03", false}}));
  std::string message;
  EXPECT_EQ(pack_entry(pack, "a.txt", message), bytes_of(text));
  // Stored at its unpacked size: the bytes as they are, not an LZ stream.
  EXPECT_EQ(pack_entry(pack, "raw.bin", message), bytes_of("\x01\x02\x03"));
  // Names compare exactly, so another case is another name. The message is the same for a missing
  // name and for a member whose data is bad, as the next check shows.
  EXPECT_FALSE(pack_entry(pack, "A.TXT", message));
  EXPECT_EQ(message, "no entry \"A.TXT\" that unpacks");
  std::vector<u8> past = pack;
  // The first entry follows the 16-byte header, and its data offset is 36 bytes into it. The name
  // stays intact, so the entry is found and only its data fails.
  write_le32(past, 16 + 36, static_cast<u32>(pack.size()));  // a.txt's data past the end
  EXPECT_FALSE(pack_entry(past, "a.txt", message));
  EXPECT_EQ(message, "no entry \"a.txt\" that unpacks");
}

TEST(FpkGameCheck, RefusesWhatTheGameRetriesForEver) {
  const std::vector<u8> good = bytes_of(write_fpk({{"a", "some bytes", true}}));
  EXPECT_EQ(fpk_game_check(good), "");
  std::vector<u8> zero = good;
  // A zero checksum has its own reason, and that reason wins over the mismatch it also is.
  write_le32(zero, 0, 0);
  EXPECT_EQ(fpk_game_check(zero), "checksum is 0");
  std::vector<u8> wrong = good;
  write_le32(wrong, 0, read_le32(good, 0) + 1);
  EXPECT_EQ(fpk_game_check(wrong), "checksum does not match");
  std::vector<u8> size = good;
  // The checksum word keeps its value here, and the reason given is still the size.
  write_le32(size, 12, static_cast<u32>(good.size() + 16));
  EXPECT_EQ(fpk_game_check(size), "total size does not match");
  // One more than the limit. The writer fills in the checksum and size itself, so the count is the
  // only thing wrong.
  std::vector<FpkMember> many(769, FpkMember{"m", "", false});
  EXPECT_EQ(fpk_game_check(bytes_of(write_fpk(many))), "more than 768 entries");
}

TEST(FindPicture, FindsRecordsByNameAndStopsAtDamage) {
  const std::string one = picture("menu_mode_01", "AAAA");
  const std::string two = picture("menu_mode_02", "BBBBBBBB");
  const std::vector<u8> set = bytes_of(picture_set({one, two}));
  const auto found = find_picture(set, "menu_mode_02");
  ASSERT_TRUE(found);
  // Records follow the 16-byte head without gaps. The offset counts from the start of the set, and
  // the length covers the whole record, including its own head.
  EXPECT_EQ(found->offset, 16 + one.size());
  EXPECT_EQ(found->length, two.size());
  std::vector<u8> out = bytes_of("unchanged");
  EXPECT_TRUE(picture_bytes(set, "menu_mode_01", out));
  EXPECT_EQ(out, bytes_of(one));
  out = bytes_of("unchanged");
  // The start of a name is not enough, and a failed lookup must leave the caller's bytes as they
  // were.
  EXPECT_FALSE(picture_bytes(set, "menu_mode", out));
  EXPECT_EQ(out, bytes_of("unchanged"));
  // A record whose picture is not TIM2 ends the walk; so does a size past the end.
  std::vector<u8> not_tim = set;
  // The picture starts 80 bytes into its record. The damage is in the first record, yet the second
  // is the one looked for: it cannot be reached once the walk ends.
  not_tim[16 + 80] = 'X';
  EXPECT_FALSE(find_picture(not_tim, "menu_mode_02"));
  std::vector<u8> too_big = set;
  // 16 + 0xFFFFFFF0 is exactly 2^32, which would wrap to 0 in 32-bit arithmetic and pass a plain
  // check against the end.
  write_le32(too_big, 16, 0xFFFFFFF0);
  EXPECT_FALSE(find_picture(too_big, "menu_mode_02"));
  EXPECT_FALSE(find_picture(std::vector<u8>(15, 0), ""));
}

// A RIFF/WAVE head with the chunks given.
std::vector<u8> riff(const std::vector<std::pair<std::string, std::string>>& chunks) {
  // The length 12 is given because the text holds zero bytes, which would otherwise end it after
  // "RIFF". The size field stays 0, so the reader must not depend on it.
  std::string bytes("RIFF\0\0\0\0WAVE", 12);
  for (const auto& [id, data] : chunks) {
    const u32 length = static_cast<u32>(data.size());
    bytes += id;
    bytes.append(reinterpret_cast<const char*>(&length), 4);
    bytes += data;
    // An odd chunk is followed by a pad byte that its length does not count. A reader that forgets
    // it looks for the next chunk one byte too early.
    if (length % 2 == 1) bytes += '\0';
  }
  return bytes_of(bytes);
}

// Copies the words in the host's byte order, which is the order the files need on a little-endian
// host.
std::string le32s(std::initializer_list<u32> words) {
  std::string out;
  for (u32 w : words) out.append(reinterpret_cast<const char*>(&w), 4);
  return out;
}

TEST(BgmHeader, ChunksGiveRateChannelsSamplesAndTheFirstLoop) {
  // The channel count is in bytes 2 and 3, and the rate in the four bytes after it.
  const std::string fmt = std::string("\xFE\xFF\x02\x00", 4) + le32s({44100, 0});
  // Word 7 is the number of loops. The first loop's start and end are words 11 and 12, here 1000
  // and 90000.
  std::string smpl = le32s({0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1000, 90000, 0, 0});
  BgmTrackInfo info;
  // The one-byte chunk in front makes the walk step over an unknown id and a pad byte before it
  // reaches "fmt ".
  read_bgm_header(riff({{"odd ", "x"}, {"fmt ", fmt}, {"fact", le32s({123456})}, {"smpl", smpl}, {"data", "zz"}}), info);
  EXPECT_EQ(info.channels, 2u);
  EXPECT_EQ(info.rate, 44100u);
  EXPECT_EQ(info.total_samples, 123456);
  EXPECT_EQ(info.loop_start, 1000);
  EXPECT_EQ(info.loop_end, 90000);

  // Nothing after "data" is read; a loop count of 0 gives no loop.
  BgmTrackInfo stopped;
  read_bgm_header(riff({{"data", "zz"}, {"fact", le32s({5})}}), stopped);
  EXPECT_EQ(stopped, BgmTrackInfo{});
  // Byte 28 is word 7, the loop count. The loop's own words stay filled, and still the start must
  // remain -1, which means none.
  smpl.replace(28, 4, le32s({0}));
  BgmTrackInfo no_loop;
  read_bgm_header(riff({{"smpl", smpl}}), no_loop);
  EXPECT_EQ(no_loop.loop_start, -1);

  // A chunk length near 2^32 ends the walk instead of wrapping back into the head.
  std::vector<u8> huge = riff({{"junk", ""}, {"fact", le32s({7})}});
  // The first chunk's length field: 12 bytes of head and 4 of id come before it.
  write_le32(huge, 16, 0xFFFFFFFF);
  BgmTrackInfo after_huge;
  read_bgm_header(huge, after_huge);
  EXPECT_EQ(after_huge.total_samples, -1);
  // Not RIFF/WAVE: nothing.
  BgmTrackInfo other;
  read_bgm_header(bytes_of(std::string("RIFX\0\0\0\0WAVEfact", 16)), other);
  EXPECT_EQ(other, BgmTrackInfo{});
}

}  // namespace
}  // namespace talvok
