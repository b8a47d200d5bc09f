// The memory stick "ms0:": paths resolved inside the folder, read-only files (also opened
// asynchronously), folders opened and closed, and the free room sceIoDevctl reports.
#include <gtest/gtest.h>

#include <fstream>

#include "io_fixture.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/memstick.h"

namespace talvok::test {
namespace {

namespace fs = std::filesystem;

constexpr u32 kOpenAsync = 0x89AA9906, kDopen = 0xB29DDF9C, kDclose = 0xEB092469, kDevctl = 0x54F5FB11;
constexpr const char* kFolder = "ms0:PSP/SAVEDATA/QXRV52804QRN7";
constexpr const char* kPack = "ms0:PSP/SAVEDATA/QXRV52804QRN7/02011000.FPK";

// Lays the stick's folder inside the test's temporary directory, with outside.bin next to it. A
// path that escaped the folder would therefore meet a real file, and a refusal can't be mistaken
// for a file that is merely absent.
class MemstickTest : public IoTest {
 protected:
  void SetUp() override {
    IoTest::SetUp();
    stick = dir.path() / "memstick";
    fs::create_directories(stick / "PSP" / "SAVEDATA" / "QXRV52804QRN7");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a call can read it.
    std::ofstream(stick / "PSP" / "SAVEDATA" / "QXRV52804QRN7" / "02011000.FPK", std::ios::binary)
        << pattern(5000, 4);
    std::ofstream(dir.path() / "outside.bin", std::ios::binary) << "secret";
    set_memstick_root(stick);
  }
  void TearDown() override {
    // Root and free room are set through free functions and not held by the fixture, so they are
    // put back here for the tests that follow.
    set_memstick_root({});
    set_memstick_free_room(nullptr);
    IoTest::TearDown();
  }
  fs::path stick;
};

TEST_F(MemstickTest, PathsStayInsideTheFolder) {
  // "out" leads to the parent of the stick, where outside.bin lies, while "in" leads to a folder
  // within the stick. The pair shows that a link is judged by where it ends, not refused for being
  // a link.
  fs::create_directory_symlink(dir.path(), stick / "PSP" / "out");
  fs::create_directory_symlink(stick / "PSP" / "SAVEDATA", stick / "PSP" / "in");
  struct Case {
    const char* path;
    bool resolved;
    const char* host;  // below the folder
  } cases[] = {
      {"ms0:PSP/SAVEDATA", true, "PSP/SAVEDATA"},
      {"ms0:/PSP//SAVEDATA/./QXRV52804QRN7", true, "PSP/SAVEDATA/QXRV52804QRN7"},
      {"MS0:PSP\\SAVEDATA", true, "PSP/SAVEDATA"},
      {"ms0:PSP/../..", false, ""},
      {"ms0:PSP/SAVEDATA/../SAVEDATA", false, ""},
      {"ms0:PSP/out/outside.bin", false, ""},  // a link that leads out
      {"ms0:PSP/in/QXRV52804QRN7", true, "PSP/in/QXRV52804QRN7"},
      {"disc0:/PSP_GAME", false, ""},
      {"ms1:PSP", false, ""},
  };
  for (const Case& c : cases) {
    const auto host = resolve_memstick_path(stick, c.path);
    ASSERT_EQ(host.has_value(), c.resolved) << c.path;
    if (host) {
      // The resolved path keeps the link's own name: "PSP/in/..." comes back as written, not as
      // the "PSP/SAVEDATA/..." it leads to.
      EXPECT_EQ(*host, stick / c.host) << c.path;
    }
  }
  // An empty root means no stick, so even a well-formed path resolves to nothing.
  EXPECT_FALSE(resolve_memstick_path({}, "ms0:PSP").has_value());
  // Through the calls: the link out is not found.
  io(0x109F50BC, {text("ms0:PSP/out/outside.bin"), 1, 0});
  EXPECT_EQ(v0(), 0x80010002u);
}

TEST_F(MemstickTest, FilesOpenReadOnlyAndReadAsOnTheDisc) {
  const u32 fd = open(kPack);
  ASSERT_EQ(fd, 3u);
  EXPECT_EQ(disc_state().descriptors[fd].size, 5000u);
  // The 64-bit offset takes the third and fourth arguments as a low and high word, the second is
  // only padding, and the fifth is the origin. Origin 2 with offset 0 gives the end, 5000; origin
  // 0 below goes back to the start for the read.
  io(kLseek, {fd, 0, 0, 0, 2});
  EXPECT_EQ(v0(), 5000u);
  io(kLseek, {fd, 0, 0, 0, 0});
  // Asks for 1000 bytes more than the file has; the read gives the 5000 there are and no error.
  io(kRead, {fd, kBuffer, 6000});
  EXPECT_EQ(v0(), 5000u);
  EXPECT_EQ(guest_bytes(kBuffer, 5000), pattern(5000, 4));
  io(kClose, {fd});
  EXPECT_EQ(v0(), 0u);
  // Each of these values has bit 2 set, alone, with 1, or within 0x602, and is refused although
  // the file exists.
  for (const u32 flags : {2u, 3u, 0x602u}) {
    io(kOpen, {text(kPack), flags, 0777});
    EXPECT_EQ(v0(), 0x8001B004u) << flags;
  }
  io(kOpen, {text("ms0:PSP/SAVEDATA/QXRV52804QRN7/MISSING.FPK"), 1, 0});
  EXPECT_EQ(v0(), 0x80010002u);
  io(kOpen, {text(kFolder), 1, 0});  // a folder is no file
  EXPECT_EQ(v0(), 0x80010002u);
  EXPECT_FALSE(fs::exists(stick / "PSP" / "SAVEDATA" / "QXRV52804QRN7" / "MISSING.FPK"));
  EXPECT_FALSE(rt.stopped()) << rt.error_text();
}

TEST_F(MemstickTest, AnAsynchronousOpenGivesItsDescriptorToTheWait) {
  io(kOpenAsync, {text(kPack), 1, 511});
  const u32 fd = v0();
  ASSERT_EQ(fd, 3u);
  // The open hands out the descriptor at once, and the wait then stores that same number in the
  // buffer as the result of the open. The wait's own v0 is just its success code.
  io(kWaitAsyncCb, {fd, kBuffer});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(rt.memory.load32(kBuffer), fd);
  io(kClose, {fd});
  // A refused asynchronous open reports its error from the call itself, so there is no descriptor
  // to wait on.
  io(kOpenAsync, {text(kPack), 0x602, 511});
  EXPECT_EQ(v0(), 0x8001B004u);
}

// Folders draw from the same descriptor table as files, hence the 3 again. Reading a folder's
// descriptor gives the same code as closing one that is no longer open, while a failed folder open
// has a code of its own, different from that of a failed file open.
TEST_F(MemstickTest, FoldersOpenAndCloseAndAMissingOneIsNotFound) {
  io(kDopen, {text(kFolder)});
  const u32 fd = v0();
  ASSERT_EQ(fd, 3u);
  EXPECT_TRUE(disc_state().descriptors[fd].directory);
  io(kRead, {fd, kBuffer, 16});
  EXPECT_EQ(v0(), 0x80020323u);
  io(kDclose, {fd});
  EXPECT_EQ(v0(), 0u);
  EXPECT_FALSE(disc_state().descriptors[fd].open);
  io(kDclose, {fd});
  EXPECT_EQ(v0(), 0x80020323u);
  io(kDopen, {text("ms0:PSP/SAVEDATA/QXRV52804XXXX")});
  EXPECT_EQ(v0(), 0x80020321u);
  io(kDopen, {text(kPack)});  // a file is no folder
  EXPECT_EQ(v0(), 0x80020321u);
  set_memstick_root({});
  io(kDopen, {text(kFolder)});
  EXPECT_EQ(v0(), 0x80020321u);
  EXPECT_FALSE(rt.stopped()) << rt.error_text();
}

TEST_F(MemstickTest, TheFreeRoomRecordGivesTheFreeBytesThroughTheGamesReckoning) {
  constexpr u32 kRecord = kBuffer + 0x100;
  const u32 input = kBuffer;
  // The call's input is not the record but one word holding the record's address, hence the input
  // length of 4.
  rt.memory.store32(input, kRecord);
  for (const u64 free : {u64{145588224} - 32768, u64{145588224}, u64{4} << 30, u64{1} << 46}) {
    set_memstick_free_room([free] { return free; });
    io(kDevctl, {text("ms0:"), 0x02425818, input, 4, 0, 0});
    ASSERT_EQ(v0(), 0u);
    const u64 clusters = rt.memory.load32(kRecord);
    // The count carries 2 more than the free clusters, and the words at 12 and 16 multiply to the
    // cluster size. For 145588224 bytes that is 4443 clusters of 32768, so the count is 4445. The
    // count is held in 64 bits so that the product can pass 4 GiB.
    const u64 reckoned = (clusters - 2) * rt.memory.load32(kRecord + 12) * rt.memory.load32(kRecord + 16);
    // The count must fit a 32-bit word with the extra 2 included, which sets the upper limit. The
    // largest case, 2^46 bytes, is 2^31 clusters and stays below it.
    const u64 expected = std::min<u64>(free, (u64{0xFFFFFFFF} - 2) * 32768) / 32768 * 32768;
    EXPECT_EQ(reckoned, expected) << free;
  }
  // Without an override the folder's file system answers.
  set_memstick_free_room(nullptr);
  EXPECT_GT(memstick_free_bytes(), 0u);
  // A devctl command that isn't known stops the run instead of returning an error code.
  io(kDevctl, {text("ms0:"), 0x12345678, input, 4, 0, 0});
  EXPECT_TRUE(rt.stopped());
}

}  // namespace
}  // namespace talvok::test
