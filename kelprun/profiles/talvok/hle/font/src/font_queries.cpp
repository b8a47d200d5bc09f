// What the game asks of an open font: its info, a character's metrics and a glyph's image.
#include <cstdio>
#include <cstring>
#include <string>

#include "font_calls.h"
#include "font_state.h"
#include "font_table.h"
#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "talvok/font/font_service.h"
#include "talvok/font/glyph_render.h"
#include "talvok/font/guest_calls.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;

namespace {

// The 264 bytes are 80 of maxima, 12 of bitmap size, glyph count and shadow length, a 168-byte
// style record, one byte of bits per pixel and three of padding.
constexpr u32 kFontInfoBytes = 264;

// The library's alternate code, or none once the library has no memory.
i32 alternate_of(const FontLibrary& library) {
  // A handle of 0 (after sceFontDoneLib) or kNoHandle (allocator still to answer) gives -1 in
  // place of a character code.
  return library.has_memory() ? static_cast<i32>(library.alternate_code) : -1;
}

// Writes without checking the range, so the caller must first make sure that all kFontInfoBytes at
// the address lie in guest memory.
void write_font_info(kelprun::GuestMemory& m, u32 address, const InternalFont& internal) {
  const PgfFont& f = internal.font;
  const PgfMaxima& x = f.maxima;
  const i32 values[10] = {x.size_h,        x.size_v,          x.ascender,
                          x.descender,     x.left_x_adjust,   x.base_y_adjust,
                          x.min_centre_x_adjust, x.top_y_adjust, x.advance_h,
                          x.advance_v};
  // Each maximum goes out twice: as the raw 26.6 integer in the first 40 bytes, and as a float in
  // the next 40. A value of 640 is stored as 640 and as 10.0f. The order of the array is the order
  // of the guest's fields.
  for (u32 i = 0; i < 10; ++i) {
    m.store32(address + 4 * i, static_cast<u32>(values[i]));
    m.store32(address + 40 + 4 * i, float_bits(static_cast<float>(values[i]) / 64.0f));
  }
  m.store16(address + 80, f.max_bitmap_width);
  m.store16(address + 82, f.max_bitmap_height);
  m.store32(address + 84, f.glyph_count);
  m.store32(address + 88, 0);  // shadow map length
  // The style comes from the system font table, not from the font file, so internal.row must be a
  // valid index there. It fills bytes 92 to 259, right up to the bits per pixel.
  write_font_style(m, address + 92, system_font_rows()[internal.row]);
  m.store8(address + 260, f.bits_per_pixel);
  for (u32 i = 261; i < kFontInfoBytes; ++i) m.store8(address + i, 0);
}

// Fills 60 bytes: fourteen words, then two halfwords at 56 and 58. Signed metrics are cast to u32,
// which keeps their bit pattern for the guest to read back as signed.
void write_char_info(kelprun::GuestMemory& m, u32 address, const CharInfo& info) {
  const u32 words[14] = {info.bitmap_width,
                         info.bitmap_height,
                         static_cast<u32>(info.bitmap_left),
                         static_cast<u32>(info.bitmap_top),
                         static_cast<u32>(info.width),
                         static_cast<u32>(info.height),
                         static_cast<u32>(info.ascender),
                         static_cast<u32>(info.descender),
                         static_cast<u32>(info.bearing_h_x),
                         static_cast<u32>(info.bearing_h_y),
                         static_cast<u32>(info.bearing_v_x),
                         static_cast<u32>(info.bearing_v_y),
                         static_cast<u32>(info.advance_h),
                         static_cast<u32>(info.advance_v)};
  for (u32 i = 0; i < 14; ++i) m.store32(address + 4 * i, words[i]);
  m.store16(address + 56, info.shadow_flags);
  m.store16(address + 58, info.shadow_id);
}

// The allocation of a new glyph buffer; a 0 answer is the call's error.
GuestCall glyph_buffer_call(const FontLibrary& library, u32 library_index, u32 size) {
  // The continuation captures the library's index, not a reference, because the libraries vector
  // may grow while guest code runs and move its elements.
  return {library.parameters[kAllocator], library.parameters[kUserData], size, 0,
          [library_index](Runtime&, AllegrexContext& ctx, u32 result, GuestCallQueue&) {
            if (result != 0) {
              font_state().libraries[library_index].glyph_buffer = result;
            } else {
              // Replaces the success value set earlier by sce_font_get_char_info. The library's
              // glyph_buffer keeps the 0 it had when the allocation was queued, so a later call
              // will not free anything for it.
              ctx.v0() = kErrorAllocFailed;
            }
          }};
}

}  // namespace

