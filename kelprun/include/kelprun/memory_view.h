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

// The checked layout: RAM directly (the host is little-endian like the guest, so a plain
// unaligned copy), everything else through guest memory's view operations. Out of line: the
// accessors below are inlined at every access of generated code, and these taken there as
// well would cost the reserved layout a third more compile time and code for nothing.
// A fuzzer's coverage and compare tracing leave them out: their limit compares, made at every
// guest access, told the fuzzer nothing about its input and took half of its time (the
// generated code around them keeps both).
#if defined(__clang__)
#define KELPRUN_CHECKED_ACCESS [[gnu::noinline, clang::no_sanitize("coverage")]]
#else
#define KELPRUN_CHECKED_ACCESS [[gnu::noinline]]
#endif
// A direct store's pages when writes are tracked (a store of up to 4 bytes spans two at most).
inline void mark_stored(const MemoryView& view, u32 offset, u32 size) {
  if (view.written_pages == nullptr) [[likely]] return;
  view.written_pages[offset / GuestMemory::kWrittenPageSize] = 1;
  view.written_pages[(offset + size - 1) / GuestMemory::kWrittenPageSize] = 1;
}

KELPRUN_CHECKED_ACCESS inline u32 checked_load8(const MemoryView& view, u32 address) {
  const u32 o = ram_offset(address);
  if (o <= view.byte_limit) return view.ram_base[o];
  return view.runtime->memory.view_load8(address);
}

KELPRUN_CHECKED_ACCESS inline u32 checked_load16(const MemoryView& view, u32 address) {
  const u32 o = ram_offset(address);
  if (o <= view.halfword_limit) {
    u16 value;
    std::memcpy(&value, view.ram_base + o, sizeof value);
    return value;
  }
  return view.runtime->memory.view_load16(address);
}

KELPRUN_CHECKED_ACCESS inline u32 checked_load32(const MemoryView& view, u32 address) {
  const u32 o = ram_offset(address);
  if (o <= view.word_limit) {
    u32 value;
    std::memcpy(&value, view.ram_base + o, sizeof value);
    return value;
  }
  return view.runtime->memory.view_load32(address);
}

KELPRUN_CHECKED_ACCESS inline void checked_store8(const MemoryView& view, u32 address, u32 value) {
  const u32 o = store_offset(view, address);
  if (o <= view.byte_limit) {
    view.ram_base[o] = static_cast<u8>(value);
    mark_stored(view, o, 1);
    return;
  }
  view.runtime->memory.view_store8(address, value);
}

KELPRUN_CHECKED_ACCESS inline void checked_store16(const MemoryView& view, u32 address, u32 value) {
  const u32 o = store_offset(view, address);
  if (o <= view.halfword_limit) {
    const u16 half = static_cast<u16>(value);
    std::memcpy(view.ram_base + o, &half, sizeof half);
    mark_stored(view, o, 2);
    return;
  }
  view.runtime->memory.view_store16(address, value);
}

KELPRUN_CHECKED_ACCESS inline void checked_store32(const MemoryView& view, u32 address, u32 value) {
  const u32 o = store_offset(view, address);
  if (o <= view.word_limit) {
    std::memcpy(view.ram_base + o, &value, sizeof value);
    mark_stored(view, o, 4);
    return;
  }
  view.runtime->memory.view_store32(address, value);
}

// What generated code calls: one host access in the reserved layout, else the checked path.
// Always inlined: in the large bodies of generated code the compiler's growth limits would
// otherwise leave many of them as calls (a call and the view in memory for each access).
[[gnu::always_inline]] inline u32 load8(const MemoryView& view, u32 address) {
  if (view.guest_base != nullptr) [[likely]] return reserved_load<u8>(view, address);
  return checked_load8(view, address);
}

[[gnu::always_inline]] inline u32 load16(const MemoryView& view, u32 address) {
  if (view.guest_base != nullptr) [[likely]] return reserved_load<u16>(view, address);
  return checked_load16(view, address);
}

[[gnu::always_inline]] inline u32 load32(const MemoryView& view, u32 address) {
  if (view.guest_base != nullptr) [[likely]] return reserved_load<u32>(view, address);
  return checked_load32(view, address);
}

[[gnu::always_inline]] inline void store8(const MemoryView& view, u32 address, u32 value) {
  if (view.guest_base != nullptr) [[likely]] return reserved_store(view, address, static_cast<u8>(value));
  checked_store8(view, address, value);
}

[[gnu::always_inline]] inline void store16(const MemoryView& view, u32 address, u32 value) {
  if (view.guest_base != nullptr) [[likely]] return reserved_store(view, address, static_cast<u16>(value));
  checked_store16(view, address, value);
}

[[gnu::always_inline]] inline void store32(const MemoryView& view, u32 address, u32 value) {
  if (view.guest_base != nullptr) [[likely]] return reserved_store(view, address, value);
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
