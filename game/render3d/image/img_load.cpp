/*
 * Empties the object, tells the kind of file from its first bytes and hands the data to the
 * matching loader.
 */
#include "render3d/image/img_loaders.h"
#include "render3d/image/img_object.h"

namespace {

constexpr uint32_t kGimSmallest = 32;

bool starts_with(const uint8_t* data, uint64_t size, const char* magic, uint32_t bytes) {
  if (size < bytes) return false;
  for (uint32_t i = 0; i < bytes; ++i) {
    if (data[i] != static_cast<uint8_t>(magic[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int ImgLoad(ImgTexture* image, const void* data, uint32_t size, int n) {
  // A size of 0 stands for unknown; a known one must cover the longest signature that picks a
  // loader.
  if (image == nullptr || data == nullptr || (size != 0 && size < 4)) return 0;
  img_clear(image);
  const auto* bytes = static_cast<const uint8_t*>(data);
  // An unknown size reaches to the end of the address space.
  const uint64_t bound = size != 0 ? size : 0x100000000ull - reinterpret_cast<uintptr_t>(data);
  if (starts_with(bytes, bound, "MIG.", 4)) {
    if (!starts_with(bytes, bound, "MIG.00.1PSP", 12) || (size != 0 && size < kGimSmallest)) return 0;
    return img_load_gim(image, bytes, bound, n);
  }
  if (starts_with(bytes, bound, "TIM2", 4)) return img_load_tim2(image, bytes, bound, n);
  if (starts_with(bytes, bound, "BM", 2)) return img_load_bmp(image, bytes, bound);
  // TGA data has no signature at its start, so whatever matched nothing above is tried as TGA.
  return img_load_tga(image, bytes, bound);
}
