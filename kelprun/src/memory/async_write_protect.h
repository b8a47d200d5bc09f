#pragma once
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "kelprun/types.h"

namespace kelprun {

// The system's asynchronous write protection (a user-fault descriptor in its asynchronous
// write-protect mode, read through the page map's scan): a write to a protected page is let
// through by the system itself, with no signal and no change of mappings, and leaves the page
// marked written until the next scan, which reports it and protects it again. Writes from
// every thread and from system calls are seen alike.
class AsyncWriteProtect {
 public:
  struct Range {
    u8* start;
    u64 length;
  };
  // Watches the ranges; null when the system lacks any part, or while it is not allowed.
  static std::unique_ptr<AsyncWriteProtect> open(std::span<const Range> ranges);
  // A seam for tests: while not allowed, memories made have no such watch (page protection
  // watches their RAM, and video memory is copied whole).
  static void allow(bool allowed);
  ~AsyncWriteProtect();
  AsyncWriteProtect(const AsyncWriteProtect&) = delete;
  AsyncWriteProtect& operator=(const AsyncWriteProtect&) = delete;

  // Calls written(first page, count) for each run of pages of range `range` written since
  // the last scan (every page at the first) and protects them again; false when the system
  // refused, and then not every write was reported.
  bool take_written(std::size_t range, const std::function<void(u32 first, u32 count)>& written);
  // The same for the `count` pages of the range from page `first` alone.
  bool take_written(std::size_t range, u32 first, u32 count, const std::function<void(u32 first, u32 count)>& written);

 private:
  AsyncWriteProtect(int fault_fd, int page_map_fd, std::span<const Range> ranges)
      : fault_fd_(fault_fd), page_map_fd_(page_map_fd), ranges_(ranges.begin(), ranges.end()) {}

  int fault_fd_;
  int page_map_fd_;
  std::vector<Range> ranges_;
};

}  // namespace kelprun
