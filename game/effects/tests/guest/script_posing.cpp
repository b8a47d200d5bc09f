// Opcode 14's root position, posing and drawing rows on two hand-made models of two nodes that
// pose as a loaded model does (node states set up from the bones, node 0 the placement root,
// node 1 its child moved 7 along z): the root read and moved, a model posed by each word, each
// selected binding's model posed, a model drawn, each selected binding's model drawn. Ends with
// a mark.
#include "effects/script/eft_bindings.h"
#include "effects/script/eft_script.h"
#include "guest_test.h"
#include "posed_model.h"
#include "script_program.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/string.h"

namespace script_test {
namespace {

constexpr uint32_t kListWords = 512;
constexpr uint32_t kEvery = 0xFFFFFFFFu;  // B = -1: every binding

FIXED_ADDRESS PosedModel posed[2];
FIXED_ADDRESS uint32_t draw_list[kListWords];

void put_translation(const float* m) {
  for (int i = 12; i < 15; ++i) result_put(f32(m[i]));
}

// Model i's root bone's local and world translations, then node 1's world translation.
void put_pose(int i) {
  put_translation(posed[i].bones[0].local);
  put_translation(posed[i].bones[0].world);
  put_translation(posed[i].bones[1].world);
}

uint32_t model_word(int i) { return address(&posed[i].instance); }

// An instance whose bindings 0 and 1 are the two models (their own sources: nothing is given
// back when it is freed).
EftScript* start_on_both() {
  EftScript* s = EftScriptStart(0, 2, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  for (int i = 0; i < 2; ++i) s->bindings[i]->model = s->bindings[i]->source = &posed[i].instance;
  return s;
}

void put_vector(const int32_t* r) {
  for (int i = 0; i < 3; ++i) result_put(static_cast<uint32_t>(r[i]));
}

// 5 reads node 0's world position into r9-r11, placing the root first; 4 moves the placement
// so that the root lands on r5-r7; a null model takes the words and changes nothing.
void report_root_position(EftScript* s) {
  int32_t* r = s->threads[0]->r;
  make_posed(posed[0], 0.5f);
  result_put(run(s, {head(14, 5, kImm), model_word(0), 9}));
  put_vector(r + 9);
  const float to[3] = {4.0f, 5.0f, 6.0f};
  for (int i = 0; i < 3; ++i) r[5 + i] = static_cast<int32_t>(f32(to[i]));
  result_put(run(s, {head(14, 4, kImm), model_word(0), 5}));
  put_translation(posed[0].instance.matrices[kMdlPlacement]);
  put_pose(0);
  r[9] = r[10] = r[11] = 9;
  result_put(run(s, {head(14, 5, kImm), model_word(0), 9}));
  put_vector(r + 9);
  r[9] = r[10] = r[11] = 9;
  result_put(run(s, {head(14, 5, kImm), 0, 9}));
  result_put(run(s, {head(14, 4, kImm), 0, 5}));
  put_vector(r + 9);
}

// 14 on model 0 by W 2, 3 (nothing), 1 (the root placed, no bone rebuilt), 0 (the whole pose);
// a null model. 18 on binding 1 by W 1, on both by 3 (the whole pose), then on both by 2 after
// both placements moved (nothing).
void report_posing(EftScript* s) {
  make_posed(posed[0], 0.5f);
  const uint32_t words[] = {2, 3, 1, 0};
  for (const uint32_t w : words) {
    result_put(run(s, {head(14, 14, 0, kImm), model_word(0), w}));
    put_pose(0);
  }
  result_put(run(s, {head(14, 14, 0, kImm), 0, 0}));
  make_posed(posed[0], 0.5f);
  make_posed(posed[1], -1.0f);
  result_put(run(s, {head(14, 18, 0, kImm), 1, 1}));
  put_pose(0);
  put_pose(1);
  result_put(run(s, {head(14, 18, 0, kImm), kEvery, 3}));
  put_pose(0);
  put_pose(1);
  for (PosedModel& m : posed) m.instance.matrices[kMdlPlacement][12] += 10.0f;
  result_put(run(s, {head(14, 18, 0, kImm), kEvery, 2}));
  put_pose(0);
  put_pose(1);
}

// The words the instruction took and the words it put in a fresh display list.
void run_drawn(EftScript* s, const uint32_t* words, uint32_t n) {
  ge_list_begin(gu_list(), draw_list, kListWords);
  result_put(run_words(s, words, n));
  result_put(static_cast<uint32_t>(ge_list_size(gu_list())));
}

// 15 on model 0, then on model 1 hidden (drawing reads the root position, which places each
// root), a null model; 50 on both, then on binding 1 alone.
void report_drawing(EftScript* s) {
  make_posed(posed[0], 0.5f);
  make_posed(posed[1], -1.0f);
  posed[1].instance.flags |= kMdlHidden;
  for (int i = 0; i < 2; ++i) {
    const uint32_t draw[] = {head(14, 15, 0, kImm), model_word(i), 0};
    run_drawn(s, draw, 3);
    put_pose(i);
  }
  const uint32_t draw_none[] = {head(14, 15, 0, kImm), 0, 0};
  run_drawn(s, draw_none, 3);
  const uint32_t selections[] = {kEvery, 1};
  for (const uint32_t b : selections) {
    make_posed(posed[0], 0.5f);
    make_posed(posed[1], -1.0f);
    const uint32_t draw_each[] = {head(14, 50, 0, kImm), b};
    run_drawn(s, draw_each, 2);
    put_pose(0);
    put_pose(1);
  }
}

}  // namespace

void report_pose_rows() {
  EftScript* s = start_on_both();
  report_root_position(s);
  report_posing(s);
  report_drawing(s);
  result_put((s->flags & kEftFaulted) != 0);
  EftScriptFree(s);
  result_put(kMark);
}

}  // namespace script_test