// Checks both the handle and the whole output range before the first store, so a refused call
// leaves guest memory as it was.
void sce_font_get_font_info(Runtime& runtime, AllegrexContext& ctx) {
  const u32 handle = ctx.arg(0);
  const u32 address = ctx.arg(1);
  const OpenFont* font = find_open_font(handle);
  if (font == nullptr || !runtime.memory.in_range(address, kFontInfoBytes)) {
    ctx.v0() = kErrorInvalid;
    return;
  }
  const InternalFont& internal = font_state().fonts[font->internal_font];
  write_font_info(runtime.memory, address, internal);
  const PgfFont& f = internal.font;
  std::printf("[font] font info %s: %u glyphs, largest %ux%u, %u bpp\n",
              kelprun::format_hex32(handle).c_str(), f.glyph_count, f.max_bitmap_width,
              f.max_bitmap_height, f.bits_per_pixel);
  ctx.v0() = 0;
}

// Writes the metrics first, then replaces the library's glyph buffer through the game's own free
// and alloc functions. The record is therefore complete before any guest code runs, even if the
// allocation later fails.
void sce_font_get_char_info(Runtime& runtime, AllegrexContext& ctx) {
  FontState& s = font_state();
  const u32 handle = ctx.arg(0);
  // Mapped before the lookup, as in the image call, so that metrics and picture belong to the same
  // glyph when a button symbol is swapped for a letter.
  const u32 code = map_button_symbol(ctx.arg(1));
  const u32 address = ctx.arg(2);
  const OpenFont* font = find_open_font(handle);
  if (font == nullptr || !runtime.memory.in_range(address, kCharInfoBytes)) {
    ctx.v0() = kErrorInvalid;
    return;
  }
  ++s.stats.char_infos;
  const u32 library_index = font->library;
  FontLibrary& library = s.libraries[library_index];
  const CharInfo info = glyph_char_info(s.fonts[font->internal_font].font, code, alternate_of(library));
  write_char_info(runtime.memory, address, info);
  ctx.v0() = 0;
  // A character with no advance in either direction needs no buffer, and a library without memory
  // makes no allocator calls; both end here with success.
  if (!library.has_memory() || (info.advance_h == 0 && info.advance_v == 0)) return;
  // One byte per bitmap pixel: a 20 by 18 glyph asks for 360 bytes.
  const u32 size = info.bitmap_width * info.bitmap_height;
  GuestCall allocation = glyph_buffer_call(library, library_index, size);
  GuestCallQueue queue;
  // With an old buffer, only the free is queued, and its continuation adds the allocation, so the
  // game sees free before alloc. Without one, the allocation is queued directly.
  if (library.glyph_buffer != 0) {
    // The old buffer is forgotten as its free is queued: a second caller while the game's free
    // runs must not free it again.
    GuestCall release{library.parameters[kFree], library.parameters[kUserData], library.glyph_buffer, 0,
                      [allocation](Runtime&, AllegrexContext&, u32, GuestCallQueue& rest) {
                        rest.push_back(allocation);
                      }};
    library.glyph_buffer = 0;
    queue.push_back(std::move(release));
  } else {
    queue.push_back(std::move(allocation));
  }
  run_guest_calls(runtime, ctx, std::move(queue), 0);
}

void sce_font_get_char_glyph_image_clip(Runtime& runtime, AllegrexContext& ctx) {
  FontState& s = font_state();
  const u32 handle = ctx.arg(0);
  // Only the low 16 bits form the character code: 0x10041 is looked up as 0x41.
  const u32 code = map_button_symbol(ctx.arg(1) & 0xFFFF);
  const u32 image = ctx.arg(2);
  // The clip values are read as signed because render_glyph takes a negative width or height to
  // mean no limit.
  const GlyphClip clip{static_cast<i32>(ctx.arg(3)), static_cast<i32>(ctx.arg(4)),
                       static_cast<i32>(ctx.arg(5)), static_cast<i32>(ctx.arg(6))};
  const OpenFont* font = find_open_font(handle);
  if (font == nullptr || !runtime.memory.in_range(image, kGlyphImageBytes)) {
    ctx.v0() = kErrorInvalid;
    return;
  }
  ++s.stats.glyphs;
  // render_glyph reports nothing back, so the call answers 0 even when no glyph is found or the
  // clip leaves nothing to draw.
  render_glyph(s.fonts[font->internal_font].font, runtime, read_glyph_image(runtime, image), clip,
               code, alternate_of(s.libraries[font->library]));
  ctx.v0() = 0;
}

}  // namespace talvok
