// Command 26: a live emitter's fields through operands: its place, direction and follow
// target from values, vectors, matrices, the nodes of fighters and models and the battle
// camera; its life, rate, size, radius, rules and kind; its owner, frame and particle program;
// pauses, stops and frees by emitter, slot and definition; the attach points.
#include "core/base/heap.h"
#include "core/base/math_utils.h"
#include "effects/commands/eft_cmd_cells.h"
#include "effects/particles/eft_data_set.h"
#include "effects/particles/eft_parfuncs.h"
#include "effects/particles/eft_particle.h"
#include "effects/system/eft_manager.h"
#include "fighters/chr_script_utils.h"
#include "fighters/stage_col_ray.h"
#include "render3d/view/battle_camera.h"
#include "render3d/view/view_camera.h"
#include "script/seq_records.h"
#include "shared/battle_state.h"
#include "battle/battle_state.h"

namespace {

using eft_cmd::emitter_at;
using eft_cmd::fetch;
using eft_cmd::fighter_at;
using eft_cmd::Instr;
using eft_cmd::matrix_at;
using eft_cmd::vector_at;

// Decodes an instruction in one place, then hands it to one of three handlers: by_slot for rows
// that take no emitter, by_node for rows that read a model's node, and on_emitter for the rest.
// The shape table gives the instruction's length, so the next word is known before the row runs,
// and a row that finds no emitter, model or node still leaves the script at the right place.
// Operand cells are pointers, which lets some rows write answers back through them.
constexpr uint8_t kProgramFrameFunction = 0xE1;

// Operand counts of sub-codes 0-67 (A included) and the inline words after them.
struct Shape {
  // Zero marks an empty row, except for row 40, which is valid without operands.
  uint8_t operands;
  uint8_t words;
};

// The counts must match what the handlers read. Row 8, {2, 7}, has the emitter and the fighter as
// operands, then a node, three offset words, a turning node and the two words given to angles_on:
// 1 + 3 + 1 + 2 = 7.
constexpr Shape kShapes[] = {
    {3, 0}, {4, 0}, {2, 0}, {2, 0}, {2, 1}, {2, 0}, {2, 0}, {2, 4}, {2, 7}, {2, 4},   // 0-9
    {2, 3}, {2, 7}, {3, 0}, {2, 1}, {2, 1}, {2, 0}, {1, 3}, {1, 0}, {1, 0}, {1, 0},   // 10-19
    {2, 0}, {2, 0}, {2, 0}, {2, 4}, {2, 0}, {4, 0}, {1, 0}, {2, 4}, {2, 0}, {2, 0},   // 20-29
    {4, 0}, {6, 0}, {5, 0}, {4, 0}, {4, 3}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0},   // 30-39
    {0, 0}, {3, 0}, {2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},   // 40-49
    {2, 1}, {2, 0}, {1, 0}, {3, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 0}, {2, 0}, {2, 0},   // 50-59
    {1, 0}, {1, 1}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {1, 0}};                 // 60-67
constexpr int kRows = sizeof kShapes / sizeof kShapes[0];

// The empty rows among 0-67.
bool known(uint32_t sub) { return sub < kRows && (sub == 40 || (kShapes[sub].operands != 0)); }

// The rows that do not work on an emitter A.
bool without_emitter(uint32_t sub) {
  // These rows have to be picked out before emitter_at runs, because their first cell holds
  // something else, such as the matrix address of row 39; row 40 fetches nothing and its cells
  // stay null.
  return sub == 0 || sub == 20 || sub == 21 || (sub >= 28 && sub <= 30) || sub == 33 || sub == 34 || sub == 39 ||
         sub == 40 || sub == 61;
}

// Writes three consecutive words, so the operand must name a place with room for all of them.
void set_vec(uint32_t* cell, const SdkVec3& v) {
  EftSetFloat(cell, v.x);
  EftSetFloat(cell + 1, v.y);
  EftSetFloat(cell + 2, v.z);
}

// The offset is in hundredths and in the node's own space: words 100, 0, -50 mean the point (1, 0,
// -0.5) before the node matrix is applied.
SdkVec3 point_on(const SdkMat4* node, const uint32_t* offset_words) {
  const SdkVec3 offset = EftCmdOffset(offset_words);
  SdkVec3 p;
  MtxTransformPoint(&p, node, &offset);
  return p;
}

