// Command 8: node strands made from a block of the script's data along a built-in path of
// nodes with the built-in radii, or along the script's own lists, and their fields.
#include "effects/commands/eft_cmd_objects.h"

namespace {

// The built-in paths, one after another: each a count, its nodes and a negative end (-1: the
// next path follows as another group, -2: the last group).
constexpr int32_t kPaths[] = {
    10, 15, 15, 14, 13, 5, 4, 19, 20, 21, 21, -1,  10, 21, 21, 20, 19, 4, 5, 13, 14, 15, 15, -1,
    7,  15, 15, 14, 13, 5, 4, 4, -1,                10, 21, 21, 20, 19, 4, 5, 13, 14, 15, 15, -1,
    10, 21, 21, 20, 19, 4, 5, 9, 10, 11, 11, -1,    10, 15, 15, 14, 13, 5, 4, 19, 20, 21, 21, -1,
    10, 11, 11, 10, 9, 5, 4, 19, 20, 21, 21, -1,    10, 21, 21, 20, 19, 4, 5, 13, 14, 15, 15, -1,
    10, 18, 18, 17, 16, 4, 5, 13, 14, 15, 15, -1,   9,  15, 15, 14, 13, 6, 9, 10, 11, 11, -2,
    9,  11, 11, 10, 9, 6, 13, 14, 15, 15, -2,       10, 15, 15, 14, 13, 5, 4, 19, 20, 21, 21, -1,
    10, 15, 15, 14, 13, 5, 4, 16, 17, 18, 18, -1,   5,  5, 13, 14, 15, 15, -1,
    5,  15, 15, 14, 13, 5, -1,                      9,  15, 14, 13, 5, 4, 19, 20, 21, 21, -1,
    9,  21, 21, 20, 19, 4, 5, 13, 14, 15, -1,       5,  7, 6, 9, 6, 7, -1,
    8,  3, 16, 17, 16, 19, 20, 19, 3, -2,           7,  9, 10, 11, 10, 11, 10, 9, -2,
    7,  13, 14, 15, 14, 15, 14, 13, -2,             4,  5, 13, 14, 15, -2,
    4,  5, 9, 10, 11, -2,                           5,  5, 4, 19, 20, 21, -2,
    5,  5, 4, 16, 17, 18, -2};
constexpr uint32_t kPathCount = 25;

// The radius of each node the paths name.
constexpr float kRadii[] = {0.0f,  0.0f,  0.0f, 0.2f,  0.2f,  0.2f,  0.2f,  0.3f, 0.12f, 0.12f, 0.1f,
                            0.12f, 0.12f, 0.12f, 0.1f, 0.12f, 0.12f, 0.1f, 0.1f, 0.12f, 0.1f, 0.1f};

constexpr int kPathWord = 3;

// Where path n starts in kPaths.
const int32_t* path(uint32_t n) {
  const int32_t* at = kPaths;
  for (uint32_t i = 0; i < n; ++i) at += at[0] + 2;
  return at;
}

EftStrands* strands_at(const uint32_t* cell) { return reinterpret_cast<EftStrands*>(EftAddress(*cell)); }

// 0: owner A, model B, the block at w0 naming its built-in path (none outside the 25); 1 with
// the node list at w1 and the radii at w2.
uint32_t* create(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 2);
  const uint32_t* w = in.next;
  const uint32_t* block = EftCmdDataPtr(context, w, caller);
  EftStrands* made = nullptr;
  if (sub == 1) {
    made = EftSpawnStrands(fighter_at(in.cells[0]), model_at(in.cells[1]), nullptr, block,
                           reinterpret_cast<const int32_t*>(EftCmdDataPtr(context, w + 1, caller)),
                           reinterpret_cast<const float*>(EftCmdDataPtr(context, w + 2, caller)));
  } else if (block[kPathWord] < kPathCount) {
    made = EftSpawnStrands(fighter_at(in.cells[0]), model_at(in.cells[1]), nullptr, block, path(block[kPathWord]), kRadii);
  }
  EftCmdSetResults(thread, EftWordOf(made), caller);
  return in.next + (sub == 1 ? 3 : 1);
}

// The changing rows 2-6.
constexpr RowShape kChanging[] = {{1, 0}, {1, 0}, {1, 2}, {3, 0}, {1, 2}};

uint32_t* change(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const RowShape shape = kChanging[sub - 2];
  const Instr in = fetch(context, thread, pc, caller, shape.operands);
  EftStrands* s = strands_at(in.cells[0]);
  const uint32_t* w = in.next;
  if (s == nullptr) return in.next + shape.words;
  switch (sub) {
    case 2: s->flags |= kEftObjAskFade; break;
    case 3: s->flags |= kEftObjAskEnd; break;
    case 4:
    case 5:
      s->loop_frames = static_cast<int32_t>(sub == 4 ? w[0] : *in.cells[1]);
      s->release_interval = static_cast<int16_t>(sub == 4 ? w[1] : *in.cells[2]);
      break;
    default: s->kind_flags = (s->kind_flags | w[0]) & ~w[1]; break;  // 6
  }
  return in.next + shape.words;
}

}  // namespace

extern "C" uint32_t* EftCmdStrands(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub <= 1) return create(context, thread, pc, sub, caller);
  if (sub <= 6) return change(context, thread, pc, sub, caller);
  return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 8");
}
