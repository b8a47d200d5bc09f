// The epochs of RAM and video memory writes in the reserved layout, seen by the system's write
// protection and by page protection: every way of writing is seen (the recompiled code at each
// view and mirror, the accessors, host pointers handed to a system call, another thread),
// copies by epoch put back exactly what changed, and a protection the system refuses costs only
// whole copies.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "kelprun/memory_view.h"
#include "kelprun/ram_write_epochs.h"
#include "kelprun/runtime.h"
#include "memory/ram_write_map.h"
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

// Who sees the writes of the memories made while it lives.
enum class Watch { system_write_protect, page_protection };

class ScopedWatch {
 public:
  explicit ScopedWatch(Watch watch) { AsyncWriteProtect::allow(watch == Watch::system_write_protect); }
  ~ScopedWatch() { AsyncWriteProtect::allow(true); }
};

const char* watch_name(Watch watch) { return watch == Watch::system_write_protect ? "system" : "protection"; }

// Empty when the memory keeps epochs by that watch, else why the test cannot run.
std::string watch_missing(const Runtime& rt, Watch watch) {
  if (!keeps_ram_write_epochs(rt.memory)) return "the checked layout keeps no epochs";
  const RamWriteMap* map = RamWriteMap::of(rt.memory.guest_base());
  if ((watch == Watch::system_write_protect) != map->system_write_protect()) {
    return "this system has no asynchronous write protection";
  }
  return "";
}

struct WriteCase {
  const char* name;
  u32 address;  // at any view
  std::function<void(Runtime&, u32)> write;
};

class RamWriter : public ::testing::TestWithParam<std::tuple<Watch, WriteCase>> {};

TEST_P(RamWriter, MarksItsPageAndOnlyIt) {
  const auto& [watch, write_case] = GetParam();
  const ScopedWatch scoped(watch);
  Runtime rt(kRam);
  if (const std::string missing = watch_missing(rt, watch); !missing.empty()) GTEST_SKIP() << missing;
  // RAM holds no 0xEE bytes, so every copied page shows in the image.
  rt.memory.zero(GuestMemory::kRamStart, kRam);
  const u64 first = close_ram_write_epoch(rt.memory);
  const u64 before = close_ram_write_epoch(rt.memory);
  EXPECT_EQ(before, first + 1);
  EXPECT_TRUE(pages_copied_since(rt.memory, before).empty());
  write_case.write(rt, write_case.address);
  close_ram_write_epoch(rt.memory);
  EXPECT_EQ(pages_copied_since(rt.memory, before), std::vector<u32>{page_of(write_case.address)});
  EXPECT_EQ(rt.memory.load32(write_case.address & ~3u & GuestMemory::kAddressMask) & 0xFF, 0x5Au);
}

void generated_store(Runtime& rt, u32 address) { store32(make_memory_view(rt), address, 0x5A); }

