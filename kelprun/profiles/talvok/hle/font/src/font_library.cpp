// The library's life and its fonts: new and done, open and close, the font list and the
// alternate character.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "font_calls.h"
#include "font_state.h"
#include "font_table.h"
#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "talvok/font/font_service.h"
#include "talvok/font/guest_calls.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/scheduler.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::format_hex32;
using kelprun::Runtime;

namespace {

// The library record at the start of the game's block: the parameters first, then the fields at
// offsets 44 to 75.
constexpr u32 kRecordBytes = 76;
constexpr u32 kSlotStride = 76;
// Guest memory reserved per font. The slots take 76 bytes of each share and lie together directly
// after the record.
constexpr u32 kFontMemoryStride = 636;
// This delay and the next are in microseconds of virtual time, as run_guest_calls takes them.
constexpr u64 kNewLibDelay = 30000;
constexpr u64 kOpenDelay = 10000;
constexpr u64 kFontListDelay = 100;

void log_line(const std::string& line) { std::printf("%s\n", line.c_str()); }

// The block is copied into the call, so the caller may clear its own field once the call is
// queued. The game's free function gets the user data in a0 and the block in a1.
GuestCall free_call(const FontLibrary& library, u32 block) {
  return {library.parameters[kFree], library.parameters[kUserData], block, 0, {}};
}

// Mirrors the host's library into guest memory at library.handle, which must be set before. A
// block that does not lie in guest memory is left unwritten, while the library itself stays
// usable.
void write_library_record(kelprun::GuestMemory& m, const FontLibrary& library, u32 fonts) {
  const u32 r = library.handle;
  if (!m.in_range(r, kRecordBytes)) return;
  for (u32 i = 0; i < kParameterCount; ++i) m.store32(r + 4 * i, library.parameters[i]);
  // Start and end of the slots, and at offset 68 the end of all per-font memory. With 4 fonts
  // these are r + 76, r + 380 and r + 2620.
  m.store32(r + 44, r + kRecordBytes);
  m.store32(r + 48, r + kRecordBytes + kSlotStride * fonts);
  m.store16(r + 52, 0);
  m.store16(r + 54, 0);
  m.store32(r + 56, float_bits(library.h_resolution));
  m.store32(r + 60, float_bits(library.v_resolution));
  m.store32(r + 64, static_cast<u32>(font_state().fonts.size()));
  m.store32(r + 68, r + kRecordBytes + kFontMemoryStride * fonts);
  // sce_font_set_alt_character_code updates this same halfword later.
  m.store16(r + 72, library.alternate_code);
  m.store16(r + 74, 0);
}

// The allocator's answer to sceFontNewLib.
void library_allocated(Runtime& runtime, AllegrexContext& ctx, u32 index, u32 size, u32 error,
                       u32 result) {
  // Runs after the guest allocator returns. The library is found by its index because the list may
  // have grown, and moved, in the meantime.
  FontState& s = font_state();
  FontLibrary& library = s.libraries[index];
  // The library stays in the list so that the indices of the others hold, but it gets no handle
  // and the game sees 0.
  if (result == 0) {
    if (error != 0) runtime.memory.store32(error, kErrorAllocFailed);
    ctx.v0() = 0;
    log_line("[font] new lib: the game's allocator returned 0 for " + std::to_string(size) + " bytes");
    return;
  }
  const u32 fonts = static_cast<u32>(library.slots.size());
  // Slot handles are addresses inside the block, so they can only be set now. A block at
  // 0x08900000 gives 0x0890004C and 0x08900098 for the first two.
  for (u32 i = 0; i < fonts; ++i) library.slots[i].handle = result + kRecordBytes + kSlotStride * i;
  library.handle = result;
  write_library_record(runtime.memory, library, fonts);
  // If the game's allocator hands out an address again, this entry replaces the older library's.
  s.library_by_handle[result] = index;
  ctx.v0() = result;
  log_line("[font] new lib -> handle " + format_hex32(result) + " (" + std::to_string(size) +
           " bytes from the game's allocator)");
}

// Drops a slot's reference count to 0 as sceFontDoneLib does, queueing the frees.
void release_slot(FontLibrary& library, FontSlot& slot, GuestCallQueue& queue) {
  // Ends the slot whatever its count was, unlike close, which takes off one reference.
  slot.references = 0;
  if (slot.memory != 0) queue.push_back(free_call(library, slot.memory));
  slot.memory = 0;
  // The glyph buffer belongs to the library, not the slot. Clearing it after the first slot keeps
  // the next one from freeing it twice.
  if (library.glyph_buffer != 0) queue.push_back(free_call(library, library.glyph_buffer));
  library.glyph_buffer = 0;
  // The entry goes away entirely, while close only marks it as not open.
  font_state().open_fonts.erase(slot.handle);
}

// The slot an open of `font` uses: the one that holds it already, else the first free one.
FontSlot* slot_for_open(FontLibrary& library, u32 library_index, u32 font) {
  // A font already open in this library shares its slot, so opening it again uses up no further
  // one. Entries that close has marked are passed over.
  for (const auto& [handle, open] : font_state().open_fonts) {
    if (!open.open || open.library != library_index || open.internal_font != font) continue;
    for (FontSlot& slot : library.slots) {
      if (slot.handle == handle) return &slot;
    }
  }
  for (FontSlot& slot : library.slots) {
    if (slot.references == 0) return &slot;
  }
  // No slot is free, or the library has none.
  return nullptr;
}

}  // namespace

