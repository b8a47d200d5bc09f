// One layout scene, drawn in one of the game's frames through the three passes: a back-layer
// panel, flat quads on two front layers (one additive over another), a picture from a pack
// scaled and turned, its child linked to it with the picture flipped, and a part tweening
// across the screen caught mid-flight. The picture is the pack's "2d/s.ttd" (slot id 7).
#include "guest_test.h"
#include "sdk/string.h"
#include "tests/guest/scene_2d_start.h"
#include "ui2d_scene_common.h"
#include "ui2d_scenes.h"
#include "ui2d/draw2d.h"
#include "ui2d/draw2d_state.h"
#include "ui2d/layout.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/tex_packs.h"

namespace {

constexpr uint32_t kSlotId = 7;
constexpr int32_t kPicture = static_cast<int32_t>(kSlotId << 16);
constexpr uint32_t kUpdates = 10;

struct PartSpec {
  int32_t image, layer;
  uint32_t mode, colour;
  float x, y, width, height;
};

// Parts 0-5; part 3 is the picture's child, part 5 the tweened one.
constexpr PartSpec kParts[] = {
    {kTexNoImage, -1, 0, 0xFF604020, 240, 136, 440, 232},                 // the back panel
    {kTexNoImage, 0, 0, 0xFF2020C0, 90, 80, 120, 80},                      // red
    {kPicture, 1, 0, 0xFFFFFFFF, 300, 110, -1, -1},                        // the picture
    {kPicture, 2, 0, 0xC0FFFFFF, 40, 30, -1, -1},                          // its child, flipped
    {kTexNoImage, 3, kDraw2dAdditive, 0xFF00A000, 130, 110, 80, 60},       // green, added over red
    {kTexNoImage, 4, 0, 0xFF00E0E0, 60, 220, 24, 24},                      // yellow, tweened
};

Layout* scene_layout(void) {
  Layout* layout = LytCreate(sizeof kParts / sizeof kParts[0]);
  if (layout == nullptr) return nullptr;
  for (uint32_t i = 0; i < layout->count; ++i) {
    const PartSpec& s = kParts[i];
    LayoutPart* part = LytGetPart(layout, static_cast<int32_t>(i));
    LytPartSetup(part, s.image, s.mode, s.layer, 0);
    LytPartSetPos(part, 0, s.x);
    LytPartSetPos(part, 1, s.y);
    LytPartSetSize(part, s.width, s.height);
    for (uint32_t c = 0; c < kLytCorners; ++c) LytPartSetColor(part, c, s.colour);
  }
  LayoutPart* picture = LytGetPart(layout, 2);
  LytPartSetScale(picture, 0, 200);
  LytPartSetScale(picture, 1, 150);
  LytPartSetRot(picture, 2, 30);
  LayoutPart* child = LytGetPart(layout, 3);
  LytPartLinkPart(child, 2, 0);
  LytPartSetAttr(child, kDraw2dFlipU, 0x3);
  LytPartTweenPos(LytGetPart(layout, 5), 0, 20, 420);  // half way after 10 updates
  return layout;
}

}  // namespace

void Ui2dLayoutScene(uint8_t* pack, uint32_t size) {
  Scene2dWorld();
  const int32_t slot = Ui2dScenePicture(pack, size, kSlotId);
  result_put(static_cast<uint32_t>(slot));
  const TexSlot* found = TexFindSlot(static_cast<int32_t>(kSlotId), 0);
  result_put(found != nullptr ? static_cast<uint32_t>(found->count) : 0);
  Layout* layout = scene_layout();
  for (uint32_t i = 0; i < kUpdates; ++i) {
    Draw2dReset();
    LytUpdateParts(layout, nullptr, 0, 256, 0, 0);
  }
  const float x = LytPartGetPos(LytGetPart(layout, 5), 0);
  uint32_t x_bits;
  memcpy(&x_bits, &x, sizeof x_bits);
  result_put(x_bits);
  Scene2dDrawFrame();
  LytFreeBlock(layout);
  Draw2dTerm();
}
