#pragma once
#include <functional>
#include <memory>
#include <span>

#include "kelprun/types.h"

namespace kelprun {

// The system's asynchronous write protection (a user-fault descriptor in its asynchronous
// write-protect mode, read through the page map's scan): a write to a protected page is let
// through by the system itself, with no signal and no change of mappings, and leaves the page
// marked written until the next scan, which reports it and protects it again. Writes from
// every thread and from system calls are seen alike.
class AsyncWriteProtect {
 public:
  // Watches the ranges of `length` bytes at `starts`; null when the system lacks any part.
  static std::unique_ptr<AsyncWriteProtect> open(std::span<u8* const> starts, u64 length);
  ~AsyncWriteProtect();
  AsyncWriteProtect(const AsyncWriteProtect&) = delete;
  AsyncWriteProtect& operator=(const AsyncWriteProtect&) = delete;

  // Calls written(first page, count) for each run of pages of range `range` written since
  // the last scan (every page at the first) and protects them again; false when the system
  // refused, and then not every write was reported.
  bool take_written(std::size_t range, const std::function<void(u32 first, u32 count)>& written);

 private:
  AsyncWriteProtect(int fault_fd, int page_map_fd, std::span<u8* const> starts, u64 length);

  int fault_fd_;
  int page_map_fd_;
  std::unique_ptr<u8*[]> starts_;
  std::size_t ranges_;
  u64 length_;
};

}  // namespace kelprun
