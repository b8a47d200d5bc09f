// The golden frames' menu, by commands and by direct calls (menu_scene.h). The direct set-up
// is written from the operations the commands name, with the script's numbers.
#include "menu_scene.h"

#include "assembled_scripts.h"
#include "guest_test.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "tests/guest/scene_2d_start.h"
#include "ui2d/draw2d.h"
#include "ui2d/draw2d_state.h"
#include "ui2d/layout.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/tex_packs.h"
#include "ui2d/tests/guest/ui2d_scene_common.h"
#include "ui2d/txt_manager.h"

SEQ_SCRIPT(menu_scene);

namespace {

constexpr uint32_t kPictureId = 7, kMissingId = 8, kEmptyNameId = 9;
// The id sits in the upper 16 bits, giving 0x70000, with the lower half left at 0.
constexpr int32_t kPicture = static_cast<int32_t>(kPictureId << 16);
constexpr int32_t kBar = 3;
constexpr uint32_t kStep = 256;

alignas(16) uint8_t program[4096];
SeqContext context;
SeqBindings bindings;

// The box's text: ten of the font's Latin glyphs.
struct Message {
  TxtMessage head;
  uint16_t units[10];
};
// The header gives 20 bytes of text beginning sizeof(TxtMessage) after its own start, so units
// must directly follow head.
const Message kMessage = {{{}, sizeof(uint16_t) * 10, 0, sizeof(TxtMessage)}, {37, 38, 39, 40, 41, 42, 43, 44, 45, 46}};

// Corners 0 and 1 share one colour and corners 2 and 3 the other, which makes a two-colour
// gradient without an image.
void flat(LayoutPart* part, int32_t layer, float x, float y, float w, float h, uint32_t top, uint32_t bottom) {
  LytPartSetup(part, kTexNoImage, 0, layer, 0);
  LytPartSetPos(part, 0, x);
  LytPartSetPos(part, 1, y);
  LytPartSetSize(part, w, h);
  LytPartSetColor(part, 0, top);
  LytPartSetColor(part, 1, top);
  LytPartSetColor(part, 2, bottom);
  LytPartSetColor(part, 3, bottom);
}

void picture(LayoutPart* part, int32_t layer, float x, float y, uint32_t colour) {
  LytPartSetup(part, kPicture, 0, layer, 0);
  LytPartSetPos(part, 0, x);
  LytPartSetPos(part, 1, y);
  for (uint32_t c = 0; c < kLytCorners; ++c) LytPartSetColor(part, c, colour);
}

// Stores its layout and text table in the same bindings the script uses, so that ScriptMenuScene
// can measure and free either version alike.
void direct_set_up(void) {
  bindings.text_table = SeqWordTableNew(8);
  // Seven parts, matching the indices 0 to 6 filled below; another part needs a larger count here.
  Layout* layout = LytCreate(7);
  bindings.layout = layout;
  TexLoadAndRegister("2d/s.ttd", kPictureId);
  TexLoadAndRegister("2d/none.ttd", kMissingId);
  TexLoadAndRegister("", kEmptyNameId);
  LayoutPart* p = layout->parts;
  flat(&p[0], -1, 240, 136, 440, 232, 0xFF603010, 0xFF200818);
  picture(&p[1], 1, 110, 80, 0xFFFFFFFF);
  LytPartSetUV(&p[1], 0.0f, 0.0f, 0.75f, 1.0f);
  LytPartSetScale(&p[1], 0, 300);
  LytPartSetScale(&p[1], 1, 300);
  LytPartSetRot(&p[1], 2, 20);
  LytPartSetup(&p[2], kPicture, 0, 2, 0);
  LytPartSetRectPx(&p[2], 16, 0, 32, 16);
  LytPartSetPos(&p[2], 0, 40);
  LytPartSetPos(&p[2], 1, 30);
  LytPartLinkPart(&p[2], 1, 0);
  LytPartSetAttr(&p[2], kDraw2dFlipU, 3);
  for (uint32_t c = 0; c < kLytCorners; ++c) LytPartSetColor(&p[2], c, 0xC0FFFFFF);
  flat(&p[kBar], 3, 560, 150, 200, 28, 0xFF40C0F0, 0xFF2060A0);
  // The bar starts at x = 560, and its position on this axis is one of the reported results, so
  // the tween's progress can be checked as a number too.
  LytPartTweenPos(&p[kBar], 0, 20, 300);
  flat(&p[4], 4, 400, 70, 40, 40, 0xFF20E020, 0xFF108010);
  LytPartSpinRot(&p[4], 2, 6);
  flat(&p[5], 3, 300, 190, 200, 28, 0xFFF0F0F0, 0xFF808080);
  // Only corners 0 and 1 change colour; corners 2 and 3 keep 0xFF808080.
  LytPartTweenColor(&p[5], 0, 0, 256, 0xFF2020E0, 0, 30);
  LytPartTweenColor(&p[5], 1, 0, 256, 0xFF2020E0, 0, 30);
  flat(&p[6], 4, 430, 150, 20, 20, 0xFF00E0E0, 0xFF00E0E0);
  LytPartTweenScale(&p[6], 0, 30, 200);
  TxtStart();
  TxtFontLoad(0);
  const int32_t box = TxtCreateBox(64, 0, 0);
  TxtSetText(box, &kMessage.head);
  TxtSetColor(box, 0xFFFFFFFF);
  TxtSetOrigin(box, 40, 226);
  TxtGetBox(box)->settings.box_width = 400;
  TxtGetBox(box)->settings.box_height = 30;
}

// The set-up frame is stepped as well, just as the script's first run is followed by a layout
// step, which keeps the two versions on the same frame count.
void direct_frame(uint32_t frame) {
  if (frame == 0) direct_set_up();
  LytUpdateParts(static_cast<Layout*>(bindings.layout), nullptr, 0, kStep, 0, 0);
}

void script_frame(void) {
  SeqCurBindings = &bindings;
  SeqRunFrame(&context, 0);
  SeqStepLayout(&context, 0);
}

// Results are 32-bit words, so the float's bits are copied unchanged: 1.0 gives 0x3F800000.
uint32_t float_bits(float f) {
  uint32_t w;
  memcpy(&w, &f, sizeof w);
  return w;
}

}  // namespace

