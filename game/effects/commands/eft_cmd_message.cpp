// Command 31: the effect message sent to a task list with its kill words (0, 1), and the
// model-node queries (10, the query named by the head word's top byte).
#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/commands/eft_cmd_cells.h"
#include "effects/objects/eft_object.h"
#include "effects/system/eft_kills.h"
#include "sdk/string.h"

namespace {

using eft_cmd::fighter_at;
using eft_cmd::Instr;
using eft_cmd::vector_at;

constexpr float kHundredth = 0.01f;
constexpr uint32_t kQueries = 7;

void put_vector(uint32_t* cell, const SdkVec3& v) {
  const float words[3] = {v.x, v.y, v.z};
  memcpy(cell, words, sizeof words);
}

// Code A, id B (a negative one: fighter C's owner id), owner C, list D; 1 sends to E tasks at
// most (0 every one) and keeps the owner only with a fighter's id.
uint32_t* send(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const Instr in = eft_cmd::fetch(context, thread, pc, caller, sub == 0 ? 4 : 5);
  const bool by_fighter = EftInt(in.cells[1]) < 0;
  GameSysWork.kill_code = *in.cells[0];
  GameSysWork.kill_target = by_fighter ? static_cast<uint32_t>(ChrOwnerId(fighter_at(in.cells[2]))) : *in.cells[1];
  GameSysWork.msg_owner = sub == 0 || by_fighter ? EftAddress(*in.cells[2]) : nullptr;
  TaskSendList(EftInt(in.cells[3]), kTaskMsgKill, sub == 0 ? 1 : *in.cells[4]);
  return in.next;
}

// The point w0-w2 (hundredths) through a node matrix, or zero without one.
SdkVec3 point_on(const SdkMat4* node, const uint32_t* w) {
  const SdkVec3 p = {EftFloat(w) * kHundredth, EftFloat(w + 1) * kHundredth, EftFloat(w + 2) * kHundredth};
  return node != nullptr ? EftObjPoint(node, &p) : SdkVec3{};
}

// Query n: its operands from `at`, its answer through the first; the word after the last.
uint32_t* query(void* context, void* thread, uint32_t* at, uint32_t n, int caller) {
  constexpr uint8_t kOperands[kQueries] = {6, 2, 3, 3, 3, 3, 3};
  constexpr uint8_t kWords[kQueries] = {0, 0, 3, 2, 3, 0, 0};
  uint32_t* cells[6] = {};
  uint32_t* next = EftCmdOperands(context, thread, cells, kOperands[n], at, caller);
  uint32_t* out = cells[0];
  const auto node_of_fighter = [&](int b, int c) { return eft_cmd::fighter_node(fighter_at(cells[b]), EftInt(cells[c])); };
  switch (n) {
    case 0: {
      const SdkMat4* m1 = node_of_fighter(1, 2);
      const SdkMat4* m2 = node_of_fighter(3, 4);
      if (m1 == nullptr || m2 == nullptr) break;
      const SdkVec3 p1 = eft_cmd::translation_of(*m1), p2 = eft_cmd::translation_of(*m2);
      const float t = EftFloat(cells[5]);
      put_vector(out, {p2.x + (p1.x - p2.x) * t, p2.y + (p1.y - p2.y) * t, p2.z + (p1.z - p2.z) * t});
      break;
    }
    case 1: *out = EftWordOf(eft_cmd::fighter_model(fighter_at(cells[1]))); break;
    case 2:
      if (const SdkMat4* m = node_of_fighter(1, 2)) put_vector(out, point_on(m, next));
      break;
    case 3:
      if (const SdkMat4* m = node_of_fighter(1, 2)) {
        put_vector(out, eft_cmd::angles_on(m, static_cast<int32_t>(next[0]), static_cast<int32_t>(next[1])));
      }
      break;
    case 4:
      if (const SdkMat4* m = eft_cmd::model_node(eft_cmd::model_at(cells[1]), EftInt(cells[2]))) put_vector(out, point_on(m, next));
      break;
    case 5: *out = EftWordOf(node_of_fighter(1, 2)); break;
    default: *out = EftWordOf(eft_cmd::model_node(eft_cmd::model_at(cells[1]), EftInt(cells[2]))); break;  // 6
  }
  return next + kWords[n];
}

}  // namespace

extern "C" uint32_t* EftCmdMessage(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub <= 1) return send(context, thread, pc, sub, caller);
  if (sub != 10) return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 31");
  // The head word's top byte names the query, not an operand: the operands start after it.
  const uint32_t n = *pc >> 24;
  if (n >= kQueries) return EftCmdMalformed(context, pc, caller, "no such node query of effect command 31");
  return query(context, thread, pc + 1, n, caller);
}
