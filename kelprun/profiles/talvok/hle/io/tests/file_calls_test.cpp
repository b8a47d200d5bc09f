/*
 * Checks the synchronous file calls against a disc image: open, read, seek, close and getstat,
 * with their answers in v0 and v1 and the delay each one costs. The tests keep two kinds of
 * failure apart: an error code the guest receives, after which the run goes on, and a stop with a
 * message for what is not implemented or runs out of bounds. Descriptors, counters and positions
 * live in the shared disc state, so within a test the order of calls decides the numbers expected.
 * The last tests compare the log and the statistics word for word.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "io_fixture.h"
#include "support/iso_builder.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/io.h"
#include "talvok/kernel/kernel_state.h"

namespace talvok::test {
namespace {

constexpr const char* kA = "disc0:/PSP_GAME/USRDIR/data/a.bin";

class FileCallsTest : public IoTest {};

// The cases run in order and leave their files open, so the expected numbers climb from 3. A
// failed open takes no number: after 5 come four failures, and "umd0:" then gets 6. Block devices
// open without delay.
TEST_F(FileCallsTest, OpensAnswerWithDescriptorsOrErrorCodesAfterTheirDelays) {
  struct Case {
    const char* path;
    u32 flags;
    u32 v0;
    u64 delay;
    u64 failed;  // failed opens counted
  } cases[] = {
      {kA, 1, 3, 4000, 0},
      {"data/a.bin", 1, 4, 4000, 0},
      {kA, 0, 5, 4000, 0},  // opens; its reads are refused
      {kA, 2, 0x8001B004, 10000, 1},
      {kA, 3, 0x8001B004, 10000, 1},
      {"disc0:/PSP_GAME/USRDIR/data/missing.bin", 1, 0x80010002, 6000, 1},
      {"disc0:/PSP_GAME/USRDIR/DATA/a.bin", 1, 0x80010002, 6000, 1},
      {"umd0:", 1, 6, 0, 0},
      {"UMD1:anything", 1, 7, 0, 0},
      {"umd:", 1, 8, 0, 0},
  };
  for (const Case& c : cases) {
    // The counter grows over the whole table, so each case is judged by the difference it makes.
    const u64 failed = disc_state().counters.failed_opens;
    EXPECT_EQ(io(kOpen, {text(c.path), c.flags, 0777}), c.delay) << c.path << " " << c.flags;
    EXPECT_EQ(v0(), c.v0) << c.path << " " << c.flags;
    EXPECT_EQ(disc_state().counters.failed_opens - failed, c.failed) << c.path;
  }
  EXPECT_EQ(disc_state().counters.opens, std::size(cases));
  const FileDescriptor& file = disc_state().descriptors[3];
  EXPECT_EQ(file.path, kA);
  EXPECT_EQ(file.size, 100u);
  EXPECT_EQ(file.start_sector, test_support::record_extent(image, "a.bin;1"));
  const FileDescriptor& device = disc_state().descriptors[6];
  EXPECT_TRUE(device.block_device);
  // A block device measures its size in sectors of 2048 bytes, not in bytes.
  EXPECT_EQ(device.size, image.size() / 2048);

  // A null or unmapped path pointer answers at once.
  for (const u32 address : {0u, 0x01000000u}) {
    EXPECT_EQ(io(kOpen, {address, 1, 0}), 0u);
    EXPECT_EQ(v0(), 0x80010002u);
  }
  // Error codes are answers to the guest; none of them may stop the run.
  EXPECT_FALSE(rt.stopped());
}

TEST_F(FileCallsTest, SixtyOneFilesOpenAtOnceAndTheNextOpenFindsNoDescriptor) {
  // Numbers 3 to 63 are handed out, which makes 61; 0 to 2 are not given to files.
  for (u32 n = 3; n < 64; ++n) ASSERT_EQ(open(kA), n);
  // A full table is answered after 1000, sooner than the 6000 of a missing file.
  EXPECT_EQ(io(kOpen, {text(kA), 1, 0}), 1000u);
  EXPECT_EQ(v0(), 0x80020320u);
  EXPECT_EQ(disc_state().counters.failed_opens, 1u);
  io(kClose, {40});
  // 40 is the one free number, so the open must find it in the middle of the table.
  EXPECT_EQ(open(kA), 40u);
}

// Each case must stop the run with its exact message. Two of them concern the path string itself:
// one is too long to find its end, the other runs off the end of guest memory.
TEST_F(FileCallsTest, WhatTheDiscCannotServeStopsTheRunWithTheReason) {
  const u32 end = 0x0A000000;
  // Two characters just below the end with no terminator, so the reader has to go on to
  // 0x0A000000, the address the message names.
  rt.memory.store8(end - 2, 'x');
  rt.memory.store8(end - 1, 'y');
  // 300 characters are more than a path may have, so the reader gives up before it reaches the
  // terminator.
  const u32 unterminated = text(std::string(300, 'p'));
  struct Case {
    u32 nid;
    u32 path;
    std::string message;
  } cases[] = {
      {kOpen, text("flash0:/font/x.pgf"), "sceIoOpen \"flash0:/font/x.pgf\": device is not implemented"},
      {kOpen, text("disc0:/sce_lbn0x10_size0x800"),
       "sceIoOpen \"disc0:/sce_lbn0x10_size0x800\": raw sector path is not implemented"},
      {kOpen, text("disc0:/a/../b"), "sceIoOpen \"disc0:/a/../b\": path with .. is not implemented"},
      {kOpen, text("disc0:/PSP_GAME/USRDIR/data"),
       "sceIoOpen \"disc0:/PSP_GAME/USRDIR/data\": opening a directory is not implemented"},
      {kOpen, unterminated, "Unterminated guest string at 0x08900000"},
      {kOpen, end - 2, "Guest memory access outside PSP RAM/EDRAM at 0x0A000000"},
      {kGetstat, 0, "sceIoGetstat with a bad name pointer is not implemented"},
      {kGetstat, unterminated, "Unterminated guest string at 0x08900000"},
      {kGetstat, text("umd0:/x"), "sceIoGetstat \"umd0:/x\": device is not implemented"},
  };
  // The messages above spell out this address, which holds because the string was the first one
  // placed.
  ASSERT_EQ(unterminated, 0x08900000u);
  for (const Case& c : cases) {
    // Each case needs the previous stop cleared, or the old message could be mistaken for its own.
    rt.clear_stop();
    io(c.nid, {c.path, 1, 0});
    EXPECT_EQ(rt.error_text(), c.message);
  }
  rt.clear_stop();
  // These three numbers belong to no file, and reading from them is a stop, not a bad-descriptor
  // answer.
  for (const u32 fd : {0u, 1u, 2u}) {
    io(kRead, {fd, kBuffer, 16});
    EXPECT_EQ(rt.error_text(), "sceIoRead on fd " + std::to_string(fd) + " is not implemented");
    rt.clear_stop();
  }
}

// A failed attempt to open the image is remembered. Putting the file in place is not enough; the
// next open tries again once the state has been dropped.
TEST_F(FileCallsTest, AFailedImageOpenIsRetriedOnlyAfterTheStateIsReplaced) {
  const auto missing = dir.path() / "later.iso";
  rt.set_disc_image_path(missing);
  install_io(rt);
  const std::string message = "sceIoOpen \"" + std::string(kA) + "\": disc image " +
                              missing.string() + " is not a file";
  io(kOpen, {text(kA), 1, 0});
  EXPECT_EQ(rt.error_text(), message);
  // The image exists from here on, yet the open below must repeat the old message.
  test_support::write_image(missing, image);
  rt.clear_stop();
  io(kOpen, {text(kA), 1, 0});
  EXPECT_EQ(rt.error_text(), message);
  // Both opens stopped at the image, before they were counted.
  EXPECT_EQ(disc_state().counters.opens, 0u);

  // Drops the remembered failure, so the next open looks for the image anew.
  close_disc_image();
  rt.clear_stop();
  EXPECT_EQ(open(kA), 3u);
  EXPECT_FALSE(rt.stopped());

  // An empty path has its own message, which tells the user what to pass.
  rt.set_disc_image_path("");
  install_io(rt);
  io(kOpen, {text(kA), 1, 0});
  EXPECT_EQ(rt.error_text(), "sceIoOpen \"" + std::string(kA) +
                                 "\": no disc image given; pass the ISO as the second argument");
}

// The cases share one descriptor on a 100-byte file. The first read takes 40 bytes, the second
// none, the third asks for 100 and gets the remaining 60, and the fourth finds the end and gets 0.
// Each costs 100, even when nothing is copied.
TEST_F(FileCallsTest, FileReadsCopyTheFilesBytesAndCostTheirTime) {
  const u32 fd = open(kA);
  const std::string a = pattern(100, 1);
  struct Case {
    u32 size;
    u32 v0;
    u64 delay;
    u32 position;  // after the read
  } cases[] = {
      {40, 40, 100, 40}, {0, 0, 100, 40}, {100, 60, 100, 100}, {10, 0, 100, 100},
  };
  for (const Case& c : cases) {
    // Cleared before each read, so bytes left by an earlier case cannot pass for this one's.
    rt.memory.zero(kBuffer, 256);
    // The position before the read tells which part of the pattern has to arrive.
    const u32 before = disc_state().descriptors[fd].position;
    EXPECT_EQ(io(kRead, {fd, kBuffer, c.size}), c.delay) << c.size;
    EXPECT_EQ(v0(), c.v0) << c.size;
    EXPECT_EQ(guest_bytes(kBuffer, c.v0), a.substr(before, c.v0));
    EXPECT_EQ(disc_state().descriptors[fd].position, c.position);
  }
  // Past the end by a seek: nothing to read.
  io(kLseek, {fd, 0, 500, 0, 0});
  EXPECT_EQ(io(kRead, {fd, kBuffer, 10}), 100u);
  EXPECT_EQ(v0(), 0u);

  const u32 big = open("data/big.bin");
  // A large read costs by its size: 10000 here, against the 100 of the small ones.
  EXPECT_EQ(io(kRead, {big, kBuffer, 1000000}), 10000u);
  EXPECT_EQ(v0(), 1000000u);
  EXPECT_EQ(guest_bytes(kBuffer, 1000000), pattern(1000000, 2));
  // The table's reads, the one past the end and the big one; reads that return 0 bytes count as
  // well.
  EXPECT_EQ(disc_state().counters.reads, std::size(cases) + 2);
  // The small file gave 40 + 60 bytes, all of its 100.
  EXPECT_EQ(disc_state().counters.bytes_read, 100u + 1000000u);
}

TEST_F(FileCallsTest, RefusedReadsAnswerWithoutDelay) {
  const u32 fd = open(kA);
  // Flags 0 open the file without the right to read, which gives an open descriptor whose reads
  // are refused.
  io(kOpen, {text(kA), 0, 0});
  const u32 unreadable = v0();
  struct Case {
    u32 fd;
    u32 buffer;
    u32 size;
    u32 v0;
  } cases[] = {
      {unreadable, kBuffer, 10, 0x80020323}, {63, kBuffer, 10, 0x80020323},
      {64, kBuffer, 10, 0x80020323},         {0xFFFFFFFF, kBuffer, 10, 0x80020323},
      {fd, kBuffer, 0xFFFFFFFF, 0x800200D3}, {fd, 0x01000000, 10, 0xFFFFFFFF},
  };
  // Covers a descriptor that is not readable, one not open, two numbers outside the table, a
  // negative size and a buffer at an unmapped address.
  for (const Case& c : cases) {
    EXPECT_EQ(io(kRead, {c.fd, c.buffer, c.size}), 0u) << c.fd;
    EXPECT_EQ(v0(), c.v0) << c.fd;
  }
  // A zero-byte read to an unmapped buffer answers 0 and still costs its time.
  EXPECT_EQ(io(kRead, {fd, 0x01000000, 0}), 100u);
  EXPECT_EQ(v0(), 0u);
  // Inside an interrupt handler a read may not block.
  kernel().interrupt_frames.emplace_back();
  EXPECT_EQ(io(kRead, {fd, kBuffer, 10}), 0u);
  EXPECT_EQ(v0(), 0x80020064u);
  kernel().interrupt_frames.clear();
  // None of the refused reads moved the position, and the zero-byte read had nothing to move it
  // by.
  EXPECT_EQ(disc_state().descriptors[fd].position, 0u);
  EXPECT_FALSE(rt.stopped());

  // The buffer runs past guest memory: the run stops before anything is read.
  io(kRead, {fd, 0x09FFFFF0, 100});
  EXPECT_EQ(rt.error_text(), "sceIoRead of 100 bytes to 0x09FFFFF0 runs past guest memory");
}

// On the block device positions, sizes and answers count sectors of 2048 bytes, so a read of 16
// fills 32768 bytes.
TEST_F(FileCallsTest, TheBlockDeviceReadsSectorsOfTheImage) {
  io(kOpen, {text("umd0:"), 1, 0});
  const u32 fd = v0();
  EXPECT_EQ(io(kLseek, {fd, 0, 16, 0, 0}), 0u);
  EXPECT_EQ(v0(), 16u);
  EXPECT_EQ(io(kRead, {fd, kBuffer, 16}), 100u);
  EXPECT_EQ(v0(), 16u);
  EXPECT_EQ(guest_bytes(kBuffer, 16 * 2048), image.substr(16 * 2048, 16 * 2048));
  // Sector 16 of an ISO 9660 image holds the first volume descriptor: a type byte, then this
  // identifier. Finding it shows that the seek went to a sector and not to a byte.
  EXPECT_EQ(guest_bytes(kBuffer + 1, 5), "CD001");
  // 16 from the seek plus 16 sectors read.
  EXPECT_EQ(disc_state().descriptors[fd].position, 32u);
  EXPECT_EQ(disc_state().counters.bytes_read, 16u * 2048);
  // 20000 sectors are 40960000 bytes, more than the 23068672 between the buffer and the end of
  // guest memory.
  EXPECT_EQ(io(kRead, {fd, kBuffer, 20000}), 0u) << "refused reads are not delayed";

  // In the second case 0x00200001 x 2048 is 0x100000800, which cut to 32 bits would be a
  // harmless-looking 2048. In the third, 2048 bytes are left in memory where 4096 are needed. The
  // last two have room in memory but start past the image.
  struct Stop {
    u32 position;
    u32 buffer;
    u32 count;
    const char* message;
  } stops[] = {
      // The byte count is taken in 64 bits: it cannot wrap past the check.
      {0, kBuffer, 0x7FFFFFFF, "sceIoRead of 2147483647 sectors to 0x08A00000 runs past guest memory"},
      {0, kBuffer, 0x00200001, "sceIoRead of 2097153 sectors to 0x08A00000 runs past guest memory"},
      {0, 0x09FFF800, 2, "sceIoRead of 2 sectors to 0x09FFF800 runs past guest memory"},
      {static_cast<u32>(image.size() / 2048), kBuffer, 1,
       "sceIoRead of 1 sectors at sector 517 runs past the disc image"},
      {0xFFFFFFFF, kBuffer, 1, "sceIoRead of 1 sectors at sector 4294967295 runs past the disc image"},
  };
  // The message for the first sector past the image names 517, so the image must have exactly that
  // many.
  ASSERT_EQ(image.size() / 2048, 517u);
  for (const Stop& s : stops) {
    rt.clear_stop();
    // A seek past the end is accepted; the read after it is what stops.
    io(kLseek, {fd, 0, s.position, 0, 0});
    io(kRead, {fd, s.buffer, s.count});
    EXPECT_EQ(rt.error_text(), s.message);
  }
}

// The cases build on one another: 10, then 5 on gives 15, and 20 back would be -5, which is
// refused and leaves 15. From the end of 100 bytes, -1 gives 99, -101 is refused, and 1000 gives
// 1100.
TEST_F(FileCallsTest, SeeksMoveThePositionInBytesOrSectors) {
  const u32 fd = open(kA);
  struct Case {
    // `low` and `high` are the two halves of one signed 64-bit offset, so a negative offset needs
    // 0xFFFFFFFF in `high`.
    u32 low, high, whence;
    u32 v0, v1;
    u32 position;
  } cases[] = {
      {10, 0, 0, 10, 0, 10},
      {5, 0, 1, 15, 0, 15},
      {static_cast<u32>(-20), 0xFFFFFFFF, 1, 0xFFFFFFFF, 0xFFFFFFFF, 15},  // before the start
      {static_cast<u32>(-1), 0xFFFFFFFF, 2, 99, 0, 99},
      {static_cast<u32>(-101), 0xFFFFFFFF, 2, 0xFFFFFFFF, 0xFFFFFFFF, 99},
      {1000, 0, 2, 1100, 0, 1100},  // past the end is kept
      {0, 1, 0, 0, 0, 0},           // 2^32: the low word
      {0, 0, 3, 0x80020324, 0xFFFFFFFF, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(io(kLseek, {fd, 0, c.low, c.high, c.whence}), 0u);
    EXPECT_EQ(v0(), c.v0) << c.low << " " << c.whence;
    EXPECT_EQ(v1(), c.v1) << c.low << " " << c.whence;
    EXPECT_EQ(disc_state().descriptors[fd].position, c.position) << c.low << " " << c.whence;
  }
  // The two seeks before the start are counted although they were refused.
  EXPECT_EQ(disc_state().counters.seeks, std::size(cases) - 1) << "a bad whence is not counted";
  io(kLseek, {50, 0, 0, 0, 0});
  EXPECT_EQ(v0(), 0x80020323u);
  // v1 is filled on errors too, so the 64-bit answer is negative as a whole.
  EXPECT_EQ(v1(), 0xFFFFFFFFu);
}

// Descriptor 1 has an error code of its own. Closing the same file twice gives 0 and then the code
// for a bad descriptor, and each call costs 100.
TEST_F(FileCallsTest, ClosesCostTheirTimeWhateverTheAnswer) {
  const u32 fd = open(kA);
  struct Case {
    u32 fd;
    u32 v0;
  } cases[] = {{1, 0x800200D1}, {fd, 0}, {fd, 0x80020323}, {70, 0x80020323}};
  for (const Case& c : cases) {
    EXPECT_EQ(io(kClose, {c.fd}), 100u);
    EXPECT_EQ(v0(), c.v0) << c.fd;
  }
  EXPECT_FALSE(disc_state().descriptors[fd].open);
  EXPECT_EQ(disc_state().descriptors[fd].path, "");
  // One of the four closes succeeded, and that one alone is counted.
  EXPECT_EQ(disc_state().counters.closes, 1u);
}

TEST_F(FileCallsTest, StatsWriteTheRecordOfTheNode) {
  std::string dated = image;
  // The year is 1900 + 106 = 2006, but month 0 does not exist, which makes the whole date invalid.
  test_support::set_record_date(dated, "a.bin;1", {106, 0, 1, 0, 0, 0, 0});
  rt.set_disc_image_path(test_support::write_image(dir.path() / "dated.iso", dated));
  // Installed again after the path changes, so the calls below read the dated image.
  install_io(rt);
  constexpr u32 kRecord = kBuffer;
  struct Case {
    const char* path;
    u32 v0;
  } cases[] = {
      {"disc0:/", 0x80010016}, {"disc0:", 0x80010016}, {"umd0:/", 0x80010016},
      {"disc0:/missing", 0x80010002}, {"data/a.bin", 0}, {"data/fpack/sector.lst", 0},
      {"disc0:/PSP_GAME", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(io(kGetstat, {text(c.path), kRecord}), 1000u) << c.path;
    EXPECT_EQ(v0(), c.v0) << c.path;
  }
  // Four cases name something below a root; the missing one among them is counted too.
  EXPECT_EQ(disc_state().counters.stats, 4u) << "volume roots are not counted";

  rt.memory.zero(kRecord, 88);
  // A marker just behind the sector word at 64, to show that getstat does not write this far.
  rt.memory.store32(kRecord + 68, 0xA5A5A5A5);
  io(kGetstat, {text("data/a.bin"), kRecord});
  // The mode and the word after it differ between files and folders: 0x216D and 0x20 here, 0x116D
  // and 0x10 for the folder further down.
  EXPECT_EQ(rt.memory.load32(kRecord), 0x216Du);
  EXPECT_EQ(rt.memory.load32(kRecord + 4), 0x20u);
  EXPECT_EQ(rt.memory.load32(kRecord + 8), 100u);
  EXPECT_EQ(rt.memory.load32(kRecord + 12), 0u);
  // The record holds three times, 16 bytes apart, and all three show the same date.
  for (const u32 at : {16u, 32u, 48u}) {
    // The record's date is out of range: node time 0, shown as 1900-01-00.
    EXPECT_EQ(rt.memory.load16(kRecord + at), 1900u);
    EXPECT_EQ(rt.memory.load16(kRecord + at + 2), 1u);
    EXPECT_EQ(rt.memory.load16(kRecord + at + 4), 0u);
  }
  EXPECT_EQ(rt.memory.load32(kRecord + 64), test_support::record_extent(image, "a.bin;1"));
  EXPECT_EQ(rt.memory.load32(kRecord + 68), 0xA5A5A5A5u) << "left as it was";

  io(kGetstat, {text("data/fpack/sector.lst"), kRecord});
  // A valid date comes through as six 16-bit fields: year, month, day, hour, minute, second.
  const u32 expected[] = {2006, 12, 31, 23, 59, 59};
  for (u32 i = 0; i < 6; ++i) EXPECT_EQ(rt.memory.load16(kRecord + 16 + 2 * i), expected[i]) << i;
  io(kGetstat, {text("disc0:/PSP_GAME"), kRecord});
  EXPECT_EQ(rt.memory.load32(kRecord), 0x116Du);
  EXPECT_EQ(rt.memory.load32(kRecord + 4), 0x10u);

  // 16 bytes are left before the end of memory, too few for the record; the call answers -1 and
  // still costs its 1000.
  EXPECT_EQ(io(kGetstat, {text("data/a.bin"), 0x09FFFFF0}), 1000u);
  EXPECT_EQ(v0(), 0xFFFFFFFFu);
}

TEST_F(FileCallsTest, EveryCallLogsItsLineAndTheTraceAddsReadsAndSeeks) {
  setenv("TALVOK_IO_TRACE", "1", 1);
  // The trace setting is taken up at install, so the variable has to be set before this call.
  install_io(rt);
  testing::internal::CaptureStdout();
  const u32 fd = open(kA);
  io(kOpen, {text("data/none"), 1, 0});
  io(kRead, {fd, kBuffer, 10});
  // Two back from position 10, where the read left it, gives the 8 in the log.
  io(kLseek, {fd, 0, static_cast<u32>(-2), 0xFFFFFFFF, 1});
  io(kGetstat, {text("data/a.bin"), kBuffer});
  io(kOpen, {text("umd0:"), 1, 0});
  // The failed open took no number, so the device is descriptor 4.
  io(kRead, {4, kBuffer, 2});
  io(kClose, {fd});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "[io] open \"disc0:/PSP_GAME/USRDIR/data/a.bin\" flags=0x00000001 mode=0x00000000 -> fd 3, "
            "sector " + std::to_string(test_support::record_extent(image, "a.bin;1")) + ", 100 bytes\n"
            "[io] open \"data/none\" flags=0x00000001 mode=0x00000000 -> not found\n"
            "[io] read fd 3 at 0 size 10 -> 10 bytes to 0x08A00000\n"
            "[io] seek fd 3 offset -2 whence 1 -> 8\n"
            "[io] getstat \"data/a.bin\" -> file, sector " +
                std::to_string(test_support::record_extent(image, "a.bin;1")) + ", 100 bytes\n"
            "[io] open \"umd0:\" flags=0x00000001 mode=0x00000000 -> fd 4, block device, 517 sectors\n"
            "[io] read fd 4 at sector 0, 2 sectors to 0x08A00000\n"
            "[io] close fd 3 \"disc0:/PSP_GAME/USRDIR/data/a.bin\"\n");

  // "0" turns the trace off, which also keeps it from staying on for later tests in the same
  // process.
  setenv("TALVOK_IO_TRACE", "0", 1);
  install_io(rt);
  EXPECT_FALSE(disc_state().trace);
}

// The report is compared whole. The failed open is among the 3 opens but has no descriptor line.
// The file's position is given in bytes and the device's in sectors, 3 after the seek.
TEST_F(FileCallsTest, TheReportCountsEveryCallAndListsTheOpenDescriptors) {
  open(kA);
  io(kOpen, {text("umd0:"), 1, 0});
  io(kOpen, {text("data/none"), 1, 0});
  io(kRead, {3, kBuffer, 30});
  io(kLseek, {4, 0, 3, 0, 0});
  io(kGetstat, {text("data/a.bin"), kBuffer});
  EXPECT_EQ(io_statistics_text(),
            "IO: 3 opens (1 failed), 0 closes, 2 files open, 1 reads (30 bytes), 1 seeks, 1 stats, "
            "0 async reads, 0 async waits, 0 async polls\n"
            "Merge: no merge config at ; on for built-in patches; 0 of 0 memory words changed\n"
            "  pack \"fpack/cmn/0000.fpk\": 0 sector.lst entries rewritten, 95 words changed, 0 reads, "
            "0 sectors\n"
            "  fd 3 \"disc0:/PSP_GAME/USRDIR/data/a.bin\" at 30 of 100 bytes\n"
            "  fd 4 \"umd0:\" at 3 of 517 sectors\n");
}

}  // namespace
}  // namespace talvok::test
