// Guest entry points that the 2D tests call one at a time: a fresh heap, maths tables, queue
// and texture slots; layout parts driven by their operations with floats as bits; the queue's
// lists and the display list a pass writes.
#include "battle/attach/attach_loadouts.h"
#include "battle/battle_state.h"
#include "battle/goal_list.h"
#include "battle/btl_vitals.h"
#include "battle/mode3_tournament.h"
#include "fighters/chr_status.h"
#include "fighters/frames_clock.h"
#include "files/game_boot.h"
#include "gamedata/id_list.h"
#include "network/adhoc_link.h"
#include "network/rank_response.h"
#include "text/text_kern.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/task.h"
#include "script/seq_vm.h"
#include "guest_test.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "ui2d/draw2d.h"
#include "ui2d/draw2d_poly.h"
#include "ui2d/draw2d_sprite.h"
#include "ui2d/draw2d_state.h"
#include "ui2d/draw2d_text.h"
#include "ui2d/font.h"
#include "ui2d/hud_gauges.h"
#include "ui2d/layout.h"
#include "ui2d/layout_kinds.h"
#include "ui2d/layout_model_task.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/tex_packs.h"
#include "ui2d/text_render.h"
#include "ui2d/txt_manager.h"
#include "ui2d/widgets.h"
#include "ui2d_bench_scenes.h"

