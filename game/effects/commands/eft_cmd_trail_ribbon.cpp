// Command 15: the trail ribbon made from a block of the script's data behind a model's node,
// with its history's length, and its fields while it lives.
#include "effects/commands/eft_cmd_objects.h"
#include "effects/system/eft_res_sets.h"

namespace {

EftTrail* trail_at(const uint32_t* cell) { return reinterpret_cast<EftTrail*>(EftAddress(*cell)); }

void set_texture(EftTrail* t, const uint32_t* w) {
  const TexDictItem* tex = EftResTexEntry(static_cast<int32_t>(w[0]), w[1], static_cast<int32_t>(w[2]));
  t->texture = tex != nullptr ? &tex->texture : nullptr;
  t->flags = (t->flags | kEftTrailImage) & ~kEftTrailScreen;
}

// 0: owner A, model B; the block at w0, node w1, the offset w2-w4 (floats as they stand), w5
// frames of w6 samples each, at most the whole history.
uint32_t* create(void* context, void* thread, uint32_t* pc, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 2);
  const uint32_t* w = in.next;
  const SdkVec3 offset = {EftFloat(w + 2), EftFloat(w + 3), EftFloat(w + 4)};
  EftTrail* t = EftSpawnTrailRibbon(fighter_at(in.cells[0]), model_at(in.cells[1]), static_cast<int32_t>(w[1]),
                                    &offset, EftCmdDataPtr(context, w, caller));
  if (t != nullptr) {
    const int32_t samples = static_cast<int32_t>(w[5] * w[6]);
    t->sample_count = samples < kEftTrailSamples ? samples : kEftTrailSamples;
    t->samples_per_frame = static_cast<int32_t>(w[6]);
  }
  EftCmdSetResults(thread, EftWordOf(t), caller);
  return in.next + 7;
}

// The changing rows 1-10.
constexpr RowShape kChanging[] = {{1, 3}, {1, 3}, {1, 1}, {2, 0}, {2, 0}, {1, 1}, {3, 0}, {1, 0}, {1, 0}, {3, 0}};

uint32_t* change(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const RowShape shape = kChanging[sub - 1];
  const Instr in = fetch(context, thread, pc, caller, shape.operands);
  EftTrail* t = trail_at(in.cells[0]);
  const uint32_t* w = in.next;
  if (t == nullptr) return in.next + shape.words;
  switch (sub) {
    case 1: set_texture(t, w); break;
    case 2:
      t->delay = static_cast<int16_t>(w[0]);
      t->life = static_cast<int16_t>(w[1]);
      t->fade_out = static_cast<int32_t>(w[2]);
      break;
    case 3: t->spin_angle = EftFloat(w); break;
    case 4: t->spin_angle = EftFloat(in.cells[1]); break;
    case 5:
      t->velocity = eft_cmd::vector_at(in.cells[1]);
      t->position = t->centres[0];
      t->flags |= kEftTrailFixedPoint;
      break;
    case 6: t->pass_mask = w[0]; break;
    case 7:
      t->centre_colour = *in.cells[1];
      t->edge_colour = *in.cells[2];
      break;
    case 8: t->flags |= kEftObjAskFade; break;
    case 9: t->flags |= kEftObjAskEnd; break;
    default:  // 10: the screen's picture
      t->flags = (t->flags | kEftTrailScreen) & ~kEftTrailImage;
      t->screen_u_scale = EftFloat(in.cells[1]);
      t->screen_v_scale = EftFloat(in.cells[2]);
      break;
  }
  return in.next + shape.words;
}

}  // namespace

extern "C" uint32_t* EftCmdTrailRibbon(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub == 0) return create(context, thread, pc, caller);
  if (sub <= 10) return change(context, thread, pc, sub, caller);
  return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 15");
}
