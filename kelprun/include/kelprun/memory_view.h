#pragma once
#include <cstring>

#include "kelprun/guest_memory.h"
#include "kelprun/runtime.h"
#include "kelprun/types.h"
#include "kelprun/word_pairs.h"

namespace kelprun {

// What the recompiled code needs to reach guest memory, copied out of the Runtime once per
// entry-callback call so that a body can keep it in registers. Never stored.
struct MemoryView {
  Runtime* runtime;
  u8* guest_base;  // host address of guest address 0 in the reserved layout, else null
  u8* ram_base;    // host address of guest address 0x08000000
  u32 byte_limit;
  u32 halfword_limit;
  u32 word_limit;
  bool slow_store;
  u8* written_pages;  // the checked layout's record of written RAM pages, null when off
};

inline MemoryView make_memory_view(Runtime& runtime) {
  GuestMemory& memory = runtime.memory;
  return MemoryView{&runtime,
                    memory.guest_base(),
                    memory.ram_base(),
                    memory.byte_limit(),
                    memory.halfword_limit(),
                    memory.word_limit(),
                    memory.slow_store(),
                    memory.written_pages()};
}

// RAM offset of a guest address; addresses below RAM wrap to large values, so a single
// unsigned compare against a limit decides the direct path.
inline u32 ram_offset(u32 address) {
  return (address & GuestMemory::kAddressMask) - GuestMemory::kRamStart;
}

// Stores fold the slow-store flag into the offset (RAM is far below 2 GiB), so that the
// direct store path also costs a single compare.
inline u32 store_offset(const MemoryView& view, u32 address) {
  return ram_offset(address) | (static_cast<u32>(view.slow_store) << 31);
}

// The reserved layout: one host access at guest_base + address; what lies outside RAM and
// video memory, or on a guarded video page, faults into the run loop's fault landing.
template <typename T>
inline T reserved_load(const MemoryView& view, u32 address) {
  T value;
  std::memcpy(&value, view.guest_base + address, sizeof value);
  return value;
}

template <typename T>
inline void reserved_store(const MemoryView& view, u32 address, T value) {
  std::memcpy(view.guest_base + address, &value, sizeof value);
}

// A direct store's pages when writes are tracked (a store of up to 4 bytes spans two at most).
[[gnu::always_inline]] inline void mark_stored(const MemoryView& view, u32 offset, u32 size) {
  if (view.written_pages == nullptr) [[likely]] return;
  view.written_pages[offset / GuestMemory::kWrittenPageSize] = 1;
  view.written_pages[(offset + size - 1) / GuestMemory::kWrittenPageSize] = 1;
}

// The checked layout's RAM at an offset found inside it (the host is little-endian like the
// guest, so a plain unaligned copy).
template <typename T>
[[gnu::always_inline]] inline u32 ram_load(const MemoryView& view, u32 offset) {
  T value;
  std::memcpy(&value, view.ram_base + offset, sizeof value);
  return value;
}

template <typename T>
[[gnu::always_inline]] inline void ram_store(const MemoryView& view, u32 offset, u32 value) {
  const T narrow = static_cast<T>(value);
  std::memcpy(view.ram_base + offset, &narrow, sizeof narrow);
  mark_stored(view, offset, sizeof narrow);
}

// The checked layout: RAM directly, everything else through guest memory's view operations.
// Out of line: the accessors below are inlined at every access of generated code, and these
// taken there as well would cost the reserved layout a third more compile time and code for
// nothing.
// A fuzzer's coverage and compare tracing leave them out: their limit compares, made at every
// guest access, told the fuzzer nothing about its input and took half of its time (the
// generated code around them keeps both).
#if defined(__clang__)
#define KELPRUN_CHECKED_ACCESS [[gnu::noinline, clang::no_sanitize("coverage")]]
#else
#define KELPRUN_CHECKED_ACCESS [[gnu::noinline]]
#endif
KELPRUN_CHECKED_ACCESS inline u32 checked_load8(const MemoryView& view, u32 address) {
  const u32 o = ram_offset(address);
  if (o <= view.byte_limit) return ram_load<u8>(view, o);
  return view.runtime->memory.view_load8(address);
}

KELPRUN_CHECKED_ACCESS inline u32 checked_load16(const MemoryView& view, u32 address) {
  const u32 o = ram_offset(address);
  if (o <= view.halfword_limit) return ram_load<u16>(view, o);
  return view.runtime->memory.view_load16(address);
}

KELPRUN_CHECKED_ACCESS inline u32 checked_load32(const MemoryView& view, u32 address) {
  const u32 o = ram_offset(address);
  if (o <= view.word_limit) return ram_load<u32>(view, o);
  return view.runtime->memory.view_load32(address);
}

KELPRUN_CHECKED_ACCESS inline void checked_store8(const MemoryView& view, u32 address, u32 value) {
  const u32 o = store_offset(view, address);
  if (o <= view.byte_limit) return ram_store<u8>(view, o, value);
  view.runtime->memory.view_store8(address, value);
}

KELPRUN_CHECKED_ACCESS inline void checked_store16(const MemoryView& view, u32 address, u32 value) {
  const u32 o = store_offset(view, address);
  if (o <= view.halfword_limit) return ram_store<u16>(view, o, value);
  view.runtime->memory.view_store16(address, value);
}

KELPRUN_CHECKED_ACCESS inline void checked_store32(const MemoryView& view, u32 address, u32 value) {
  const u32 o = store_offset(view, address);
  if (o <= view.word_limit) return ram_store<u32>(view, o, value);
  view.runtime->memory.view_store32(address, value);
}

// Where coverage is traced (a fuzzer's build) the checked layout's RAM path is inlined as well,
// its limit test written as an overflow check, which compare tracing does not see: a call for
// every guest access took up to a third of a booted fuzzer's time.
#if defined(__has_feature)
#if __has_feature(coverage_sanitizer)
#define KELPRUN_INLINE_CHECKED_RAM 1
#endif
#endif
#ifdef KELPRUN_INLINE_CHECKED_RAM
// Whether an offset lies at or below the limit, as the overflow of limit - offset.
[[gnu::always_inline]] inline bool within(u32 offset, u32 limit) {
  u32 rest;
  return !__builtin_sub_overflow(limit, offset, &rest);
}
#endif

// What generated code calls: one host access in the reserved layout, else the checked path.
// Always inlined: in the large bodies of generated code the compiler's growth limits would
// otherwise leave many of them as calls (a call and the view in memory for each access).
[[gnu::always_inline]] inline u32 load8(const MemoryView& view, u32 address) {
  if (view.guest_base != nullptr) [[likely]] return reserved_load<u8>(view, address);
#ifdef KELPRUN_INLINE_CHECKED_RAM
  const u32 o = ram_offset(address);
  if (within(o, view.byte_limit)) [[likely]] return ram_load<u8>(view, o);
#endif
  return checked_load8(view, address);
}

[[gnu::always_inline]] inline u32 load16(const MemoryView& view, u32 address) {
  if (view.guest_base != nullptr) [[likely]] return reserved_load<u16>(view, address);
#ifdef KELPRUN_INLINE_CHECKED_RAM
  const u32 o = ram_offset(address);
  if (within(o, view.halfword_limit)) [[likely]] return ram_load<u16>(view, o);
#endif
  return checked_load16(view, address);
}

[[gnu::always_inline]] inline u32 load32(const MemoryView& view, u32 address) {
  if (view.guest_base != nullptr) [[likely]] return reserved_load<u32>(view, address);
#ifdef KELPRUN_INLINE_CHECKED_RAM
  const u32 o = ram_offset(address);
  if (within(o, view.word_limit)) [[likely]] return ram_load<u32>(view, o);
#endif
  return checked_load32(view, address);
}

[[gnu::always_inline]] inline void store8(const MemoryView& view, u32 address, u32 value) {
  if (view.guest_base != nullptr) [[likely]] return reserved_store(view, address, static_cast<u8>(value));
#ifdef KELPRUN_INLINE_CHECKED_RAM
  const u32 o = store_offset(view, address);
  if (within(o, view.byte_limit)) [[likely]] return ram_store<u8>(view, o, value);
#endif
  checked_store8(view, address, value);
}

[[gnu::always_inline]] inline void store16(const MemoryView& view, u32 address, u32 value) {
  if (view.guest_base != nullptr) [[likely]] return reserved_store(view, address, static_cast<u16>(value));
#ifdef KELPRUN_INLINE_CHECKED_RAM
  const u32 o = store_offset(view, address);
  if (within(o, view.halfword_limit)) [[likely]] return ram_store<u16>(view, o, value);
#endif
  checked_store16(view, address, value);
}

[[gnu::always_inline]] inline void store32(const MemoryView& view, u32 address, u32 value) {
  if (view.guest_base != nullptr) [[likely]] return reserved_store(view, address, value);
#ifdef KELPRUN_INLINE_CHECKED_RAM
  const u32 o = store_offset(view, address);
  if (within(o, view.word_limit)) [[likely]] return ram_store<u32>(view, o, value);
#endif
  checked_store32(view, address, value);
}

// LWL, LWR, SWL and SWR: in the reserved layout the aligned word that holds the addressed
// byte is read (and written) directly, since compilers pair them for every unaligned copy;
// in the checked layout they take the guest memory's own merge.
[[gnu::always_inline]] inline u32 load_word_left(const MemoryView& view, u32 address, u32 rt) {
  if (view.guest_base != nullptr) [[likely]] {
    return load_left_merge(reserved_load<u32>(view, address & ~3u), address, rt);
  }
  return view.runtime->memory.load_word_left(address, rt);
}

[[gnu::always_inline]] inline u32 load_word_right(const MemoryView& view, u32 address, u32 rt) {
  if (view.guest_base != nullptr) [[likely]] {
    return load_right_merge(reserved_load<u32>(view, address & ~3u), address, rt);
  }
  return view.runtime->memory.load_word_right(address, rt);
}

[[gnu::always_inline]] inline void store_word_left(const MemoryView& view, u32 address, u32 rt) {
  if (view.guest_base != nullptr) [[likely]] {
    const u32 aligned = address & ~3u;
    return reserved_store(view, aligned, store_left_merge(reserved_load<u32>(view, aligned), address, rt));
  }
  view.runtime->memory.store_word_left(address, rt);
}

[[gnu::always_inline]] inline void store_word_right(const MemoryView& view, u32 address, u32 rt) {
  if (view.guest_base != nullptr) [[likely]] {
    const u32 aligned = address & ~3u;
    return reserved_store(view, aligned, store_right_merge(reserved_load<u32>(view, aligned), address, rt));
  }
  view.runtime->memory.store_word_right(address, rt);
}

}  // namespace kelprun
