// Textures (chunk 0x000A: a name and an embedded image) and motions (0x000B: kept chunks).
#include "render3d/gmo/gmo_objects.h"
#include "render3d/gmo/gmo_slots.h"

namespace {

enum Chunk : uint32_t {
  kCurve = 0x0C, kFileName = 0x12, kImage = 0x13, kFrameRange = 0xB1, kFrameRate = 0xB2, kChannel = 0xB3,
  kMotionValue = 0xB4,
};

// The image inside the 0x13 data: its size word, bounded by the chunk.
ImgTexture* load_image(const GmoChunkView& c) {
  const uint32_t size = gmo_word(c, 0);
  if (c.data_size < 4 || static_cast<uint64_t>(size) + 4 > c.data_size || size == 0) return nullptr;
  ImgTexture* image = ImgCreateTexture(nullptr);
  if (image == nullptr) return nullptr;
  if (ImgLoad(image, c.data + 4, size, 0) == 1) return image;
  ImgRelease(image);
  return nullptr;
}

}  // namespace

GmoTexture* gmo_load_texture(const GmoChunkView& chunk) {
  auto* texture = static_cast<GmoTexture*>(gmo_alloc_zero(sizeof(GmoTexture)));
  if (texture == nullptr) return nullptr;
  texture->refs = 1;
  GmoChildWalk walk = gmo_children(chunk);
  GmoChunkView child, image{};
  bool have_image = false;
  while (gmo_next_child(&walk, &child)) {
    if (child.type == kImage) {
      image = child;
      have_image = true;
    }
  }
  if (walk.bad) {
    gmo_release_texture(texture);
    return nullptr;
  }
  // No name-lookup hook is installed, so a texture without a loadable image stays empty.
  if (have_image) texture->image = load_image(image);
  return texture;
}

GmoMotion* gmo_load_motion(const GmoChunkView& chunk) {
  auto* motion = static_cast<GmoMotion*>(gmo_alloc_zero(sizeof(GmoMotion)));
  if (motion == nullptr) return nullptr;
  motion->refs = 1;
  motion->chunk = gmo_copy_chunk(kGmoSlotRecords, chunk);
  bool ok = motion->chunk != nullptr;
  GmoChunkView copy{};
  if (ok) {
    copy = gmo_rebased(chunk, motion->chunk);
    // A malformed child counts -1: the motion fails before its lists are filled.
    const int channels = gmo_count_children(copy, kChannel);
    const int curves = gmo_count_children(copy, kCurve);
    ok = channels >= 0 && curves >= 0 && gmo_alloc_pointers(&motion->channels, channels) &&
         gmo_alloc_pointers(&motion->curves, curves);
  }
  GmoChildWalk walk = gmo_children(copy);
  GmoChunkView c;
  while (ok && gmo_next_child(&walk, &c)) {
    switch (c.type) {
      case kChannel: motion->channels[motion->channel_count++] = c.start; break;
      case kCurve: motion->curves[motion->curve_count++] = c.start; break;
      case kFrameRange:
        motion->frame_range[0] = gmo_word(c, 0);
        motion->frame_range[1] = gmo_word(c, 1);
        break;
      case kFrameRate: motion->frame_rate = gmo_word(c, 0); break;
      case kMotionValue: motion->value = gmo_word(c, 0); break;
      default: break;
    }
  }
  if (!ok || walk.bad) {
    gmo_release_motion(motion);
    return nullptr;
  }
  return motion;
}
