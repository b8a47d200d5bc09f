/*
 * Turns an image into the graphics commands that bind it, with a white texel standing in when
 * there is no picture. ImgBindTexture passes the current list to ImgWriteBind, which checks the
 * space, then writes the texture and the render state as asked. The texture is either a call to
 * the image's compiled list or one of three forms: two blended frames, levels or frames, or a
 * plain picture, followed by a flush and any palette. The frame-blend bit in state_flags ties
 * these steps together: it picks the form, the palette loading and the level bias.
 */
#include "render3d/image/img_bind.h"

#include "render3d/image/img_picture.h"
#include "sdk/gu.h"

namespace {

constexpr uint32_t kMaxLevels = 8;
constexpr uint32_t kPaletteBlockBytes = 32;
// With no size holder the caller's list is taken to hold every word a bind can write.
constexpr uint32_t kUnboundedWords = kImgTextureWords + kImgStateWords;

// The built-in 8 x 8 block of white pixels behind a null image (8-pixel buffer width).
alignas(16) const uint16_t WhiteTexels[64] = {
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

// A GE command carries 24 bits of value, so an address takes two: 0x08912340 from ge_address gives
// 0x912340 here and 0x80000 from high4, its top bits moved to 16-19.
uint32_t low24(const void* address) { return ge_address(address) & 0xFFFFFFu; }
uint32_t high4(const void* address) { return (ge_address(address) >> 24 & 0xFu) << 16; }

// Sides are stored as powers of two: 256 x 128 gives 7 << 8 | 8, or 0x708.
uint32_t size_word(uint32_t pow2_width, uint32_t pow2_height) {
  return img_log2(pow2_height) << 8 | img_log2(pow2_width);
}

void write_level(GeListWriter* w, uint32_t i, const void* texels, uint32_t buffer_width,
                 uint32_t size) {
  ge_list_command(w, GE_CMD_TEXTURE_ADDRESS0 + i, low24(texels));
  ge_list_command(w, GE_CMD_TEXTURE_WIDTH0 + i, high4(texels) | buffer_width);
  ge_list_command(w, GE_CMD_TEXTURE_SIZE0 + i, size);
}

void write_default(GeListWriter* w) {
  ge_list_command(w, GE_CMD_TEXTURE_MODE, 0);
  ge_list_command(w, GE_CMD_TEXTURE_FORMAT, 0);
  // Size word 0 means 2^0 x 2^0, a texture of one white texel, though the buffer is 8 wide.
  write_level(w, 0, WhiteTexels, 8, 0);
  ge_list_command(w, GE_CMD_TEXTURE_FLUSH, 0);
}

struct Headers {
  const ImgPictureHeader* picture;
  const ImgPictureHeader* palette;
};

Headers headers_of(const ImgTexture* image) {
  if (image->video == nullptr) return {image->picture, image->palette};
  // The video block begins with two header pointers, picture then palette, which take the place of
  // the image's own.
  auto* const* kept = reinterpret_cast<ImgPictureHeader* const*>(image->video);
  return {kept[0], kept[1]};
}

void write_plain(const ImgTexture* image, const ImgPictureHeader* picture, GeListWriter* w) {
  ge_list_command(w, GE_CMD_TEXTURE_MODE, picture->order);
  ge_list_command(w, GE_CMD_TEXTURE_FORMAT, picture->format);
  write_level(w, 0, img_entry(picture, 0, 0), image->buffer_width,
              size_word(img_next_pow2(picture->width), img_next_pow2(picture->height)));
}

void write_levels(const ImgTexture* image, const ImgPictureHeader* picture,
                  const ImgPictureHeader* palette, GeListWriter* w) {
  const uint32_t levels = picture->level_count < kMaxLevels ? picture->level_count : kMaxLevels;
  const uint32_t palette_levels = palette != nullptr && palette->level_count > 1 ? 1u << 8 : 0;
  ge_list_command(w, GE_CMD_TEXTURE_MODE, (levels - 1) << 16 | palette_levels | picture->order);
  ge_list_command(w, GE_CMD_TEXTURE_FORMAT, picture->format);
  const uint32_t pitch = img_pitch_pixels(picture);
  const uint32_t wide = img_next_pow2(picture->width);
  const uint32_t high = img_next_pow2(picture->height);
  for (uint32_t i = 0; i < levels; ++i) {
    const uint32_t width = img_level_side(picture, picture->width, i);
    // The buffer width is rounded up to a whole pitch: 20 pixels at a pitch of 16 give (20 + 15) /
    // 16 * 16 = 32.
    write_level(w, i, img_entry(picture, image->frame, i), (width + pitch - 1) / pitch * pitch,
                size_word(img_level_side(picture, wide, i), img_level_side(picture, high, i)));
  }
}

// The two frames are set up as mip levels 0 and 1, so that filtering between levels can mix them;
// level_word gives the mix as a level bias.
void write_blended_frames(const ImgTexture* image, const ImgPictureHeader* picture, GeListWriter* w) {
  const uint32_t palette_frames = (image->flags & kImgPaletteFrames) != 0 ? 1u << 8 : 0;
  ge_list_command(w, GE_CMD_TEXTURE_MODE, 1u << 16 | palette_frames | picture->order);
  ge_list_command(w, GE_CMD_TEXTURE_FORMAT, picture->format);
  const uint32_t size = size_word(img_next_pow2(picture->width), img_next_pow2(picture->height));
  write_level(w, 0, img_entry(picture, image->frame, 0), image->buffer_width, size);
  write_level(w, 1, img_entry(picture, image->next_frame, 0), image->buffer_width, size);
}

void load_palette(GeListWriter* w, const uint8_t* colours, uint32_t blocks) {
  ge_list_command(w, GE_CMD_CLUT_ADDRESS, low24(colours));
  ge_list_command(w, GE_CMD_CLUT_ADDRESS_UPPER, high4(colours));
  // The load command starts the transfer from the address set before it, so it has to come last.
  ge_list_command(w, GE_CMD_CLUT_LOAD, blocks);
}

void write_palette(const ImgTexture* image, const ImgPictureHeader* palette, GeListWriter* w) {
  ge_list_command(w, GE_CMD_CLUT_FORMAT,
                  (image->palette_start & 0xFF) << 16 | (image->palette_mask & 0xFF) << 8 |
                      (image->palette_shift & 0x1F) << 2 | (palette->format & 3));
  const uint8_t* first = img_entry(palette, image->palette_frame, 0);
  if ((image->state_flags & kImgStateFrameBlend) == 0) {
    load_palette(w, first, image->load_count);
    return;
  }
  // A block holds 16 colours of 16 bits or 8 of 32, so 16 colours in kImg8888 take 2 blocks, 64
  // bytes.
  const uint32_t blocks = (palette->width / 16u) * (palette->format == kImg8888 ? 2 : 1);
  const uint8_t* second = img_entry(palette, image->next_palette_frame, 0);
  const uint32_t bytes = kPaletteBlockBytes * blocks;
  // Palettes lying back to back load in one go; the limit of 16 keeps the doubled count at 32
  // blocks or fewer.
  if (second == first + bytes && palette->level_count == 1 && blocks <= 16) {
    load_palette(w, first, 2 * blocks);
    return;
  }
  // Starting `bytes` early lands the second palette in the upper half of the loaded range. The
  // lower half is filler until the next load puts the first palette there; in the other order the
  // larger load would overwrite the first palette.
  load_palette(w, second - bytes, 2 * blocks);
  load_palette(w, first, blocks);
}

uint32_t blend_word(uint32_t equation, uint32_t source, uint32_t destination) {
  return equation << 8 | destination << 4 | source;
}

void write_blend(const ImgTexture* image, GeListWriter* w) {
  struct Preset {
    uint32_t blend;
    uint32_t fixed_b;
  };
  // In order: the source replaces the target, alpha blending, source times alpha added to the
  // target, and the same subtracted from it. A fixed factor of 0xFFFFFF keeps a side whole and 0
  // drops it.
  static const Preset kPresets[] = {
      {blend_word(GU_BLEND_ADD, GU_FIX, GU_FIX), 0},
      {blend_word(GU_BLEND_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA), 0},
      {blend_word(GU_BLEND_ADD, GU_SRC_ALPHA, GU_FIX), 0xFFFFFF},
      {blend_word(GU_BLEND_REVERSE_SUBTRACT, GU_SRC_ALPHA, GU_FIX), 0xFFFFFF}};
  // The unsigned cast makes a negative value large, so values out of range on either side fall
  // back to preset 0.
  const uint32_t preset = static_cast<uint32_t>(image->blend) < 4 ? image->blend : 0;
  ge_list_command(w, GE_CMD_BLEND, kPresets[preset].blend);
  ge_list_command(w, GE_CMD_BLEND_FIXED_A, 0xFFFFFF);
  ge_list_command(w, GE_CMD_BLEND_FIXED_B, kPresets[preset].fixed_b);
}

uint32_t level_word(const ImgTexture* image) {
  if ((image->state_flags & kImgStateFrameBlend) == 0) return 0;
  // The bias counts sixteenths of a level in a signed byte: 0.5 becomes 8 and the word 0x080001,
  // -0.5 becomes 0xF8 and the word 0xF80001. The clamp limits it to -8 to 7.9375 levels.
  int32_t bias = static_cast<int32_t>(image->mip_bias * 16.0f);
  bias = bias < -128 ? -128 : bias > 127 ? 127 : bias;
  return 1u | (static_cast<uint32_t>(bias) & 0xFF) << 16;
}

void write_state(const ImgTexture* image, GeListWriter* w) {
  const uint32_t flags = image->state_flags;
  if ((flags & kImgStateLevel) != 0) ge_list_command(w, GE_CMD_TEXTURE_LEVEL, level_word(image));
  if ((flags & kImgStateUvTransform) != 0) {
    static const float kUnit[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // An image without a transform writes the unit one, so the transform of an image bound earlier
    // does not stay in force.
    const float* uv = (image->flags & kImgHasUvTransform) != 0 ? image->uv : kUnit;
    ge_list_float(w, GE_CMD_TEXTURE_OFFSET_U, uv[0]);
    ge_list_float(w, GE_CMD_TEXTURE_OFFSET_U + 1, uv[1]);
    ge_list_float(w, GE_CMD_TEXTURE_SCALE_U, uv[2]);
    ge_list_float(w, GE_CMD_TEXTURE_SCALE_U + 1, uv[3]);
  }
  if ((flags & kImgStateBlend) != 0) write_blend(image, w);
  if ((flags & kImgStateFunction) != 0) {
    ge_list_command(w, GE_CMD_TEXTURE_FUNCTION, (image->tex_component & 0xFF) << 8 | (image->tex_function & 0xFF));
  }
  if ((flags & kImgStateFilter) != 0) {
    ge_list_command(w, GE_CMD_TEXTURE_FILTER, (image->mag_filter & 0xFF) << 8 | (image->min_filter & 0xFF));
  }
  if ((flags & kImgStateWrap) != 0) {
    ge_list_command(w, GE_CMD_TEXTURE_WRAP, (image->wrap_v & 0xFF) << 8 | (image->wrap_u & 0xFF));
  }
}

size_t words_left(const GeListWriter* w) { return static_cast<size_t>(w->end - w->next); }

}  // namespace

bool img_write_texture(const ImgTexture* image, GeListWriter* w, bool use_list) {
  if (image == nullptr || image->picture == nullptr) {
    // Space is checked before the first word in each branch, so false means nothing was written.
    if (words_left(w) < kImgTextureWords) return false;
    write_default(w);
    return true;
  }
  if (use_list && image->list != nullptr) {
    if (words_left(w) < 2) return false;
    ge_list_call(w, ge_address(image->list));
    return true;
  }
  if (words_left(w) < kImgTextureWords) return false;
  const Headers headers = headers_of(image);
  if ((image->state_flags & kImgStateFrameBlend) != 0) {
    write_blended_frames(image, headers.picture, w);
  } else if ((image->flags & (kImgPictureLevels | kImgPictureFrames)) != 0) {
    write_levels(image, headers.picture, headers.palette, w);
  } else {
    write_plain(image, headers.picture, w);
  }
  ge_list_command(w, GE_CMD_TEXTURE_FLUSH, 0);
  if (headers.palette != nullptr) write_palette(image, headers.palette, w);
  return true;
}

extern "C" {

int ImgWriteBind(const ImgTexture* image, uint32_t** list, uint32_t* bytes_left, uint32_t parts) {
  GeListWriter w;
  ge_list_begin(&w, *list, bytes_left != nullptr ? *bytes_left / 4 : kUnboundedWords);
  const bool called = image != nullptr && image->picture != nullptr && image->list != nullptr;
  // Adding up the room for both parts first keeps the bind whole: on 0 the caller's pointer and
  // byte count are unchanged. `called` has to match the list test in img_write_texture, or the
  // wrong size is reserved.
  const size_t needed = ((parts & kImgBindTexture) != 0 ? (called ? 2 : kImgTextureWords) : 0) +
                        ((parts & kImgBindState) != 0 && image != nullptr ? kImgStateWords : 0);
  if (words_left(&w) < needed) return 0;
  if ((parts & kImgBindTexture) != 0 && !img_write_texture(image, &w, true)) return 0;
  if ((parts & kImgBindState) != 0 && image != nullptr) write_state(image, &w);
  *list = w.next;
  if (bytes_left != nullptr) *bytes_left -= static_cast<uint32_t>(ge_list_size(&w) * 4);
  return 1;
}

int ImgBindTexture(const ImgTexture* image) {
  GeListWriter* list = gu_list();
  if (list->overflow) return 0;
  uint32_t bytes = static_cast<uint32_t>(words_left(list) * 4);
  // Passing the address of list->next lets ImgWriteBind move the current list on itself when it
  // succeeds.
  return ImgWriteBind(image, &list->next, &bytes, 0xFFFF);
}

}