namespace {

float as_float(uint32_t bits) {
  float value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

// The operations a test drives, by number; arguments a[0..6] as words or float bits.
enum Ui2dOp : uint32_t {
  kSetup, kSetPos, kTweenPos, kWrapPos, kApproachPos, kAccelPos, kSpeedPos, kPosDelay, kTweenRot, kSetColor,
  kTweenColor, kShakePos, kSetSize, kSetFlags, kLinkPart, kSetScale, kTweenScale, kSetAttr, kSetRot, kOrbit,
  kSetUserInt, kGetUserInt, kSetKindData, kSetUserFloat, kSetKindWord,
};

}  // namespace

extern "C" {
uint8_t ui2d_arena[4u << 20] __attribute__((aligned(64)));
uint32_t ui2d_list[0x4000] __attribute__((aligned(16)));
uint8_t ui2d_sys_arena[0x20000] __attribute__((aligned(64)));

// A fresh heap of `heap_bytes`, the tables, and the queue with `buffer_bytes` (lists from the
// heap's top, no packs); Draw2dInit's result.
int32_t ui2d_setup(uint32_t heap_bytes, uint32_t buffer_bytes, uint32_t layers, uint32_t mode) {
  HeapInit(&MainHeap, ui2d_arena, heap_bytes);
  // The maths tables are the same every time: built once (each build costs the fuzzers
  // most of an input's time in soft-float arithmetic).
  if (GameMath.sine == nullptr) {
    HeapInit(&SysHeap, ui2d_sys_arena, sizeof ui2d_sys_arena);
    MathInitTables();
  }
  memset(&GameDraw2d, 0, sizeof GameDraw2d);
  memset(GameTexPacks, 0, sizeof GameTexPacks);
  LytCurrent = nullptr;
  memset(&GameTxt, 0, sizeof GameTxt);
  memset(&GameHud, 0, sizeof GameHud);
  TaskInit();  // the 2D script manager is a task
  return Draw2dInit(buffer_bytes, layers, mode);
}

uint32_t ui2d_heap_used(void) { return HeapUsedBlocks(&MainHeap); }

// LytDrawImageQuad from words: matrix address (0 none), rotation, image, mode, layer, colours
// 0-3, UV rectangle address (0 none), then width, height, x, y, scale x, scale y as float bits
// and the anchor code.
void ui2d_image_quad(const uint32_t* a) {
  LytDrawImageQuad(reinterpret_cast<const float*>(a[0]), static_cast<int32_t>(a[1]), static_cast<int32_t>(a[2]),
                   a[3], static_cast<int32_t>(a[4]), a + 5, reinterpret_cast<const float*>(a[9]), as_float(a[10]),
                   as_float(a[11]), as_float(a[12]), as_float(a[13]), as_float(a[14]), as_float(a[15]), a[16]);
}

void ui2d_digit_cell(int32_t value, int32_t style, WgtCell* out) { WgtDigitCell(out, value, style); }

int32_t ui2d_ascii_cell(int32_t character, WgtCell* out) { return WgtAsciiCell(out, character); }

BattleState* ui2d_battle(void) { return &GameBattle; }

HudState* ui2d_hud_state(void) { return &GameHud; }

// FramesToClock's minutes, seconds and hundredths at out[0..2].
void ui2d_frames_clock(int32_t frames, int32_t* out) { FramesToClock(frames, out, out + 1, out + 2); }

// The tournament progress of an entrant: the rounds it has won.
void ui2d_progress(uint32_t entrant, int32_t rounds) { SeqSysVars[90 + entrant] = rounds; }

// The current rule is rule 0 with `count` participants (its bracket's slots).
void ui2d_rule_entrants(int32_t count) {
  GameBattle.rule_id = 0;
  ProgWorkingRule(0)->participants = static_cast<int8_t>(count);
}

int32_t ui2d_op(LayoutPart* part, uint32_t op, const uint32_t* a) {
  switch (op) {
    case kSetup: LytPartSetup(part, static_cast<int32_t>(a[0]), a[1], static_cast<int32_t>(a[2]), a[3]); break;
    case kSetPos: LytPartSetPos(part, a[0], as_float(a[1])); break;
    case kTweenPos: LytPartTweenPos(part, a[0], static_cast<int32_t>(a[1]), as_float(a[2])); break;
    case kWrapPos: LytPartWrapPos(part, a[0], as_float(a[1]), as_float(a[2]), as_float(a[3])); break;
    case kApproachPos: LytPartApproachPos(part, a[0], as_float(a[1]), as_float(a[2])); break;
    case kAccelPos:
      LytPartAccelPos(part, a[0], a[1], static_cast<int32_t>(a[2]), as_float(a[3]), as_float(a[4]), as_float(a[5]));
      break;
    case kSpeedPos: LytPartSpeedPos(part, a[0], static_cast<int32_t>(a[1]), as_float(a[2])); break;
    case kPosDelay: LytPartPosDelay(part, a[0], static_cast<int32_t>(a[1])); break;
    case kTweenRot: LytPartTweenRot(part, a[0], static_cast<int32_t>(a[1]), as_float(a[2])); break;
    case kSetColor: LytPartSetColor(part, a[0], a[1]); break;
    case kTweenColor:
      LytPartTweenColor(part, a[0], static_cast<int32_t>(a[1]), static_cast<int32_t>(a[2]), a[3],
                        static_cast<int32_t>(a[4]), static_cast<int32_t>(a[5]));
      break;
    case kShakePos: LytPartShakePos(part, a[0], as_float(a[1]), as_float(a[2]), as_float(a[3]), as_float(a[4])); break;
    case kSetSize: LytPartSetSize(part, as_float(a[0]), as_float(a[1])); break;
    case kSetFlags: LytPartSetFlags(part, a[0]); break;
    case kLinkPart: LytPartLinkPart(part, static_cast<int32_t>(a[0]), a[1]); break;
    case kSetScale: LytPartSetScale(part, a[0], as_float(a[1])); break;
    case kTweenScale: LytPartTweenScale(part, a[0], static_cast<int32_t>(a[1]), as_float(a[2])); break;
    case kSetAttr: LytPartSetAttr(part, a[0], a[1]); break;
    case kSetRot: LytPartSetRot(part, a[0], as_float(a[1])); break;
    case kOrbit: {
      // centre (0, 0), radius factors 1, offset (a[5], 0)
      LayoutOrbit& o = part->orbit;
      memset(&o, 0, sizeof o);
      o.mode = static_cast<int32_t>(a[0]);
      o.count = static_cast<int32_t>(a[1]);
      o.rate = as_float(a[2]);
      o.start = as_float(a[3]);
      o.end = as_float(a[4]);
      o.offset[0] = as_float(a[5]);
      o.radius[0] = o.radius[1] = 1.0f;
      break;
    }
    case kSetUserInt: LytPartSetUserInt(part, a[0], static_cast<int32_t>(a[1])); break;
    case kGetUserInt: return LytPartGetUserInt(part, a[0]);
    case kSetKindData: LytPartSetKindData(part, static_cast<int32_t>(a[0]), a[1]); break;
    case kSetUserFloat: LytPartSetUserFloat(part, a[0], as_float(a[1])); break;
    case kSetKindWord: part->kind_word = a[0]; break;
    default: return -1;
  }
  return 0;
}

// `frames` updates of the layout at `step`, paused or not; after each, `words` words of part
// `index` from byte `offset` are stored at `out`, and then the queue is reset.
void ui2d_run(Layout* layout, uint32_t frames, uint32_t step, uint32_t paused, uint32_t index, uint32_t offset,
              uint32_t words, uint32_t* out) {
  for (uint32_t f = 0; f < frames; ++f) {
    LytUpdateParts(layout, nullptr, paused, step, 0, 0);
    const auto* part = reinterpret_cast<const uint8_t*>(&layout->parts[index]);
    memcpy(out + f * words, part + offset, words * 4);
    Draw2dReset();
  }
}

// One update of the layout at one frame's step, its commands kept queued.
void ui2d_update(Layout* layout) { LytUpdateParts(layout, nullptr, 0, 256, 0, 0); }

// The `index`-th command of the pass's lists (in drawing order), `bytes` of it from its kind
// byte at `out`; 0 when there is no such command.
uint32_t ui2d_command(uint32_t pass, uint32_t index, uint32_t bytes, uint8_t* out) {
  const Draw2dState& s = GameDraw2d;
  const Draw2dLayer* lists = pass == 0 ? s.back : pass == 1 ? s.scene : s.front;
  if (lists == nullptr) return 0;
  const uint32_t end = pass == 0 ? s.layer_count + 1 : s.layer_count;
  uint32_t n = 0;
  for (uint32_t i = 0; i < end; ++i) {
    for (const Draw2dCommand* c = lists[i].first; c != nullptr; c = c->next) {
      if (n++ != index) continue;
      memcpy(out, c, bytes);
      return 1;
    }
  }
  return 0;
}

// The queued commands of the pass's lists (0 back, 1 scene, 2 front) as (list, kind, first
// word after the header) triples at `out`; their number.
uint32_t ui2d_queued(uint32_t pass, uint32_t* out) {
  const Draw2dState& s = GameDraw2d;
  const Draw2dLayer* lists = pass == 0 ? s.back : pass == 1 ? s.scene : s.front;
  if (lists == nullptr) return 0;
  uint32_t n = 0;
  const uint32_t end = pass == 0 ? s.layer_count + 1 : s.layer_count;
  for (uint32_t i = 0; i < end; ++i) {
    for (const Draw2dCommand* c = lists[i].first; c != nullptr; c = c->next) {
      out[3 * n] = i;
      out[3 * n + 1] = c->kind;
      out[3 * n + 2] = reinterpret_cast<const uint32_t*>(c + 1)[0];
      ++n;
    }
  }
  return n;
}

// A sprite tagged by its offset x (a whole number) on the layer.
void ui2d_sprite(int32_t layer, uint32_t tag, uint32_t mode) {
  const float positions[8] = {0, 0, 0, 10, 10, 0, 10, 10};
  const uint32_t colours[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  Draw2dSprite(positions, nullptr, 0, colours, -1, mode, layer, static_cast<float>(tag), 0.0f, 1.0f, 1.0f);
}

// A 4-point polygon whose fourth point has x = `x4`.
void ui2d_poly(int32_t layer, uint32_t x4_bits) {
  const float points[8] = {0, 0, 0, 10, 10, 0, as_float(x4_bits), 10};
  const uint32_t colours[4] = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
  Draw2dPoly(4, points, nullptr, 0, colours, -1, 0, layer, 7.0f, 0.0f, 1.0f, 1.0f);
}

uint32_t ui2d_used(void) { return GameDraw2d.used; }

// A text command without a limit or options, at (x, y) given as float bits.
void ui2d_text(const char* text, int32_t mode, int32_t layer, int32_t size, uint32_t x_bits, uint32_t y_bits) {
  Draw2dText(text, 0xFF00FFFF, mode, 0, layer, size, nullptr, as_float(x_bits), as_float(y_bits));
}

// The front pass into a display list of its own; 0 when the list overflowed.
int32_t ui2d_flush_front(void) {
  GeListWriter* writer = gu_list();
  ge_list_begin(writer, ui2d_list, sizeof ui2d_list / 4);
  Draw2dFlushFront();
  return writer->overflow ? 0 : 1;
}
void* ui2d_alloc(uint32_t bytes) { return Draw2dAlloc(bytes); }

// The words the last pass wrote into the test's list (at most `max`) at `out`; their number.
uint32_t ui2d_list_words(uint32_t* out, uint32_t max) {
  const uint32_t n = static_cast<uint32_t>(ge_list_size(gu_list()));
  const uint32_t count = n < max ? n : max;
  memcpy(out, ui2d_list, count * 4);
  return count;
}

// The display-list words that Draw2dApplyMode writes for each of `count` modes in one pass;
// the words written at `out`, -1 when the list overflowed.
int32_t ui2d_mode_words(const uint32_t* modes, uint32_t count, uint32_t* out) {
  GeListWriter* writer = gu_list();
  ge_list_begin(writer, ui2d_list, sizeof ui2d_list / 4);
  Draw2dPassBegin();
  const size_t start = ge_list_size(writer);
  for (uint32_t i = 0; i < count; ++i) {
    Draw2dApplyMode(modes[i]);
    ge_list_command(writer, 0, i);  // a marker between the modes' words
  }
  const size_t end = ge_list_size(writer);
  Draw2dPassEnd();
  if (writer->overflow) return -1;
  memcpy(out, ui2d_list + start, (end - start) * 4);
  return static_cast<int32_t>(end - start);
}

// Registers `count` slots with ids from `first`, each over one zeroed entry; the last result.
int32_t ui2d_register(uint32_t first, uint32_t count) {
  int32_t result = 0;
  for (uint32_t i = 0; i < count; ++i) result = TexRegisterEmpty(1, first + i, nullptr);
  return result;
}

void ui2d_term(void) { Draw2dTerm(); }

Layout* ui2d_current(void) { return LytCurrent; }

// The glyph cache holding `count` entries (the rest empty) and the font's conversion buffer.
void ui2d_glyphs(const GlyphEntry* entries, uint32_t count) {
  FontCacheReset();
  memcpy(GameGlyphs.entries, entries, count * sizeof *entries);
  GameGlyphs.count = count;
  if (GameFont.conversion == nullptr) GameFont.conversion = static_cast<uint16_t*>(HeapAlloc(&MainHeap, kFontConversionBytes));
}

// The front lists' sprites (no other kind) as (layer, left, top, right, bottom, u0, v0, mode) at `out`, the
// quad's corners 0 and 3 plus the offset; their number.
uint32_t ui2d_text_quads(uint32_t* out) {
  uint32_t n = 0;
  for (uint32_t layer = 0; layer < GameDraw2d.layer_count; ++layer) {
    for (const Draw2dCommand* c = GameDraw2d.front[layer].first; c != nullptr; c = c->next) {
      if (c->kind != kDraw2dKindSprite) continue;
      const auto* s = reinterpret_cast<const Draw2dSpriteCommand*>(c);
      const float words[] = {s->offset[0] + s->positions[0], s->offset[1] + s->positions[1],
                             s->offset[0] + s->positions[6], s->offset[1] + s->positions[7], s->uvs[0], s->uvs[1]};
      out[8 * n] = layer;
      memcpy(out + 8 * n + 1, words, sizeof words);
      out[8 * n + 7] = s->mode;
      ++n;
    }
  }
  return n;
}

uint32_t ui2d_wrap_degrees(uint32_t degrees_bits) {
  const float wrapped = LytWrapDegrees(as_float(degrees_bits));
  uint32_t out;
  memcpy(&out, &wrapped, sizeof out);
  return out;
}

int32_t ui2d_txt_scroll_period(int32_t box) { return GameTxt.scroll[box].period[0]; }

// A 16-part layout from `bytes` (16 x 944), its addresses (kind data, the flip-book's words)
// moved into the zeroed `scratch` of 4 KiB and bone links dropped, run for `frames` frames:
// update, the three passes into the test's list, reset. The most bytes the queue held, or -1
// when the layout cannot be made.
int32_t ui2d_fuzz_layout(const uint8_t* bytes, uint32_t frames, uint32_t step, uint32_t paused, uint8_t* scratch) {
  constexpr uint32_t kParts = 16, kScratchMask = 0xFF0;
  Layout* layout = LytCreate(kParts);
  if (layout == nullptr) return -1;
  memcpy(layout->parts, bytes, kParts * sizeof(LayoutPart));
  const uintptr_t base = reinterpret_cast<uintptr_t>(scratch);
  for (uint32_t i = 0; i < kParts; ++i) {
    LayoutPart& p = layout->parts[i];
    p.kind_data = static_cast<uint32_t>(base + (p.kind_data & kScratchMask));
    for (int k = 1; k <= 2; ++k) p.user_int[k] = static_cast<int32_t>(base + (static_cast<uint32_t>(p.user_int[k]) & kScratchMask));
    p.link_mode &= ~kLytLinkBone;
  }
  int32_t most = 0;
  for (uint32_t f = 0; f < frames; ++f) {
    LytUpdateParts(layout, nullptr, paused, step, 0, 0);
    if (static_cast<int32_t>(GameDraw2d.used) > most) most = static_cast<int32_t>(GameDraw2d.used);
    ge_list_begin(gu_list(), ui2d_list, sizeof ui2d_list / 4);
    Draw2dFlushBack();
    Draw2dFlush();
    Draw2dFlushFront();
    Draw2dReset();
  }
  LytFreeBlock(layout);
  return most;
}

// The records the menu widgets read, for the tests to fill: the ranking response and the
// kerning metrics.
RankResponse* ui2d_rank(void) { return &GameRankResponse; }
TextKernEntry* ui2d_kern_table(void) { return TextKernTable; }

void ui2d_loadout_flags(int32_t id, uint32_t flags) { AttachLoadouts[id].flags = flags; }
void ui2d_item_names(void* file, uint32_t size) {
  AttachNameTable = file;
  AttachNameTableSize = size;
}

// TextKernAdvance with its floats as bits.
uint32_t ui2d_kern(uint32_t pen_bits, uint32_t cell_bits, uint32_t scale_bits, const IdList* list, int32_t index) {
  const float pen = TextKernAdvance(as_float(pen_bits), as_float(cell_bits), as_float(scale_bits), list, index);
  uint32_t out;
  memcpy(&out, &pen, sizeof out);
  return out;
}

// The list of a kind for a player and the font flag the selector left (at `flag`).
const IdList* ui2d_id_list(int32_t player, int32_t kind, uint8_t* flag) {
  *flag = 1;
  return IdListSelect(player, kind, flag);
}

int32_t ui2d_txt_box(uint32_t capacity, uint32_t flags);
ModelInstance* ui2d_model_instance(const void* file, uint32_t size);
int32_t ui2d_model_bone(ModelInstance* instance, int32_t bone, int32_t which, float* out);
int32_t ui2d_model_send(void* task, uint32_t message, uint32_t code);
uint32_t ui2d_task_list(int32_t list, void** out, uint32_t max);
uint32_t ui2d_model_draw_list(const LytModelTask* task, int32_t translucent, int32_t* out);
void ui2d_set_pause(int32_t value);
int32_t ui2d_fuzz_widgets(const uint8_t* bytes, uint32_t size, uint32_t frames);
int32_t ui2d_fuzz_instances(const uint8_t* bytes, uint32_t size, uint32_t frames, uint32_t heap_bytes);
extern uint32_t ui2d_fuzz_made, ui2d_fuzz_fired;
void ui2d_set_view(const float* world);

void scn_entries(void);

void test_main(void) {
  scn_entries();
  const void* const entries[] = {
      reinterpret_cast<const void*>(ui2d_setup),   reinterpret_cast<const void*>(ui2d_op),
      reinterpret_cast<const void*>(ui2d_run),     reinterpret_cast<const void*>(ui2d_queued),
      reinterpret_cast<const void*>(ui2d_sprite),  reinterpret_cast<const void*>(ui2d_poly),
      reinterpret_cast<const void*>(ui2d_used),    reinterpret_cast<const void*>(ui2d_alloc),
      reinterpret_cast<const void*>(ui2d_mode_words), reinterpret_cast<const void*>(ui2d_register),
      reinterpret_cast<const void*>(ui2d_term),    reinterpret_cast<const void*>(ui2d_heap_used),
      reinterpret_cast<const void*>(LytCreate),    reinterpret_cast<const void*>(LytGetPart),
      reinterpret_cast<const void*>(TexFindSlot),  reinterpret_cast<const void*>(TexClearImageFlags),
      reinterpret_cast<const void*>(Draw2dFlushFront), reinterpret_cast<const void*>(Draw2dReset),
      reinterpret_cast<const void*>(LytFreeBlock), reinterpret_cast<const void*>(ui2d_current),
      reinterpret_cast<const void*>(ui2d_wrap_degrees), reinterpret_cast<const void*>(ui2d_image_quad),
      reinterpret_cast<const void*>(ui2d_digit_cell), reinterpret_cast<const void*>(ui2d_ascii_cell),
      reinterpret_cast<const void*>(LytKindFind), reinterpret_cast<const void*>(ui2d_battle),
      reinterpret_cast<const void*>(GoalSetFirstCount),
      reinterpret_cast<const void*>(ui2d_glyphs), reinterpret_cast<const void*>(ui2d_text_quads),
      reinterpret_cast<const void*>(TextDrawLine), reinterpret_cast<const void*>(TextDrawScaled),
      reinterpret_cast<const void*>(TextDrawLaidOut), reinterpret_cast<const void*>(ui2d_text),
      reinterpret_cast<const void*>(ui2d_flush_front), reinterpret_cast<const void*>(ui2d_update),
      reinterpret_cast<const void*>(ui2d_command), reinterpret_cast<const void*>(ui2d_list_words),
      reinterpret_cast<const void*>(ui2d_txt_box), reinterpret_cast<const void*>(ui2d_txt_scroll_period),
      reinterpret_cast<const void*>(TxtSetText), reinterpret_cast<const void*>(TxtInsertText),
      reinterpret_cast<const void*>(TxtFrame), reinterpret_cast<const void*>(TxtGetBox),
      reinterpret_cast<const void*>(TxtBoxParam), reinterpret_cast<const void*>(TxtSetAlign),
      reinterpret_cast<const void*>(TxtSetBoxScale), reinterpret_cast<const void*>(TxtRevealAll),
      reinterpret_cast<const void*>(TxtPause), reinterpret_cast<const void*>(TxtSetScroll),
      reinterpret_cast<const void*>(TxtIsRevealed), reinterpret_cast<const void*>(TxtCreateBox),
      reinterpret_cast<const void*>(TxtDeleteBox), reinterpret_cast<const void*>(ui2d_fuzz_layout),
      reinterpret_cast<const void*>(ui2d_bench_setup), reinterpret_cast<const void*>(ui2d_bench_frame),
      reinterpret_cast<const void*>(ui2d_battle_setup), reinterpret_cast<const void*>(ui2d_battle_frame),
      reinterpret_cast<const void*>(ui2d_battle_in_use),
      reinterpret_cast<const void*>(ui2d_model_instance), reinterpret_cast<const void*>(ui2d_model_bone),
      reinterpret_cast<const void*>(ui2d_model_send), reinterpret_cast<const void*>(ui2d_task_list),
      reinterpret_cast<const void*>(ui2d_model_draw_list),
      reinterpret_cast<const void*>(ui2d_set_pause), reinterpret_cast<const void*>(ui2d_set_view),
      reinterpret_cast<const void*>(LytModelTaskCreate), reinterpret_cast<const void*>(LytModelTaskCreateFront),
      reinterpret_cast<const void*>(LytModelBindMatPart), reinterpret_cast<const void*>(LytModelUnbindMat),
      reinterpret_cast<const void*>(LytModelSetMatFlags), reinterpret_cast<const void*>(LytModelMarkBonesDirty),
      reinterpret_cast<const void*>(BrkJoinIndex), reinterpret_cast<const void*>(BrkSegmentIndex),
      reinterpret_cast<const void*>(BrkNodeIndex), reinterpret_cast<const void*>(BrkPieceLit),
      reinterpret_cast<const void*>(ui2d_rule_entrants), reinterpret_cast<const void*>(ui2d_progress),
      reinterpret_cast<const void*>(WgtDrawIcon), reinterpret_cast<const void*>(ui2d_hud_state),
      reinterpret_cast<const void*>(ui2d_frames_clock), reinterpret_cast<const void*>(AdhocSetSessionForm),
      reinterpret_cast<const void*>(ProgSetEntryComputer), reinterpret_cast<const void*>(HudSideLockWord),
      reinterpret_cast<const void*>(TexRegisterEmpty), reinterpret_cast<const void*>(ChrTestTimedState),
      reinterpret_cast<const void*>(ChrInBoostMode), reinterpret_cast<const void*>(ChrHasBoostSlot),
      reinterpret_cast<const void*>(BtlLifeLeft),
      reinterpret_cast<const void*>(ui2d_rank), reinterpret_cast<const void*>(ui2d_kern_table),
      reinterpret_cast<const void*>(ui2d_kern), reinterpret_cast<const void*>(ui2d_id_list),
      reinterpret_cast<const void*>(ProgMode3Query), reinterpret_cast<const void*>(WgtDrawCodeText),
      reinterpret_cast<const void*>(RankGetEntry), reinterpret_cast<const void*>(RankGetResponse),
      reinterpret_cast<const void*>(ui2d_loadout_flags), reinterpret_cast<const void*>(ui2d_item_names),
      reinterpret_cast<const void*>(ui2d_fuzz_widgets), reinterpret_cast<const void*>(ui2d_fuzz_instances),
      reinterpret_cast<const void*>(&ui2d_fuzz_made), reinterpret_cast<const void*>(&ui2d_fuzz_fired),
      reinterpret_cast<const void*>(Draw2dPoolNew), reinterpret_cast<const void*>(Draw2dPoolFree),
      reinterpret_cast<const void*>(&GameDraw2dBatch), reinterpret_cast<const void*>(TexImageByName),
      reinterpret_cast<const void*>(TexRegisterPack)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}
