#pragma once
#include <atomic>
#include <memory>
#include <mutex>

#include "kelprun/types.h"

namespace kelprun {

// The whole 32-bit guest address space as one host reservation, so that guest address a is
// the host byte at guest_base() + a: RAM and video memory are mapped in at every address the
// guest decodes them at (the eight views of the top three bits, the four video mirrors), and
// everything else is inaccessible, so an access outside them faults. A guarded video page is
// made inaccessible at each of its views as well. Video memory has one more, never protected
// view for the host.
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
  // Whether a host address lies in the reservation; its guest address then.
  bool holds(const void* host) const {
    return static_cast<u64>(static_cast<const u8*>(host) - base_) < kGuestSpace + kTail;
  }
  // Gives a video page (4 KiB, by video offset) no access at every guest view while its
  // guard count is non-zero, and back; the count is read under a lock, so that the last of
  // concurrent calls leaves the protection matching it.
  void protect_video_page(u32 page, const std::atomic<u8>& guard_count);

 private:
  ReservedGuestSpace(int fd, u8* base, u8* host_video) : fd_(fd), base_(base), host_video_(host_video) {}

  int fd_;
  u8* base_;
  u8* host_video_;
  std::mutex protect_mutex_;
};

}  // namespace kelprun