void ScriptMenuScene(uint8_t* pack, uint32_t size, uint32_t frames, uint32_t direct) {
  Scene2dWorld();
  Scene2dMathTables();
  Scene2dOpenPack("fpack/s.fpk", pack, size);
  SeqVmInit();
  // Clears pointers left by an earlier call, so the layout test further down sees null unless this
  // run made one.
  memset(&bindings, 0, sizeof bindings);
  SEQ_COPY(menu_scene, program);
  // Done for direct runs too, although they never execute the program, so that the clean-up is the
  // same for both.
  SeqInit(&context, program, nullptr, 0, nullptr);
  // The bound is inclusive: frames = 20 makes 21 passes, numbered 0 to 20, and frames = 0 still
  // does the set-up.
  for (uint32_t frame = 0; frame <= frames; ++frame) {
    // Each pass starts from a reset, and none follows the last, so Scene2dDrawFrame draws what the
    // final pass queued.
    Draw2dReset();
    if (direct != 0) {
      direct_frame(frame);
    } else {
      script_frame();
    }
    TxtFrame();
  }
  const TexSlot* slot = TexFindSlot(static_cast<int32_t>(kPictureId), 0);
  // The results go out in a fixed order: the picture slot's count, whether both other ids stayed
  // without a slot, the shown characters, and the bar's position bits.
  result_put(slot != nullptr ? static_cast<uint32_t>(slot->count) : 0);
  const bool skipped = TexFindSlot(static_cast<int32_t>(kMissingId), 0) == nullptr &&
                       TexFindSlot(static_cast<int32_t>(kEmptyNameId), 0) == nullptr;
  result_put(skipped ? 1 : 0);
  result_put(Ui2dShownCharacters(0));
  auto* layout = static_cast<Layout*>(bindings.layout);
  result_put(layout != nullptr ? float_bits(LytPartGetPos(LytGetPart(layout, kBar), 0)) : 0);
  Scene2dDrawFrame();
  // Drawing is finished by now, and the current bindings are dropped before their contents are
  // freed, so that no later command reaches them through this pointer.
  SeqCurBindings = nullptr;
  SeqFree(&context, 0);
  SeqFreeBindings(&bindings);
  TxtStop();
  Draw2dTerm();
}
