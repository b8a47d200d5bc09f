/*
 * Checks guards on video memory pages: an access that touches an armed page must run the guard
 * handler before any byte moves. The parameterised suite arms page 5, makes one access from its
 * table, then looks at the offsets the handler recorded and at whether the page is still armed.
 * The separate tests cover pages guarded twice, a handler that declines, and an access from
 * another thread.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "kelprun/guest_memory.h"

namespace kelprun {
namespace {

constexpr u32 kPage = GuestMemory::kGuardPageSize;
constexpr u32 kGuarded = 0x04000000 + 5 * kPage;  // page 5 of video memory

// A guard handler that records the touched offsets and releases the page as a Surface's
// write-back would, after writing a marker into it (the "written back" picture).
struct Recorder {
  GuestMemory& memory;
  std::vector<u32> touched;
  bool handle(u32 offset) {
    touched.push_back(offset);
    // Rounds down to the page start, since arming and releasing work on whole pages while the
    // touched offset can lie anywhere in one.
    const u32 page = offset / kPage * kPage;
    // Written through the unguarded pointer because the page is still armed here; a guarded store
    // would run into the guard again. Byte 8 is where the reading cases look for the marker.
    memory.unguarded_video()[page + 8] = 0xAB;
    memory.release_guard_pages(page, kPage);
    return true;
  }
};

struct AccessCase {
  const char* name;
  u32 address;  // any view of the guarded page's neighbourhood
  std::function<void(GuestMemory&, u32)> access;
  bool faults;
};

// Each case gets its own GuestMemory, so a page released by one access is armed again for the
// next.
class GuardAccess : public ::testing::TestWithParam<AccessCase> {};

TEST_P(GuardAccess, FaultsBeforeAByteMovesOnlyOnGuardedPages) {
  GuestMemory memory(0x2000000);
  Recorder recorder{memory, {}};
  memory.set_guard_handler([&](u32 offset) { return recorder.handle(offset); });
  memory.arm_guard_pages(5 * kPage, kPage);
  ASSERT_TRUE(memory.any_guard_armed());
  GetParam().access(memory, GetParam().address);
  if (GetParam().faults) {
    // Exactly one call, even for accesses of several bytes or a read followed by a write: the
    // handler released the page, so the rest of the access finds it free.
    ASSERT_EQ(recorder.touched.size(), 1u);
    // Compares pages, not offsets, because the cases touch different bytes; mirrored and uncached
    // addresses must come out as page 5 too.
    EXPECT_EQ(recorder.touched[0] / kPage, 5u);
    EXPECT_FALSE(memory.guard_page_armed(5 * kPage));
  } else {
    EXPECT_TRUE(recorder.touched.empty());
    EXPECT_TRUE(memory.guard_page_armed(5 * kPage));
  }
}

// Reads see the written-back marker: the fault ran before the read.
void expect_marker_read(GuestMemory& m, u32 address) { EXPECT_EQ(m.load8(address), 0xAB); }

// The edge cases depend on which bytes are touched. view_load32 at kGuarded - 2 covers two bytes
// before the page and two on it, so it faults. load_word_left at kGuarded - 1 reads only the
// aligned word that ends there, so it does not. copy_in of 8 bytes at kGuarded - 4 puts its last
// four on the page, while copy_out of 64 bytes at kGuarded - 64 stops just short. load_word_left
// at kGuarded + 9 places bytes 8 and 9 in the upper half, which puts the marker in bits 16 to 23.
INSTANTIATE_TEST_SUITE_P(
    Accessors, GuardAccess,
    ::testing::Values(
        AccessCase{"load8", kGuarded + 8, expect_marker_read, true},
        AccessCase{"load16_mirror", kGuarded + 8 + 0x200000, [](GuestMemory& m, u32 a) { EXPECT_EQ(m.load16(a) & 0xFF, 0xABu); }, true},
        AccessCase{"load32_uncached", (kGuarded + 8) | 0x40000000, [](GuestMemory& m, u32 a) { EXPECT_EQ(m.load32(a) & 0xFF, 0xABu); }, true},
        AccessCase{"store8", kGuarded, [](GuestMemory& m, u32 a) { m.store8(a, 1); }, true},
        AccessCase{"store16", kGuarded + 2, [](GuestMemory& m, u32 a) { m.store16(a, 1); }, true},
        AccessCase{"store32_mirror", kGuarded + 0x600000, [](GuestMemory& m, u32 a) { m.store32(a, 1); }, true},
        AccessCase{"view_load16", kGuarded + 8, [](GuestMemory& m, u32 a) { EXPECT_EQ(m.view_load16(a) & 0xFF, 0xABu); }, true},
        AccessCase{"view_load32", kGuarded + 8, [](GuestMemory& m, u32 a) { EXPECT_EQ(m.view_load32(a) & 0xFF, 0xABu); }, true},
        AccessCase{"view_store8", kGuarded, [](GuestMemory& m, u32 a) { m.view_store8(a, 1); }, true},
        AccessCase{"view_store16", kGuarded, [](GuestMemory& m, u32 a) { m.view_store16(a, 1); }, true},
        AccessCase{"view_store32", kGuarded, [](GuestMemory& m, u32 a) { m.view_store32(a, 1); }, true},
        AccessCase{"load_word_left", kGuarded + 9, [](GuestMemory& m, u32 a) { EXPECT_EQ(m.load_word_left(a, 0) >> 16 & 0xFF, 0xABu); }, true},
        AccessCase{"store_word_right", kGuarded + 1, [](GuestMemory& m, u32 a) { m.store_word_right(a, 0); }, true},
        AccessCase{"copy_out", kGuarded, [](GuestMemory& m, u32 a) { std::array<u8, 16> b{}; m.copy_out(a, b); EXPECT_EQ(b[8], 0xAB); }, true},
        AccessCase{"copy_in", kGuarded - 4, [](GuestMemory& m, u32 a) { std::array<u8, 8> b{}; m.copy_in(a, b); }, true},
        AccessCase{"zero", kGuarded + kPage - 1, [](GuestMemory& m, u32 a) { m.zero(a, 1); }, true},
        AccessCase{"read_string", kGuarded + 8, [](GuestMemory& m, u32 a) { EXPECT_EQ(m.read_string(a, 4), "\xAB"); }, true},
        AccessCase{"host_pointer", kGuarded + 100, [](GuestMemory& m, u32 a) { EXPECT_NE(m.host_pointer(a, 4), nullptr); }, true},
        // Unaligned pairs at a page end touch both pages.
        AccessCase{"view_load32_across_into_guarded", kGuarded - 2, [](GuestMemory& m, u32 a) { m.view_load32(a); }, true},
        AccessCase{"store16_across_out_of_guarded", kGuarded + kPage - 1, [](GuestMemory& m, u32 a) { m.store16(a, 0); }, true},
        AccessCase{"load_word_left_before", kGuarded - 1, [](GuestMemory& m, u32 a) { m.load_word_left(a, 0); }, false},
        // Neighbours on both sides and RAM are free.
        AccessCase{"edge_before", kGuarded - 4, [](GuestMemory& m, u32 a) { m.load32(a); m.store32(a, 0); }, false},
        AccessCase{"edge_after", kGuarded + kPage, [](GuestMemory& m, u32 a) { m.view_load32(a); m.view_store32(a, 0); }, false},
        AccessCase{"ram", 0x08000000 + 5 * kPage, [](GuestMemory& m, u32 a) { m.load32(a); m.view_store32(a, 0); }, false},
        AccessCase{"copy_around", kGuarded - 64, [](GuestMemory& m, u32 a) { std::array<u8, 64> b{}; m.copy_out(a, b); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards are counted per page. Page 1 lies in both ranges, 0 to 1 and 1 to 2, so the first release
// only lowers its count. Each arm therefore needs a release of the same range.
TEST(GuestMemoryGuards, APageTwoOwnersGuardStaysGuardedUntilBothRelease) {
  GuestMemory memory(0x2000000);
  memory.arm_guard_pages(0, 2 * kPage);
  memory.arm_guard_pages(kPage, 2 * kPage);
  memory.release_guard_pages(0, 2 * kPage);
  EXPECT_FALSE(memory.guard_page_armed(0));
  EXPECT_TRUE(memory.guard_page_armed(kPage));
  memory.release_guard_pages(kPage, 2 * kPage);
  EXPECT_FALSE(memory.any_guard_armed());
}

TEST(GuestMemoryGuards, AnUnansweredGuardLetsTheAccessThroughOnce) {
  GuestMemory memory(0x2000000);
  int calls = 0;
  // The comma expression counts the call and returns false, meaning the handler did nothing about
  // the page.
  memory.set_guard_handler([&](u32) { return ++calls, false; });
  memory.arm_guard_pages(0, kPage);
  memory.store32(0x04000010, 0x12345678);
  // The store went through although the handler declined, and this load does not call it again:
  // the one unanswered call used up the guard.
  EXPECT_EQ(memory.load32(0x04000010), 0x12345678u);
  EXPECT_EQ(calls, 1);
}

TEST(GuestMemoryGuards, AnotherThreadClearsOnlyTheFlag) {
  GuestMemory memory(0x2000000);
  memory.set_guard_handler([&](u32 offset) {
    memory.clear_guard_page(offset);
    return true;
  });
  memory.arm_guard_pages(0, 2 * kPage);
  // Joined at once, so the access and its handler are finished before the flags are read. Page 1
  // was armed together with page 0 and must stay armed, as only the touched page is cleared.
  std::thread([&] { memory.load32(0x04000000); }).join();
  EXPECT_FALSE(memory.guard_page_armed(0));
  EXPECT_TRUE(memory.guard_page_armed(kPage));
}

}  // namespace
}  // namespace kelprun
