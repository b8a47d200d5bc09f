/*
 * Collects RAM writes and turns them into an epoch per page. Faults and open_for_host set bits in
 * marks_ under the lock, and the system's scan, where in use, reports view 0; close_epoch folds
 * both into epochs_ and protects pages again. Copies out and back go by epochs_ alone, so they see
 * only what a close has folded. When a protection is refused, lose() stops the watching and the
 * next close treats every page as written. The fault handler reaches a map through g_maps.
 */
#include "memory/ram_write_map.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

#include "kelprun/guest_memory.h"

namespace kelprun {
namespace {

constexpr u64 kViewStride = 0x20000000;
constexpr u32 kMaps = 16;

// The maps the fault handler asks, of every thread: a write can come from any.
std::atomic<RamWriteMap*> g_maps[kMaps];
std::atomic<u64> g_last_id{0};
std::atomic<RamWriteMap::ProtectCall> g_protect_call{&mprotect};

}  // namespace

void RamWriteMap::set_protect_call(ProtectCall call) { g_protect_call.store(call != nullptr ? call : &mprotect); }

RamWriteMap::RamWriteMap(u8* guest_base, u32 ram_bytes, u8* unwatched_ram)
    : open_(new u8[ram_bytes / kPageSize]()), reported_at_(new u64[ram_bytes / kPageSize]()),
      protect_call_(g_protect_call.load()), guest_base_(guest_base), unwatched_ram_(unwatched_ram), pages_(ram_bytes / kPageSize),
      marks_(new std::atomic<u8>[pages_]()), epochs_(pages_),
      id_(g_last_id.fetch_add(1, std::memory_order_relaxed) + 1) {}

std::unique_ptr<RamWriteMap> RamWriteMap::create(u8* guest_base, u32 ram_bytes, u8* unwatched_ram, u8* host_video) {
  std::unique_ptr<RamWriteMap> map(new RamWriteMap(guest_base, ram_bytes, unwatched_ram));
  const AsyncWriteProtect::Range host_view[] = {{guest_base + GuestMemory::kRamStart, ram_bytes}};
  map->async_ = AsyncWriteProtect::open(host_view);
  // Video memory: the host's mapping, and each view's mirrors side by side.
  AsyncWriteProtect::Range video[kViews + 1] = {{host_video, GuestMemory::kVideoSize}};
  for (u32 view = 0; view < kViews; ++view) {
    video[view + 1] = {guest_base + view * kViewStride + GuestMemory::kVideoStart,
                       GuestMemory::kVideoWindowEnd - GuestMemory::kVideoStart};
  }
  map->video_ = VideoWriteEpochs::create(video, GuestMemory::kVideoSize, host_video);
  // Registered last, with async_ and video_ already set, so a fault never finds a half-built map.
  for (std::atomic<RamWriteMap*>& slot : g_maps) {
    RamWriteMap* empty = nullptr;
    if (slot.compare_exchange_strong(empty, map.get())) return map;
  }
  return nullptr;
}

RamWriteMap::~RamWriteMap() {
  for (std::atomic<RamWriteMap*>& slot : g_maps) {
    RamWriteMap* self = this;
    slot.compare_exchange_strong(self, nullptr);
  }
  // A page left read-only would fault on its next write with no map in the table to answer.
  if (armed()) {
    for (u32 view = first_protected_view(); view < kViews; ++view) protect(view, 0, pages_, true);
  }
}

// The fault handler takes this lock too, and it is not recursive: a thread holding it must not
// write to a protected page, or its own fault would spin here forever.
void RamWriteMap::lock() const {
  while (lock_.test_and_set(std::memory_order_acquire)) {
  }
}

void RamWriteMap::unlock() const { lock_.clear(std::memory_order_release); }

bool RamWriteMap::protect(u32 view, u32 first, u32 count, bool writable) const {
  u8* at = guest_base_ + view * kViewStride + GuestMemory::kRamStart + u64{first} * kPageSize;
  return protect_call_(at, u64{count} * kPageSize, writable ? PROT_READ | PROT_WRITE : PROT_READ) == 0;
}

void RamWriteMap::lose() {
  lost_.store(true, std::memory_order_release);
  // One change over a view's whole RAM joins its pieces again, so the system has room for it.
  for (u32 view = first_protected_view(); view < kViews; ++view) protect(view, 0, pages_, true);
}

RamWriteMap* RamWriteMap::of(const u8* guest_base) {
  for (const std::atomic<RamWriteMap*>& slot : g_maps) {
    RamWriteMap* map = slot.load(std::memory_order_acquire);
    if (map != nullptr && map->guest_base_ == guest_base) return map;
  }
  return nullptr;
}

bool RamWriteMap::take_fault(const void* host) {
  for (const std::atomic<RamWriteMap*>& slot : g_maps) {
    RamWriteMap* map = slot.load(std::memory_order_acquire);
    if (map == nullptr) continue;
    // Unsigned subtraction wraps for an address below the base, so the one comparison rejects both
    // sides of the 4 GiB range.
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(host) - reinterpret_cast<std::uintptr_t>(map->guest_base_);
    if (offset >= (u64{1} << 32)) continue;
    return map->take_write(static_cast<u32>(offset));
  }
  return false;
}

bool RamWriteMap::take_write(u32 guest_address) {
  const u32 masked = guest_address & GuestMemory::kAddressMask;
  if (masked < GuestMemory::kRamStart || (masked - GuestMemory::kRamStart) / kPageSize >= pages_) return false;
  const u32 page = (masked - GuestMemory::kRamStart) / kPageSize;
  // The top three bits pick the view: 0xA0000000 >> 29 is 5, whose mark is bit 0x20.
  const u32 view = guest_address >> 29;
  if (view < first_protected_view()) return false;  // never read-only: the fault is not the map's
  lock();
  bool writable = protect(view, page, 1, true);
  if (writable) {
    marks_[page].fetch_or(static_cast<u8>(1u << view), std::memory_order_relaxed);
    written_views_.fetch_or(static_cast<u8>(1u << view), std::memory_order_relaxed);
  } else {
    lose();
    writable = protect(view, page, 1, true);
  }
  unlock();
  return writable;
}

void RamWriteMap::open_for_host(u64 offset, u64 length) {
  // Under the system's watch view 0 has no page protection to lift, and before arming or after a
  // loss there is nothing to open. A zero length must leave here, since offset + length - 1 would
  // wrap at offset 0.
  if (length == 0 || async_ || !armed() || lost_.load(std::memory_order_acquire)) return;
  // Offset 4090 with length 10 ends at byte 4099, so pages 0 and 1 are both opened.
  for (u64 page = offset / kPageSize; page <= (offset + length - 1) / kPageSize && page < pages_; ++page) {
    if ((marks_[page].load(std::memory_order_relaxed) & 1) != 0) continue;
    lock();
    if (protect(0, static_cast<u32>(page), 1, true)) {
      marks_[page].fetch_or(1, std::memory_order_relaxed);
      written_views_.fetch_or(1, std::memory_order_relaxed);
    } else {
      lose();
    }
    unlock();
  }
}

void RamWriteMap::fold_and_arm(u64 epoch) {
  const bool whole = !armed() || lost_.load(std::memory_order_acquire);
  bool kept = true;
  if (async_) kept = take_system_written(epoch, whole);
  const u8 written_views = written_views_.exchange(0, std::memory_order_relaxed);
  if (whole || written_views != 0) {
    for (u32 page = 0; page < pages_; ++page) {
      if (whole || marks_[page].load(std::memory_order_relaxed) != 0) epochs_.mark(page, 1, epoch);
    }
  }
  if (whole) {
    // The call stands before kept, so a refusal at one view does not stop the others from being
    // tried.
    for (u32 view = first_protected_view(); view < kViews; ++view) kept = protect(view, 0, pages_, false) && kept;
  } else {
    for (u32 view = first_protected_view(); view < kViews && kept; ++view) {
      const u8 bit = static_cast<u8>(1u << view);
      if ((written_views & bit) == 0) continue;
      for (u32 page = 0; page < pages_ && kept;) {
        if ((marks_[page].load(std::memory_order_relaxed) & bit) == 0) {
          ++page;
          continue;
        }
        u32 end = page + 1;
        while (end < pages_ && (marks_[end].load(std::memory_order_relaxed) & bit) != 0) ++end;
        kept = protect(view, page, end - page, false);
        page = end;
      }
    }
  }
  if (whole || written_views != 0) {
    for (u32 page = 0; page < pages_; ++page) marks_[page].store(0, std::memory_order_relaxed);
  }
  // Cleared before the check below, so that lose() can set it again; the other way round a refusal
  // would be forgotten and later writes would go uncaught.
  lost_.store(false, std::memory_order_release);
  armed_.store(true, std::memory_order_release);
  if (!kept) lose();
}

bool RamWriteMap::take_system_written(u64 epoch, bool whole) {
  if (epoch % kOpenCloses == 0) std::fill_n(open_.get(), pages_, u8{0});
  opening_.clear();
  bool kept = true;
  for (u32 page = 0; page < pages_ && kept;) {
    if (open_[page] != 0) {
      epochs_.mark(page, 1, epoch);
      ++page;
      continue;
    }
    u32 end = page + 1;
    while (end < pages_ && open_[end] == 0) ++end;
    kept = async_->take_written(0, page, end - page, [&](u32 first, u32 count) {
      for (u32 written = first; written < first + count; ++written) {
        // The first close is always whole, which also keeps the zeroed reported_at_ from matching
        // epoch 1 as though a close 0 had found the page.
        if (whole) continue;  // everything is written then, whatever the scan finds
        // A page found at closes 3 and 4 holds 3 here when epoch is 4, so it opens; closes 5 to 7
        // mark it without a scan, and close 8 clears open_ and scans it again.
        if (reported_at_[written] + 1 == epoch) opening_.push_back(written);
        reported_at_[written] = epoch;
      }
      epochs_.mark(first, count, epoch);
    });
    page = end;
  }
  // A refused scan may have left writes of this epoch unreported, open pages unmarked.
  if (!kept) epochs_.mark_all(epoch);
  // Protected by the scan just made, an opened page takes one more trip at its next write.
  for (const u32 page : opening_) open_[page] = 1;
  return kept;
}

u64 RamWriteMap::close_epoch() {
  // A write that faults during the fold waits for this lock and is marked for the next epoch.
  lock();
  ++epoch_;
  fold_and_arm(epoch_);
  unlock();
  return epoch_;
}

u32 RamWriteMap::copy_pages_since(u8* image, u64 since) const {
  return epochs_.copy_since(image, unwatched_ram_, since);
}

// The unwatched mapping raises no fault and sets no mark, so the pages are stamped explicitly.
// With since 5 and epoch_ 7, pages of epochs 6 and 7 are put back and become 7, so a later copy
// since 5 still takes them.
u32 RamWriteMap::put_back_pages_since(const u8* image, u64 since) {
  return epochs_.put_back_since(unwatched_ram_, image, since, epoch_);
}

}  // namespace kelprun