void read_word_from_a_file(u8* into) {
  test_support::TempDir dir;
  const std::string path = (dir.path() / "bytes").string();
  const int out = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
  const u8 bytes[4] = {0x5A, 0, 0, 0};
  ASSERT_EQ(::write(out, bytes, 4), 4);
  ::close(out);
  const int in = ::open(path.c_str(), O_RDONLY);
  EXPECT_EQ(::pread(in, into, 4, 0), 4);
  ::close(in);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPath, RamWriter,
    ::testing::Combine(::testing::Values(Watch::system_write_protect, Watch::page_protection), ::testing::Values(
        WriteCase{"generated_cached", 0x08901000, generated_store},
        WriteCase{"generated_uncached", 0x48902000, generated_store},
        WriteCase{"generated_kernel", 0x88903000, generated_store},
        WriteCase{"generated_last_view", 0xE8904000, generated_store},
        WriteCase{"accessor_store", 0x08905000, [](Runtime& rt, u32 a) { rt.memory.store32(a, 0x5A); }},
        WriteCase{"copy_in", 0x08906000,
                  [](Runtime& rt, u32 a) { rt.memory.copy_in(a, std::vector<u8>{0x5A, 0, 0, 0}); }},
        WriteCase{"word_pair", 0x08907000, [](Runtime& rt, u32 a) { rt.memory.store_word_right(a, 0x5A); }},
        WriteCase{"host_pointer", 0x08908000, [](Runtime& rt, u32 a) { *rt.memory.host_pointer(a, 4) = 0x5A; }},
        // Under page protection the system refuses to write a protected page (no fault): the
        // host pointer must open it.
        WriteCase{"system_call", 0x08909000,
                  [](Runtime& rt, u32 a) { read_word_from_a_file(rt.memory.host_pointer(a, 4)); }},
        WriteCase{"other_thread", 0x0890A000,
                  [](Runtime& rt, u32 a) { std::thread([&] { generated_store(rt, a); }).join(); }})),
    [](const ::testing::TestParamInfo<std::tuple<Watch, WriteCase>>& info) {
      return std::string(watch_name(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
    });

class RamWriteEpochs : public ::testing::TestWithParam<Watch> {};

TEST_P(RamWriteEpochs, PutBackRestoresWhatChangedAndCountsItWritten) {
  const ScopedWatch scoped(GetParam());
  Runtime rt(kRam);
  if (const std::string missing = watch_missing(rt, GetParam()); !missing.empty()) GTEST_SKIP() << missing;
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

INSTANTIATE_TEST_SUITE_P(BothWatches, RamWriteEpochs,
                         ::testing::Values(Watch::system_write_protect, Watch::page_protection),
                         [](const ::testing::TestParamInfo<Watch>& info) { return watch_name(info.param); });

// A copy by epoch lands whole in an image wherever it starts: on a 16-byte boundary it is
// streamed, off one it takes the library copy. Only the pages written since go in.
TEST(RamWriteEpochs, CopyLandsInAnImageAtAnyAlignment) {
  Runtime rt(kRam);
  if (!keeps_ram_write_epochs(rt.memory)) GTEST_SKIP() << "the checked layout keeps no epochs";
  const u64 first = close_ram_write_epoch(rt.memory);
  // A run of three pages with a different byte in each line, and one page alone.
  for (u32 at = 0; at < 3 * kPage; at += 64) rt.memory.store8(0x08200000 + at, static_cast<u8>(at / 64 + 1));
  rt.memory.store32(0x09800FFC, 0x12345678);
  close_ram_write_epoch(rt.memory);
  std::vector<u8> whole(kRam);
  rt.memory.copy_out(0x08000000, whole);
  const std::vector<u32> written = {page_of(0x08200000), page_of(0x08201000), page_of(0x08202000), page_of(0x09800000)};
  for (const std::size_t offset : {0, 1, 8, 16, 17}) {
    SCOPED_TRACE(offset);
    std::vector<u8> buffer(kRam + 32, 0xEE);
    u8* image = buffer.data() + offset;
    EXPECT_EQ(copy_ram_pages_since(rt.memory, image, first), written.size());
    for (u32 page = 0; page < kPages; ++page) {
      const bool copied = std::find(written.begin(), written.end(), page) != written.end();
      const u8* kept = image + u64{page} * kPage;
      if (copied) {
        EXPECT_EQ(std::memcmp(kept, whole.data() + u64{page} * kPage, kPage), 0) << "page " << page;
      } else if (kept[0] != 0xEE || kept[kPage - 1] != 0xEE) {
        ADD_FAILURE() << "page " << page << " was not written and was copied";
      }
    }
    EXPECT_EQ(buffer[offset + kRam], 0xEE);  // nothing past the image
  }
}

// Under the system's watch a page written at every close is left open, yet every close counts
// it written; once it is no longer written it is protected again within one round of
// kOpenCloses closes and stops being counted. A page written once is never opened.
TEST(RamWriteOpenPages, AnOpenPageCountsWrittenUntilItIsQuietAndProtectedAgain) {
  const ScopedWatch scoped(Watch::system_write_protect);
  Runtime rt(kRam);
  if (const std::string missing = watch_missing(rt, Watch::system_write_protect); !missing.empty()) {
    GTEST_SKIP() << missing;
  }
  const RamWriteMap& map = *RamWriteMap::of(rt.memory.guest_base());
  rt.memory.zero(GuestMemory::kRamStart, kRam);
  constexpr u32 kBusy = 0x08300000;
  constexpr u32 kOnce = 0x08400000;
  u64 previous = close_ram_write_epoch(rt.memory);
  int closes_open = 0;
  for (u32 close = 0; close < 20; ++close) {
    store32(make_memory_view(rt), kBusy + 4 * close, close + 1);
    if (close == 5) store32(make_memory_view(rt), kOnce, 1);
    const u64 closed = close_ram_write_epoch(rt.memory);
    std::vector<u32> expected{page_of(kBusy)};
    if (close == 5) expected.push_back(page_of(kOnce));
    EXPECT_EQ(pages_copied_since(rt.memory, previous), expected) << "close " << close;
    if (map.left_open(page_of(kBusy))) ++closes_open;
    EXPECT_FALSE(map.left_open(page_of(kOnce)));
    previous = closed;
  }
  EXPECT_GE(closes_open, 12) << "a busy page is open but at the closes that protect all again";
  EXPECT_EQ(rt.memory.load32(kBusy + 4 * 19), 20u) << "writes to an open page land";

  // Quiet now: counted written while open, then protected and no longer counted.
  u32 counted = 0;
  for (u32 close = 0; close < 2 * RamWriteMap::kOpenCloses; ++close) {
    const u64 closed = close_ram_write_epoch(rt.memory);
    if (!pages_copied_since(rt.memory, previous).empty()) ++counted;
    previous = closed;
  }
  EXPECT_LE(counted, RamWriteMap::kOpenCloses);
  EXPECT_FALSE(map.left_open(page_of(kBusy)));
  store32(make_memory_view(rt), kBusy, 7);
  close_ram_write_epoch(rt.memory);
  EXPECT_EQ(pages_copied_since(rt.memory, previous), std::vector<u32>{page_of(kBusy)}) << "seen again when protected";
}

// Page protection where the system refuses a change of one page (its limit of mappings): the
// refusals still to come.
std::atomic<int> g_page_refusals{0};

int refusing_protect(void* at, std::size_t length, int access) {
  if (length == kPage && g_page_refusals.load() > 0) {
    --g_page_refusals;
    errno = ENOMEM;
    return -1;
  }
  return mprotect(at, length, access);
}

std::vector<u32> every_page() {
  std::vector<u32> pages(kPages);
  for (u32 page = 0; page < kPages; ++page) pages[page] = page;
  return pages;
}

TEST(RamWriteProtectionLost, EveryPageCountsWrittenUntilAnEpochArmsAgain) {
  const ScopedWatch scoped(Watch::page_protection);
  RamWriteMap::set_protect_call(refusing_protect);
  struct Restore {
    ~Restore() { RamWriteMap::set_protect_call(nullptr); }
  } restore;
  Runtime rt(kRam);
  if (const std::string missing = watch_missing(rt, Watch::page_protection); !missing.empty()) GTEST_SKIP() << missing;
  const MemoryView view = make_memory_view(rt);
  rt.memory.zero(GuestMemory::kRamStart, kRam);
  close_ram_write_epoch(rt.memory);
  const u64 armed = close_ram_write_epoch(rt.memory);

  // Opening the written page is refused: the write still lands, every view is writable (no
  // further fault), and the epoch counts every page.
  g_page_refusals = 1;
  store32(view, 0x08901000, 0x5A);
  EXPECT_EQ(g_page_refusals.load(), 0);
  store32(view, 0x48A02000, 0x5B);
  EXPECT_EQ(rt.memory.load32(0x08901000), 0x5Au);
  EXPECT_EQ(rt.memory.load32(0x08A02000), 0x5Bu);
  const u64 lost = close_ram_write_epoch(rt.memory);
  EXPECT_EQ(pages_copied_since(rt.memory, armed), every_page());

  // That close armed again: one write is one page.
  store32(view, 0x88B03000, 1);
  const u64 seen = close_ram_write_epoch(rt.memory);
  EXPECT_EQ(pages_copied_since(rt.memory, lost), std::vector<u32>{page_of(0x08B03000)});

  // Arming the written page again is refused: writes after it go unwatched, so the next
  // epoch counts every page.
  store32(view, 0x08C04000, 2);
  g_page_refusals = 1;
  const u64 unarmed = close_ram_write_epoch(rt.memory);
  EXPECT_EQ(g_page_refusals.load(), 0);
  EXPECT_EQ(pages_copied_since(rt.memory, seen), std::vector<u32>{page_of(0x08C04000)});
  store32(view, 0x08D05000, 3);
  close_ram_write_epoch(rt.memory);
  EXPECT_EQ(pages_copied_since(rt.memory, unarmed), every_page());
  EXPECT_EQ(rt.memory.load32(0x08D05000), 3u);
}

constexpr u32 kVideoPages = GuestMemory::kVideoSize / kPage;

// The video pages an image taken since `since` receives.
std::vector<u32> video_pages_copied_since(const GuestMemory& memory, u64 since) {
  std::vector<u8> image(GuestMemory::kVideoSize, 0xEE);
  copy_video_pages_since(memory, image.data(), since);
  std::vector<u32> pages;
  for (u32 page = 0; page < kVideoPages; ++page) {
    if (image[u64{page} * kPage] != 0xEE || image[u64{page} * kPage + kPage - 1] != 0xEE) pages.push_back(page);
  }
  return pages;
}

class VideoWriter : public ::testing::TestWithParam<WriteCase> {};

TEST_P(VideoWriter, MarksThePageItShowsAndOnlyIt) {
  Runtime rt(kRam);
  if (!keeps_video_write_epochs(rt.memory)) GTEST_SKIP() << "video memory is copied whole here";
  rt.memory.zero(GuestMemory::kVideoStart, GuestMemory::kVideoSize);
  close_video_write_epoch(rt.memory);
  const u64 before = close_video_write_epoch(rt.memory);
  EXPECT_TRUE(video_pages_copied_since(rt.memory, before).empty());
  GetParam().write(rt, GetParam().address);
  close_video_write_epoch(rt.memory);
  const u32 offset = (GetParam().address & GuestMemory::kAddressMask) % GuestMemory::kVideoSize;
  EXPECT_EQ(video_pages_copied_since(rt.memory, before), std::vector<u32>{offset / kPage});
  EXPECT_EQ(rt.memory.load32(GuestMemory::kVideoStart + (offset & ~3u)) & 0xFF, 0x5Au);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPath, VideoWriter,
    ::testing::Values(
        WriteCase{"generated_cached", 0x04001000, generated_store},
        WriteCase{"generated_uncached_mirror", 0x44202000, generated_store},
        WriteCase{"generated_kernel_last_mirror", 0x84603000, generated_store},
        WriteCase{"accessor_store", 0x04004000, [](Runtime& rt, u32 a) { rt.memory.store32(a, 0x5A); }},
        WriteCase{"host_pointer", 0x04005000, [](Runtime& rt, u32 a) { *rt.memory.host_pointer(a, 4) = 0x5A; }},
        WriteCase{"system_call", 0x04006000, [](Runtime& rt, u32 a) { read_word_from_a_file(rt.memory.host_pointer(a, 4)); }},
        WriteCase{"drawing_thread", 0x04007000,
                  [](Runtime& rt, u32 a) {
                    u8* pixels = rt.memory.host_pointer(a, 4);
                    std::thread([pixels] { *pixels = 0x5A; }).join();
                  }}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

TEST(VideoWriteEpochs, PutBackRestoresWhatChangedAndTheFirstEpochCountsAll) {
  Runtime rt(kRam);
  if (!keeps_video_write_epochs(rt.memory)) GTEST_SKIP() << "video memory is copied whole here";
  for (u32 i = 0; i < 32; ++i) rt.memory.store32(GuestMemory::kVideoStart + i * 0x10000, i + 1);
  const u64 first = close_video_write_epoch(rt.memory);
  EXPECT_EQ(first, 1u);
  std::vector<u8> saved(GuestMemory::kVideoSize);
  EXPECT_EQ(copy_video_pages_since(rt.memory, saved.data(), 0), kVideoPages);
  // Two pages change, one through a mirror of another view.
  store32(make_memory_view(rt), 0x44210010, 0xAAAA);
  *rt.memory.host_pointer(0x04100000, 4) = 0xBB;
  close_video_write_epoch(rt.memory);
  EXPECT_EQ(put_back_video_pages_since(rt.memory, saved.data(), first), 2u);
  std::vector<u8> whole(GuestMemory::kVideoSize);
  rt.memory.copy_out(GuestMemory::kVideoStart, whole);
  EXPECT_EQ(saved, whole);
  EXPECT_EQ(video_pages_copied_since(rt.memory, first), (std::vector<u32>{0x10000 / kPage, 0x100000 / kPage}));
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
