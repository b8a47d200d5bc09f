// The placement scene, drawn in one of the game's frames through the three passes: the
// picture plain and under each flip, rotated with a scale; four quads meeting at one point by
// their anchors; children linked plainly, by translation (0x1) and by alpha (0x8) to a turned,
// scaled, half-transparent parent; a world quad; the screen picture (-2) both ways, the whole
// shown frame shrunk into a quad and the part of it under a quad, tinted; and the screen
// capture drawn back from its picture. The frame is drawn twice, the first shown before the
// second, so that the screen picture and the capture hold the scene. The picture is the
// pack's "2d/s.ttd" (slot id 7).
#include "core/platform/platform.h"
#include "guest_test.h"
#include "sdk/ge.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "tests/guest/scene_2d_start.h"
#include "ui2d/draw2d.h"
#include "ui2d/draw2d_state.h"
#include "ui2d/draw2d_vertex.h"
#include "ui2d/layout.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/tex_packs.h"
#include "ui2d_scene_common.h"
#include "ui2d_scenes.h"

namespace {

constexpr uint32_t kSlotId = 7;
constexpr int32_t kPicture = static_cast<int32_t>(kSlotId << 16);
constexpr int32_t kSceneLayer = 1, kScreenLayer = 3;
constexpr uint32_t kFlipMask = 0x3, kAnchorMask = 0x3C;
constexpr int32_t kAlphaChild = 11;
constexpr int kCaptureSide = 256, kCaptureLine = 512;
constexpr int16_t kBackX = 10, kBackY = 196, kBackWidth = 120, kBackHeight = 68;

LayoutPart* quad(Layout* layout, int32_t index, int32_t image, int32_t layer, uint32_t colour, float x, float y,
                 float width, float height) {
  LayoutPart* part = LytGetPart(layout, index);
  LytPartSetup(part, image, 0, layer, 0);
  LytPartSetPos(part, 0, x);
  LytPartSetPos(part, 1, y);
  LytPartSetSize(part, width, height);
  for (uint32_t c = 0; c < kLytCorners; ++c) LytPartSetColor(part, c, colour);
  return part;
}

LayoutPart* doubled_picture(Layout* layout, int32_t index, float x, float y) {
  LayoutPart* part = quad(layout, index, kPicture, kSceneLayer, 0xFFFFFFFF, x, y, -1, -1);
  LytPartSetScale(part, 0, 200);
  LytPartSetScale(part, 1, 200);
  return part;
}

Layout* scene_layout(void) {
  Layout* layout = LytCreate(17);
  if (layout == nullptr) return nullptr;
  // The picture plain, flipped across, flipped up and down, both; then turned 30 degrees at
  // 200 % across and 150 % down.
  for (uint32_t flip = 0; flip < 4; ++flip) {
    LytPartSetAttr(doubled_picture(layout, static_cast<int32_t>(flip), 50.0f + 75.0f * static_cast<float>(flip), 40),
                   flip, kFlipMask);
  }
  LayoutPart* turned = doubled_picture(layout, 4, 380, 45);
  LytPartSetScale(turned, 1, 150);
  LytPartSetRot(turned, 2, 30);
  // Four 24 x 24 quads at (60, 130) by their anchors: right-down, left-up, right-up, left-down.
  const uint32_t anchors[4] = {0x14, 0x28, 0x24, 0x18};
  const uint32_t colours[4] = {0xFF2020C0, 0xFF20C020, 0xFFC02020, 0xFF20C0C0};
  for (int32_t i = 0; i < 4; ++i) {
    LytPartSetAttr(quad(layout, 5 + i, kTexNoImage, kSceneLayer, colours[i], 60, 130, 24, 24), anchors[i], kAnchorMask);
  }
  // The parent turned 45 degrees at 150 %, half transparent; its children 30 to its right:
  // turned and scaled with it (plain), moved only (0x1), turned and given its alpha (0x8).
  LayoutPart* parent = quad(layout, 9, kTexNoImage, kSceneLayer, 0x80FFFFFF, 200, 130, 20, 20);
  LytPartSetScale(parent, 0, 150);
  LytPartSetScale(parent, 1, 150);
  LytPartSetRot(parent, 2, 45);
  LytPartLinkPart(quad(layout, 10, kTexNoImage, kSceneLayer, 0xFF2020C0, 30, 0, 12, 12), 9, 0);
  LytPartLinkPart(quad(layout, kAlphaChild, kTexNoImage, kSceneLayer, 0xFF20C020, 0, 40, 12, 12), 9, kLytLinkAlpha);
  LytPartLinkPart(quad(layout, 12, kTexNoImage, kSceneLayer, 0xFFC02020, 60, 0, 12, 12), 9, kLytLinkTranslation);
  // The whole screen shrunk to 120 x 68, and the screen under a quad over the anchors, tinted.
  quad(layout, 13, kTexScreenImage, kScreenLayer, 0xFFFFFFFF, 380, 200, 120, 68);
  LytPartSetFlags(quad(layout, 14, kTexScreenImage, kScreenLayer, 0xFF8080FF, 60, 150, 40, 20), kLytScreenUnderQuad);
  // A world quad of the picture at the origin, three times its size.
  LayoutPart* world = doubled_picture(layout, 16, 0, 0);
  LytPartSetScale(world, 0, 300);
  LytPartSetScale(world, 1, 300);
  LytPartSetFlags(world, kLytWorld);
  // The screen capture, queued by the part's kind.
  LytPartSetKind(quad(layout, 15, kTexNoImage, kSceneLayer, 0xFFFFFFFF, 0, 0, 0, 0), 270);
  return layout;
}

// The capture's 256 x 256 picture drawn back, after the front layers, into a 120 x 68 quad
// at the bottom left.
void draw_capture_back(void) {
  auto* v = static_cast<Draw2dVertex*>(ge_list_data(gu_list(), kDraw2dCorners * sizeof(Draw2dVertex)));
  if (v == nullptr) return;
  const auto* texels = static_cast<const uint8_t*>(sceGeEdramGetAddr()) + kVideoCaptureStart;
  TexBindForget();
  gu_tex_flush();
  gu_enable(GU_TEXTURE_2D);
  gu_tex_mode(GU_PSM_8888, 0, 0);
  gu_tex_func(GU_TFX_MODULATE, GU_TCC_RGB);
  gu_tex_wrap(GU_CLAMP, GU_CLAMP);
  gu_tex_image(texels, kCaptureSide, kCaptureSide, kCaptureLine);
  const Draw2dVertex corners[kDraw2dCorners] = {
      {0, 0, 0xFFFFFFFF, kBackX, kBackY, 0xFFFF, 0},
      {0, kCaptureSide, 0xFFFFFFFF, kBackX, kBackY + kBackHeight, 0xFFFF, 0},
      {kCaptureSide, 0, 0xFFFFFFFF, kBackX + kBackWidth, kBackY, 0xFFFF, 0},
      {kCaptureSide, kCaptureSide, 0xFFFFFFFF, kBackX + kBackWidth, kBackY + kBackHeight, 0xFFFF, 0},
  };
  memcpy(v, corners, sizeof corners);
  gu_draw_array(GE_PRIM_TRIANGLE_STRIP, kDraw2dVertexType, kDraw2dCorners, nullptr, v);
}

void draw_frame(Layout* layout) {
  Draw2dReset();
  LytUpdateParts(layout, nullptr, 0, 256, 0, 0);
  SysFrameBegin();
  // The texture scale the 3D pass leaves, which world quads' UVs (0 to 1) are drawn with.
  gu_tex_scale(1.0f, 1.0f);
  gu_tex_offset(0.0f, 0.0f);
  Draw2dFlushBack();
  Draw2dFlush();
  Draw2dFlushFront();
  draw_capture_back();
  SysFrameFlush();
  gu_sync();
  Draw2dReset();
}

}  // namespace

void Ui2dPlacementScene(uint8_t* pack, uint32_t size) {
  Scene2dWorld();
  Scene2dMathTables();
  result_put(static_cast<uint32_t>(Ui2dScenePicture(pack, size, kSlotId)));
  Layout* layout = scene_layout();
  draw_frame(layout);
  result_put(LytGetPart(layout, kAlphaChild)->color[0].current >> 24);
  gu_swap_buffers();
  draw_frame(layout);
  LytFreeBlock(layout);
  Draw2dTerm();
}
