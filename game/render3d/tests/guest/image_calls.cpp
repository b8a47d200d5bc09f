// Guest entry points that the image tests, fuzzer and benchmark call one at a time: the image
// library over a fresh heap with a counting allocator per slot.
#include "counted_slots.h"
#include "guest_test.h"
#include "render3d/image/img_texture.h"
#include "sdk/string.h"

extern "C" {
uint8_t image_arena[8u << 20] __attribute__((aligned(64)));
}

namespace {

// Fields a test may set on an image, by number.
enum ImageField : uint32_t {
  kFieldStateFlags,
  kFieldFrame,
  kFieldNextFrame,
  kFieldPaletteFrame,
  kFieldNextPaletteFrame,
  kFieldMipBias,  // the float's bits
  kFieldBlend,
  kFieldFunction,
  kFieldComponent,
  kFieldMagFilter,
  kFieldMinFilter,
  kFieldWrapU,
  kFieldWrapV,
  kFieldPlane,
};

uint32_t ge_address_of(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

uint32_t float_bits(float value) {
  uint32_t bits;
  memcpy(&bits, &value, 4);
  return bits;
}

}  // namespace

extern "C" {

// A fresh heap of `bytes` (at most the arena) with the counting slots; the heap's used blocks.
uint32_t image_setup(uint32_t bytes) {
  const uint32_t used = counted_heap_init(image_arena, bytes);
  count_image_slots<0>();
  return used;
}

void image_default_video_slot(void) { ImgSetVideoAllocator(nullptr, nullptr); }

int32_t image_slot_blocks(uint32_t slot) { return slot < 3 ? CountedBlocks[slot] : -1; }
uint32_t image_heap_used(void) { return HeapUsedBlocks(&MainHeap); }

// A new image loaded from the data; null when the object or the load failed.
ImgTexture* image_load(const void* data, uint32_t size, int32_t n) {
  ImgTexture* image = ImgCreateTexture(nullptr);
  if (image == nullptr) return nullptr;
  if (ImgLoad(image, data, size, n) == 1) return image;
  ImgRelease(image);
  return nullptr;
}

// An image made from a GIM picture block.
ImgTexture* image_create(const void* picture_block) { return ImgCreateTexture(picture_block); }

void image_set(ImgTexture* image, uint32_t field, uint32_t value) {
  const auto number = static_cast<int32_t>(value);
  switch (field) {
    case kFieldStateFlags: image->state_flags = value; break;
    case kFieldFrame: image->frame = number; break;
    case kFieldNextFrame: image->next_frame = number; break;
    case kFieldPaletteFrame: image->palette_frame = number; break;
    case kFieldNextPaletteFrame: image->next_palette_frame = number; break;
    case kFieldMipBias: memcpy(&image->mip_bias, &value, 4); break;
    case kFieldBlend: image->blend = number; break;
    case kFieldFunction: image->tex_function = number; break;
    case kFieldComponent: image->tex_component = number; break;
    case kFieldMagFilter: image->mag_filter = number; break;
    case kFieldMinFilter: image->min_filter = number; break;
    case kFieldWrapU: image->wrap_u = number; break;
    case kFieldWrapV: image->wrap_v = number; break;
    case kFieldPlane: ImgSetPlane(image, number); break;
    default: break;
  }
}

// The bind's words at `list` (room for `bytes`); the number written, or -1 when refused.
int32_t image_bind(const ImgTexture* image, uint32_t* list, uint32_t bytes, uint32_t parts) {
  uint32_t* next = list;
  uint32_t left = bytes;
  if (ImgWriteBind(image, &next, &left, parts) == 0) return -1;
  if (left != bytes - 4 * static_cast<uint32_t>(next - list)) return -2;
  return static_cast<int32_t>(next - list);
}

ImgTexture* image_copy(ImgTexture* image, int32_t mode) { return ImgCopy(image, mode); }
void image_release(ImgTexture* image) { ImgRelease(image); }
int32_t image_prepare(ImgTexture* image, int32_t mode) { return ImgPrepare(image, mode); }
void image_unprepare(ImgTexture* image, int32_t mode) { ImgUnprepare(image, mode); }

}

extern "C" {

// The object's fields as words, in the order of ImageReport on the host.
void image_report(const ImgTexture* image, uint32_t* out) {
  const uint32_t words[] = {
      static_cast<uint32_t>(image->refs), image->flags, image->state_flags,
      ge_address_of(image->picture), ge_address_of(image->palette), ge_address_of(image->list),
      ge_address_of(image->video), image->buffer_width, image->load_count,
      float_bits(image->uv[0]), float_bits(image->uv[1]), float_bits(image->uv[2]),
      float_bits(image->uv[3]), static_cast<uint32_t>(image->sequence_count),
      image->palette_shift, image->palette_mask, image->palette_start,
      static_cast<uint32_t>(image->frame)};
  memcpy(out, words, sizeof words);
}

}

extern "C" {

// The entries' addresses: the link keeps what the program's start reaches.
void test_main(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(image_setup),     reinterpret_cast<const void*>(image_slot_blocks),
      reinterpret_cast<const void*>(image_heap_used), reinterpret_cast<const void*>(image_load),
      reinterpret_cast<const void*>(image_set),       reinterpret_cast<const void*>(image_bind),
      reinterpret_cast<const void*>(image_copy),      reinterpret_cast<const void*>(image_release),
      reinterpret_cast<const void*>(image_prepare),   reinterpret_cast<const void*>(image_unprepare),
      reinterpret_cast<const void*>(image_report),    reinterpret_cast<const void*>(image_default_video_slot),
      reinterpret_cast<const void*>(image_create)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}
