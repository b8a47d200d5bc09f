// One picture (draw_file, written by the test) loaded and drawn 1:1 at the screen's top left
// with the texture replacing the colour, on the booted kernel; draw_prepare 1 draws it from
// its video-memory copy and compiled commands.
#include "core/base/heap.h"
#include "core/platform/platform.h"
#include "guest_test.h"
#include "render3d/image/img_texture.h"
#include "sdk/gu.h"

extern "C" {
// The test fills these three before test_main runs; the array caps the picture file at 512 KiB.
uint8_t draw_file[0x80000] __attribute__((aligned(16)));
uint32_t draw_file_size;
uint32_t draw_prepare;
}

namespace {

// Backs MainHeap, so the loaded picture has to fit in these 2 MiB.
alignas(64) uint8_t area[0x200000];
alignas(16) uint32_t list[0x1000];
constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};

// Texture coordinates come before the position, the order in which the GE reads a vertex; five
// 16-bit fields make 10 bytes with no padding.
struct SpriteVertex {
  uint16_t u, v;
  int16_t x, y, z;
};

void draw(const ImgTexture* image, int width, int height) {
  gu_start(list, sizeof list);
  static const int kOff[] = {GU_DITHER, GU_BLEND, GU_DEPTH_TEST, GU_ALPHA_TEST, GU_CULL_FACE};
  for (const int state : kOff) gu_disable(state);
  gu_clear(GU_CLEAR_COLOR);
  gu_enable(GU_TEXTURE_2D);
  gu_tex_func(GU_TFX_REPLACE, GU_TCC_RGBA);
  gu_tex_filter(GU_NEAREST, GU_NEAREST);
  result_put(static_cast<uint32_t>(ImgBindTexture(image)));
  GeListWriter* writer = gu_list();
  // The two corners are stored in the display list's own memory, so they stay valid until the GE
  // has read them.
  auto* sprite = static_cast<SpriteVertex*>(ge_list_data(writer, 2 * sizeof(SpriteVertex)));
  sprite[0] = {0, 0, 0, 0, 0};
  // Through mode takes texels and pixels unscaled, so equal extents give 1:1: a 64 by 32 picture
  // ends at (64, 32) in both.
  sprite[1] = {static_cast<uint16_t>(width), static_cast<uint16_t>(height), static_cast<int16_t>(width),
               static_cast<int16_t>(height), 0};
  ge_list_vertex_type(writer, GE_VERTEX_TEXTURE_16 | GE_VERTEX_POSITION_16 | GE_VERTEX_THROUGH);
  ge_list_address(writer, GE_CMD_VERTEX_ADDRESS, ge_address(sprite));
  ge_list_primitive(writer, GE_PRIM_RECTANGLES, 2);
  gu_finish();
  // Waits for the GE to finish, because test_main releases the image right after this returns.
  gu_sync();
}

}  // namespace

extern "C" void test_main(void) {
  SysGuInit(kBlack);
  SysRenderInit(0);
  HeapInit(&MainHeap, area, sizeof area);
  ImgTexture* image = ImgCreateTexture(nullptr);
  const int loaded = ImgLoad(image, draw_file, draw_file_size, 0);
  result_put(static_cast<uint32_t>(loaded));
  if (loaded == 0) return;
  if (draw_prepare != 0) result_put(static_cast<uint32_t>(ImgPrepare(image, 3)));
  draw(image, image->picture->width, image->picture->height);
  ImgRelease(image);
}
