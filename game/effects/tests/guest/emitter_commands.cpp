// Commands 25 and 26 from an effect script on data slot 3 of two hand-made definitions, a
// three-node model (node 1 turned a quarter about Z at (1, 2, 3), node 2 at (0, 0, 5)) and two
// fighters on it: the words each row takes, its results and the emitter fields it writes,
// null targets, missing nodes and the malformed rows. Parts end with marks.
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/commands/eft_commands.h"
#include "effects/common/eft_rand.h"
#include "effects/particles/eft_data_set.h"
#include "effects/particles/eft_emitter.h"
#include "effects/particles/eft_particle.h"
#include "effects/particles/eft_parfuncs.h"
#include "effects/system/eft_manager.h"
#include "files/res_cache.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "render3d/view/view_camera.h"
#include "fighters/stage_col_ray.h"
#include "script_program.h"
#include "test_data_slot.h"
#include "three_node_model.h"
#include "shared/fighter_object.h"

namespace script_test {
namespace {

constexpr uint32_t kSlot = 3;
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint32_t imm = kImm << 24;

FIXED_ADDRESS TestDefinitions definitions;
FIXED_ADDRESS ThreeNodeModel model;
FIXED_ADDRESS FighterObject fighter, rival;
FIXED_ADDRESS float place[4];
FIXED_ADDRESS alignas(16) SdkMat4 held;
FIXED_ADDRESS EftDataSet named_set;
FIXED_ADDRESS ResEntry named_entry;
FIXED_ADDRESS char path_name[16];

void make_fixture() {
  install_test_definitions(definitions, kSlot, {50, 30, 2.0f, 1.5f, 4.0f, 0x45});
  build_three_node_model(model);
  memset(&fighter, 0, sizeof fighter);
  memset(&rival, 0, sizeof rival);
  fighter.model = rival.model = address(&model.instance);
  fighter.action = 41;
}

EftScript* start() {
  EftScript* s = EftScriptStart(1, 0, 0, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  return s;
}

int32_t* regs(EftScript* s) { return s->threads[0]->r; }
EftpsEmitter* first_result(EftScript* s) { return reinterpret_cast<EftpsEmitter*>(static_cast<uintptr_t>(regs(s)[27])); }

// Both results: 1 for the emitter made (or the one given), else the word.
constexpr int kResultRegs[] = {27, 28};

void put_results(EftScript* s, const void* made) {
  for (const int r : kResultRegs) {
    const auto v = static_cast<uint32_t>(regs(s)[r]);
    result_put(made != nullptr && v == address(made) ? 1 : v);
  }
}

void put_emitter(const EftpsEmitter* e) {
  put_vec3(e->position);
  put_vec3(e->direction);
  put_vec3(e->local_offset);
  result_put(f32(e->life));
  result_put(e->particle_life);
  result_put(e->kind);
  result_put(e->owner == &fighter ? 1 : e->owner == nullptr ? 0 : 2);
  result_put(e->follow == nullptr ? 0 : e->follow == reinterpret_cast<const SdkMat4*>(model.bones[1].world) ? 1 : 2);
}

void put_row3(const SdkMat4& m, int r) {
  result_put(f32(m.rows[r].x));
  result_put(f32(m.rows[r].y));
  result_put(f32(m.rows[r].z));
}

uint32_t live_emitters() { return static_cast<uint32_t>(GameEftCounts.emitters); }

// Command 25's creating rows, then its set, slot and bulk rows.
void report_creating_rows() {
  EftScript* s = start();
  const uint32_t f = address(&fighter), m = address(&model.instance);
  const uint32_t off[] = {100, static_cast<uint32_t>(-50), 25};
  place[0] = 4.0f, place[1] = 5.0f, place[2] = 6.0f;
  // 8: at a vector, particle life 12: results 1 and the emitter; a null vector 0 and 0.
  result_put(run(s, {cmd(25, 8, kImm), address(place), kSlot, 0, 12}));
  EftpsEmitter* e = reinterpret_cast<EftpsEmitter*>(static_cast<uintptr_t>(regs(s)[28]));
  result_put(static_cast<uint32_t>(regs(s)[27]));
  result_put(e != nullptr && e->id != 0);
  put_emitter(e);
  result_put(run(s, {cmd(25, 8, kImm), 0, kSlot, 0, 12}));
  put_results(s, nullptr);
  // 9 at the fighter's node 1 with life 40; life -1 keeps the definition's; a null fighter,
  // a node without a matrix and a definition the slot lacks answer 0 and make nothing.
  result_put(run(s, {cmd(25, 9, kImm), f, kSlot, 1, 1, off[0], off[1], off[2], 40}));
  put_results(s, first_result(s));
  put_emitter(first_result(s));
  result_put(run(s, {cmd(25, 9, kImm), f, kSlot, 1, 1, off[0], off[1], off[2], kNone}));
  put_emitter(first_result(s));
  const uint32_t before = live_emitters();
  result_put(run(s, {cmd(25, 9, kImm), 0, kSlot, 1, 1, off[0], off[1], off[2], 40}));
  put_results(s, nullptr);
  result_put(run(s, {cmd(25, 9, kImm), f, kSlot, 1, 7, off[0], off[1], off[2], 40}));
  put_results(s, nullptr);
  result_put(run(s, {cmd(25, 9, kImm), f, kSlot, 5, 1, off[0], off[1], off[2], 40}));
  put_results(s, nullptr);
  result_put(live_emitters() - before);
  // 10: a local matrix at node 1's point facing down node 1's turn of angles (0, 0).
  result_put(run(s, {cmd(25, 10, kImm), f, kSlot, 0, 1, off[0], off[1], off[2], 1, 0, 0, 0}));
  e = first_result(s);
  put_emitter(e);
  for (int r = 0; r < 4; ++r) put_row3(e->local, r);
  // 11 on the model (no owner); 12 with a direction from node 1; 13 and 19 following node 1.
  result_put(run(s, {cmd(25, 11, kImm), m, kSlot, 0, 1, off[0], off[1], off[2], 9}));
  put_emitter(first_result(s));
  result_put(run(s, {cmd(25, 12, kImm), m, kSlot, 0, 1, off[0], off[1], off[2], 1, 0, 0, 9}));
  put_emitter(first_result(s));
  result_put(run(s, {cmd(25, 13, kImm), f, kSlot, 0, 1, off[0], off[1], off[2], 0}));
  put_emitter(first_result(s));
  result_put(run(s, {cmd(25, 19, kImm), m, kSlot, 0, 1, off[0], off[1], off[2], 0}));
  put_emitter(first_result(s));
  // 14: the inverse of the quarter-turned matrix turned back about Z by 90 degrees: the unit
  // rotation, its translation the matrix's point of the offset.
  memcpy(&held, model.bones[1].world, sizeof held);
  result_put(run(s, {cmd(25, 14, kImm), address(&held), kSlot, 0, off[0], off[1], off[2], 0, 0, f32(90.0f), 3}));
  e = first_result(s);
  put_emitter(e);
  for (int r = 0; r < 4; ++r) put_row3(e->local, r);
  // 23 following a matrix; 18, 20 and 24 with drawn offsets (zero ranges), 18 on a drawn node
  // the model lacks: the emitter made, the results left as they were.
  result_put(run(s, {cmd(25, 23, kImm), address(model.bones[1].world), kSlot, 0, off[0], off[1], off[2], 5}));
  put_emitter(first_result(s));
  result_put(run(s, {cmd(25, 24, kImm), f, kSlot, 0, 1, 0, 0, 0, 6}));
  put_emitter(first_result(s));
  regs(s)[27] = regs(s)[28] = 7;
  const uint32_t made = live_emitters();
  result_put(run(s, {cmd(25, 18, kImm), f, kSlot, 0, 0, 0, 0, 6}));
  put_results(s, nullptr);
  result_put(live_emitters() - made);
  result_put(run(s, {cmd(25, 20, kImm), 0, kSlot, 0, 0, 0, 0, 6}));
  put_results(s, nullptr);
  EftScriptFree(s);
}

// 25: without a target at the local matrix's translation plus the offset; with one, its frame
// turned to face away from the target along the floor.
void report_facing() {
  EftScript* s = start();
  const uint32_t f = address(&fighter);
  const uint32_t raw[] = {f32(0.5f), f32(0.25f), f32(-1.0f)};
  result_put(run(s, {cmd(25, 25, kImm), f, kSlot, 0, 1, raw[0], raw[1], raw[2], 0, 0, 0, 8}));
  put_results(s, first_result(s));
  EftpsEmitter* e = first_result(s);
  put_emitter(e);
  result_put(e->frame == nullptr);
  fighter.target = address(&rival);
  // The rival's node 2 lies on the fighter's own: along node 0's Z axis.
  result_put(run(s, {cmd(25, 25, kImm), f, kSlot, 0, 2, raw[0], raw[1], raw[2], 0, 0, 0, kNone}));
  e = first_result(s);
  put_emitter(e);
  result_put(e->frame != nullptr);
  for (int r = 0; r < 4; ++r) put_row3(e->frame->matrix, r);
  fighter.target = 0;
  EftpsEmitterDetachFrame(e);
  EftScriptFree(s);
}

// 0, 1, 2, 22: data sets by name and slots; 15, 16, 17: frames; 100, 101; 4 and the rest.
void report_sets_and_frames() {
  EftScript* s = start();
  // An inline name of 3 characters takes one word, of 4 two; the entry's data answers.
  memcpy(&program[2], "abc", 4);
  named_entry.data = &named_set;
  ResSetNext(&named_entry, 0);
  result_put(run(s, {cmd(25, 0, kImm), 0x20, 0, 0x00636261u}));
  put_results(s, &named_set);
  ResSetNext(&named_entry, 0);
  result_put(run(s, {cmd(25, 0, kImm), 0x20, 0, 0x64636261u, 0}));
  put_results(s, &named_set);
  // The name at an address with the flags in B.
  memcpy(path_name, "wxyz", 5);
  ResSetNext(&named_entry, 0);
  result_put(run(s, {cmd(25, 0, kImm), address(path_name), 1, imm, 0x20}));
  put_results(s, &named_set);
  // A name of 64 characters stops the instance.
  uint32_t long_name[18];
  memset(long_name, 'a', 64);
  long_name[16] = 0;
  memset(program, 0, sizeof program);
  program[0] = cmd(25, 0, kImm), program[1] = 0x20, program[2] = 0;
  memcpy(&program[3], long_name, sizeof long_name);
  result_put(EftRunOp(s, s->threads[0], program) == nullptr);
  result_put((s->flags & kEftFaulted) != 0);
  EftScriptFree(s);
  s = start();
  // 22: slot 3 in use, slot 4 not, slot 300 none.
  const uint32_t slots[] = {kSlot, 4, 300};
  for (const uint32_t slot : slots) {
    result_put(run(s, {cmd(25, 22, kImm), slot}));
    put_results(s, nullptr);
  }
  // 1 and 2 on a null set take their words; 5 and 6, 7 their forms and words.
  result_put(run(s, {cmd(25, 1, kImm), 0, 1}));
  result_put(run(s, {cmd(25, 2, kImm), 0, imm, 5}));
  result_put(run(s, {cmd(25, 3, kImm), 0, imm, 100, 0, 3}));
  result_put(run(s, {cmd(25, 5, kImm), 9, 1}));
  result_put(run(s, {cmd(25, 6, 0), 9}));
  result_put(run(s, {cmd(25, 7, 0), 9, 9}));
  // 15: the frame (mode 2) of an emitter named by the word after the head, scaled by 3.
  result_put(run(s, {cmd(25, 8, kImm), address(place), kSlot, 1, kNone}));
  EftpsEmitter* e = reinterpret_cast<EftpsEmitter*>(static_cast<uintptr_t>(regs(s)[28]));
  result_put(e->particle_life);
  result_put(f32(e->life));
  result_put(run(s, {cmd(25, 15, 0), imm, address(e), 2, f32(3.0f)}));
  put_results(s, e);
  EftpsFrame* frame = e->frame;
  result_put(frame->mode);
  put_vec3(frame->scale);
  result_put(run(s, {cmd(25, 15, 0), imm, 0, 2, f32(3.0f)}));
  put_results(s, nullptr);
  // 16: attached to a second emitter, the second result the holders; a second time -1.
  result_put(run(s, {cmd(25, 8, kImm), address(place), kSlot, 0, kNone}));
  EftpsEmitter* borrower = reinterpret_cast<EftpsEmitter*>(static_cast<uintptr_t>(regs(s)[28]));
  regs(s)[27] = 7;
  for (int i = 0; i < 2; ++i) {
    result_put(run(s, {cmd(25, 16, 0), imm, address(borrower), imm, address(frame)}));
    put_results(s, nullptr);
  }
  // 17: the frame at the fighter's node 1 translation plus raw (1, 2, 3).
  result_put(run(s, {cmd(25, 17, kImm), address(&fighter), imm, address(frame), 1, f32(1.0f), f32(2.0f), f32(3.0f)}));
  put_vec3(frame->translation);
  EftpsEmitterDetachFrame(borrower);
  EftpsEmitterDetachFrame(e);
  // 100: a scale of 0.5 for 10 frames; 101 ends it (code 1016 on list 18).
  result_put(run(s, {cmd(25, 100, kImm), f32(0.5f), imm, 10}));
  result_put(f32(EftTimeScale()));
  result_put(run(s, {cmd(25, 101, 0)}));
  result_put(GameSysWork.kill_code);
  TaskSendList(18, kTaskStep, 0);
  result_put(f32(EftTimeScale()));
  // 4: every emitter gone; 21 the head word alone; sub-code 26 stops the instance.
  result_put(run(s, {cmd(25, 4, 0)}));
  result_put(live_emitters());
  result_put(run(s, {cmd(25, 21, 0)}));
  result_put(run(s, {cmd(25, 26, 0)}));
  result_put((s->flags & kEftFaulted) != 0);
  EftScriptFree(s);
}


FIXED_ADDRESS ViewCamera camera_view;

// Command 26 on an emitter it makes: each row's words, then the fields it wrote.
void report_particle_rows() {
  EftScript* s = start();
  int32_t* r = regs(s);
  const uint32_t f = address(&fighter), m = address(&model.instance);
  const auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
  // 0: made on list 0 from slot 3's definition 0, both results the emitter.
  result_put(run(s, {cmd(26, 0, kImm), 0, imm, kSlot, imm, 0}));
  EftpsEmitter* e = first_result(s);
  put_results(s, e);
  const uint32_t a = address(e);
  result_put(run(s, {cmd(26, 1, kImm), a, imm, f32(1.0f), imm, f32(2.0f), imm, f32(3.0f)}));
  put_vec3(e->position);
  r[5] = static_cast<int32_t>(f32(4.0f)), r[6] = static_cast<int32_t>(f32(5.0f)), r[7] = static_cast<int32_t>(f32(6.0f));
  result_put(run(s, {cmd(26, 2, kImm), a, 5u << 24}));
  put_vec3(e->position);
  result_put(run(s, {cmd(26, 3, kImm), a, 5u << 24}));
  put_vec3(e->direction);
  // 4: row 1 of the quarter turn, row 0 negated (w0 -1), row 4 nothing.
  memcpy(&held, model.bones[1].world, sizeof held);
  const int32_t rows[] = {1, -1, 4};
  for (const int32_t row : rows) {
    result_put(run(s, {cmd(26, 4, kImm), a, imm, address(&held), u(row)}));
    put_vec3(e->direction);
  }
  result_put(run(s, {cmd(26, 5, kImm), a, imm, address(&held)}));
  put_vec3(e->position);
  // 6: a positive life taken, 0 not.
  const uint32_t lives[] = {25, 0};
  for (const uint32_t life : lives) {
    result_put(run(s, {cmd(26, 6, kImm), a, imm, life}));
    result_put(f32(e->life));
  }
  // 7, 8 on the fighter's node 1; 9, 10, 11 on the model's; 31, 32 by operands.
  const uint32_t off[] = {100, u(-50), 25};
  e->position = e->direction = {};
  result_put(run(s, {cmd(26, 7, kImm), a, imm, f, 1, off[0], off[1], off[2]}));
  put_emitter(e);
  e->position = {};
  result_put(run(s, {cmd(26, 8, kImm), a, imm, f, 1, off[0], off[1], off[2], 1, 0, 0}));
  put_emitter(e);
  e->position = e->direction = {};
  e->owner = nullptr;
  result_put(run(s, {cmd(26, 9, kImm), a, imm, m, 1, off[0], off[1], off[2]}));
  result_put(run(s, {cmd(26, 10, kImm), a, imm, m, 1, 0, 0}));
  put_emitter(e);
  e->position = e->direction = {};
  result_put(run(s, {cmd(26, 11, kImm), a, imm, m, 1, off[0], off[1], off[2], 1, 0, 0}));
  put_emitter(e);
  e->position = e->direction = {};
  result_put(run(s, {cmd(26, 31, kImm), a, imm, f, imm, off[0], imm, off[1], imm, off[2], imm, 1}));
  result_put(run(s, {cmd(26, 32, kImm), a, imm, f, imm, 0, imm, 0, imm, 1}));
  put_emitter(e);
  // A null emitter and a null fighter take the same words and change nothing.
  e->position = {};
  result_put(run(s, {cmd(26, 7, kImm), 0, imm, f, 1, off[0], off[1], off[2]}));
  result_put(run(s, {cmd(26, 7, kImm), a, imm, 0, 1, off[0], off[1], off[2]}));
  put_vec3(e->position);
  // 12 and 53: set then clear bits of the rules and of the kind.
  e->rules = 0x1, e->kind = 0x1;
  result_put(run(s, {cmd(26, 12, kImm), a, imm, 0x30, imm, 0x11}));
  result_put(run(s, {cmd(26, 53, kImm), a, imm, 0x30, imm, 0x11}));
  result_put(e->rules);
  result_put(e->kind);
  // 13, 14, 15, 56 follow node 1 (a fighter's, a model's, a matrix, the fighter's by operand).
  const uint32_t follows[] = {13, 14};
  for (const uint32_t sub : follows) {
    e->follow = nullptr, e->kind = 0;
    result_put(run(s, {cmd(26, sub, kImm), a, imm, sub == 13 ? f : m, 1}));
    put_emitter(e);
  }
  e->follow = nullptr, e->kind = 0;
  result_put(run(s, {cmd(26, 15, kImm), a, imm, address(model.bones[1].world)}));
  result_put(run(s, {cmd(26, 15, kImm), a, imm, 0}));
  put_emitter(e);
  e->follow = nullptr, e->kind = 0;
  result_put(run(s, {cmd(26, 56, kImm), a, imm, f, imm, 1}));
  put_emitter(e);
  result_put(run(s, {cmd(26, 16, kImm), a, f32(1.0f), f32(2.0f), f32(3.0f)}));
  put_vec3(e->local_offset);
  // 17 pauses, 18 resumes, 19 stops.
  result_put(run(s, {cmd(26, 17, kImm), a}));
  result_put(e->flags & kEmitterPaused);
  result_put(run(s, {cmd(26, 18, kImm), a}));
  result_put(e->flags & kEmitterPaused);
  // 22 and 38 set the owner; 55 records its action.
  result_put(run(s, {cmd(26, 22, kImm), a, imm, 0}));
  result_put(e->owner == nullptr);
  result_put(run(s, {cmd(26, 38, kImm), a, imm, f}));
  result_put(e->owner == &fighter);
  result_put(run(s, {cmd(26, 55, kImm), a, imm, f}));
  result_put(u(e->owner_action));
  result_put(e->rules & 0x40000);
  // 23 on the ground under the fighter's node point.
  result_put(run(s, {cmd(26, 23, kImm), a, imm, f, 1, off[0], off[1], off[2]}));
  SdkVec3 under = {1.5f, 3.0f, 3.25f};
  under.y = StgColGroundHeight(&under);
  result_put(e->position.x == under.x && e->position.y == under.y && e->position.z == under.z);
  // 24, 57, 58: the rate set, read into r8, doubled; 64, 59, 66 the radius; 42, 63 the size.
  result_put(run(s, {cmd(26, 24, kImm), a, imm, f32(3.5f)}));
  result_put(run(s, {cmd(26, 58, kImm), a, imm, f32(2.0f)}));
  result_put(run(s, {cmd(26, 57, kImm), a, 8u << 24}));
  result_put(u(r[8]));
  result_put(run(s, {cmd(26, 64, kImm), a, imm, f32(1.5f)}));
  result_put(run(s, {cmd(26, 59, kImm), a, imm, f32(2.0f)}));
  result_put(run(s, {cmd(26, 66, kImm), a, imm, f32(0.25f)}));
  result_put(f32(e->radius));
  result_put(run(s, {cmd(26, 42, kImm), a, imm, f32(2.5f)}));
  result_put(f32(e->size));
  result_put(run(s, {cmd(26, 63, kImm), a, imm, f32(0.75f)}));
  result_put(f32(e->size));
  // 25: the current view's frame (no battle camera) applied to hundredths.
  memcpy(ViewMatrix(&camera_view), model.bones[1].world, sizeof(SdkMat4));
  ViewCamera* const current = GameView.current;
  GameView.current = &camera_view;
  result_put(run(s, {cmd(26, 25, kImm), a, imm, off[0], imm, off[1], imm, off[2]}));
  put_vec3(e->position);
  GameView.current = current;
  // 26: no frame; 60 the id; 67 the life truncated.
  e->life = 12.75f;
  result_put(run(s, {cmd(26, 26, kImm), a}));
  put_results(s, nullptr);
  result_put(run(s, {cmd(26, 60, kImm), a}));
  result_put(u(r[27]) == e->id && u(r[28]) == e->id);
  result_put(run(s, {cmd(26, 67, kImm), a}));
  put_results(s, nullptr);
  // 62 and 65 write the direction and the position into r8-r10.
  e->direction = {7.0f, 8.0f, 9.0f};
  result_put(run(s, {cmd(26, 62, kImm), a, 8u << 24}));
  put_vec3({EftFloat(reinterpret_cast<uint32_t*>(&r[8])), EftFloat(reinterpret_cast<uint32_t*>(&r[9])),
            EftFloat(reinterpret_cast<uint32_t*>(&r[10]))});
  result_put(run(s, {cmd(26, 65, kImm), a, 8u << 24}));
  put_vec3({EftFloat(reinterpret_cast<uint32_t*>(&r[8])), EftFloat(reinterpret_cast<uint32_t*>(&r[9])),
            EftFloat(reinterpret_cast<uint32_t*>(&r[10]))});
  // 41: position B and shape 0-2 from C.
  r[11] = static_cast<int32_t>(f32(0.5f)), r[12] = static_cast<int32_t>(f32(0.25f)), r[13] = static_cast<int32_t>(f32(0.125f));
  result_put(run(s, {cmd(26, 41, kImm), a, 5u << 24, 11u << 24}));
  put_vec3(e->position);
  put_vec3({e->shape[0], e->shape[1], e->shape[2]});
  // 50: the local matrix copied from the matrix held in B (form 0), form 2 nothing; 51 its
  // address into r8; 52 the kind bit alone.
  e->kind = 0;
  result_put(run(s, {cmd(26, 50, kImm), a, imm, address(&held), 0}));
  put_row3(e->local, 3);
  result_put(e->kind);
  e->kind = 0;
  result_put(run(s, {cmd(26, 50, kImm), a, imm, address(&held), 2}));
  result_put(e->kind);
  result_put(run(s, {cmd(26, 51, kImm), a, 8u << 24}));
  result_put(u(r[8]) == address(&e->local));
  result_put(run(s, {cmd(26, 52, kImm), a}));
  result_put(e->kind);
  // 35 and 36 on the particle program's first two bytes; 37 the bound functions.
  result_put(run(s, {cmd(26, 35, kImm), a, imm, 0x1234}));
  result_put(e->program[0] | (e->program[1] << 8));
  result_put(run(s, {cmd(26, 36, kImm), a, imm, 0}));
  result_put(e->program[0] | (e->program[1] << 8));
  result_put(run(s, {cmd(26, 37, kImm), a, imm, 1}));
  result_put(e->parfuncs == EftpsGetParfunc(1));
  // 39: attach point 2 takes the matrix, number 8 nothing; 40 releases them.
  result_put(run(s, {cmd(26, 39, kImm), address(&held), imm, 2}));
  result_put(run(s, {cmd(26, 39, kImm), address(&held), imm, 8}));
  result_put(GameEftAttach[2].matrix == &held);
  result_put(run(s, {cmd(26, 40, 0)}));
  result_put(GameEftAttach[2].matrix == nullptr);
  // 33 and 34 make emitters following the matrix (34 with a local offset).
  result_put(run(s, {cmd(26, 33, kImm), 0, imm, kSlot, imm, 1, imm, address(model.bones[1].world)}));
  put_results(s, first_result(s));
  put_emitter(first_result(s));
  result_put(run(s, {cmd(26, 34, kImm), 0, imm, kSlot, imm, 1, imm, address(model.bones[1].world), f32(1.0f),
                     f32(2.0f), f32(3.0f)}));
  put_emitter(first_result(s));
  // The slot rows take their words; 19 stops; 61 kills by id.
  result_put(run(s, {cmd(26, 20, kImm), 9, imm, 9}));
  result_put(run(s, {cmd(26, 21, kImm), 9, imm, 9}));
  result_put(run(s, {cmd(26, 28, kImm), 9, imm, 9}));
  result_put(run(s, {cmd(26, 29, kImm), 9, imm, 9}));
  result_put(run(s, {cmd(26, 30, kImm), 9, imm, 9, imm, 0, imm, 0}));
  result_put(run(s, {cmd(26, 19, kImm), a}));
  result_put(f32(e->life));
  result_put(f32(e->rate));
  const uint32_t before = live_emitters();
  result_put(run(s, {cmd(26, 61, kImm), e->id, 0}));
  result_put(before - live_emitters());
  // 43 and 68 stop the instance.
  result_put(run(s, {cmd(26, 43, kImm), a}));
  result_put((s->flags & kEftFaulted) != 0);
  EftScriptFree(s);
  s = start();
  result_put(run(s, {cmd(26, 68, kImm), a}));
  result_put((s->flags & kEftFaulted) != 0);
  EftScriptFree(s);
}

}  // namespace

void report_emitter_commands() {
  make_fixture();
  report_creating_rows();
  result_put(kMark);
  report_facing();
  result_put(kMark);
  report_sets_and_frames();
  result_put(kMark);
  report_particle_rows();
  result_put(kMark);
  EftpsEmitterKillAll();
  result_put(live_emitters());
  result_put(static_cast<uint32_t>(GameEftCounts.frames));
  result_put(kMark);
}

}  // namespace script_test
