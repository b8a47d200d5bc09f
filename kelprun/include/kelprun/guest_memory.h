#pragma once
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "kelprun/types.h"

namespace kelprun {

// The PSP's memory as the game sees it: 2 MiB of video memory and 32 or 64 MiB of RAM.
// Every guest address is decoded by one rule: the top three bits fold the cached,
// uncached and kernel views together; 0x04000000-0x047FFFFF shows video memory four
// times; 0x08000000 upward is RAM; everything else is outside.
// A zero-filled byte buffer whose pages the system hands out on first touch, so building a
// Runtime costs no 34 MiB of writes. Size 0 holds nothing.
class ZeroedBytes {
 public:
  explicit ZeroedBytes(std::size_t size);
  u8* data() { return bytes_.get(); }
  const u8* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }

 private:
  struct Free {
    void operator()(u8* p) const { std::free(p); }
  };
  std::unique_ptr<u8, Free> bytes_;
  std::size_t size_;
};

// Video memory can be guarded page by page (4 KiB of the guest's own grid, by offset into
// video memory, so its mirrors and uncached views share one guard): every accessor below checks
// each guarded page an access touches before a byte moves and calls the guard handler with the
// first touched address's video offset; the handler brings the page up to date and releases
// it. RAM accesses never look at the guards.
class ReservedGuestSpace;

// Two layouts, chosen when the memory is made. Reserved: the whole guest address space is one
// host reservation (guest_base()), so the recompiled code reaches any guest byte by one add,
// and an access outside RAM and video memory, or to a guarded video page, faults (the run
// loop's fault landing turns it into this class's own error or guard call). Checked: two
// plain buffers and no guest_base(); every access outside RAM takes the accessors below. The
// checked layout is taken under the sanitizers, with KELPRUN_CHECKED_MEMORY or
// KELPRUN_WATCH_WRITE set, or when the host cannot give the reservation.
class GuestMemory {
 public:
  static constexpr u32 kGuardPageSize = 4096;
  static constexpr u32 kGuardPages = 0x200000 / kGuardPageSize;
  // Answers true when it released the page; a page still guarded afterwards is released
  // by the accessor.
  using GuardHandler = std::function<bool(u32 video_offset)>;

  static constexpr u32 kVideoSize = 0x200000;
  static constexpr u32 kVideoStart = 0x04000000;
  static constexpr u32 kVideoWindowEnd = 0x04800000;
  static constexpr u32 kRamStart = 0x08000000;
  static constexpr u32 kAddressMask = 0x1FFFFFFF;

  explicit GuestMemory(u32 ram_bytes);
  ~GuestMemory();
  GuestMemory(const GuestMemory&) = delete;
  GuestMemory& operator=(const GuestMemory&) = delete;

  u8 load8(u32 address) const;
  u16 load16(u32 address) const;
  u32 load32(u32 address) const;
  void store8(u32 address, u32 value);
  void store16(u32 address, u32 value);
  void store32(u32 address, u32 value);

  void copy_in(u32 address, std::span<const u8> bytes);
  void copy_out(u32 address, std::span<u8> bytes) const;
  void zero(u32 address, u64 length);
  bool in_range(u32 address, u64 length) const;
  u8* host_pointer(u32 address, u64 length);
  const u8* host_pointer(u32 address, u64 length) const;
  std::string read_string(u32 address, u64 max_count) const;

  // Paths of the recompiled code's memory view when its direct RAM path does not apply.
  u8 view_load8(u32 address) const;
  u16 view_load16(u32 address) const;
  u32 view_load32(u32 address) const;
  void view_store8(u32 address, u32 value);
  void view_store16(u32 address, u32 value);
  void view_store32(u32 address, u32 value);
  u32 load_word_left(u32 address, u32 rt) const;
  u32 load_word_right(u32 address, u32 rt) const;
  void store_word_left(u32 address, u32 rt);
  void store_word_right(u32 address, u32 rt);

  // Guards count per page: a page two owners guard stays guarded until both release it.
  // Ranges are whole pages, by video offset. Arm and release run on the emulation thread;
  // clear_guard_page may run on any thread.
  void set_guard_handler(GuardHandler handler) { guard_handler_ = std::move(handler); }
  void arm_guard_pages(u32 video_offset, u32 length);
  void release_guard_pages(u32 video_offset, u32 length);
  void clear_guard_page(u32 video_offset);
  bool guard_page_armed(u32 video_offset) const;
  bool any_guard_armed() const { return armed_pages_.load(std::memory_order_relaxed) != 0; }

