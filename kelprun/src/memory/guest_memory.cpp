/*
 * Maps guest addresses onto the host buffers of main RAM and video memory, and provides the loads,
 * stores, block copies and raw pointers that go through that mapping. A masked address falls into
 * the video window, which repeats one video buffer, or into RAM; for others the pointer methods
 * give null and the accessors throw. Video accesses first run the guards of armed pages, and RAM
 * writes are marked by page. The buffers are plain allocations in the checked layout, or belong to
 * a reserved address space where page protection backs the guards.
 */
#include "kelprun/guest_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "kelprun/env.h"
#include "kelprun/error.h"
#include "kelprun/format.h"
#include "kelprun/word_pairs.h"
#include "memory/guest_faults.h"
#include "memory/reserved_guest_space.h"

namespace kelprun {

void throw_outside_guest_memory(u32 address) {
  throw Error("Guest memory access outside PSP RAM/EDRAM at " + format_hex32(address));
}

namespace {

bool in_video_window(u32 masked) {
  return masked >= GuestMemory::kVideoStart && masked < GuestMemory::kVideoWindowEnd;
}

// Assembles the value byte by byte, so neither the host's byte order nor the alignment of p
// matters: bytes 78 56 34 12 give 0x12345678.
u32 read_le(const u8* p, u32 size) {
  u32 value = 0;
  for (u32 i = 0; i < size; ++i) value |= static_cast<u32>(p[i]) << (8 * i);
  return value;
}

void write_le(u8* p, u32 size, u32 value) {
  for (u32 i = 0; i < size; ++i) p[i] = static_cast<u8>(value >> (8 * i));
}

u32 checked_ram_size(u32 ram_bytes) {
  if (ram_bytes != 0x2000000 && ram_bytes != 0x4000000) {
    throw Error("PSP RAM size must be 32 MiB or 64 MiB");
  }
  return ram_bytes;
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KELPRUN_SANITIZED_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KELPRUN_SANITIZED_BUILD 1
#endif

// The sanitizers keep their own shadow of memory and their own fault handling, and the write
// watches log every store: these runs keep the checked layout.
std::unique_ptr<ReservedGuestSpace> reserve_space(u32 ram_bytes, bool slow_store) {
#ifdef KELPRUN_SANITIZED_BUILD
  (void)ram_bytes;
  (void)slow_store;
  // Null makes the constructor allocate its own buffers, which is the checked layout.
  return nullptr;
#else
  if (slow_store || env_flag("KELPRUN_CHECKED_MEMORY")) return nullptr;
  return ReservedGuestSpace::create(ram_bytes);
#endif
}

}  // namespace

// A size of 0 allocates nothing and leaves the pointer null; the reserved layout uses this for
// both of its unused buffers.
ZeroedBytes::ZeroedBytes(std::size_t size)
    : bytes_(size != 0 ? static_cast<u8*>(std::calloc(size, 1)) : nullptr), size_(size) {
  if (size != 0 && !bytes_) throw std::bad_alloc();
}

// The size is checked inside the first initializer, so a wrong one throws before anything is
// allocated. The initializers after it read reserved_, which therefore has to be declared ahead of
// those members.
GuestMemory::GuestMemory(u32 ram_bytes)
    : reserved_(reserve_space(checked_ram_size(ram_bytes), env_flag("KELPRUN_WATCH_WRITE"))),
      video_(reserved_ ? 0 : kVideoSize),
      ram_(reserved_ ? 0 : ram_bytes),
      video_data_(reserved_ ? reserved_->host_video() : video_.data()),
      ram_data_(reserved_ ? reserved_->ram() : ram_.data()),
      ram_size_(ram_bytes),
      guest_base_(reserved_ ? reserved_->guest_base() : nullptr),
      guards_(new std::atomic<u8>[kGuardPages]()) {
  // Each limit is the last RAM offset at which an access of that width still fits; for 32 MiB the
  // word limit is 0x1FFFFFC.
  byte_limit_ = ram_bytes - 1;
  halfword_limit_ = ram_bytes - 2;
  word_limit_ = ram_bytes - 4;
  slow_store_ = env_flag("KELPRUN_WATCH_WRITE");
}

GuestMemory::~GuestMemory() = default;

// Tells what the build supports, not what a given memory uses: the environment can still select
// the checked layout.
bool GuestMemory::reserved_layout_built() {
#ifdef KELPRUN_SANITIZED_BUILD
  return false;
#else
  return true;
#endif
}

// The reverse of the mapping, for the fault handler: in the reservation a guest address is the
// distance from guest_base_. The output is left untouched when the answer is false.
bool GuestMemory::reserved_address(const void* host, u32& guest_address) const {
  if (!reserved_ || !reserved_->holds(host)) return false;
  guest_address = static_cast<u32>(reinterpret_cast<std::uintptr_t>(host) - reinterpret_cast<std::uintptr_t>(guest_base_));
  return true;
}

// True tells the fault handler to return, which runs the faulting instruction again, so the page
// has to be open by then. False means the address is not in video memory and the handler has to
// leave the body.
bool GuestMemory::take_guard_fault(u32 guest_address) {
  const u32 m = guest_address & kAddressMask;
  if (!reserved_ || !in_video_window(m)) return false;
  const u32 offset = m & (kVideoSize - 1);
  fault_guards(offset, 1);
  // A page whose guard another thread cleared while this one faulted is opened here.
  sync_guard_protection(offset / kGuardPageSize);
  return true;
}

void GuestMemory::sync_guard_protection(u32 page) const {
  if (reserved_) reserved_->protect_video_pages(page, 1, guards_.get());
}

// Keeps one byte per page of RAM, in the checked layout only. A second call keeps the map and the
// marks already in it.
bool GuestMemory::track_writes() {
  if (reserved_) return false;
  if (!written_) written_ = std::make_unique<u8[]>(ram_size_ / kWrittenPageSize);
  written_pages_ = written_.get();
  return true;
}

// The writable forms mark what they hand out: every host write into RAM comes through them.
// With a write map they also open the pages, as a system call writing there would fail on a
// protected page.
namespace {

void open_for_host(const ReservedGuestSpace* reserved, const u8* ram, u32 ram_size, const u8* host, u64 length) {
  // Only pointers into RAM go further; null and video pointers fail the bounds test.
  RamWriteMap* map = reserved != nullptr ? reserved->write_map() : nullptr;
  if (map != nullptr && host >= ram && host < ram + ram_size) map->open_for_host(static_cast<u64>(host - ram), length);
}

}  // namespace

// The const overload does the address work. This one counts as a write as soon as it is called,
// because the store through the returned pointer cannot be observed later.
u8* GuestMemory::decode(u32 address) {
  u8* p = const_cast<u8*>(static_cast<const GuestMemory*>(this)->decode(address));
  mark_written_at(p, 1);
  open_for_host(reserved_.get(), ram_data_, ram_size_, p, 1);
  return p;
}

// The window repeats the video buffer, and the mask acts as a modulo, which needs kVideoSize to be
// a power of two. Guards run before the pointer is returned, so that their handler comes ahead of
// the access.
const u8* GuestMemory::decode(u32 address) const {
  const u32 m = address & kAddressMask;
  if (in_video_window(m)) {
    check_guards(m & (kVideoSize - 1), 1);
    return video_data_ + (m & (kVideoSize - 1));
  }
  if (m >= kRamStart && m - kRamStart < ram_size_) return ram_data_ + (m - kRamStart);
  return nullptr;
}

u8* GuestMemory::decode_run(u32 address, u32 size) {
  u8* p = const_cast<u8*>(static_cast<const GuestMemory*>(this)->decode_run(address, size));
  mark_written_at(p, size);
  open_for_host(reserved_.get(), ram_data_, ram_size_, p, size);
  return p;
}

// Gives a pointer only when the whole run is contiguous in the host buffer. Four bytes at video
// offset kVideoSize - 2 give null although each byte is mapped, because the last two wrap to the
// start of the buffer; callers then fall back to access by bytes.
const u8* GuestMemory::decode_run(u32 address, u32 size) const {
  const u32 m = address & kAddressMask;
  if (in_video_window(m)) {
    const u32 offset = m & (kVideoSize - 1);
    if (offset + size > kVideoSize) return nullptr;
    check_guards(offset, size);
    return video_data_ + offset;
  }
  if (m >= kRamStart && static_cast<u64>(m - kRamStart) + size <= ram_size_) {
    return ram_data_ + (m - kRamStart);
  }
  return nullptr;
}

u8 GuestMemory::load8(u32 address) const {
  const u8* p = decode(address);
  if (p == nullptr) throw_outside_guest_memory(address);
  return *p;
}

// Decoding each byte on its own lets an access be unaligned or cross from one repeat of the video
// buffer into the next.
u16 GuestMemory::load16(u32 address) const {
  const u32 lo = load8(address);
  const u32 hi = load8(address + 1);
  return static_cast<u16>(lo | (hi << 8));
}

u32 GuestMemory::load32(u32 address) const {
  u32 value = 0;
  for (u32 i = 0; i < 4; ++i) value |= static_cast<u32>(load8(address + i)) << (8 * i);
  return value;
}

void GuestMemory::store8(u32 address, u32 value) {
  u8* p = decode(address);
  if (p == nullptr) throw_outside_guest_memory(address);
  // Logged before the store, while the old value can still be read.
  log_watched_write(address, 1, "store8", *p, value & 0xFF);
  *p = static_cast<u8>(value);
}

void GuestMemory::store16(u32 address, u32 value) {
  // Loading the old value also proves that both bytes are mapped: an address outside memory throws
  // here, before the first byte is changed, and the decodes below cannot give null.
  const u32 old = load16(address);
  log_watched_write(address, 2, "store16", old, value & 0xFFFF);
  *decode(address) = static_cast<u8>(value);
  *decode(address + 1) = static_cast<u8>(value >> 8);
}

void GuestMemory::store32(u32 address, u32 value) {
  // As in store16, this load throws before a partial store can happen.
  const u32 old = load32(address);
  log_watched_write(address, 4, "store32", old, value);
  for (u32 i = 0; i < 4; ++i) *decode(address + i) = static_cast<u8>(value >> (8 * i));
}

// Checks bounds without running guards or marking pages. A video range may span several repeats of
// the buffer but not leave the window. The sums are 64-bit, so a long length cannot wrap, and a
// zero length exactly at the end of RAM is accepted.
bool GuestMemory::in_range(u32 address, u64 length) const {
  const u64 m = address & kAddressMask;
  if (in_video_window(static_cast<u32>(m))) return m + length <= kVideoWindowEnd;
  return m >= kRamStart && m + length <= kRamStart + static_cast<u64>(ram_size_);
}

// Calls the handler at most once for each armed page the range touches, with the first touched
// offset in that page. The handler may clear the guard itself; the count is read again afterwards
// to find out.
void GuestMemory::fault_guards(u64 offset, u64 length) const {
  // The last page comes from offset + length - 1, which would name the byte before the range for
  // an empty one.
  if (length == 0) return;
  const u64 last = (offset + length - 1) / kGuardPageSize;
  for (u64 page = offset / kGuardPageSize; page <= last && page < kGuardPages; ++page) {
    if (guards_[page].load(std::memory_order_acquire) == 0) continue;
    const u32 touched = static_cast<u32>(std::max(offset, page * kGuardPageSize));
    if (guard_handler_) guard_handler_(touched);
    // A page nobody answers for would fault for ever; it is let through.
    if (guards_[page].load(std::memory_order_acquire) != 0) {
      const_cast<GuestMemory*>(this)->clear_guard_page(touched);
    }
  }
}

void GuestMemory::check_range_guards(u32 address, u64 length) const {
  if (!any_guard_armed()) return;
  // Guards are indexed by offset in the video buffer, so a range that crosses repeats is split
  // into pieces first.
  for_each_piece(address, length, [&](bool video, u64 offset, u64, u64 count) {
    if (video) fault_guards(offset, count);
  });
}

// Guards on a page are counted, so overlapping ranges can be armed and released independently.
// Both ends round down to a page, so a partly covered last page is not armed; release_guard_pages
// rounds the same way.
void GuestMemory::arm_guard_pages(u32 video_offset, u32 length) {
  const u32 first = video_offset / kGuardPageSize, end = (video_offset + length) / kGuardPageSize;
  for (u32 page = first; page < end; ++page) {
    // armed_pages_ counts pages, not guards, so it moves only when a page's count leaves 0.
    if (guards_[page].fetch_add(1, std::memory_order_acq_rel) == 0) armed_pages_.fetch_add(1);
  }
  // Comes after the counts have changed, because the protection call is handed those counts.
  if (reserved_ && end > first) reserved_->protect_video_pages(first, end - first, guards_.get());
}

void GuestMemory::release_guard_pages(u32 video_offset, u32 length) {
  const u32 first = video_offset / kGuardPageSize, end = (video_offset + length) / kGuardPageSize;
  for (u32 page = first; page < end; ++page) {
    u8 count = guards_[page].load(std::memory_order_acquire);
    // A plain decrement could wrap from 0 to 255 when clear_guard_page has already emptied the
    // count. After the loop, count is the value before the decrement: 1 means this call disarmed
    // the page, and 0 means whoever cleared it has already adjusted armed_pages_.
    while (count != 0 && !guards_[page].compare_exchange_weak(count, static_cast<u8>(count - 1))) {
    }
    if (count == 1) armed_pages_.fetch_sub(1);
  }
  if (reserved_ && end > first) reserved_->protect_video_pages(first, end - first, guards_.get());
}

void GuestMemory::clear_guard_page(u32 video_offset) {
  const u32 page = (video_offset & (kVideoSize - 1)) / kGuardPageSize;
  // Drops all guards of the page at once. The exchange lets just one of several racing threads see
  // the nonzero count, so armed_pages_ goes down once, whether the count was 1 or 3.
  if (guards_[page].exchange(0, std::memory_order_acq_rel) != 0) {
    armed_pages_.fetch_sub(1);
    sync_guard_protection(page);
  }
}

bool GuestMemory::guard_page_armed(u32 video_offset) const {
  return guards_[(video_offset & (kVideoSize - 1)) / kGuardPageSize].load(std::memory_order_acquire) != 0;
}

// Splits a guest range into runs that are contiguous in one host buffer. A range of 48 bytes that
// starts 16 before the end of the video buffer, with the window continuing, gives two pieces: 16
// bytes at offset kVideoSize - 16, then 32 bytes at offset 0 with 16 done. The range must have
// passed in_range, as the RAM branch does not test its offset.
template <typename Piece>
void GuestMemory::for_each_piece(u32 address, u64 length, Piece piece) const {
  u64 done = 0;
  while (done < length) {
    const u32 current = static_cast<u32>(address + done);
    const u32 m = current & kAddressMask;
    u64 available;
    u64 offset;
    bool video;
    if (in_video_window(m)) {
      video = true;
      offset = m & (kVideoSize - 1);
      available = kVideoSize - offset;
    } else {
      video = false;
      offset = m - kRamStart;
      available = ram_size_ - offset;
    }
    const u64 count = std::min(available, length - done);
    piece(video, offset, done, count);
    done += count;
  }
}

void GuestMemory::copy_in(u32 address, std::span<const u8> bytes) {
  // The whole range is checked first, so a bad one throws before a single byte is copied.
  if (!in_range(address, bytes.size())) throw_outside_guest_memory(address);
  // Guards have to run before the copy, while the handler can still see the old contents of the
  // page.
  check_range_guards(address, bytes.size());
  log_watched_write(address, bytes.size(), "copy_in", 0, 0);
  for_each_piece(address, bytes.size(), [&](bool video, u64 offset, u64 done, u64 count) {
    u8* target = (video ? video_data_ : ram_data_) + offset;
    // Written-page marks exist for RAM alone; video memory relies on its guards.
    if (!video) mark_written(offset, count);
    std::memcpy(target, bytes.data() + done, count);
  });
}

void GuestMemory::copy_out(u32 address, std::span<u8> bytes) const {
  if (!in_range(address, bytes.size())) throw_outside_guest_memory(address);
  // Reads run the guards too, so that a handler can bring the video page up to date before it is
  // copied.
  check_range_guards(address, bytes.size());
  for_each_piece(address, bytes.size(), [&](bool video, u64 offset, u64 done, u64 count) {
    const u8* source = (video ? video_data_ : ram_data_) + offset;
    std::memcpy(bytes.data() + done, source, count);
  });
}

void GuestMemory::zero(u32 address, u64 length) {
  if (!in_range(address, length)) throw_outside_guest_memory(address);
  check_range_guards(address, length);
  log_watched_write(address, length, "zero", 0, 0);
  for_each_piece(address, length, [&](bool video, u64 offset, u64, u64 count) {
    u8* target = (video ? video_data_ : ram_data_) + offset;
    if (!video) mark_written(offset, count);
    std::memset(target, 0, count);
  });
}

// Marks the whole length as written even if the caller only reads; such callers should take the
// const overload. Guards run once, when the pointer is handed out.
u8* GuestMemory::host_pointer(u32 address, u64 length) {
  u8* p = const_cast<u8*>(static_cast<const GuestMemory*>(this)->host_pointer(address, length));
  mark_written_at(p, length);
  open_for_host(reserved_.get(), ram_data_, ram_size_, p, length);
  return p;
}

const u8* GuestMemory::host_pointer(u32 address, u64 length) const {
  const u32 m = address & kAddressMask;
  if (in_video_window(m)) {
    const u64 offset = m & (kVideoSize - 1);
    // A range that would wrap inside the video buffer has no single host pointer, so it gives
    // null, as in decode_run.
    if (offset + length > kVideoSize) return nullptr;
    check_guards(offset, length);
    return video_data_ + offset;
  }
  if (m >= kRamStart && static_cast<u64>(m - kRamStart) + length <= ram_size_) {
    return ram_data_ + (m - kRamStart);
  }
  return nullptr;
}

std::string GuestMemory::read_string(u32 address, u64 max_count) const {
  std::string text;
  // The limit includes the terminator: with max_count 128, a string of 127 characters is accepted
  // and one of 128 throws.
  for (u64 i = 0; i < max_count; ++i) {
    const u8 byte = load8(static_cast<u32>(address + i));
    if (byte == 0) return text;
    text.push_back(static_cast<char>(byte));
  }
  throw Error("Unterminated guest string at " + format_hex32(address));
}

u8 GuestMemory::view_load8(u32 address) const { return load8(address); }

u16 GuestMemory::view_load16(u32 address) const {
  const u8* p = decode_run(address, 2);
  // One decode serves the whole value in the common case. Null means a run that wraps in video
  // memory, which load16 can still read, or an unmapped address, for which it throws.
  return p != nullptr ? static_cast<u16>(read_le(p, 2)) : load16(address);
}

u32 GuestMemory::view_load32(u32 address) const {
  const u8* p = decode_run(address, 4);
  return p != nullptr ? read_le(p, 4) : load32(address);
}

void GuestMemory::view_store8(u32 address, u32 value) {
  // While writes are watched, the fast path is skipped so that store8 can log the change.
  u8* p = slow_store_ ? nullptr : decode(address);
  if (p == nullptr) return store8(address, value);
  *p = static_cast<u8>(value);
}

void GuestMemory::view_store16(u32 address, u32 value) {
  u8* p = slow_store_ ? nullptr : decode_run(address, 2);
  if (p == nullptr) return store16(address, value);
  write_le(p, 2, value);
}

void GuestMemory::view_store32(u32 address, u32 value) {
  // A null run goes to store32, which either writes byte by byte across the wrap or throws.
  u8* p = slow_store_ ? nullptr : decode_run(address, 4);
  if (p == nullptr) return store32(address, value);
  write_le(p, 4, value);
}

// Reads the aligned word that contains the address; kRamStart + 7 gives offset 4. The subtraction
// is unsigned, so an address below RAM wraps to a large offset, and one comparison rejects both
// sides.
u32 GuestMemory::aligned_word_for_pair(u32 address) const {
  const u32 offset = (address & 0x1FFFFFFC) - kRamStart;
  if (offset <= word_limit_) return read_le(ram_data_ + offset, 4);
  return view_load32(address & ~3u);
}

// Mirrors the read above, but has to honour the write log first and mark the RAM page before
// writing. Addresses outside RAM go through decode_run, which runs the video guards, and then
// through store32 if there is no contiguous run.
void GuestMemory::write_pair_word(u32 aligned, u32 merged) {
  if (slow_store_) return store32(aligned, merged);
  const u32 offset = (aligned & 0x1FFFFFFC) - kRamStart;
  if (offset <= word_limit_) {
    mark_written(offset, 4);
    return write_le(ram_data_ + offset, 4, merged);
  }
  u8* p = decode_run(aligned, 4);
  if (p == nullptr) return store32(aligned, merged);
  write_le(p, 4, merged);
}

// The left and right forms each touch a single aligned word, and an unaligned load is made of the
// two together. That is why rt is passed in: bytes the word does not supply keep their value from
// it.
u32 GuestMemory::load_word_left(u32 address, u32 rt) const {
  return load_left_merge(aligned_word_for_pair(address), address, rt);
}

u32 GuestMemory::load_word_right(u32 address, u32 rt) const {
  return load_right_merge(aligned_word_for_pair(address), address, rt);
}

void GuestMemory::store_word_left(u32 address, u32 rt) {
  // A read, merge and write of the whole aligned word: bytes outside the stored part are written
  // back with the value just read, and the page is marked as for a full store.
  write_pair_word(address & ~3u, store_left_merge(aligned_word_for_pair(address), address, rt));
}

void GuestMemory::store_word_right(u32 address, u32 rt) {
  write_pair_word(address & ~3u, store_right_merge(aligned_word_for_pair(address), address, rt));
}

}  // namespace kelprun
