/*
 * Creates, shares, copies and empties texture objects, and derives their drawing values from the
 * picture and palette headers. A loader fills an emptied object and then runs the analysis, which
 * sets flags, buffer width, transform, palette load count and plane. Three kinds of share count
 * work together: one on the object, one on each picture or palette header and one in each
 * sequence. A copied object therefore has its own state but shares the pixel data, which goes when
 * its last holder lets go.
 */
#include "render3d/image/img_object.h"

#include "render3d/image/img_loaders.h"

#include "render3d/image/img_picture.h"
#include "render3d/image/img_slots.h"
#include "sdk/string.h"

namespace {

// 32 blocks of 32 bytes are 1024 bytes, or 256 colours of 32 bits.
constexpr uint32_t kMaxLoadBlocks = 32;
constexpr uint32_t kSequenceAnimationOffset = 14;

uint16_t& sequence_refs(uint8_t* sequence) { return *reinterpret_cast<uint16_t*>(sequence + 2); }

// Sequences may be shared with a copy of the object, but the pointer array belongs to this object
// alone and is freed with it.
void release_sequences(ImgTexture* image) {
  for (int32_t i = 0; i < image->sequence_count; ++i) {
    uint8_t* sequence = image->sequences[i];
    if (sequence == nullptr) continue;
    if (sequence_refs(sequence) > 1) {
      --sequence_refs(sequence);
    } else {
      img_free(kImgSlotObjects, sequence);
    }
  }
  img_free(kImgSlotObjects, image->sequences);
  image->sequences = nullptr;
  image->sequence_count = 0;
}

void set_defaults(ImgTexture* image) {
  // The null pointers and zero count left by this are what lets img_clear run on an object that
  // was never loaded.
  memset(image, 0, sizeof *image);
  image->refs = 1;
  image->uv[2] = 1.0f;
  image->uv[3] = 1.0f;
  image->spare[0] = 1.0f;
  image->spare[1] = -1000000.0f;
  image->spare[2] = 1000000.0f;
  image->spare[3] = 12.0f;
  image->index = -1;
  image->palette_mask = 0xFF;
  image->blend = 1;
  image->tex_component = 1;
  image->mag_filter = 1;
  image->min_filter = 7;
}

// One sequence with a non-zero 16-bit word at byte 14 is enough. The read stays inside the block
// because img_new_sequence refuses shorter ones.
bool sequences_animate(const ImgTexture* image) {
  for (int32_t i = 0; i < image->sequence_count; ++i) {
    const uint8_t* sequence = image->sequences[i];
    if (sequence == nullptr) continue;
    const uint16_t value = static_cast<uint16_t>(sequence[kSequenceAnimationOffset] |
                                                 sequence[kSequenceAnimationOffset + 1] << 8);
    if (value != 0) return true;
  }
  return false;
}

void analyse_picture(ImgTexture* image) {
  const ImgPictureHeader* picture = image->picture;
  if (picture == nullptr) return;
  if (picture->level_count > 1) image->flags |= kImgPictureLevels;
  if (picture->frame_count > 1) image->flags |= kImgPictureFrames;
  const uint32_t wide = img_next_pow2(picture->width);
  const uint32_t high = img_next_pow2(picture->height);
  if (wide != picture->width || high != picture->height) {
    image->flags |= kImgHasUvTransform | kImgNotPowerOfTwo;
    image->uv[0] = 0.0f;
    image->uv[1] = 0.0f;
    // The picture fills only part of the power-of-two texture: 480 x 272 lies in 512 x 512, giving
    // scales of 0.9375 and 0.53125.
    image->uv[2] = static_cast<float>(picture->width) / static_cast<float>(wide);
    image->uv[3] = static_cast<float>(picture->height) / static_cast<float>(high);
  }
  const uint32_t pitch = img_pitch_pixels(picture);
  // Rounds the width up to whole pitch units: with 16 pixels a unit, a width of 100 becomes 112.
  image->buffer_width = static_cast<uint16_t>((picture->width + pitch - 1) / pitch * pitch);
}

// CLUT blocks (32 bytes) of one palette level: a last part block counts whole when every
// frame's level holds it, so that colours past a multiple of 16 are loaded too.
uint32_t palette_blocks(const ImgPictureHeader* palette) {
  // A 32-byte block holds 8 colours of 32 bits or 16 of 16 bits.
  const uint32_t per_block = palette->format == kImg8888 ? 8 : 16;
  const uint32_t whole = palette->width / per_block;
  const uint32_t rounded = (palette->width + per_block - 1) / per_block;
  if (rounded == whole) return whole;
  // The table entries are addresses by now, so the end is worked out as an address as well.
  const uint32_t end = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(palette)) + palette->total_size;
  for (int32_t frame = 0; frame < palette->frame_count; ++frame) {
    const uint32_t at = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(img_entry(palette, frame, 0)));
    // For 20 colours of 32 bits, whole is 2 and rounded is 3. If one frame has fewer than 96 bytes
    // left, 2 blocks are used for them all, as the object keeps a single load count.
    if (at + rounded * 32u > end) return whole;
  }
  return rounded;
}

