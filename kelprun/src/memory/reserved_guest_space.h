#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "kelprun/types.h"
#include "memory/ram_write_map.h"

namespace kelprun {

// The whole 32-bit guest address space as one host reservation, so that guest address a is
// the host byte at guest_base() + a: RAM and video memory are mapped in at every address the
// guest decodes them at (the eight views of the top three bits, the four video mirrors), and
// everything else is inaccessible, so an access outside them faults. A guarded video page is
// made inaccessible at each of its views as well. Video memory and RAM have one more, never
// protected view each for the host.
class ReservedGuestSpace {
 public:
  static constexpr u64 kGuestSpace = u64{1} << 32;
  // Inaccessible bytes after the guest space, so that an access at its last addresses faults.
  static constexpr u64 kTail = 0x10000;

  // Null when the host cannot give the reservation (or its pages are not 4 KiB).
  static std::unique_ptr<ReservedGuestSpace> create(u32 ram_bytes);
  ~ReservedGuestSpace();
  ReservedGuestSpace(const ReservedGuestSpace&) = delete;
  ReservedGuestSpace& operator=(const ReservedGuestSpace&) = delete;

  u8* guest_base() const { return base_; }
  u8* ram() const { return base_ + 0x08000000; }
  u8* host_video() const { return host_video_; }
  // RAM past the write map's protection: for snapshots only.
  u8* host_ram() const { return host_ram_; }
  // The map of RAM writes (null when the fault handler had no room for it).
  RamWriteMap* write_map() const { return write_map_.get(); }
  // Whether a host address lies in the reservation.
  bool holds(const void* host) const {
    return reinterpret_cast<std::uintptr_t>(host) - reinterpret_cast<std::uintptr_t>(base_) < kGuestSpace + kTail;
  }
  // Gives video pages (4 KiB, by video offset) no access at every guest view while their
  // guard count is non-zero, and back: `count` pages from `first`, by guard_counts[page], one
  // change of protection for each run of pages alike. The counts are read under a lock, so
  // that the last of concurrent calls leaves the protection matching them.
  void protect_video_pages(u32 first, u32 count, const std::atomic<u8>* guard_counts);

 private:
  ReservedGuestSpace(int fd, u8* base, u8* host_video, u8* host_ram, u32 ram_bytes)
      : fd_(fd), base_(base), host_video_(host_video), host_ram_(host_ram), ram_bytes_(ram_bytes),
        write_map_(RamWriteMap::create(base, ram_bytes, host_ram, host_video)) {}

  int fd_;
  u8* base_;
  u8* host_video_;
  u8* host_ram_;
  u32 ram_bytes_;
  std::unique_ptr<RamWriteMap> write_map_;
  std::mutex protect_mutex_;
};

}  // namespace kelprun
