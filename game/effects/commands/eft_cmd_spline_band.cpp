// Command 10: the spline band made from a block and its node entries in the script's data,
// its node records placed on a model's or a fighter's nodes, and its fields while it lives.
#include "effects/commands/eft_cmd_objects.h"
#include "effects/system/eft_res_sets.h"
#include "render3d/model/model_instance.h"

namespace {

constexpr float kHundredth = 0.01f;

EftSplineBand* band_at(const uint32_t* cell) { return reinterpret_cast<EftSplineBand*>(EftAddress(*cell)); }

// 0: owner A, model B; the block at w0, its node entries at w1.
uint32_t* create(void* context, void* thread, uint32_t* pc, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 2);
  EftSplineBand* b = EftSpawnSplineBand(fighter_at(in.cells[0]), model_at(in.cells[1]),
                                        EftCmdDataPtr(context, in.next, caller), EftCmdDataPtr(context, in.next + 1, caller));
  EftCmdSetResults(thread, EftWordOf(b), caller);
  return in.next + 2;
}

// Node record w0 (none past the chain) on node w1 with the offset w2-w4 and colour w5.
void place_node(EftSplineBand* b, const SdkMat4* node_matrix, const uint32_t* w) {
  EftSplineNode* node = EftSplineBandNode(b, static_cast<int32_t>(w[0]));
  if (node == nullptr) return;
  node->matrix = node_matrix;
  node->offset = {EftFloat(w + 2) * kHundredth, EftFloat(w + 3) * kHundredth, EftFloat(w + 4) * kHundredth};
  node->colour = w[5];
}

// The changing rows 1-7.
constexpr RowShape kChanging[] = {{1, 3}, {1, 0}, {1, 1}, {2, 6}, {2, 6}, {1, 4}, {1, 0}};

uint32_t* change(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const RowShape shape = kChanging[sub - 1];
  const Instr in = fetch(context, thread, pc, caller, shape.operands);
  EftSplineBand* b = band_at(in.cells[0]);
  const uint32_t* w = in.next;
  if (b == nullptr) return in.next + shape.words;
  switch (sub) {
    case 1:
      b->delay = static_cast<int16_t>(w[0]);
      b->life = static_cast<int16_t>(w[1]);
      b->fade_out = static_cast<int32_t>(w[2]);
      break;
    case 2: b->flags |= kEftObjAskFade; break;
    case 3: b->pass_mask = w[0]; break;
    case 4:
      if (ModelInstance* m = model_at(in.cells[1])) {
        place_node(b, reinterpret_cast<const SdkMat4*>(MdlNodeWorldMatrix(m, static_cast<int32_t>(w[1]))), w);
      }
      break;
    case 5:
      if (const FighterObject* f = fighter_at(in.cells[1])) place_node(b, eft_cmd::fighter_node(f, static_cast<int32_t>(w[1])), w);
      break;
    case 6: {
      const TexDictItem* tex = EftResTexEntry(static_cast<int32_t>(w[0]), w[1], static_cast<int32_t>(w[2]));
      b->texture = tex != nullptr ? &tex->texture : nullptr;
      b->texture_scale = EftFloat(w + 3);
      b->flags = (b->flags | kEftSplineImage) & ~kEftSplineScreen;
      break;
    }
    default: b->flags |= kEftObjAskEnd; break;  // 7
  }
  return in.next + shape.words;
}

}  // namespace

extern "C" uint32_t* EftCmdSplineBand(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub == 0) return create(context, thread, pc, caller);
  if (sub <= 7) return change(context, thread, pc, sub, caller);
  return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 10");
}
