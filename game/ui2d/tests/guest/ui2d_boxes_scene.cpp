// The boxes scene: text-manager boxes of the built-in font's glyphs drawn in one of the game's
// frames over panels that show their box rectangles: the default settings, centred in both
// directions, vertical, clipped, with a scale code (12) inside, and the reveal after 1 and 5
// frames beside a box revealed at once. The font's page is the pack's "font/1000.ttd".
#include "guest_test.h"
#include "sdk/string.h"
#include "tests/guest/scene_2d_start.h"
#include "ui2d/draw2d.h"
#include "ui2d/layout.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/tex_packs.h"
#include "ui2d/txt_manager.h"
#include "ui2d_scene_common.h"
#include "ui2d_scenes.h"

namespace {

constexpr uint32_t kFrames = 5;

// The font's Latin glyphs (37 on) with a break (0x4100) after the fourth.
const uint16_t kText[] = {37, 38, 39, 40, 0x4100, 41, 42, 43, 44, 45, 46};
// The same with a scale code (12: 150 %, 200 %) after the second glyph.
const uint16_t kScaled[] = {37, 38, 0x4C02, 150, 200, 39, 40, 41};

struct BoxSpec {
  const uint16_t* text;
  uint32_t bytes;
  float x, y, width, height;
};

constexpr BoxSpec kBoxes[] = {
    {kText, sizeof kText, 10, 10, 140, 60},    // default
    {kText, sizeof kText, 170, 10, 140, 60},   // centre and middle
    {kText, sizeof kText, 390, 10, 60, 120},   // vertical: columns leftwards from x
    {kText, sizeof kText, 10, 90, 140, 60},    // clipped
    {kScaled, sizeof kScaled, 170, 90, 140, 60},  // scale code
    {kText, sizeof kText, 10, 170, 140, 60},   // revealed for 1 frame
    {kText, sizeof kText, 170, 170, 140, 60},  // revealed for 5 frames
    {kText, sizeof kText, 330, 170, 140, 60},  // revealed at once
};
constexpr uint32_t kBoxCount = sizeof kBoxes / sizeof kBoxes[0];
enum { kCentred = 1, kVertical = 2, kClipped = 3, kOneFrame = 5, kFiveFrames = 6, kAtOnce = 7 };

uint8_t messages[kBoxCount][sizeof(TxtMessage) + sizeof kText + 8];

int32_t make_box(uint32_t n) {
  const BoxSpec& b = kBoxes[n];
  const int32_t box = TxtCreateBox(64, 0, 0);
  auto* message = reinterpret_cast<TxtMessage*>(messages[n]);
  message->bytes = static_cast<uint16_t>(b.bytes);
  message->offset = sizeof(TxtMessage);
  memcpy(messages[n] + sizeof(TxtMessage), b.text, b.bytes);
  TxtBoxSettings& s = TxtGetBox(box)->settings;
  if (n == kVertical) s.direction = 1;
  TxtSetText(box, message);
  TxtSetColor(box, 0xFFFFFFFF);
  TxtSetOrigin(box, b.x, b.y);
  s.box_width = b.width;
  s.box_height = b.height;
  if (n == kCentred) TxtSetAlign(box, 4);
  if (n == kClipped) {
    s.layout_flags |= kTxtClip;
    const float clip[4] = {b.x + 10, b.y + 5, 40, 20};
    memcpy(s.clip, clip, sizeof clip);
  }
  if (n != kOneFrame && n != kFiveFrames) TxtRevealAll(box);
  return box;
}

// The boxes' rectangles as dark panels on the back layer.
Layout* panels(void) {
  Layout* layout = LytCreate(kBoxCount);
  if (layout == nullptr) return nullptr;
  for (uint32_t i = 0; i < kBoxCount; ++i) {
    const BoxSpec& b = kBoxes[i];
    LayoutPart* part = LytGetPart(layout, static_cast<int32_t>(i));
    LytPartSetup(part, kTexNoImage, 0, -1, 0);
    LytPartSetPos(part, 0, i == kVertical ? b.x - b.width / 2 : b.x + b.width / 2);
    LytPartSetPos(part, 1, b.y + b.height / 2);
    LytPartSetSize(part, b.width, b.height);
    for (uint32_t c = 0; c < kLytCorners; ++c) LytPartSetColor(part, c, 0xFF402010);
  }
  return layout;
}

}  // namespace

void Ui2dBoxesScene(uint8_t* pack, uint32_t size) {
  Scene2dWorld();
  Scene2dMathTables();
  result_put(Scene2dOpenPack("fpack/s.fpk", pack, size) ? 1 : 0);
  TxtFontLoad(0);
  int32_t boxes[kBoxCount];
  for (uint32_t i = 0; i < kBoxCount; ++i) boxes[i] = i == kOneFrame ? -1 : make_box(i);
  for (uint32_t f = 0; f < kFrames; ++f) {
    if (f + 1 == kFrames) boxes[kOneFrame] = make_box(kOneFrame);
    Draw2dReset();
    TxtFrame();
  }
  for (const int32_t box : boxes) result_put(Ui2dShownCharacters(box));
  Layout* layout = panels();
  LytUpdateParts(layout, nullptr, 0, 256, 0, 0);
  Scene2dDrawFrame();
  LytFreeBlock(layout);
  Draw2dTerm();
}
