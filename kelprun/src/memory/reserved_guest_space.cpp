/*
 * Builds one host reservation for the guest's address space and maps a single in-memory file into
 * it many times over, with video memory at file offset 0 and RAM directly after it. create() makes
 * the file, the inaccessible reservation and two separate host mappings, then map_views() lays the
 * shared mappings over the reservation. Since they all show the same file pages, a write through
 * one is seen through the others. protect_video_pages() later changes access at the guest's
 * addresses only, so the host's own video mapping stays usable.
 */
#include "memory/reserved_guest_space.h"

#include <sys/mman.h>
#include <unistd.h>

#include "kelprun/guest_memory.h"

namespace kelprun {
namespace {

constexpr u64 kViewStride = 0x20000000;  // the top three bits: eight views of one space
// Eight strides of 0x20000000 make exactly 2^32, so the views fill the guest space without
// overlapping.
constexpr u32 kViews = 8;
constexpr u32 kVideoMirrors = (GuestMemory::kVideoWindowEnd - GuestMemory::kVideoStart) / GuestMemory::kVideoSize;
constexpr u64 kReserved = ReservedGuestSpace::kGuestSpace + ReservedGuestSpace::kTail;

// MAP_FIXED silently replaces whatever is mapped at the range, so it must lie wholly inside the
// reservation. A failed mmap returns MAP_FAILED, which never equals `at`.
bool map_at(u8* at, u64 length, int fd, u64 offset) {
  void* p = mmap(at, length, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd, static_cast<off_t>(offset));
  return p == at;
}

// Maps the file's video memory (at offset 0) and RAM (after it) at every view; false when a
// mapping fails.
bool map_views(u8* base, int fd, u32 ram_bytes) {
  for (u32 view = 0; view < kViews; ++view) {
    u8* space = base + view * kViewStride;
    for (u32 mirror = 0; mirror < kVideoMirrors; ++mirror) {
      if (!map_at(space + GuestMemory::kVideoStart + mirror * GuestMemory::kVideoSize,
                  GuestMemory::kVideoSize, fd, 0)) {
        return false;
      }
    }
    if (!map_at(space + GuestMemory::kRamStart, ram_bytes, fd, GuestMemory::kVideoSize)) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<ReservedGuestSpace> ReservedGuestSpace::create(u32 ram_bytes) {
  // Guards are counted in kGuardPageSize pages but mprotect works on whole host pages, so the two
  // sizes have to agree.
  if (sysconf(_SC_PAGESIZE) != GuestMemory::kGuardPageSize) return nullptr;
  const int fd = memfd_create("guest-memory", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, static_cast<off_t>(GuestMemory::kVideoSize) + ram_bytes) != 0) {
    close(fd);
    return nullptr;
  }
  // PROT_NONE with MAP_NORESERVE claims addresses without committing memory; whatever map_views()
  // does not cover stays inaccessible.
  void* reserved = mmap(nullptr, kReserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (reserved == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  u8* base = static_cast<u8*>(reserved);
  void* video = mmap(nullptr, GuestMemory::kVideoSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  void* ram = mmap(nullptr, ram_bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, GuestMemory::kVideoSize);
  if (video == MAP_FAILED || ram == MAP_FAILED || !map_views(base, fd, ram_bytes)) {
    if (video != MAP_FAILED) munmap(video, GuestMemory::kVideoSize);
    if (ram != MAP_FAILED) munmap(ram, ram_bytes);
    // This also removes any views map_views() had already placed inside the reservation.
    munmap(reserved, kReserved);
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<ReservedGuestSpace>(
      new ReservedGuestSpace(fd, base, static_cast<u8*>(video), static_cast<u8*>(ram), ram_bytes));
}

ReservedGuestSpace::~ReservedGuestSpace() {
  // The write map was built over these mappings, so it goes first; left to member destruction, it
  // would outlive them.
  write_map_.reset();
  munmap(host_video_, GuestMemory::kVideoSize);
  munmap(host_ram_, ram_bytes_);
  munmap(base_, kReserved);
  close(fd_);
}

void ReservedGuestSpace::protect_video_pages(u32 first, u32 count, const std::atomic<u8>* guard_counts) {
  const std::lock_guard<std::mutex> lock(protect_mutex_);
  u32 run_start = first;
  while (run_start < first + count) {
    const bool guarded = guard_counts[run_start].load(std::memory_order_acquire) != 0;
    // Counts 0, 2, 1, 0 from page 8 give three runs: 8, then 9 to 10, then 11.
    u32 run_end = run_start + 1;
    while (run_end < first + count && (guard_counts[run_end].load(std::memory_order_acquire) != 0) == guarded) {
      ++run_end;
    }
    const int access = guarded ? PROT_NONE : PROT_READ | PROT_WRITE;
    for (u32 view = 0; view < kViews; ++view) {
      for (u32 mirror = 0; mirror < kVideoMirrors; ++mirror) {
        mprotect(base_ + view * kViewStride + GuestMemory::kVideoStart + mirror * GuestMemory::kVideoSize +
                     u64{run_start} * GuestMemory::kGuardPageSize,
                 u64{run_end - run_start} * GuestMemory::kGuardPageSize, access);
      }
    }
    run_start = run_end;
  }
}

}  // namespace kelprun
