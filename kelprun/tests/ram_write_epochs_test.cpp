// The epochs of RAM writes in the reserved layout: every way of writing RAM is seen (the
// recompiled code at each view, the accessors, host pointers handed to a system call, another
// thread), and copies by epoch put back exactly what changed.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "kelprun/memory_view.h"
#include "kelprun/ram_write_epochs.h"
#include "kelprun/runtime.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace kelprun {
namespace {

constexpr u32 kRam = 0x2000000;
constexpr u32 kPage = 4096;
constexpr u32 kPages = kRam / kPage;

u32 page_of(u32 address) { return ((address & GuestMemory::kAddressMask) - GuestMemory::kRamStart) / kPage; }

// The pages an image taken since `since` receives, found by what changed in it.
std::vector<u32> pages_copied_since(const GuestMemory& memory, u64 since) {
  std::vector<u8> image(kRam, 0xEE);
  copy_ram_pages_since(memory, image.data(), since);
  std::vector<u32> pages;
  for (u32 page = 0; page < kPages; ++page) {
    if (image[u64{page} * kPage] != 0xEE || image[u64{page} * kPage + kPage - 1] != 0xEE) pages.push_back(page);
  }
  return pages;
}

struct WriteCase {
  const char* name;
  u32 address;  // at any view
  std::function<void(Runtime&, u32)> write;
};

class RamWriter : public ::testing::TestWithParam<WriteCase> {};

TEST_P(RamWriter, MarksItsPageAndOnlyIt) {
  Runtime rt(kRam);
  if (!keeps_ram_write_epochs(rt.memory)) GTEST_SKIP() << "the checked layout keeps no epochs";
  // RAM holds no 0xEE bytes, so every copied page shows in the image.
  rt.memory.zero(GuestMemory::kRamStart, kRam);
  const u64 first = close_ram_write_epoch(rt.memory);
  const u64 before = close_ram_write_epoch(rt.memory);
  EXPECT_EQ(before, first + 1);
  EXPECT_TRUE(pages_copied_since(rt.memory, before).empty());
  GetParam().write(rt, GetParam().address);
  close_ram_write_epoch(rt.memory);
  EXPECT_EQ(pages_copied_since(rt.memory, before), std::vector<u32>{page_of(GetParam().address)});
  EXPECT_EQ(rt.memory.load32(GetParam().address & ~3u & GuestMemory::kAddressMask) & 0xFF, 0x5Au);
}

void generated_store(Runtime& rt, u32 address) { store32(make_memory_view(rt), address, 0x5A); }

INSTANTIATE_TEST_SUITE_P(
    EveryPath, RamWriter,
    ::testing::Values(
        WriteCase{"generated_cached", 0x08901000, generated_store},
        WriteCase{"generated_uncached", 0x48902000, generated_store},
        WriteCase{"generated_kernel", 0x88903000, generated_store},
        WriteCase{"generated_last_view", 0xE8904000, generated_store},
        WriteCase{"accessor_store", 0x08905000, [](Runtime& rt, u32 a) { rt.memory.store32(a, 0x5A); }},
        WriteCase{"copy_in", 0x08906000,
                  [](Runtime& rt, u32 a) { rt.memory.copy_in(a, std::vector<u8>{0x5A, 0, 0, 0}); }},
        WriteCase{"word_pair", 0x08907000, [](Runtime& rt, u32 a) { rt.memory.store_word_right(a, 0x5A); }},
        WriteCase{"host_pointer", 0x08908000, [](Runtime& rt, u32 a) { *rt.memory.host_pointer(a, 4) = 0x5A; }},
        WriteCase{"system_call", 0x08909000,
                  [](Runtime& rt, u32 a) {
                    test_support::TempDir dir;
                    const std::string path = (dir.path() / "bytes").string();
                    const int out = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
                    const u8 bytes[4] = {0x5A, 0, 0, 0};
                    ASSERT_EQ(::write(out, bytes, 4), 4);
                    ::close(out);
                    const int in = ::open(path.c_str(), O_RDONLY);
                    // The system refuses to write a protected page (no fault): it must be open.
                    EXPECT_EQ(::pread(in, rt.memory.host_pointer(a, 4), 4, 0), 4);
                    ::close(in);
                  }},
        WriteCase{"other_thread", 0x0890A000,
                  [](Runtime& rt, u32 a) { std::thread([&] { generated_store(rt, a); }).join(); }}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

TEST(RamWriteEpochs, PutBackRestoresWhatChangedAndCountsItWritten) {
  Runtime rt(kRam);
  if (!keeps_ram_write_epochs(rt.memory)) GTEST_SKIP() << "the checked layout keeps no epochs";
  for (u32 i = 0; i < 64; ++i) rt.memory.store32(0x08000000 + i * 0x80000, i + 1);
  // The first epoch counts every page written: a copy since 0 or 1 ... is the whole RAM.
  const u64 first = close_ram_write_epoch(rt.memory);
  EXPECT_EQ(first, 1u);
  std::vector<u8> saved(kRam);
  EXPECT_EQ(copy_ram_pages_since(rt.memory, saved.data(), 0), kPages);
  std::vector<u8> whole(kRam);
  rt.memory.copy_out(0x08000000, whole);
  EXPECT_EQ(saved, whole);

  // Three pages changed, one of them twice and through two views.
  rt.memory.store32(0x08100010, 0xAAAA);
  store32(make_memory_view(rt), 0x48100020, 0xBBBB);
  rt.memory.store32(0x09000000, 0xCCCC);
  rt.memory.zero(0x09F00000, 2 * kPage);
  close_ram_write_epoch(rt.memory);
  EXPECT_EQ(put_back_ram_pages_since(rt.memory, saved.data(), first), 4u);
  rt.memory.copy_out(0x08000000, whole);
  EXPECT_EQ(saved, whole);

  // The pages put back count as written after the first epoch, and nothing else does.
  const std::vector<u32> again = pages_copied_since(rt.memory, first);
  EXPECT_EQ(again, (std::vector<u32>{page_of(0x08100000), page_of(0x09000000), page_of(0x09F00000),
                                      page_of(0x09F01000)}));
  // A put back past the protection leaves the pages watched: the next write is seen.
  const u64 quiet = close_ram_write_epoch(rt.memory);
  store32(make_memory_view(rt), 0x09000004, 1);
  close_ram_write_epoch(rt.memory);
  EXPECT_EQ(pages_copied_since(rt.memory, quiet), std::vector<u32>{page_of(0x09000000)});
}

TEST(RamWriteEpochs, BelongToOneMemoryAndTheCheckedLayoutKeepsNone) {
  Runtime a(kRam);
  Runtime b(kRam);
  if (keeps_ram_write_epochs(a.memory)) {
    EXPECT_NE(ram_write_epochs_id(a.memory), 0u);
    EXPECT_NE(ram_write_epochs_id(a.memory), ram_write_epochs_id(b.memory));
  }
  test_support::ScopedEnvironment environment;
  environment.set("KELPRUN_CHECKED_MEMORY", "1");
  Runtime checked(kRam);
  EXPECT_FALSE(keeps_ram_write_epochs(checked.memory));
  EXPECT_EQ(close_ram_write_epoch(checked.memory), 0u);
  std::vector<u8> image(kRam, 7);
  EXPECT_EQ(copy_ram_pages_since(checked.memory, image.data(), 0), 0u);
  EXPECT_EQ(image[0], 7);
}

}  // namespace
}  // namespace kelprun