// Keeps the matrix's address, not its values, so the matrix must outlive its use by the emitter. A
// null matrix leaves the earlier target and flag as they were.
void follow(EftpsEmitter* e, const SdkMat4* matrix) {
  if (matrix == nullptr) return;
  e->follow = matrix;
  e->kind |= kDefFollow;
}

// The battle's camera view when the battle has one, else the current view.
ViewCamera* battle_view(void) {
  if (GameBattle.camera != 0) return &reinterpret_cast<BattleCamera*>(EftAddress(GameBattle.camera))->view;
  return ViewGetCurrent();
}

// Attach point n (0-7) takes the matrix; a block it owned is given back.
void attach_point_set(uint32_t n, SdkMat4* matrix) {
  // n is unsigned, so a negative script value becomes a large one and is ignored here too.
  if (n >= kAttachPoints) return;
  EftAttachPoint& point = GameEftAttach[n];
  if (point.owned != 0) HeapFree(&MainHeap, point.matrix);
  // The new matrix is the script's own, so it is marked as not owned and a later release will not
  // free it.
  point.owned = 0;
  point.matrix = matrix;
}

void attach_points_release(void) {
  for (EftAttachPoint& point : GameEftAttach) {
    if (point.owned != 0) HeapFree(&MainHeap, point.matrix);
    // Clearing the entry also drops its owned mark, so a second release does not free the same
    // block again.
    point = {};
  }
}

// The rows that need no emitter: creations, slot-wide stops and frees, attach points.
void by_slot(uint32_t sub, uint32_t* const* c, const uint32_t* w, void* thread, int caller) {
  switch (sub) {
    case 0: EftCmdSetResults(thread, EftWordOf(EftpsEmitterCreate(*c[0], *c[1], *c[2])), caller); break;
    case 20: EftpsFreeParticlesInSlots(*c[0], *c[1]); break;
    case 21: EftpsStopEmittersInSlots(*c[0], *c[1]); break;
    case 28: EftpsFreeParticlesOf(*c[0], *c[1]); break;
    case 29: EftpsStopEmittersOf(*c[0], *c[1]); break;
    case 30: EftpsSetEmitterRules(*c[0], *c[1], *c[2], *c[3]); break;
    case 33:
    case 34: {
      EftpsEmitter* e = EftpsEmitterCreateFollow(*c[0], *c[1], *c[2], matrix_at(c[3]));
      // The offset needs a created emitter, but the result registers are set whether or not the
      // creation worked.
      if (e != nullptr && sub == 34) e->local_offset = vector_at(w);
      EftCmdSetResults(thread, EftWordOf(e), caller);
      break;
    }
    case 39: attach_point_set(*c[1], reinterpret_cast<SdkMat4*>(EftAddress(*c[0]))); break;
    case 40: attach_points_release(); break;
    // The id is cut to 16 bits: 0x10002 names emitter id 2.
    default: EftpsEmitterKillById(static_cast<uint16_t>(*c[0]), static_cast<int>(w[0])); break;  // 61
  }
}

