#pragma once
#include <memory>

#include "kelprun/types.h"

namespace kelprun {

// Per 4 KiB page of a memory, the last epoch it was written in, and the copies by epoch that
// snapshots make of it: what changed since an epoch, out into an image or back from one.
class PageEpochs {
 public:
  static constexpr u32 kPageSize = 4096;

  explicit PageEpochs(u32 pages) : pages_(pages), epochs_(new u64[pages]()) {}

  u32 pages() const { return pages_; }
  u64 of(u32 page) const { return epochs_[page]; }
  void mark(u32 first, u32 count, u64 epoch) {
    for (u32 page = first; page < first + count && page < pages_; ++page) epochs_[page] = epoch;
  }
  void mark_all(u64 epoch) { mark(0, pages_, epoch); }

  // Copies every page written after `since` from the memory at `from` into the memory-sized
  // image; the count.
  u32 copy_since(u8* image, const u8* from, u64 since) const;
  // Writes those pages back from the image into the memory at `to`; they count as written in
  // `epoch`. The count.
  u32 put_back_since(u8* to, const u8* image, u64 since, u64 epoch);

 private:
  u32 pages_;
  std::unique_ptr<u64[]> epochs_;
};

}  // namespace kelprun