void sce_font_new_lib(Runtime& runtime, AllegrexContext& ctx) {
  // Must come first, since the block size below depends on the number of system fonts.
  load_system_fonts(runtime);
  FontState& s = font_state();
  kelprun::GuestMemory& m = runtime.memory;
  const u32 params = ctx.arg(0);
  const u32 error = ctx.arg(1);
  // Without a valid error address the code can only go back in v0; later failures store it there
  // and return 0.
  if (!m.in_range(params, 4 * kParameterCount) || !m.in_range(error, 4)) {
    log_line("[font] new lib params=" + format_hex32(params) + " -> invalid addresses");
    ctx.v0() = kErrorBadParameters;
    return;
  }
  FontLibrary library;
  for (u32 i = 0; i < kParameterCount; ++i) library.parameters[i] = m.load32(params + 4 * i);
  const auto& p = library.parameters;
  log_line("[font] new lib: user data " + format_hex32(p[kUserData]) + ", " +
           std::to_string(p[kFontCount]) + " fonts, cache " + format_hex32(p[kCacheData]) +
           ", alloc " + format_hex32(p[kAllocator]) + ", free " + format_hex32(p[kFree]) +
           ", open/close/read/seek " + format_hex32(p[kOpen]) + "/" + format_hex32(p[kClose]) +
           "/" + format_hex32(p[kRead]) + "/" + format_hex32(p[kSeek]) + ", error " +
           format_hex32(p[kError]) + ", io finish " + format_hex32(p[kIoFinish]));
  // Both functions are needed, since all of the library's memory comes from the game. Nothing has
  // been added to the state yet, so there is nothing to undo.
  if (!m.in_range(p[kAllocator], 1) || !m.in_range(p[kFree], 1)) {
    m.store32(error, kErrorInvalid);
    ctx.v0() = 0;
    return;
  }
  m.store32(error, 0);
  // Only the slots and the block size are limited; the guest record keeps the count the game asked
  // for. A count of 0 gives a library in which no font can be opened.
  const u32 fonts = std::min(p[kFontCount], kMaxLibraryFonts);
  library.slots.resize(fonts);
  // The position the library will have after the push_back below, which the continuation uses to
  // find it.
  const u32 index = static_cast<u32>(s.libraries.size());
  // With 4 fonts this is 76 + 636 × 4 = 2620 bytes, plus one style record for each system font.
  const u32 size = kRecordBytes + kFontMemoryStride * fonts + kFontStyleBytes * static_cast<u32>(s.fonts.size());
  GuestCallQueue queue;
  // Built before the library is moved into the list, because p refers to the parameters inside it.
  queue.push_back({p[kAllocator], p[kUserData], size, 0,
                   [index, size, error](Runtime& rt, AllegrexContext& c, u32 result, GuestCallQueue&) {
                     library_allocated(rt, c, index, size, error, result);
                   }});
  // Has to happen before the guest calls run, as library_allocated looks the library up there.
  s.libraries.push_back(std::move(library));
  ++s.stats.libraries;
  // Holds until the allocator returns; library_allocated then puts in the handle or 0.
  ctx.v0() = kNoHandle;
  run_guest_calls(runtime, ctx, std::move(queue), kNewLibDelay);
}

