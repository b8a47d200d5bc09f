/*
 * Finds out which pages of some host memory ranges were written, through Linux userfaultfd in its
 * asynchronous write-protect mode and the page map's scan ioctl. Opening negotiates the features,
 * registers the ranges and probes the scan, and gives null as soon as one step fails. Taking the
 * written pages then scans in batches, reporting runs of pages and protecting them again in the
 * same system call.
 */
#include "memory/async_write_protect.h"

#include <fcntl.h>
#include <linux/userfaultfd.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace kelprun {
namespace {

constexpr u64 kPage = 4096;

// The system's interface where the build's headers may predate it.
constexpr u64 kFeatureWpUnpopulated = 1u << 13;
constexpr u64 kFeatureWpAsync = 1u << 15;
constexpr u64 kFeatureWpShmem = 1u << 12;
constexpr int kUserModeOnly = 1;

// The kernel fills an array of these, so field order and widths have to match its own structure.
struct PageRegion {
  u64 start;
  u64 end;
  u64 categories;
};

// Shared with the kernel like PageRegion. The ioctl number below encodes the size of this
// structure, so an added or removed field changes the request itself.
struct PageMapScan {
  u64 size;
  u64 flags;
  u64 start;
  u64 end;
  u64 walk_end;
  u64 vec;
  u64 vec_len;
  u64 max_pages;
  u64 category_inverted;
  u64 category_mask;
  u64 category_anyof_mask;
  u64 return_mask;
};

constexpr unsigned long kPageMapScan = _IOWR('f', 16, PageMapScan);
constexpr u64 kScanWpMatching = 1u << 0;
constexpr u64 kScanCheckWpAsync = 1u << 1;
constexpr u64 kPageIsWritten = 1u << 1;

// Regions taken per scan; at 24 bytes each, the array uses 6 KiB of stack in take_written.
constexpr std::size_t kRegions = 256;

// Consulted only when a watch is opened; watches already open go on working.
std::atomic<bool> g_allowed{true};

// A scan for written pages of [start, start + length) into `regions`.
PageMapScan scan_of(u64 start, u64 length, u64 flags, PageRegion* regions, std::size_t count) {
  PageMapScan scan{};
  scan.size = sizeof scan;
  scan.flags = flags;
  scan.start = start;
  scan.end = start + length;
  scan.vec = reinterpret_cast<std::uintptr_t>(regions);
  scan.vec_len = count;
  scan.category_mask = kPageIsWritten;
  scan.return_mask = kPageIsWritten;
  return scan;
}

}  // namespace

AsyncWriteProtect::~AsyncWriteProtect() {
  close(page_map_fd_);
  close(fault_fd_);
}

void AsyncWriteProtect::allow(bool allowed) { g_allowed.store(allowed); }

std::unique_ptr<AsyncWriteProtect> AsyncWriteProtect::open(std::span<const Range> ranges) {
  // The probe below uses the first range, so an empty list has to end here.
  if (ranges.empty() || !g_allowed.load()) return nullptr;
  const int fault_fd = static_cast<int>(syscall(SYS_userfaultfd, O_CLOEXEC | O_NONBLOCK | kUserModeOnly));
  if (fault_fd < 0) return nullptr;
  const u64 wanted = kFeatureWpAsync | kFeatureWpShmem | kFeatureWpUnpopulated;
  uffdio_api api{};
  api.api = UFFD_API;
  api.features = wanted;
  // The ioctl writes the features on offer back into api, so the bits are compared after the call.
  bool ready = ioctl(fault_fd, UFFDIO_API, &api) == 0 && (api.features & wanted) == wanted;
  for (const Range& watched : ranges) {
    if (!ready) break;
    uffdio_register range{};
    range.range.start = reinterpret_cast<std::uintptr_t>(watched.start);
    range.range.len = watched.length;
    range.mode = UFFDIO_REGISTER_MODE_WP;
    ready = ioctl(fault_fd, UFFDIO_REGISTER, &range) == 0;
  }
  // A descriptor of -1 also stands for a failure of the earlier steps, which gives them one shared
  // cleanup.
  const int page_map_fd = ready ? ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC) : -1;
  if (page_map_fd < 0) {
    close(fault_fd);  // unregisters whatever was registered
    return nullptr;
  }
  // The object owns both descriptors from here on, so a failed probe below closes them through the
  // destructor.
  std::unique_ptr<AsyncWriteProtect> watch(new AsyncWriteProtect(fault_fd, page_map_fd, ranges));
  // The scan is there only when the system answers it; this one looks and protects nothing.
  PageRegion region{};
  PageMapScan probe =
      scan_of(reinterpret_cast<std::uintptr_t>(ranges[0].start), ranges[0].length, kScanCheckWpAsync, &region, 1);
  probe.max_pages = 1;
  if (ioctl(page_map_fd, kPageMapScan, &probe) < 0) return nullptr;
  return watch;
}

bool AsyncWriteProtect::take_written(std::size_t range, const std::function<void(u32 first, u32 count)>& written) {
  if (range >= ranges_.size()) return false;
  return take_written(range, 0, static_cast<u32>(ranges_[range].length / kPage), written);
}

bool AsyncWriteProtect::take_written(std::size_t range, u32 first, u32 count,
                                     const std::function<void(u32 first, u32 count)>& written) {
  // The 64-bit sum keeps a `first` near 2^32 from wrapping into range.
  if (range >= ranges_.size() || u64{first} + count > ranges_[range].length / kPage) return false;
  const u64 base = reinterpret_cast<std::uintptr_t>(ranges_[range].start);
  const u64 end = base + (u64{first} + count) * kPage;
  PageRegion regions[kRegions];
  // A scan stops early when the region array is full, and walk_end tells where the next one has to
  // start. With every other page of 1024 written there are 512 runs, which takes at least two
  // scans.
  for (u64 at = base + u64{first} * kPage; at < end;) {
    PageMapScan scan = scan_of(at, end - at, kScanWpMatching | kScanCheckWpAsync, regions, kRegions);
    const long found = ioctl(page_map_fd_, kPageMapScan, &scan);
    // A scan that made no progress counts as refused, since repeating it could loop for ever. Runs
    // found by earlier rounds have been reported by then.
    if (found < 0 || scan.walk_end <= at) return false;
    for (long n = 0; n < found; ++n) {
      // Page numbers count from the start of the range, not from `first`: a region from base +
      // 0x3000 to base + 0x5000 is reported as page 3, count 2.
      written(static_cast<u32>((regions[n].start - base) / kPage), static_cast<u32>((regions[n].end - regions[n].start) / kPage));
    }
    at = scan.walk_end;
  }
  return true;
}

}  // namespace kelprun