// The rows that place emitter e or turn it by a fighter's or a model's nodes.
void by_node(uint32_t sub, EftpsEmitter* e, uint32_t* const* c, const uint32_t* w) {
  FighterObject* fighter = fighter_at(c[1]);
  // In rows 9, 10, 11 and 14 operand B is a model itself; in the others it is a fighter whose
  // model is looked up. Without a model nothing on the emitter changes.
  ModelInstance* model = sub == 9 || sub == 10 || sub == 11 || sub == 14 ? eft_cmd::model_at(c[1]) : eft_cmd::fighter_model(fighter);
  if (model == nullptr) return;
  switch (sub) {
    case 7:
    case 8:
    case 23: {
      const SdkMat4* node = eft_cmd::model_node(model, EftInt(w));
      if (node == nullptr) return;
      SdkVec3 p = point_on(node, w + 1);
      if (sub == 23) p.y = StgColGroundHeight(&p);
      e->position = p;
      e->owner = fighter;
      // Position and owner are already set by now, so a missing turning node in row 8 loses only
      // the direction.
      if (sub != 8) return;
      if (const SdkMat4* turn = eft_cmd::model_node(model, EftInt(w + 4))) e->direction = eft_cmd::angles_on(turn, EftInt(w + 5), EftInt(w + 6));
      return;
    }
    case 9:
    case 11: {
      // Unlike row 8, a missing position node does not stop row 11 from setting the direction, and
      // the owner is left alone.
      if (const SdkMat4* node = eft_cmd::model_node(model, EftInt(w))) e->position = point_on(node, w + 1);
      if (sub == 9) return;
      if (const SdkMat4* turn = eft_cmd::model_node(model, EftInt(w + 4))) e->direction = eft_cmd::angles_on(turn, EftInt(w + 5), EftInt(w + 6));
      return;
    }
    case 10:
      if (const SdkMat4* node = eft_cmd::model_node(model, EftInt(w))) e->direction = eft_cmd::angles_on(node, EftInt(w + 1), EftInt(w + 2));
      return;
    case 13:
    case 14: follow(e, eft_cmd::model_node(model, EftInt(w))); return;
    case 31:
      if (const SdkMat4* node = eft_cmd::model_node(model, EftInt(c[5]))) {
        // Operand cells are separate pointers, while point_on reads three words in a row, so the
        // values are gathered first.
        const uint32_t hundredths[3] = {*c[2], *c[3], *c[4]};
        e->position = point_on(node, hundredths);
      }
      return;
    case 32:
      if (const SdkMat4* node = eft_cmd::model_node(model, EftInt(c[4]))) e->direction = eft_cmd::angles_on(node, EftInt(c[2]), EftInt(c[3]));
      return;
    default: follow(e, eft_cmd::model_node(model, EftInt(c[2]))); return;  // 56
  }
}

// This list must agree with the cases of by_node, whose default would treat any other sub-code as
// row 56 and read its third operand.
bool node_row(uint32_t sub) {
  return (sub >= 7 && sub <= 11) || sub == 13 || sub == 14 || sub == 23 || sub == 31 || sub == 32 || sub == 56;
}

