// The layout system's own part kinds and the text manager, drawn in one of the game's frames:
// a filled circle, an afterimage trail of a moving picture after 10 frames, a free-form
// polygon, a free-form quad of the picture and a text box of the built-in font's glyphs. The
// picture is the pack's "2d/s.ttd" (slot id 7), the font's page its "font/1000.ttd".
#include "guest_test.h"
#include "sdk/string.h"
#include "tests/guest/scene_2d_start.h"
#include "ui2d_scene_common.h"
#include "ui2d_scenes.h"
#include "ui2d/draw2d.h"
#include "ui2d/layout.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/tex_packs.h"
#include "ui2d/txt_manager.h"

namespace {

constexpr uint32_t kSlotId = 7;
constexpr int32_t kPicture = static_cast<int32_t>(kSlotId << 16);
constexpr uint32_t kUpdates = 10;
constexpr int32_t kRingBase = 8;
constexpr uint32_t kParts = kRingBase + 32;

const float kPolygon[12] = {0, -40, 35, -20, 35, 20, 0, 40, -35, 20, -35, -20};
const float kQuad[8] = {-30, -20, -20, 25, 35, -25, 30, 20};

// A text of the font's Latin glyphs (37 on) over two lines.
const uint16_t kText[] = {37, 38, 39, 40, 0, 41, 42, 43, 44, 45, 0x4100, 46, 47, 48, 49, 50, 51};

LayoutPart* part_at(Layout* layout, int32_t n, int32_t image, int32_t layer, float x, float y, uint32_t colour) {
  LayoutPart* part = LytGetPart(layout, n);
  LytPartSetup(part, image, 0, layer, 0);
  LytPartSetPos(part, 0, x);
  LytPartSetPos(part, 1, y);
  for (uint32_t c = 0; c < kLytCorners; ++c) LytPartSetColor(part, c, colour);
  return part;
}

Layout* kinds_layout(void) {
  Layout* layout = LytCreate(kParts);
  if (layout == nullptr) return nullptr;
  LytPartSetSize(part_at(layout, 0, kTexNoImage, -1, 240, 136, 0xFF302010), 460, 252);
  LayoutPart* circle = part_at(layout, 1, kTexNoImage, 0, 70, 70, 0xFFFFFFFF);
  LytPartSetKindData(circle, 37, 0);
  LytPartSetUserFloat(circle, 0, 45.0f);
  LytPartSetColor(circle, 1, 0xFFC04000);
  LayoutPart* trail = part_at(layout, 2, kPicture, 1, 40, 200, 0xFFFFFFFF);
  LytPartSetKindData(trail, 36, 0);
  LytPartSetUserInt(trail, 0, kRingBase);
  LytPartSetUserInt(trail, 1, 4);
  LytPartTweenPos(trail, 0, 10, 240);  // 20 a frame to the right
  LayoutPart* polygon = part_at(layout, 3, kTexNoImage, 2, 200, 70, 0xFF00FF00);
  LytPartSetKindData(polygon, 17, reinterpret_cast<uintptr_t>(kPolygon));
  LytPartSetUserInt(polygon, 2, 2);
  LytPartSetColor(polygon, 1, 0xFF0000FF);
  LayoutPart* quad = part_at(layout, 4, kPicture, 3, 320, 200, 0xFFFFFFFF);
  LytPartSetKindData(quad, 16, reinterpret_cast<uintptr_t>(kQuad));
  return layout;
}

uint8_t message_block[sizeof(TxtMessage) + sizeof kText];

// Box 0 of the built-in font with the text, white, at (270, 30), all of it revealed.
int32_t text_box(void) {
  TxtFontLoad(0);
  const int32_t box = TxtCreateBox(64, 0, 0);
  auto* message = reinterpret_cast<TxtMessage*>(message_block);
  message->bytes = sizeof kText;
  message->offset = sizeof(TxtMessage);
  memcpy(message_block + sizeof(TxtMessage), kText, sizeof kText);
  TxtSetText(box, message);
  TxtSetColor(box, 0xFFFFFFFF);
  TxtSetOrigin(box, 270.0f, 30.0f);
  TxtRevealAll(box);
  return box;
}

}  // namespace

void Ui2dShapesScene(uint8_t* pack, uint32_t size) {
  Scene2dWorld();
  Scene2dMathTables();
  result_put(static_cast<uint32_t>(Ui2dScenePicture(pack, size, kSlotId)));
  const int32_t box = text_box();
  result_put(static_cast<uint32_t>(box));
  Layout* layout = kinds_layout();
  for (uint32_t i = 0; i < kUpdates; ++i) {
    Draw2dReset();
    LytUpdateParts(layout, nullptr, 0, 256, 0, 0);
  }
  TxtFrame();
  result_put(Ui2dShownCharacters(box));
  Scene2dDrawFrame();
  LytFreeBlock(layout);
  Draw2dTerm();
}
