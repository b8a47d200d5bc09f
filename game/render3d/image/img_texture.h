// Image objects: GIM, TIM2, BMP and TGA pictures in memory turned into reference-counted
// textures in one layout (the GIM picture and palette headers), and the GE commands that bind
// them.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum ImgPixelFormat : uint16_t {
  kImg5650 = 0,
  kImg5551 = 1,
  kImg4444 = 2,
  kImg8888 = 3,
  kImgIndex4 = 4,
  kImgIndex8 = 5,
  kImgIndex16 = 6,
  kImgIndex32 = 7,
};

// The 48-byte header of a picture or a palette, followed by its offset table and pixels. On
// loading every table entry becomes an absolute address.
struct ImgPictureHeader {
  uint16_t header_size;
  uint16_t refs;
  uint16_t format;
  uint16_t order;  // 1: swizzled
  uint16_t width;  // a palette: its colours
  uint16_t height;
  uint16_t bits_per_pixel;
  uint16_t pitch_align;  // bytes
  uint16_t height_align;
  uint16_t dimensions;
  uint32_t unused;
  uint32_t table_offset;
  uint32_t pixel_offset;
  uint32_t total_size;
  uint32_t plane_mask;
  uint16_t level_type;  // 1: each level halves the size
  uint16_t level_count;
  uint16_t frame_type;
  uint16_t frame_count;
};
static_assert(sizeof(ImgPictureHeader) == 48);

enum ImgFlags : uint32_t {
  kImgPictureLevels = 0x1,
  kImgPictureFrames = 0x2,
  kImgPaletteLevels = 0x4,
  kImgPaletteFrames = 0x8,
  kImgAnimated = 0x10,
  kImgHasUvTransform = 0x20,
  kImgNotPowerOfTwo = 0x40,
};

// Bits of the state block's flags.
enum ImgStateFlags : uint32_t {
  kImgStateFrameBlend = 0x1,
  kImgStateLevel = 0x2,
  kImgStateUvTransform = 0x4,
  kImgStateBlend = 0x100,
  kImgStateFunction = 0x200,
  kImgStateFilter = 0x400,
  kImgStateWrap = 0x800,
};

// What ImgWriteBind writes: the texture commands and the state block.
enum ImgBindParts : uint32_t { kImgBindTexture = 0x1, kImgBindState = 0x2 };

struct ImgTexture {
  int32_t refs;
  uint32_t flags;
  uint32_t state_flags;
  ImgPictureHeader* picture;  // slot 1, shared between copies
  ImgPictureHeader* palette;  // slot 1, shared between copies
  uint32_t* list;             // compiled commands, slot 1
  uint8_t* video;             // video-memory copy, slot 2
  uint16_t buffer_width;
  uint16_t load_count;  // palette blocks of 8 entries
  float uv[4];          // u offset, v offset, u scale, v scale
  float spare[4];
  float mip_bias;
  int32_t frame;
  int32_t next_frame;
  int32_t palette_frame;
  int32_t next_palette_frame;
  uint8_t** sequences;  // slot 0
  int32_t sequence_count;
  int32_t index;
  int32_t plane;
  uint32_t palette_shift;
  uint32_t palette_mask;
  uint32_t palette_start;
  int32_t blend;
  int32_t tex_function;
  int32_t tex_component;
  int32_t mag_filter;
  int32_t min_filter;
  int32_t wrap_u;
  int32_t wrap_v;
};

typedef void* (*ImgAllocFn)(uint32_t size);
typedef void (*ImgFreeFn)(void* block);

// Slots 0 (objects, sequences) and 1 (pictures, palettes, compiled lists); null restores the
// C library's allocator.
void ImgSetAllocators(ImgAllocFn alloc, ImgFreeFn release);
void ImgSetAllocator(ImgAllocFn alloc, ImgFreeFn release);
// Slot 1's pair as it stands, so that a caller can choose another and put it back.
void ImgGetAllocator(ImgAllocFn* alloc, ImgFreeFn* release);
// Slot 2, the video-memory copies; null restores an allocator that gives nothing.
void ImgSetVideoAllocator(ImgAllocFn alloc, ImgFreeFn release);
// An arena of `bytes` from slot `slot`'s allocator that the slot hands out first, each block
// rounded up to `alignment` (16 when smaller); when its last block is freed the arena goes
// back whole. 1 when it was made.
int ImgAddArena(int slot, uint32_t bytes, uint32_t alignment);

ImgTexture* ImgCreateTexture(const void* gim_picture);
// 1 on success; `size` bounds every read (0: unknown). Picture `n` of a GIM or TIM2 file.
int ImgLoad(ImgTexture* image, const void* data, uint32_t size, int n);
void ImgRelease(ImgTexture* image);
ImgTexture* ImgCopy(ImgTexture* image, int mode);
int ImgIsAnimated(const ImgTexture* image);
const float* ImgGetUvTransform(const ImgTexture* image);
ImgPictureHeader* ImgGetPicture(const ImgTexture* image);
ImgPictureHeader* ImgGetPalette(const ImgTexture* image);
// The address of level `level` of the current frame; null without one.
void* ImgGetPictureLevel(const ImgTexture* image, int level);
void* ImgGetPaletteLevel(const ImgTexture* image, int level);
void ImgSetPlane(ImgTexture* image, int n);
int ImgWriteBind(const ImgTexture* image, uint32_t** list, uint32_t* bytes_left, uint32_t parts);
int ImgBindTexture(const ImgTexture* image);
int ImgPrepare(ImgTexture* image, int mode);
void ImgUnprepare(ImgTexture* image, int mode);

SDK_EXTERN_C_END
