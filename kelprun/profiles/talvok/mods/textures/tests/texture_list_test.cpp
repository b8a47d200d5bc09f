/*
 * Runs the replacement list and the texture dump against real files in a temporary folder. A test
 * writes its pictures, textures.ini and environment first, then calls set_up, which reads them;
 * lookups and dumps follow. The list is state of the whole process that remembers loaded pictures,
 * failed ones and dumped keys, so many checks ask twice. The printed lines are compared too, as
 * they are how a user learns why a picture was left out.
 */
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "support/png_reader.h"
#include "talvok/mods/mod_text.h"
#include "texture_list_fixture.h"

namespace talvok::test {
namespace {

namespace fs = std::filesystem;
using kelprun::u32;
using kelprun::u64;

// The upper half is zero, so the log lines and file names show that leading zeros are kept.
constexpr u64 kKey = 0x00000000DEADBEEFULL;
const std::string kKeyText = "00000000DEADBEEF";

// Both sides must be the same whole multiple of the texture's. For 4x2, a picture of 8x6 is 2
// times wide but 3 times high, and 6x3 is one and a half times in both; both are refused.
TEST_F(TextureListTest, PicturesFrom1To32TimesTheTexture) {
  struct Case {
    const char* what;
    int width, height;  // the picture's, for a 4 x 2 texture
    bool taken;
    const char* line;
  };
  const Case cases[] = {
      {"same size", 4, 2, true, "[textures] 00000000DEADBEEF (4x2) replaced by p.png, 1x\n"},
      {"32 times", 128, 64, true, "[textures] 00000000DEADBEEF (4x2) replaced by p.png, 32x\n"},
      {"33 times", 132, 66, false,
       "[textures] p.png is 132x66, not 1 to 32 times the texture's 4x2 in both directions; left out\n"},
      {"2 wide 3 high", 8, 6, false,
       "[textures] p.png is 8x6, not 1 to 32 times the texture's 4x2 in both directions; left out\n"},
      {"not a multiple", 6, 3, false,
       "[textures] p.png is 6x3, not 1 to 32 times the texture's 4x2 in both directions; left out\n"},
      {"smaller", 2, 1, false,
       "[textures] p.png is 2x1, not 1 to 32 times the texture's 4x2 in both directions; left out\n"},
  };
  for (const Case& c : cases) {
    // Each case uses the same key and file name, so without this reset the picture or failure
    // remembered from the last case would answer.
    reset_texture_list();
    const RgbaPicture picture = pattern(c.width, c.height);
    write_picture("p.png", picture);
    write_list(kKeyText + " = p.png\n");
    set_up();
    const RgbaPicture* found = nullptr;
    EXPECT_EQ(printed([&] { found = find_texture_replacement(kKey, 4, 2); }), c.line) << c.what;
    ASSERT_EQ(found != nullptr, c.taken) << c.what;
    if (found != nullptr) {
      EXPECT_EQ(found->pixels, picture.pixels) << c.what;
    }
    // Asked again: held, or remembered as failed, without a line.
    EXPECT_EQ(printed([&] { EXPECT_EQ(find_texture_replacement(kKey, 4, 2) != nullptr, c.taken); }), "") << c.what;
  }
}

TEST_F(TextureListTest, ListLinesAndTheirReports) {
  write_picture("AAAAAAAAAAAAAAAA.png", pattern(2, 2, 1));
  write_picture("sub/b.png", pattern(2, 2, 2));
  write_picture("bbbbbbbbbbbbbbbb.PNG", pattern(2, 2, 3));
  write_picture("CCCCCCCCCCCCCCCC.dds.png.txt", pattern(2, 2, 4));
  write_list(
      "# a comment\n"
      "; another\n"
      "[section]\n"
      "\n"
      "   \r\n"
      "123456789ABCDEF = short.png\n"
      "no equals sign\n"
      "aaaaaaaaaaaaaaaa = sub/b.png\r\n"
      "1111111111111111 =\n"
      "2222222222222222 = ../outside.png\n"
      "3333333333333333 = sub/../../outside.png\n"
      "4444444444444444 = \xFF.png\n"
      "5555555555555555 = /elsewhere/abs.png");
  const std::string log = set_up();
  EXPECT_EQ(
      log,
      "[textures] textures.ini line 6 is not \"<16 hex digits> = file.png\"; left out\n"
      "[textures] textures.ini line 7 is not \"<16 hex digits> = file.png\"; left out\n"
      "[textures] textures.ini line 10 names no file inside the folder (not UTF-8, or a \"..\" above it); left out\n"
      "[textures] textures.ini line 11 names no file inside the folder (not UTF-8, or a \"..\" above it); left out\n"
      "[textures] textures.ini line 12 names no file inside the folder (not UTF-8, or a \"..\" above it); left out\n"
      "[textures] 3 replacement(s) in " +
          folder().string() + "\n");
  const auto& r = texture_list().replacements;
  // The three are the A key from the list, the B key from its file name and the 5 key with an
  // absolute path. The last is taken though this test makes no such file: set-up does not open the
  // pictures.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r.at(0xAAAAAAAAAAAAAAAAULL), folder() / "sub/b.png");  // the list's line wins over the name
  EXPECT_EQ(r.at(0xBBBBBBBBBBBBBBBBULL), folder() / "bbbbbbbbbbbbbbbb.PNG");
  EXPECT_EQ(r.at(0x5555555555555555ULL), fs::path("/elsewhere/abs.png"));
  EXPECT_TRUE(textures_active());
}

// With replacement off the picture in the folder is not counted and its lookup finds nothing, but
// dumping alone keeps the textures active.
TEST_F(TextureListTest, SetUpLineWithReplacementOffAndDumping) {
  write_picture("AAAAAAAAAAAAAAAA.png", pattern(2, 2));
  environment().set("TALVOK_TEXTURES", "0").set("TALVOK_DUMP_TEXTURES", "1");
  EXPECT_EQ(set_up(), "[textures] 0 replacement(s) in " + folder().string() +
                          " (replacement off); dumping new textures to dump/\n");
  EXPECT_TRUE(textures_active());  // for the dump
  EXPECT_EQ(find_texture_replacement(0xAAAAAAAAAAAAAAAAULL, 2, 2), nullptr);
}

// An empty folder still gets its set-up line, which tells the user where to put pictures. Only
// with replacement switched off and no dump is nothing printed.
TEST_F(TextureListTest, NothingToDoIsInactiveAndSilent) {
  EXPECT_EQ(set_up(), "[textures] 0 replacement(s) in " + folder().string() + "\n");
  EXPECT_FALSE(textures_active());
  reset_texture_list();
  environment().set("TALVOK_TEXTURES", "0");
  EXPECT_EQ(set_up(), "");
  EXPECT_FALSE(textures_active());
}

// The lookup is made at each decode, so a bad file must not be read and reported every time. The
// failure is held until a reload.
TEST_F(TextureListTest, UnreadablePictureIsTriedOnce) {
  std::ofstream(folder() / "EEEEEEEEEEEEEEEE.png") << "not a picture";
  set_up();
  const fs::path file = folder() / "EEEEEEEEEEEEEEEE.png";
  EXPECT_EQ(printed([] { EXPECT_EQ(find_texture_replacement(0xEEEEEEEEEEEEEEEEULL, 2, 2), nullptr); }),
            "[textures] " + file.string() + " could not be read as a picture; left out\n");
  EXPECT_EQ(printed([] { EXPECT_EQ(find_texture_replacement(0xEEEEEEEEEEEEEEEEULL, 2, 2), nullptr); }), "");
  // A reload forgets the failure: the fixed file is read.
  write_picture("EEEEEEEEEEEEEEEE.png", pattern(2, 2));
  printed([] { reload_textures(); });
  EXPECT_NE(find_texture_replacement(0xEEEEEEEEEEEEEEEEULL, 2, 2), nullptr);
}

// Opening a FIFO to read waits for a writer, and there is none here, so a mistake would hang the
// test instead of failing it. The scan passes over the first FIFO; the second is named in the list
// so that the picture reader itself meets one.
TEST_F(TextureListTest, FifoNamedAsAPictureDoesNotBlock) {
  ASSERT_EQ(::mkfifo((folder() / "FFFFFFFFFFFFFFFF.png").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((folder() / "fifo.png").c_str(), 0600), 0);
  write_list("1111111111111111 = fifo.png\n");
  set_up();
  EXPECT_FALSE(texture_list().replacements.contains(0xFFFFFFFFFFFFFFFFULL));  // the scan takes regular files
  EXPECT_EQ(printed([] { EXPECT_EQ(find_texture_replacement(0x1111111111111111ULL, 2, 2), nullptr); }),
            "[textures] " + (folder() / "fifo.png").string() + " could not be read as a picture; left out\n");
}

// A request is a flag and not a count: two requests give one reload, and taking it clears it.
TEST_F(TextureListTest, ReloadRequestIsTakenOnce) {
  set_up();
  EXPECT_FALSE(take_texture_reload());
  request_texture_reload();
  request_texture_reload();
  EXPECT_TRUE(take_texture_reload());
  EXPECT_FALSE(take_texture_reload());
  write_picture("AAAAAAAAAAAAAAAA.png", pattern(1, 1));
  EXPECT_EQ(printed([] { reload_textures(); }), "[textures] reloaded: 1 replacement(s) in " + folder().string() + "\n");
}

// Dumping is read from the environment at set-up, so the variable is set before set_up is called.
class TextureDumpTest : public TextureListTest {
 protected:
  void SetUp() override {
    TextureListTest::SetUp();
    environment().set("TALVOK_DUMP_TEXTURES", "1");
    set_up();
  }
  fs::path dumped(u64 key) const { return folder() / "dump" / (format_key16(key) + ".png"); }
  std::string dump_log() const { return test_support::read_file(folder() / "dump" / "dump.log"); }
  void dump(u64 key, const RgbaPicture& p) {
    // The address, format, CLUT address and frame are fixed so that a whole line of dump.log can
    // be compared.
    dump_texture(key, p.pixels, p.width, p.height, 0x08812340, 5, 0x08900000, 77);
  }
};

// The second dump has the same key but other pixels. It must change nothing, so the file read back
// is compared with the first picture.
TEST_F(TextureDumpTest, OnceARunAndReadBackByLibpng) {
  const RgbaPicture picture = pattern(3, 2);
  dump(kKey, picture);
  dump(kKey, pattern(3, 2, 9));
  EXPECT_EQ(textures_dumped(), 1u);
  EXPECT_EQ(dump_log(), "00000000DEADBEEF 3x2 format 5 address 08812340 clut 08900000 frame 77\n");
  const auto read = test_support::read_png_rgba(dumped(kKey));
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->pixels.size(), picture.byte_size());
  EXPECT_EQ(std::memcmp(read->pixels.data(), picture.pixels.data(), picture.byte_size()), 0);
}

// The file's presence alone decides: its content is no picture, yet it is kept, not logged and not
// counted.
TEST_F(TextureDumpTest, AnEarlierRunsFileIsKeptSilently) {
  std::filesystem::create_directories(folder() / "dump");
  std::ofstream(dumped(kKey)) << "earlier";
  dump(kKey, pattern(2, 2));
  EXPECT_EQ(test_support::read_file(dumped(kKey)), "earlier");
  EXPECT_EQ(dump_log(), "");
  EXPECT_EQ(textures_dumped(), 0u);
}

// A texture refused during online play must not be marked as dumped, or it would be skipped once
// play is over.
TEST_F(TextureDumpTest, NoneDuringOnlineVersusAndDumpedAfter) {
  bool online = true;
  // This refers to a local of the test, so it must not outlive the test; the fixture's TearDown
  // drops it.
  texture_mods_inputs().online_versus_active = [&] { return online; };
  dump(kKey, pattern(2, 2));
  EXPECT_FALSE(fs::exists(dumped(kKey)));
  EXPECT_FALSE(texture_list().dumped.contains(kKey));
  online = false;
  dump(kKey, pattern(2, 2));
  EXPECT_TRUE(fs::exists(dumped(kKey)));
  EXPECT_EQ(textures_dumped(), 1u);
}

}  // namespace
}  // namespace talvok::test
