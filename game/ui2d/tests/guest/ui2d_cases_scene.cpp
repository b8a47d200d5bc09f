// The cases scene, drawn in one of the game's frames through the three passes: a staircase of
// quads on layers -2, -1, 0x105, 0, 3 and 20, a subtractive one over the last; the picture under each draw-mode bit over a grey
// panel; a part per track kind caught mid-flight, with an orbit; a UV window (kind 18) and
// a flip-book (kind 44) after 10 updates. The picture is the pack's "2d/s.ttd" (slot id 7).
#include "guest_test.h"
#include "script/seq_records.h"
#include "sdk/string.h"
#include "tests/guest/scene_2d_start.h"
#include "ui2d/draw2d.h"
#include "ui2d/draw2d_state.h"
#include "ui2d/layout.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/tex_packs.h"
#include "ui2d_scene_common.h"
#include "ui2d_scenes.h"

namespace {

constexpr uint32_t kSlotId = 7;
constexpr int32_t kPicture = static_cast<int32_t>(kSlotId << 16);
constexpr uint32_t kUpdates = 10;
constexpr int32_t kTrackLayer = 1;

constexpr int32_t kLayers[] = {-2, -1, 0x105, 0, 3, 20};
constexpr uint32_t kLayerColours[] = {0xFF2020C0, 0xFF20C020, 0xFFC02020, 0xFF20C0C0, 0xFFC020C0, 0xFFC0C0C0};
constexpr uint32_t kModes[] = {0,      kDraw2dAdditive, kDraw2dInverse,   kDraw2dSubtractive, kDraw2dPlainBlend,
                               kDraw2dBlend4, kDraw2dDecal, kDraw2dWrapRepeat, kDraw2dWrapRepeatV, kDraw2dWrapRepeatU};
constexpr uint32_t kWrapModes = kDraw2dWrapRepeat | kDraw2dWrapRepeatV | kDraw2dWrapRepeatU;

// The UV window's two rectangles and the flip-book's header and images, addressed by the
// parts as package data of a script whose data begins at address 0.
struct UvRect {
  int32_t image;
  float x, y, width, height;
};
const UvRect kWindow[2] = {{kPicture, 0, 0, 16, 16}, {kPicture, 16, 0, 16, 16}};
const int32_t kBook[4] = {0, 3, 3, 1};  // the target part (set below), 3 images, 3 frames each, wrapping
const int32_t kBookImages[3] = {kTexNoImage, kPicture, kTexNoImage};

SeqThread script_header;
uint32_t book_target;
SeqContext script;

uint32_t word_of(const void* address) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)); }

LayoutPart* quad(Layout* layout, uint32_t index, int32_t image, int32_t layer, uint32_t mode, uint32_t colour,
                 float x, float y, float width, float height) {
  LayoutPart* part = LytGetPart(layout, static_cast<int32_t>(index));
  LytPartSetup(part, image, mode, layer, 0);
  LytPartSetPos(part, 0, x);
  LytPartSetPos(part, 1, y);
  LytPartSetSize(part, width, height);
  for (uint32_t c = 0; c < kLytCorners; ++c) LytPartSetColor(part, c, colour);
  return part;
}

// Parts of the track row: 16 x 16 quads in columns 30 apart, from y 150 towards 190.
LayoutPart* track_part(Layout* layout, uint32_t index, uint32_t column) {
  return quad(layout, index, kTexNoImage, kTrackLayer, 0, 0xFF40A0FF, 20.0f + 30.0f * static_cast<float>(column),
              150.0f, 16, 16);
}

