#pragma once
#include <array>
#include <vector>

#include "game_image_calls_program.h"
#include "kelprun/types.h"
#include "support/guest_call.h"

// The image library's guest entries for host tests: files in, objects and their headers,
// pixels and bind words out.
namespace image_test {

using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

// The object as image_report writes it.
struct ImageReport {
  u32 refs, flags, state_flags, picture, palette, list, video, buffer_width, load_count;
  std::array<float, 4> uv;
  u32 sequences, palette_shift, palette_mask, palette_start, frame;
};

// A picture or palette header as the guest holds it (table entries absolute).
struct Header {
  u16 header_size, refs, format, order, width, height, bits_per_pixel, pitch_align;
  u16 height_align, dimensions;
  u32 unused, table_offset, pixel_offset, total_size, plane_mask;
  u16 level_type, level_count, frame_type, frame_count;
};
static_assert(sizeof(Header) == 48);

enum Field : u32 {
  kStateFlags,
  kFrame,
  kNextFrame,
  kPaletteFrame,
  kNextPaletteFrame,
  kMipBias,
  kBlend,
  kFunction,
  kComponent,
  kMagFilter,
  kMinFilter,
  kWrapU,
  kWrapV,
  kPlane,
};

class ImageGuest {
 public:
  static constexpr u32 kHeapBytes = 4u << 20;

  ImageGuest();
  // A fresh heap and counting slots.
  void reset(u32 heap_bytes = kHeapBytes);
  // The file at the input area; the new image, 0 when refused. `size` 0 passes the file's.
  u32 load(const std::vector<u8>& file, int n = 0);
  u32 load_sized(const std::vector<u8>& file, u32 size, int n = 0);
  // ImgCreateTexture from the picture block at `offset` of the file; 0 when refused.
  u32 create(const std::vector<u8>& file, u32 offset);
  ImageReport report(u32 image);
  Header header(u32 address);
  // `bytes` bytes of level `level` of frame `frame` (the table's entry, frame taken modulo).
  std::vector<u8> level(u32 header_address, u32 frame, u32 level, u32 bytes);
  u32 entry(u32 header_address, u32 index);
  // The words a bind writes with `room` bytes; refused: `written` false.
  std::vector<u32> bind(u32 image, u32 parts, u32 room, bool& written);
  u32 list_address() const { return GuestCall::kInput + kListOffset; }
  void set(u32 image, Field field, u32 value);
  u32 copy(u32 image, int mode);
  void release(u32 image);
  int prepare(u32 image, int mode);
  void unprepare(u32 image, int mode);
  int slot_blocks(u32 slot);
  u32 heap_used();
  std::vector<u8> read(u32 address, u32 bytes);
  u32 runtime_word(u32 address) { return guest_.runtime().memory.load32(address); }
  // Slot 2 back to the library's default, which gives nothing.
  void restore_default_video_slot();
  GuestCall& guest() { return guest_; }

 private:
  static constexpr u32 kListOffset = 0x300000;
  static constexpr u32 kReportOffset = 0x3F0000;
  u32 call(u32 function, std::initializer_list<u32> args);
  GuestCall guest_;
};

}  // namespace image_test
