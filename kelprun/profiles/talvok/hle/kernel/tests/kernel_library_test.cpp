/*
 * Calls the memory copy and fill handlers, the SDK version setters, the guest printf and the exit
 * call directly, without a guest script. Arguments go in through call(), and results are read from
 * v0, guest memory, the kernel state or the stop text. Numbered bytes in kBuffer make each moved
 * or overwritten byte visible.
 */
#include <gtest/gtest.h>

#include "kelprun/error.h"
#include "kernel_fixture.h"

namespace talvok::test {
namespace {

constexpr u32 kBuffer = 0x08900000;

class KernelLibraryTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    boot(0x08804000);
    for (u32 i = 0; i < 32; ++i) rt.memory.store8(kBuffer + i, i + 1);
  }
};

TEST_F(KernelLibraryTest, CopyAndFillWithOverlapAndZeroLengths) {
  // An overlapping copy must act as if the source were read in full first: a plain ascending copy
  // to kBuffer + 4 would repeat 1 2 3 4. With length zero the source may even lie outside guest
  // memory.
  struct Case {
    const char* what;
    u32 nid, destination, source_or_value, length;
    std::vector<u8> expected;  // the first 24 bytes afterwards
  } cases[] = {
      {"copy forward over itself", 0x1839852A, kBuffer + 4, kBuffer, 16,
       {1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 21, 22, 23, 24}},
      {"copy backward over itself", 0x1839852A, kBuffer, kBuffer + 4, 8,
       {5, 6, 7, 8, 9, 10, 11, 12, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
      {"copy nothing", 0x1839852A, kBuffer, 0x20000000, 0,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
      {"fill the low byte", 0xA089ECA4, kBuffer + 2, 0x1AB, 5,
       {1, 2, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
        21, 22, 23, 24}},
  };
  for (const Case& c : cases) {
    // Refilled each time, because the case before changed the bytes.
    for (u32 i = 0; i < 32; ++i) rt.memory.store8(kBuffer + i, i + 1);
    call("Kernel_Library", c.nid, {c.destination, c.source_or_value, c.length});
    EXPECT_EQ(v0(), c.destination) << c.what;
    std::vector<u8> bytes(24);
    rt.memory.copy_out(kBuffer, bytes);
    EXPECT_EQ(bytes, c.expected) << c.what;
  }
}

TEST_F(KernelLibraryTest, RangesOutsideGuestMemoryEndTheCallWithTheMemoryError) {
  // Eight bytes before the end of guest memory, so that a 16-byte range starts inside and ends
  // outside.
  const u32 end = 0x0A000000 - 8;
  struct Case {
    u32 nid, destination, source, length;
  } cases[] = {
      {0x1839852A, kBuffer, end, 16},          // the source runs out
      {0x1839852A, end, kBuffer, 16},          // the destination runs out
      {0x1839852A, kBuffer, kBuffer, 0xFFFFFFFF},  // no 4 GiB buffer is made
      {0xA089ECA4, end, 0, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(call("Kernel_Library", c.nid, {c.destination, c.source, c.length}),
                 kelprun::Error);
  }
  EXPECT_EQ(rt.memory.load32(end), 0u);  // nothing was written
}

TEST_F(KernelLibraryTest, VersionsPrintfAndExit) {
  call("SysMemUserForUser", 0x35669D4C, {0x06060010});
  EXPECT_EQ(v0(), 0u);
  call("SysMemUserForUser", 0xF77D77CB, {0x00030306});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(kernel().sdk_version, 0x06060010u);
  EXPECT_EQ(kernel().compiler_version, 0x00030306u);

  const char text[] = "frame %d done\n";
  // sizeof counts the closing zero as well, which marks the end of the string in guest memory.
  rt.memory.copy_in(kBuffer, {reinterpret_cast<const u8*>(text), sizeof text});
  testing::internal::CaptureStderr();
  call("SysMemUserForUser", 0x13A5ABEF, {kBuffer, 5});
  // The format is printed as it stands; the argument 5 is not put in.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[guest printf] frame %d done\n");
  EXPECT_EQ(v0(), 0u);

  call("LoadExecForUser", 0x05572A5F);
  EXPECT_EQ(rt.error_text(), "Guest called sceKernelExitGame");
}

}  // namespace
}  // namespace talvok::test