uint32_t add_tracks(Layout* layout, uint32_t n) {
  uint32_t column = 0;
  LytPartTweenPos(track_part(layout, n++, column++), 1, 20, 190);
  LytPartTweenPosIn(track_part(layout, n++, column++), 1, 20, 190);
  LytPartTweenPosOut(track_part(layout, n++, column++), 1, 20, 190);
  LytPartPingPongPos(track_part(layout, n++, column++), 1, 6, 190);
  LytPartWrapPos(track_part(layout, n++, column++), 1, 150, 180, 4);
  LytPartApproachPos(track_part(layout, n++, column++), 1, 190, 0.8f);
  LytPartCurvePos(track_part(layout, n++, column++), 1, 20, 250, 190);
  LytPartSpeedPos(track_part(layout, n++, column++), 1, 20, 2);
  LytPartAccelPos(track_part(layout, n++, column++), 1, 0, 20, 0, 0.5f, 190);
  LytPartDecayPos(track_part(layout, n++, column++), 1, 20, 6, 0.8f);
  LytPartShakePos(track_part(layout, n++, column++), 0, 6, 0, 40, 0.9f);
  LytPartTweenScale(track_part(layout, n++, column++), 0, 20, 300);
  LytPartTweenRot(track_part(layout, n++, column++), 2, 20, 90);
  LayoutPart* colour = track_part(layout, n++, column++);
  for (uint32_t c = 0; c < kLytCorners; ++c) LytPartTweenColor(colour, c, 0, 256, 0xFF0000FF, 0, 20);
  // An orbit about the column's centre, a quarter turn a 10 frames.
  LayoutPart* orbit = track_part(layout, n++, column);
  orbit->orbit.mode = 1;
  orbit->orbit.centre[0] = 20.0f + 30.0f * static_cast<float>(column);
  orbit->orbit.centre[1] = 165.0f;
  orbit->orbit.radius[0] = orbit->orbit.radius[1] = 1.0f;
  orbit->orbit.offset[0] = 12.0f;
  orbit->orbit.rate = 9.0f;
  return n;
}

Layout* scene_layout(void) {
  Layout* layout = LytCreate(48);
  if (layout == nullptr) return nullptr;
  uint32_t n = 0;
  for (uint32_t i = 0; i < sizeof kLayers / sizeof kLayers[0]; ++i) {
    const float at = static_cast<float>(i);
    quad(layout, n++, kTexNoImage, kLayers[i], 0, kLayerColours[i], 60.0f + 36.0f * at, 40.0f + 5.0f * at, 56, 40);
  }
  // Taken away from the grey on top and from the black beside it.
  quad(layout, n++, kTexNoImage, 20, kDraw2dSubtractive, 0xFF204060, 290, 65, 60, 30);
  quad(layout, n++, kTexNoImage, -1, 0, 0xFF808080, 240, 105, 470, 52);  // the modes' panel
  for (uint32_t i = 0; i < sizeof kModes / sizeof kModes[0]; ++i) {
    LayoutPart* part = quad(layout, n++, kPicture, 2, kModes[i], 0xC0FFFFFF, 30.0f + 46.0f * static_cast<float>(i), 105,
                            32, 16);
    LytPartSetScale(part, 0, 125);
    LytPartSetScale(part, 1, 250);
    if ((kModes[i] & kWrapModes) != 0) LytPartSetUV(part, 0, 0, 2, 2);
  }
  n = add_tracks(layout, n);
  // The UV window, half way less a frame from the picture's left half to its right half.
  LayoutPart* window = quad(layout, n++, kPicture, 2, 0, 0xFFFFFFFF, 120, 235, -1, -1);
  LytPartSetScale(window, 0, 200);
  LytPartSetScale(window, 1, 200);
  LytPartSetKind(window, 18);
  const int32_t window_words[4] = {20, 0, static_cast<int32_t>(word_of(&kWindow[0])),
                                   static_cast<int32_t>(word_of(&kWindow[1]))};
  memcpy(&window->user_float[16], window_words, sizeof window_words);
  // The flip-book turning the next part's image, before that part is queued.
  LayoutPart* book = quad(layout, n++, kTexNoImage, 2, 0, 0xFFFFFFFF, 0, 0, 0, 0);
  book_target = n++;
  quad(layout, book_target, kTexNoImage, 2, 0, 0xFFFFFFFF, 300, 235, 64, 32);
  LytPartSetKind(book, 44);
  static int32_t header[4];
  memcpy(header, kBook, sizeof header);
  header[0] = static_cast<int32_t>(book_target);
  LytPartSetUserInt(book, 1, static_cast<int32_t>(word_of(header)));
  LytPartSetUserInt(book, 2, static_cast<int32_t>(word_of(kBookImages)));
  return layout;
}

}  // namespace

void Ui2dCasesScene(uint8_t* pack, uint32_t size) {
  Scene2dWorld();
  Scene2dMathTables();  // the shake's sines
  result_put(static_cast<uint32_t>(Ui2dScenePicture(pack, size, kSlotId)));
  script.records = &script_header;
  Layout* layout = scene_layout();
  for (uint32_t i = 0; i < kUpdates; ++i) {
    Draw2dReset();
    LytUpdateParts(layout, &script, 0, 256, 0, 0);
  }
  result_put(static_cast<uint32_t>(LytGetPart(layout, static_cast<int32_t>(book_target))->image));
  Scene2dDrawFrame();
  LytFreeBlock(layout);
  Draw2dTerm();
}