  // Pages of RAM (kWrittenPageSize each) written since tracking began: one byte per page, 1
  // when written. Only the checked layout can track (there the generated code's stores take
  // the accessors that mark); track_writes answers false in the reserved layout. Clearing the
  // marks is the tracker's owner's (RamSnapshot).
  static constexpr u32 kWrittenPageSize = 4096;
  bool track_writes();
  u8* written_pages() { return written_pages_; }
  void mark_written(u64 ram_offset, u64 length) {
    if (written_pages_ == nullptr || length == 0) [[likely]] return;
    for (u64 page = ram_offset / kWrittenPageSize; page <= (ram_offset + length - 1) / kWrittenPageSize; ++page) {
      written_pages_[page] = 1;
    }
  }

  u8* ram_base() { return ram_data_; }
  const u8* ram_base() const { return ram_data_; }
  // Video memory with no guard check: for the render-scale surfaces' own synchronisation only.
  u8* unguarded_video() { return video_data_; }
  const u8* unguarded_video() const { return video_data_; }
  u32 ram_size() const { return ram_size_; }
  // Host address of guest address 0 in the reserved layout; null in the checked layout.
  u8* guest_base() const { return guest_base_; }
  // False in the sanitizer builds, which always take the checked layout.
  static bool reserved_layout_built();
  // A fault at a host address: true with its guest address when it lies in the reservation.
  bool reserved_address(const void* host, u32& guest_address) const;
  // A fault at a guest address in the reservation: runs the guards of a guarded video page
  // and answers true (the access is to be made again), or false for an address outside.
  bool take_guard_fault(u32 guest_address);
  u32 byte_limit() const { return byte_limit_; }
  u32 halfword_limit() const { return halfword_limit_; }
  u32 word_limit() const { return word_limit_; }
  bool slow_store() const { return slow_store_; }

 private:
  // Host byte for one guest address, or null when it is outside.
  u8* decode(u32 address);
  const u8* decode(u32 address) const;
  // Visits the range in pieces that each lie in one buffer; the range must be valid.
  template <typename Piece>
  void for_each_piece(u32 address, u64 length, Piece piece) const;
  // Host pointer when `size` bytes at address lie wholly inside one decoded region.
  u8* decode_run(u32 address, u32 size);
  const u8* decode_run(u32 address, u32 size) const;
  u32 aligned_word_for_pair(u32 address) const;
  // Runs the guard handler for every guarded page of [offset, offset + length) of video memory.
  void check_guards(u64 offset, u64 length) const {
    if (armed_pages_.load(std::memory_order_relaxed) != 0) fault_guards(offset, length);
  }
  void fault_guards(u64 offset, u64 length) const;
  // Checks the video pieces of a valid range.
  void check_range_guards(u32 address, u64 length) const;
  void write_pair_word(u32 aligned, u32 merged);
  // The reservation's protection of a page after its guard count changed.
  void sync_guard_protection(u32 page) const;

  std::unique_ptr<ReservedGuestSpace> reserved_;
  ZeroedBytes video_;  // the checked layout's buffers (empty in the reserved layout)
  ZeroedBytes ram_;
  u8* video_data_;
  u8* ram_data_;
  u32 ram_size_;
  u8* guest_base_;
  u32 byte_limit_;
  u32 halfword_limit_;
  u32 word_limit_;
  bool slow_store_;
  // Marks the RAM bytes of a host pointer into guest memory that may be written through it.
  void mark_written_at(const u8* host, u64 length) {
    if (written_pages_ != nullptr && host >= ram_data_ && host < ram_data_ + ram_size_) {
      mark_written(static_cast<u64>(host - ram_data_), length);
    }
  }

  std::unique_ptr<std::atomic<u8>[]> guards_;
  std::unique_ptr<u8[]> written_;
  u8* written_pages_ = nullptr;
  std::atomic<u32> armed_pages_{0};
  GuardHandler guard_handler_;
};

// Logs a store that touches the KELPRUN_WATCH_WRITE range to the error stream.
void log_watched_write(u32 address, u64 length, const char* op, u64 old_value, u64 new_value);

// Reads the watch settings again; for tests that change the environment.
void reset_watch_settings();

}  // namespace kelprun