// The rows that read or write emitter e's own fields.
void on_emitter(uint32_t sub, EftpsEmitter* e, uint32_t* const* c, const uint32_t* w, void* thread, int caller) {
  // Meaningful only in rows with at least two operands.
  uint32_t* b = c[1];
  switch (sub) {
    case 1: e->position = {EftFloat(c[1]), EftFloat(c[2]), EftFloat(c[3])}; break;
    case 2: e->position = vector_at(b); break;
    case 3: e->direction = vector_at(b); break;
    case 4: {
      const SdkMat4* m = matrix_at(b);
      const int32_t n = EftInt(w);
      // A negative n names a row reversed, offset by one so that row 0 can be reversed as well: -1
      // is row 0 negated, -3 is row 2 negated.
      const float* row = m != nullptr ? MathMatRow(const_cast<float*>(&m->rows[0].x), n >= 0 ? n : -1 - n) : nullptr;
      const float sign = n >= 0 ? 1.0f : -1.0f;
      if (row != nullptr) e->direction = {sign * row[0], sign * row[1], sign * row[2]};
      break;
    }
    case 5:
      if (const SdkMat4* m = matrix_at(b)) e->position = eft_cmd::translation_of(*m);
      break;
    case 6:
      // Zero or a negative count keeps the current life.
      if (EftInt(b) > 0) e->life = static_cast<float>(EftInt(b));
      break;
    // Bits are set before others are cleared, so a bit in both masks ends up clear: rules 1 with B
    // 6 and C 4 gives 3.
    case 12: e->rules = (e->rules | *b) & ~*c[2]; break;
    case 15: follow(e, matrix_at(b)); break;
    case 16: e->local_offset = vector_at(w); break;
    case 17: EftpsEmitterPause(e); break;
    case 18: EftpsEmitterResume(e); break;
    case 19: EftpsStopEmitter(e); break;
    case 22:
    case 38: e->owner = fighter_at(b); break;
    case 24: e->rate = EftFloat(b); break;
    case 25: {
      ViewCamera* view = battle_view();
      if (view == nullptr) break;
      const uint32_t hundredths[3] = {*c[1], *c[2], *c[3]};
      // The point is worked out once; the emitter does not go on following the camera.
      e->position = point_on(ViewMatrix(view), hundredths);
      break;
    }
    case 26: EftCmdSetResults(thread, EftWordOf(e->frame), caller); break;
    case 27:
      if (auto* camera = reinterpret_cast<BattleCamera*>(EftAddress(*b))) {
        const SdkVec3 centre = EftCmdOffset(w);
        // The centre is in hundredths, but the fourth word is read as a plain float.
        EftpsSetEmitterCull(e, &camera->view, &centre, EftFloat(w + 3));
      }
      break;
    case 35:
    case 36: {
      auto* program = const_cast<uint8_t*>(e->program);
      if (program == nullptr) break;
      program[0] = kProgramFrameFunction;
      // Row 36 lowers the byte already there, modulo 256: 0x45 becomes 0x25 and 0x10 becomes 0xF0.
      program[1] = sub == 35 ? static_cast<uint8_t>(*b) : static_cast<uint8_t>(program[1] - 0x20);
      break;
    }
    case 37: e->parfuncs = EftpsGetParfunc(*b); break;
    case 41:
      e->position = vector_at(b);
      for (int i = 0; i < 3; ++i) e->shape[i] = EftFloat(c[2] + i);
      break;
    case 42:
    case 63: e->size = EftFloat(b); break;
    case 50: {
      // Form 1: the sixteen floats at B itself; form 0: the matrix B holds; others nothing.
      const SdkMat4* m = *w == 1 ? reinterpret_cast<const SdkMat4*>(b) : *w == 0 ? matrix_at(b) : nullptr;
      if (m == nullptr) break;
      // The matrix is copied here, so later changes to the source do not reach the emitter, unlike
      // a followed matrix.
      e->local = *m;
      e->kind |= kDefLocalMatrix;
      break;
    }
    // Hands out the address of the emitter's own matrix, valid only as long as the emitter is. A
    // script can fill it in and then turn it on with row 52.
    case 51: *b = EftWordOf(&e->local); break;
    case 52: e->kind |= kDefLocalMatrix; break;
    case 53: e->kind = static_cast<uint16_t>((e->kind | *b) & ~*c[2]); break;
    case 54: EftpsEmitterFreeParticles(e); break;
    case 55:
      if (const FighterObject* f = fighter_at(b)) {
        // Records the action the fighter is in at this moment; when B names no fighter, the rule
        // bit is not set either.
        e->owner_action = f->action;
        e->rules |= kRuleStopOnAction;
      }
      break;
    case 57: EftSetFloat(b, e->rate); break;
    case 58: e->rate *= EftFloat(b); break;
    case 59: e->radius *= EftFloat(b); break;
    case 60: EftCmdSetResults(thread, e->id, caller); break;
    case 62: set_vec(b, e->direction); break;
    case 64: e->radius = EftFloat(b); break;
    case 65: set_vec(b, e->position); break;
    case 66: e->radius += EftFloat(b); break;
    // The fraction is dropped, so 12.75 gives 12. Going through a signed integer keeps negative
    // values well defined.
    case 67: EftCmdSetResults(thread, static_cast<uint32_t>(static_cast<int32_t>(e->life)), caller); break;
    default: break;
  }
}

}  // namespace

extern "C" uint32_t* EftCmdParticle(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (!known(sub)) return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 26");
  const Shape shape = kShapes[sub];
  // With no operands to fetch, the next word is simply the one after the head word.
  const Instr in = shape.operands != 0 ? fetch(context, thread, pc, caller, shape.operands) : Instr{{}, pc + 1};
  uint32_t* const next = in.next + shape.words;
  if (without_emitter(sub)) {
    by_slot(sub, in.cells, in.next, thread, caller);
    return next;
  }
  EftpsEmitter* e = emitter_at(in.cells[0]);
  // A missing emitter is not an error: the row is skipped and the script carries on.
  if (e == nullptr) return next;
  if (node_row(sub)) by_node(sub, e, in.cells, in.next);
  else on_emitter(sub, e, in.cells, in.next, thread, caller);
  return next;
}