void analyse_palette(ImgTexture* image) {
  const ImgPictureHeader* palette = image->palette;
  if (palette == nullptr) return;
  if (palette->level_count > 1) image->flags |= kImgPaletteLevels;
  if (palette->frame_count > 1) image->flags |= kImgPaletteFrames;
  // The levels are counted together: 4 levels of 16 colours at 32 bits make 4 * 2 = 8 blocks.
  uint32_t blocks = static_cast<uint32_t>(palette->level_count) * palette_blocks(palette);
  image->load_count = static_cast<uint16_t>(blocks < kMaxLoadBlocks ? blocks : kMaxLoadBlocks);
}

}  // namespace

// The share count, plane, filters and blend setting are not reset here, so an object can be loaded
// again and keep them. ImgUnprepare comes first, while the picture and palette are still attached.
void img_clear(ImgTexture* image) {
  ImgUnprepare(image, 3);
  img_header_release(image->picture);
  img_header_release(image->palette);
  image->picture = nullptr;
  image->palette = nullptr;
  release_sequences(image);
  image->flags = 0;
  image->buffer_width = 0;
  image->load_count = 0;
  image->uv[0] = 0.0f;
  image->uv[1] = 0.0f;
  image->uv[2] = 1.0f;
  image->uv[3] = 1.0f;
}

// Needs tables that already hold addresses. The transform is written only for sides that are not
// powers of two, so the full-size one set by img_clear or set_defaults must be in place
// beforehand.
void img_analyse(ImgTexture* image) {
  image->flags = 0;
  analyse_picture(image);
  analyse_palette(image);
  // Comes after both headers were looked at, since either one can bring in the frame flags.
  if ((image->flags & (kImgPictureFrames | kImgPaletteFrames)) != 0 || sequences_animate(image)) {
    image->flags |= kImgAnimated;
  }
  // The plane number outlives a reload, but its shift and mask depend on the new picture.
  ImgSetPlane(image, image->plane);
}

uint8_t* img_new_sequence(const uint8_t* data, uint32_t bytes) {
  if (bytes < kSequenceAnimationOffset + 2) return nullptr;
  auto* sequence = static_cast<uint8_t*>(img_alloc(kImgSlotObjects, bytes));
  if (sequence == nullptr) return nullptr;
  memcpy(sequence, data, bytes);
  // Written into the copy only; the source bytes stay as they were.
  sequence_refs(sequence) = 1;
  return sequence;
}

