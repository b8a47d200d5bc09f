/*
 * Pins down the guest address map through each kind of accessor. RAM starts at 0x08000000 and is
 * 32 or 64 MiB long; 2 MiB of video memory repeat four times from 0x04000000; the upper address
 * bits select other views of the same bytes. Other addresses must throw an Error that names an
 * address, and which one depends on the operation. Most cases sit at the end of RAM or at a mirror
 * edge, where an access may have to be split or refused.
 */
#include "kelprun/guest_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "kelprun/error.h"
#include "test_guest_layout.h"

namespace kelprun {
namespace {

constexpr u32 k64MiB = 0x4000000;

std::string outside_message(u32 address) {
  char text[80];
  std::snprintf(text, sizeof text, "Guest memory access outside PSP RAM/EDRAM at 0x%08X", address);
  return text;
}

// Other exception types pass through and fail the test, and a call that does not throw shows up as
// a readable text mismatch.
template <typename F>
std::string error_of(F&& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

TEST(GuestMemory, RefusesOtherRamSizes) {
  for (u32 size : {0u, 0x1000000u, 0x3000000u, 0x8000000u}) {
    EXPECT_EQ(error_of([&] { GuestMemory m(size); }), "PSP RAM size must be 32 MiB or 64 MiB");
  }
}

TEST(GuestMemory, AddressViewsAndMirrorsNameTheSameByte) {
  GuestMemory mem(k32MiB);
  struct Case {
    u32 written;
    u32 read;
  } cases[] = {
      {0x08804000, 0x48804000}, {0x08804000, 0x88804000}, {0x08000000, 0x88000000},
      {0x04000010, 0x04200010}, {0x04000010, 0x04400010}, {0x04000010, 0x04600010},
      {0x04000010, 0x44600010}, {0x09FFFFFF, 0xC9FFFFFF},
  };
  // Grows with each case, because several cases write the same address: a read cannot pass on the
  // byte left by the case before.
  u8 value = 1;
  for (const Case& c : cases) {
    mem.store8(c.written, value);
    EXPECT_EQ(mem.load8(c.read), value) << std::hex << c.written << " vs " << c.read;
    ++value;
  }
}

// The values sit right beside the valid regions: 0x04800000 follows the fourth video mirror and
// 0x07FFFFFF precedes RAM. For 0x4A000000 the message keeps the upper bits the caller passed,
// although the lookup ignores them.
TEST(GuestMemory, OutsideAddressesThrowNamingTheCallersAddress) {
  GuestMemory mem(k32MiB);
  for (u32 address : {0x00010000u, 0x03FFFFFFu, 0x04800000u, 0x07FFFFFFu, 0x0A000000u,
                      0x4A000000u, 0xFFFFFFFFu}) {
    EXPECT_EQ(error_of([&] { mem.load8(address); }), outside_message(address));
    EXPECT_FALSE(mem.in_range(address, 1));
    EXPECT_EQ(mem.host_pointer(address, 1), nullptr);
  }
}

TEST(GuestMemory, RamEndDependsOnSize) {
  GuestMemory small(k32MiB);
  GuestMemory large(k64MiB);
  EXPECT_NO_THROW(small.load8(0x09FFFFFF));
  EXPECT_THROW(small.load8(0x0A000000), Error);
  EXPECT_NO_THROW(large.load8(0x0BFFFFFF));
  EXPECT_THROW(large.load8(0x0C000000), Error);
}

// A word at 0x09FFFFFE has two bytes inside RAM, so the message names the third, 0x0A000000. The
// refused store must leave those first two bytes as they were.
TEST(GuestMemory, MultiByteAccessNamesFirstOutsideByte) {
  GuestMemory mem(k32MiB);
  EXPECT_EQ(error_of([&] { mem.load32(0x09FFFFFE); }), outside_message(0x0A000000));
  EXPECT_EQ(error_of([&] { mem.load16(0x047FFFFF); }), outside_message(0x04800000));
  mem.store8(0x09FFFFFE, 0x11);
  mem.store8(0x09FFFFFF, 0x22);
  EXPECT_THROW(mem.store32(0x09FFFFFE, 0xAABBCCDD), Error);
  EXPECT_EQ(mem.load8(0x09FFFFFE), 0x11);
  EXPECT_EQ(mem.load8(0x09FFFFFF), 0x22);
}

TEST(GuestMemory, HalfwordAcrossVideoMirrorWraps) {
  GuestMemory mem(k32MiB);
  mem.store8(0x041FFFFF, 0x34);
  mem.store8(0x04000000, 0x12);
  EXPECT_EQ(mem.load16(0x041FFFFF), 0x1234);
  // D4 and C3 fill the last two bytes of the mirror; B2 and A1 wrap to 0x04000000 and 0x04000001.
  mem.store32(0x041FFFFE, 0xA1B2C3D4);
  EXPECT_EQ(mem.load8(0x04000001), 0xA1);
  EXPECT_EQ(mem.load32(0x041FFFFE), 0xA1B2C3D4u);
}

TEST(GuestMemory, LittleEndianUnalignedHostAccess) {
  GuestMemory mem(k32MiB);
  mem.store32(0x08800001, 0x11223344);
  EXPECT_EQ(mem.load8(0x08800001), 0x44);
  EXPECT_EQ(mem.load16(0x08800002), 0x2233);
  // Puts EE at 0x08800003 and FF at 0x08800004, over the 22 and 11 of the first store.
  mem.store16(0x08800003, 0xFFEE);
  EXPECT_EQ(mem.load32(0x08800001), 0xFFEE3344u);
}

// A range can be valid and still have no host pointer: across a 2 MiB mirror edge its bytes are
// not contiguous in the host. An empty range is accepted even at the end of RAM, and a length of
// 0x100000000 must not be cut to 32 bits, where it would become 0.
TEST(GuestMemory, RangeChecks) {
  GuestMemory mem(k32MiB);
  struct Case {
    u32 address;
    u64 length;
    bool in_range;
    bool host_pointer;
  } cases[] = {
      {0x0A000000, 0, true, true},      {0x0A000000, 1, false, false},
      {0x09FFFFFC, 4, true, true},      {0x09FFFFFC, 5, false, false},
      {0x08000000, k32MiB, true, true}, {0x04000000, 0x300000, true, false},
      {0x041FFFF0, 0x20, true, false},  {0x04700000, 0x100000, true, true},
      {0x04700000, 0x100001, false, false}, {0x08000000, 0x100000000ull, false, false},
      {0xFFFFFFFF, 2, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mem.in_range(c.address, c.length), c.in_range) << std::hex << c.address;
    EXPECT_EQ(mem.host_pointer(c.address, c.length) != nullptr, c.host_pointer)
        << std::hex << c.address;
  }
}

TEST(GuestMemory, CopyAcrossVideoMirrorWrapsToStart) {
  GuestMemory mem(k32MiB);
  std::vector<u8> bytes(0x300000);
  // Fills each MiB with its own number, 1 to 3, so a byte read back tells which part of the source
  // it came from.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<u8>(i / 0x100000 + 1);
  mem.copy_in(0x04000000, bytes);
  EXPECT_EQ(mem.load8(0x04000000), 3);  // the third MiB overwrote the first
  EXPECT_EQ(mem.load8(0x04100000), 2);
  std::vector<u8> out(0x20);
  mem.copy_out(0x041FFFF0, out);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[0x10], 3);
  // Clears 16 bytes before the mirror edge and 16 after the wrap, so 0x0400000F is the last one
  // cleared.
  mem.zero(0x041FFFF0, 0x20);
  EXPECT_EQ(mem.load8(0x041FFFF0), 0);
  EXPECT_EQ(mem.load8(0x0400000F), 0);
  EXPECT_EQ(mem.load8(0x04000010), 3);
}

// Unlike the load and store accessors, range operations name the start of the range, even though
// that byte is itself inside RAM. They check the whole range first, so the byte at the end of RAM
// survives.
TEST(GuestMemory, RangeOperationsCheckBeforeWriting) {
  GuestMemory mem(k32MiB);
  mem.store8(0x09FFFFFF, 0x5A);
  std::vector<u8> bytes(2, 0xEE);
  EXPECT_EQ(error_of([&] { mem.copy_in(0x09FFFFFF, bytes); }), outside_message(0x09FFFFFF));
  EXPECT_EQ(error_of([&] { mem.zero(0x09FFFFFF, 2); }), outside_message(0x09FFFFFF));
  EXPECT_EQ(mem.load8(0x09FFFFFF), 0x5A);
  std::vector<u8> out(2);
  EXPECT_EQ(error_of([&] { mem.copy_out(0x09FFFFFF, out); }), outside_message(0x09FFFFFF));
}

TEST(GuestMemory, ReadString) {
  GuestMemory mem(k32MiB);
  const std::string text = "Main";
  // One more than size() takes in the terminating NUL that std::string keeps after its text.
  mem.copy_in(0x08900000, std::span(reinterpret_cast<const u8*>(text.data()), text.size() + 1));
  EXPECT_EQ(mem.read_string(0x08900000, 5), "Main");  // NUL is the last allowed byte
  EXPECT_EQ(error_of([&] { mem.read_string(0x08900000, 4); }),
            "Unterminated guest string at 0x08900000");
  EXPECT_EQ(error_of([&] { mem.read_string(0x08900000, 0); }),
            "Unterminated guest string at 0x08900000");
  mem.store8(0x09FFFFFF, 'x');
  // The limit of 8 is not used up: the string runs off RAM after one byte, so the error is the
  // outside access, not the missing terminator.
  EXPECT_EQ(error_of([&] { mem.read_string(0x09FFFFFF, 8); }), outside_message(0x0A000000));
}

// For offset 1, the left load moves bytes 0 and 1 into the upper half (0x2211CCDD) and the right
// load moves bytes 1 to 3 into the lower three (0xAA443322); the rest comes from rt. The stores
// mirror this and keep the untouched bytes of memory.
TEST(GuestMemory, UnalignedWordPairs) {
  GuestMemory mem(k32MiB);
  mem.store32(0x08800000, 0x44332211);
  const u32 rt = 0xAABBCCDD;
  struct Case {
    u32 offset;
    u32 lwl, lwr, swl, swr;
  } cases[] = {
      {0, 0x11BBCCDD, 0x44332211, 0x443322AA, 0xAABBCCDD},
      {1, 0x2211CCDD, 0xAA443322, 0x4433AABB, 0xBBCCDD11},
      {2, 0x332211DD, 0xAABB4433, 0x44AABBCC, 0xCCDD2211},
      {3, 0x44332211, 0xAABBCC44, 0xAABBCCDD, 0xDD332211},
  };
  for (const Case& c : cases) {
    const u32 address = 0x08800000 + c.offset;
    EXPECT_EQ(mem.load_word_left(address, rt), c.lwl) << c.offset;
    EXPECT_EQ(mem.load_word_right(address, rt), c.lwr) << c.offset;
    mem.store_word_left(address, rt);
    EXPECT_EQ(mem.load32(0x08800000), c.swl) << c.offset;
    // Both store columns are given for the original word, so it is put back after each store.
    mem.store32(0x08800000, 0x44332211);
    mem.store_word_right(address, rt);
    EXPECT_EQ(mem.load32(0x08800000), c.swr) << c.offset;
    mem.store32(0x08800000, 0x44332211);
  }
}

TEST(GuestMemory, WordPairsInVideoMemoryAndOutside) {
  GuestMemory mem(k32MiB);
  mem.store32(0x04000100, 0x44332211);
  EXPECT_EQ(mem.load_word_left(0x04200103, 0), 0x44332211u);
  mem.store_word_right(0x04000101, 0xAABBCCDD);
  EXPECT_EQ(mem.load32(0x04000100), 0xBBCCDD11u);
  // Names the aligned word, 0x0A000000, not the address passed in.
  EXPECT_EQ(error_of([&] { mem.load_word_left(0x0A000001, 0); }), outside_message(0x0A000000));
  EXPECT_THROW(mem.store_word_left(0x00010001, 0), Error);
}

TEST(GuestMemory, ViewPathsMatchHostAccessors) {
  GuestMemory mem(k32MiB);
  mem.view_store32(0x09FFFFFC, 0x01020304);
  EXPECT_EQ(mem.view_load32(0x09FFFFFC), 0x01020304u);
  EXPECT_EQ(mem.view_load16(0x09FFFFFE), 0x0102);
  EXPECT_THROW(mem.view_load32(0x09FFFFFE), Error);
  EXPECT_THROW(mem.view_store16(0x09FFFFFF, 0), Error);
  mem.view_store16(0x041FFFFF, 0xBEEF);  // crosses the mirror edge: byte by byte
  EXPECT_EQ(mem.load8(0x041FFFFF), 0xEF);
  EXPECT_EQ(mem.load8(0x04000000), 0xBE);
  // The last byte of the third mirror and the first of the fourth are the same two bytes just
  // written across the first edge.
  EXPECT_EQ(mem.view_load16(0x045FFFFF), 0xBEEF);
}

}  // namespace
}  // namespace kelprun
