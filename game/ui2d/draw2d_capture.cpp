/*
 * Draw2dCapture only queues a bare command on the front layer; the copying happens when a flush
 * pass reaches it and runs Draw2dDoCapture. That handler points the GE at the capture picture and
 * draws the screen image into it as four textured strips. It then puts the target, scissor,
 * viewport and offset back for the commands that follow.
 */
#include "ui2d/draw2d_capture.h"

#include "core/platform/platform.h"
#include "sdk/gu.h"
#include "ui2d/draw2d.h"
#include "ui2d/draw2d_handlers.h"
#include "ui2d/draw2d_vertex.h"
#include "ui2d/tex_packs.h"

namespace {

constexpr int kCaptureSide = 256;
constexpr int kStrips = 4;
// Strip 1, for example, reads u 120 to 240 and fills x 64 to 128, so the frame shrinks from 480 to
// 256 across and from 272 to 256 down.
constexpr int kStripSource = GU_SCREEN_WIDTH / kStrips;  // 120 source pixels a strip
constexpr int kStripTarget = kCaptureSide / kStrips;     // 64 target pixels a strip
constexpr unsigned kScreenOffsetX = 2048 - GU_SCREEN_WIDTH / 2, kScreenOffsetY = 2048 - GU_SCREEN_HEIGHT / 2;
constexpr uint32_t kWhite = 0xFFFFFFFF;

void put(Draw2dVertex* v, int u, int tv, int x, int y) {
  v->u = static_cast<uint16_t>(u);
  v->v = static_cast<uint16_t>(tv);
  v->colour = kWhite;
  v->x = static_cast<int16_t>(x);
  v->y = static_cast<int16_t>(y);
  v->z = 0xFFFF;
  v->padding = 0;
}

}  // namespace

extern "C" {

void Draw2dCapture(void) { Draw2dQueue(kDraw2dCaptureLayer, kDraw2dKindCapture, sizeof(Draw2dCommand)); }

// The draw target is given back as it was: the capture only borrows the draw buffer.
void Draw2dDoCapture(const Draw2dCommand*) {
  auto* vertices =
      static_cast<Draw2dVertex*>(ge_list_data(gu_list(), kStrips * kDraw2dCorners * sizeof(Draw2dVertex)));
  // Tested before any state is changed, so leaving here disturbs neither the draw target nor the
  // bound picture.
  if (vertices == nullptr) return;
  const uint32_t target = gu_draw_buffer_offset();
  gu_tex_flush();
  gu_disable(GU_DEPTH_TEST);
  TexBindForget();
  TexBind(kTexScreenImage);
  gu_draw_buffer(GU_PSM_8888, kVideoCaptureStart, kFrameBufferWidth);
  gu_scissor(0, 0, kCaptureSide, kCaptureSide);
  gu_viewport(2048, 2048, kCaptureSide, kCaptureSide);
  gu_clear(GU_CLEAR_COLOR | GU_CLEAR_STENCIL | GU_CLEAR_DEPTH);
  for (int s = 0; s < kStrips; ++s) {
    Draw2dVertex* v = vertices + s * kDraw2dCorners;
    const int u0 = s * kStripSource, u1 = u0 + kStripSource;
    const int x0 = s * kStripTarget, x1 = x0 + kStripTarget;
    put(&v[0], u0, 0, x0, 0);
    put(&v[1], u0, GU_SCREEN_HEIGHT, x0, kCaptureSide);
    put(&v[2], u1, 0, x1, 0);
    put(&v[3], u1, GU_SCREEN_HEIGHT, x1, kCaptureSide);
    gu_draw_array(GE_PRIM_TRIANGLE_STRIP, kDraw2dVertexType, kDraw2dCorners, nullptr, v);
  }
  gu_tex_scale(1.0f, 1.0f);
  gu_offset(kScreenOffsetX, kScreenOffsetY);
  gu_viewport(2048, 2048, GU_SCREEN_WIDTH, GU_SCREEN_HEIGHT);
  gu_scissor(0, 0, GU_SCREEN_WIDTH, GU_SCREEN_HEIGHT);
  // The offset was read before the switch to the capture picture; the format is not saved but
  // fixed here at 5551.
  gu_draw_buffer(GU_PSM_5551, target, kFrameBufferWidth);
  TexBindForget();
}

}  // extern "C"