extern "C" {

// A null `gim_picture` gives an empty object with default settings, ready for a later load. A
// block that cannot be loaded gives null and leaves no object behind.
ImgTexture* ImgCreateTexture(const void* gim_picture) {
  auto* image = static_cast<ImgTexture*>(img_alloc(kImgSlotObjects, sizeof(ImgTexture)));
  if (image == nullptr) return nullptr;
  set_defaults(image);
  const auto* block = static_cast<const uint8_t*>(gim_picture);
  // The caller passes no size, so the limit is the end of the 32-bit address space and the block's
  // own size does the bounding.
  const uint64_t unknown = 0x100000000ull - reinterpret_cast<uintptr_t>(block);
  if (block != nullptr && img_load_gim_picture(image, block, unknown) == 0) {
    ImgRelease(image);
    return nullptr;
  }
  return image;
}

void ImgRelease(ImgTexture* image) {
  if (image == nullptr) return;
  if (--image->refs > 0) return;
  img_clear(image);
  img_free(kImgSlotObjects, image);
}

ImgTexture* ImgCopy(ImgTexture* image, int mode) {
  if (image == nullptr) return nullptr;
  // Bit 0 asks for a copy and bit 1 limits that to animated objects: mode 1 copies, mode 3 copies
  // only what is animated, and modes 0 and 2 share the object.
  const bool copy = (mode & 1) != 0 && ((mode & 2) == 0 || ImgIsAnimated(image));
  if (!copy) {
    ++image->refs;
    return image;
  }
  auto* twin = static_cast<ImgTexture*>(img_alloc(kImgSlotObjects, sizeof(ImgTexture)));
  if (twin == nullptr) return nullptr;
  uint8_t** sequences = nullptr;
  if (image->sequence_count > 0) {
    const uint32_t bytes = static_cast<uint32_t>(image->sequence_count) * sizeof(uint8_t*);
    sequences = static_cast<uint8_t**>(img_alloc(kImgSlotObjects, bytes));
    if (sequences == nullptr) {
      img_free(kImgSlotObjects, twin);
      return nullptr;
    }
    for (int32_t i = 0; i < image->sequence_count; ++i) {
      sequences[i] = image->sequences[i];
      // Raised only after both allocations succeeded, so a failed copy leaves the counts
      // untouched.
      if (sequences[i] != nullptr) ++sequence_refs(sequences[i]);
    }
  }
  *twin = *image;
  twin->refs = 1;
  twin->sequences = sequences;
  // The compiled list and the video copy stay with the source object. If the twin kept these
  // pointers, both objects would release them.
  twin->list = nullptr;
  twin->video = nullptr;
  // The pixels and colours are shared, so a change to them shows in both objects.
  if (twin->picture != nullptr) ++twin->picture->refs;
  if (twin->palette != nullptr) ++twin->palette->refs;
  return twin;
}

int ImgIsAnimated(const ImgTexture* image) {
  return image != nullptr && (image->flags & kImgAnimated) != 0 ? 1 : 0;
}

const float* ImgGetUvTransform(const ImgTexture* image) {
  // Null means that the texture coordinates need no scaling.
  return (image->flags & kImgHasUvTransform) != 0 ? image->uv : nullptr;
}

ImgPictureHeader* ImgGetPicture(const ImgTexture* image) { return image->picture; }
ImgPictureHeader* ImgGetPalette(const ImgTexture* image) { return image->palette; }

void* ImgGetPictureLevel(const ImgTexture* image, int level) {
  const ImgPictureHeader* picture = image->picture;
  // The level is checked here because img_entry does not check it; the frame needs no test, as
  // img_entry wraps it.
  if (picture == nullptr || level < 0 || level >= picture->level_count) return nullptr;
  return img_entry(picture, image->frame, static_cast<uint32_t>(level));
}

void* ImgGetPaletteLevel(const ImgTexture* image, int level) {
  const ImgPictureHeader* palette = image->palette;
  if (palette == nullptr || level < 0 || level >= palette->level_count) return nullptr;
  return img_entry(palette, image->palette_frame, static_cast<uint32_t>(level));
}

// Selects the n-th run of set bits in the picture's plane mask, counted from the lowest. For a
// mask of 0xF0F, n = 0 gives shift 0 and mask 0xF, and n = 1 gives shift 8 and mask 0xF. With no
// such run, or no plane mask, the plain defaults set first remain.
void ImgSetPlane(ImgTexture* image, int n) {
  image->plane = n;
  image->palette_shift = 0;
  image->palette_mask = 0xFF;
  image->palette_start = 0;
  const uint32_t mask = image->picture != nullptr ? image->picture->plane_mask : 0;
  if (mask == 0) return;
  int group = 0;
  for (uint32_t bit = 0; bit < 32;) {
    if ((mask >> bit & 1) == 0) {
      ++bit;
      continue;
    }
    uint32_t end = bit;
    while (end < 32 && (mask >> end & 1) != 0) ++end;
    if (group == n) {
      const uint32_t width = end - bit;
      image->palette_shift = bit;
      // Shifting a 32-bit value by 32 is undefined, so a full-width run gets its mask directly.
      image->palette_mask = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
      return;
    }
    ++group;
    bit = end;
  }
}

}
