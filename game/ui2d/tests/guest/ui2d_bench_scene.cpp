// A menu frame for the 2D benchmark: three 16-part layouts with running tracks, a laid-out
// text of 400 glyphs and a text-manager box of 200 characters, updated and drawn by the three
// passes into the test's list.
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "ui2d/draw2d.h"
#include "ui2d/draw2d_text.h"
#include "ui2d/layout.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/tex_packs.h"
#include "ui2d/txt_manager.h"
#include "ui2d_bench_scenes.h"

extern "C" {
extern uint32_t ui2d_list[0x4000];
}

namespace {

constexpr uint32_t kLayouts = 3, kParts = 16, kGlyphText = 400, kBoxCharacters = 200;

Layout* bench_layouts[kLayouts];
char bench_text[kGlyphText + 1];
int32_t bench_options[12];
uint8_t bench_message[48 + 2 * kBoxCharacters];

}  // namespace

void Ui2dBenchPart(LayoutPart* part, uint32_t n) {
  LytPartSetup(part, kTexNoImage, 0, static_cast<int32_t>(n % 8), 0);
  LytPartSetSize(part, 20.0f, 20.0f);
  LytPartSetPos(part, 1, static_cast<float>(16 * n));
  LytPartWrapPos(part, 0, -20.0f, 500.0f, 1.5f + static_cast<float>(n));
  LytPartTweenColor(part, 0, 0, 255, 0x80FF8040, 0, 600);
  LytPartTweenRot(part, 2, 600, 360.0f);
}

extern "C" {

// Font 0 (its pages are not on this disc) and a box of `capacity` with the layout flags; the
// box number.
int32_t ui2d_txt_box(uint32_t capacity, uint32_t flags) {
  if (GameTxt.fonts[0] == nullptr) TxtFontLoad(0);
  const int32_t box = TxtCreateBox(capacity, 0, 0);
  if (TxtBox* b = TxtGetBox(box)) b->settings.layout_flags = flags;
  return box;
}

// The scene on a queue set up already, the glyph cache holding the text's letters; the box's
// number.
int32_t ui2d_bench_setup(void) {
  for (uint32_t l = 0; l < kLayouts; ++l) {
    bench_layouts[l] = LytCreate(kParts);
    for (uint32_t i = 0; i < kParts; ++i) Ui2dBenchPart(LytGetPart(bench_layouts[l], static_cast<int32_t>(i)), i);
  }
  for (uint32_t i = 0; i < kGlyphText; ++i) bench_text[i] = i % 41 == 40 ? '|' : (i % 2 == 0 ? 'A' : 'B');
  bench_text[kGlyphText] = 0;
  memset(bench_options, 0, sizeof bench_options);
  TexRegisterEmpty(1, kTxtFontSlot, nullptr);
  const int32_t box = ui2d_txt_box(256, kTxtWrap | kTxtWrapAtBreak | kTxtTypewriter);
  TxtMessage* message = reinterpret_cast<TxtMessage*>(bench_message);
  memset(message, 0, sizeof bench_message);
  message->bytes = 2 * kBoxCharacters;
  message->offset = 48;
  for (uint32_t i = 0; i < kBoxCharacters; ++i) {
    const uint16_t unit = static_cast<uint16_t>(37 + i % 60);
    memcpy(bench_message + 48 + 2 * i, &unit, 2);
  }
  TxtSetText(box, message);
  TxtRevealAll(box);
  return box;
}

// One frame: the updates, the passes into the list and the reset; the list's words.
uint32_t ui2d_bench_frame(void) {
  for (Layout* layout : bench_layouts) LytUpdateParts(layout, nullptr, 0, 256, 0, 0);
  TxtFrame();
  Draw2dText(bench_text, 0xFFFFFFFF, 1, 0, 10, 0, bench_options, 8.0f, 8.0f);
  return Ui2dBenchDraw();
}

uint32_t Ui2dBenchDraw(void) {
  GeListWriter* writer = gu_list();
  ge_list_begin(writer, ui2d_list, 0x4000);
  Draw2dFlushBack();
  Draw2dFlush();
  Draw2dFlushFront();
  Draw2dReset();
  return static_cast<uint32_t>(ge_list_size(writer));
}

}  // extern "C"