void sce_font_done_lib(Runtime& runtime, AllegrexContext& ctx) {
  const u32 handle = ctx.arg(0);
  FontLibrary* library = find_library(handle);
  log_line("[font] done lib " + format_hex32(handle) + (library ? "" : " -> not a font library"));
  ctx.v0() = 0;
  if (library == nullptr) return;
  GuestCallQueue queue;
  // The fonts' frees are queued before the library's own block, so the block goes last.
  for (FontSlot& slot : library->slots) {
    if (slot.references != 0) release_slot(*library, slot, queue);
  }
  // The handle is also the block's address, so it has to be used before it is cleared.
  if (library->has_memory()) queue.push_back(free_call(*library, library->handle));
  library->handle = 0;
  // The library stays in the list, empty, so the indices held by other libraries and by pending
  // continuations still fit.
  library->slots.clear();
  run_guest_calls(runtime, ctx, std::move(queue), 0);
}

void sce_font_open(Runtime& runtime, AllegrexContext& ctx) {
  FontState& s = font_state();
  kelprun::GuestMemory& m = runtime.memory;
  const u32 handle = ctx.arg(0);
  const u32 font = ctx.arg(1);
  const u32 mode = ctx.arg(2);
  const u32 error = ctx.arg(3);
  // Counts refused opens too.
  ++s.stats.opens;
  const std::string head = "[font] open lib " + format_hex32(handle) + " index " +
                           std::to_string(font) + " mode " + std::to_string(mode) + " -> ";
  const auto refuse = [&](const std::string& why, u32 code) {
    log_line(head + why);
    m.store32(error, code);
    ctx.v0() = 0;
  };
  // Has to precede every use of refuse, which writes to this address.
  if (!m.in_range(error, 4)) {
    log_line(head + "invalid error address");
    ctx.v0() = kNoHandle;
    return;
  }
  const auto library_it = s.library_by_handle.find(handle);
  if (library_it == s.library_by_handle.end()) return refuse("not a font library", kErrorNotLibrary);
  const u32 library_index = library_it->second;
  FontLibrary& library = s.libraries[library_index];
  if (font >= s.fonts.size()) {
    return refuse("no such font (" + std::to_string(s.fonts.size()) + " internal fonts)", kErrorInvalid);
  }
  FontSlot* slot = slot_for_open(library, library_index, font);
  // A library with no slots ends here as well, as does a font whose shared slot has reached the
  // reference limit.
  if (slot == nullptr || slot->references >= kMaxFontReferences) {
    return refuse("too many open fonts", kErrorTooManyOpen);
  }
  const InternalFont& internal = s.fonts[font];
  if (!internal.font.valid) return refuse("invalid font data", kErrorInvalidFont);
  // Written on the first reference only, so the mode of that open stays in force for those that
  // share the slot.
  if (slot->references == 0) s.open_fonts[slot->handle] = {library_index, font, slot->handle, mode == 1, true};
  ++slot->references;
  m.store32(error, 0);
  // The continuation does not touch v0, so the game gets this handle whatever its allocator
  // returns.
  ctx.v0() = slot->handle;
  const SystemFontRow& row = system_font_rows()[internal.row];
  log_line(head + "handle " + format_hex32(slot->handle) + ", " + row.file + " (" +
           internal.font.font_name + "), reference " + std::to_string(slot->references));
  // The slot's memory is asked for once; a further open returns at once, without a guest call or a
  // delay.
  if (slot->references != 1) return;
  const u32 size = mode == 1 ? row.mode_one_bytes : row.other_bytes;
  // The position is captured instead of the pointer, which would dangle once the slots are
  // cleared.
  const auto slot_index = static_cast<std::size_t>(slot - library.slots.data());
  GuestCallQueue queue;
  queue.push_back({library.parameters[kAllocator], library.parameters[kUserData], size, 0,
                   [library_index, slot_index](Runtime&, AllegrexContext&, u32 result, GuestCallQueue&) {
                     // The library may have been ended while the allocator ran.
                     auto& slots = font_state().libraries[library_index].slots;
                     // If the allocator returned 0 the font stays open with no memory, and no free
                     // is queued for it later.
                     if (slot_index < slots.size()) slots[slot_index].memory = result;
                   }});
  run_guest_calls(runtime, ctx, std::move(queue), kOpenDelay);
}

