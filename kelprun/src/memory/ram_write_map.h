#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "kelprun/types.h"
#include "memory/async_write_protect.h"
#include "memory/page_epochs.h"
#include "memory/video_write_epochs.h"

namespace kelprun {

// Which pages of RAM were written since the map was last armed, so that every writer is
// caught: the recompiled code at any of the eight views, host code, other threads, system
// calls. Where the system has an asynchronous write protection (AsyncWriteProtect) it watches
// the host's view (view 0), through which nearly every write goes: a write to a protected page
// costs a short trip into the system and no signal, and arming is one scan. The host's page
// protection watches the other views (all of them without the system's): arming makes RAM
// read-only there; the first write to a page through a view faults, the fault handler marks
// the page and makes it writable at that view, and the write runs again. Only the reserved
// layout can keep one (its views are the host's own mappings of RAM).
//
// Under page protection, host code handing a RAM pointer to a system call (a file read into
// guest memory) must open the pages first (open_for_host): the system would refuse to write a
// read-only page rather than fault. The writable accessors of GuestMemory do that for every
// pointer they hand out.
//
// On top of the marks the map keeps epochs: closing an epoch folds the marks into each page's
// epoch (the last epoch it was written in) and arms again, so a copy made at the close of epoch
// e differs from RAM at most in the pages of a later epoch.
//
// Under the system's watch, a page of view 0 that two closes in a row found written is left
// open: no longer scanned or protected again, so that the writes of every frame to it cost no
// trip into the system, and counted written at every close. Every kOpenCloses-th close scans
// and protects all pages again, so a page that is no longer written stops being copied.
class RamWriteMap {
 public:
  static constexpr u32 kPageSize = 4096;
  // Every this many closes, the pages left open are scanned and protected again.
  static constexpr u64 kOpenCloses = 8;

  // The map of `ram_bytes` of RAM in the reservation at `guest_base`, with `unwatched_ram` a
  // never protected mapping of the same RAM, and of video memory, with `host_video` the host's
  // mapping of it; nothing is armed yet, so every page counts as written in the first epoch.
  // Null when the fault handler has no room for another map.
  static std::unique_ptr<RamWriteMap> create(u8* guest_base, u32 ram_bytes, u8* unwatched_ram, u8* host_video);
  ~RamWriteMap();
  RamWriteMap(const RamWriteMap&) = delete;
  RamWriteMap& operator=(const RamWriteMap&) = delete;

  // Folds the marks into the pages' epochs, arms again and answers the epoch just closed
  // (1 for the first). When the protection could not be kept, every page counts as written
  // until a later close arms it again.
  u64 close_epoch();
  u64 page_epoch(u32 page) const { return epochs_.of(page); }
  // Copies every page whose epoch is later than `since` into the RAM-sized image; the count.
  u32 copy_pages_since(u8* image, u64 since) const;
  // Writes every page whose epoch is later than `since` back from the image, past the
  // protection; they count as written in the epoch closed last. The count.
  u32 put_back_pages_since(const u8* image, u64 since);

  // A fault at a host address: true when it is a write to a read-only RAM page of a map (made
  // writable now, so the access is to be made again). Safe in a signal handler.
  static bool take_fault(const void* host);
  // The map of the reservation at `guest_base`, or null.
  static RamWriteMap* of(const u8* guest_base);
  // A number no other map of the process has: epochs belong to one map.
  u64 id() const { return id_; }
  // Makes the RAM bytes [offset, offset + length) writable at the host's view (view 0) and
  // marks them written.
  void open_for_host(u64 offset, u64 length);
  bool armed() const { return armed_.load(std::memory_order_acquire); }
  // Whether the system's asynchronous write protection watches view 0 (else page protection
  // and the fault handler).
  bool system_write_protect() const { return async_ != nullptr; }

  // Whether view 0 leaves the page open (the system's watch no longer scans it).
  bool left_open(u32 page) const { return async_ != nullptr && page < pages_ && open_[page] != 0; }

  // Video memory's epochs, where the system's write protection watches it; else null.
  VideoWriteEpochs* video() const { return video_.get(); }

  // A seam for tests, for maps made afterwards: the call that changes a protection
  // (mprotect's form).
  using ProtectCall = int (*)(void* at, std::size_t length, int access);
  static void set_protect_call(ProtectCall call);

 private:
  static constexpr u32 kViews = 8;

  RamWriteMap(u8* guest_base, u32 ram_bytes, u8* unwatched_ram);

  bool take_write(u32 guest_address);
  // Gives the pages [first, first + count) of one view the access; false when the system
  // refused.
  bool protect(u32 view, u32 first, u32 count, bool writable) const;
  // A change of protection the system refused (its limit of mappings): every view writable
  // again and every page counted as written until the next close.
  void lose();
  // The marks of the last epoch into the pages' epochs, and RAM read-only again at every view.
  void fold_and_arm(u64 epoch);
  // The system's report of view 0's writes into the pages' epochs, the open pages counted
  // written and left open; false when the system refused. A whole close opens no page.
  bool take_system_written(u64 epoch, bool whole);
  // The views page protection watches: all, or all but the host's (view 0) when the system's
  // write protection watches that one.
  u32 first_protected_view() const { return async_ ? 1 : 0; }
  void lock() const;
  void unlock() const;

  std::unique_ptr<AsyncWriteProtect> async_;
  std::unique_ptr<u8[]> open_;          // per page: 1 when left open at view 0
  std::unique_ptr<u64[]> reported_at_;  // per page: the last close whose scan found it written
  std::vector<u32> opening_;            // pages a close found written twice in a row
  std::unique_ptr<VideoWriteEpochs> video_;
  ProtectCall protect_call_;
  u8* guest_base_;
  u8* unwatched_ram_;
  u32 pages_;
  std::unique_ptr<std::atomic<u8>[]> marks_;  // per page: bit v set when writable at view v
  std::atomic<u8> written_views_{0};          // bit v set when a page of view v has a mark
  PageEpochs epochs_;
  u64 id_;
  u64 epoch_ = 0;  // the last closed
  std::atomic<bool> armed_{false};
  std::atomic<bool> lost_{false};
  mutable std::atomic_flag lock_ = ATOMIC_FLAG_INIT;
};

}  // namespace kelprun