void sce_font_close(Runtime& runtime, AllegrexContext& ctx) {
  FontState& s = font_state();
  const u32 handle = ctx.arg(0);
  ++s.stats.closes;
  OpenFont* font = find_open_font(handle);
  log_line("[font] close " + format_hex32(handle) + (font ? "" : " -> not an open font"));
  // The game gets 0 for an unknown handle too; only the log tells them apart.
  ctx.v0() = 0;
  if (font == nullptr) return;
  FontLibrary& library = s.libraries[font->library];
  GuestCallQueue queue;
  for (FontSlot& slot : library.slots) {
    if (slot.handle != handle || slot.references == 0) continue;
    // Only the last reference gives the memory back. After two opens, the first close just lowers
    // the count to 1.
    if (--slot.references == 0) {
      if (slot.memory != 0) queue.push_back(free_call(library, slot.memory));
      slot.memory = 0;
      // The entry stays in the table, and the next open that takes this slot overwrites it.
      font->open = false;
    }
  }
  // Outside the loop, so the glyph buffer is given back even when the font still has references.
  if (library.glyph_buffer != 0) queue.push_back(free_call(library, library.glyph_buffer));
  library.glyph_buffer = 0;
  run_guest_calls(runtime, ctx, std::move(queue), 0);
}

void sce_font_set_alt_character_code(Runtime& runtime, AllegrexContext& ctx) {
  const u32 handle = ctx.arg(0);
  // Only the low 16 bits count: 0x12345 becomes 0x2345.
  const u32 code = ctx.arg(1) & 0xFFFF;
  FontLibrary* library = find_library(handle);
  log_line("[font] set alt character lib " + format_hex32(handle) + " to " + format_hex32(code) +
           (library ? "" : " -> not a font library"));
  if (library == nullptr) {
    ctx.v0() = kErrorNotLibrary;
    return;
  }
  library->alternate_code = code;
  // A library without memory has no record: its old block belongs to the game again.
  if (library->has_memory() && runtime.memory.in_range(library->handle + 72, 2)) {
    runtime.memory.store16(library->handle + 72, code);
  }
  ctx.v0() = 0;
}

void sce_font_get_font_list(Runtime& runtime, AllegrexContext& ctx) {
  const u32 handle = ctx.arg(0);
  const u32 array = ctx.arg(1);
  const u32 room = ctx.arg(2);
  log_line("[font] font list lib " + format_hex32(handle) + ", room for " +
           std::to_string(static_cast<i32>(room)));
  const FontLibrary* library = find_library(handle);
  if (library == nullptr) {
    ctx.v0() = kErrorNotLibrary;
    return;
  }
  // Only room for the first record is required here; the others are checked one by one below.
  if (!runtime.memory.in_range(array, kFontStyleBytes)) {
    ctx.v0() = kErrorInvalid;
    return;
  }
  if (library->has_memory()) {
    const auto& fonts = font_state().fonts;
    // Room is signed, so -1 writes nothing. With room for 3 and 5 fonts loaded, 3 records are
    // written.
    const u64 count = std::min<u64>(static_cast<i32>(room) < 0 ? 0 : room, fonts.size());
    for (u64 i = 0; i < count; ++i) {
      // Computed in 64 bits, so an array near the top of the address space cannot wrap round to
      // low addresses. A record outside guest memory is skipped without an error.
      const u64 address = array + kFontStyleBytes * i;
      if (address > 0xFFFFFFFFu || !runtime.memory.in_range(static_cast<u32>(address), kFontStyleBytes)) continue;
      write_font_style(runtime.memory, static_cast<u32>(address), system_font_rows()[fonts[i].row]);
    }
  }
  // An interrupt handler cannot be delayed, so the result is given at once.
  if (in_interrupt()) {
    ctx.v0() = 0;
    return;
  }
  finish_after_delay(runtime, ctx, 0, kFontListDelay);
}

void sce_font_get_num_font_list(Runtime& runtime, AllegrexContext& ctx) {
  const u32 handle = ctx.arg(0);
  const u32 error = ctx.arg(1);
  // The count uses v0, so errors go through this address; only when it is bad does the code go
  // into v0 itself.
  if (!runtime.memory.in_range(error, 4)) {
    ctx.v0() = kErrorInvalid;
    return;
  }
  const FontLibrary* library = find_library(handle);
  if (library == nullptr) {
    runtime.memory.store32(error, kErrorNotLibrary);
    ctx.v0() = 0;
    return;
  }
  runtime.memory.store32(error, 0);
  // A library whose memory is gone reports no fonts, but without an error.
  const u32 count = library->has_memory() ? static_cast<u32>(font_state().fonts.size()) : 0;
  ctx.v0() = count;
  log_line("[font] number of fonts lib " + format_hex32(handle) + " -> " + std::to_string(count));
}

}  // namespace talvok
