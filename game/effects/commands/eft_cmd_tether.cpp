// Command 6: the tether made from a block of the script's data between two models' nodes (or
// the weapon trail, 14), its ends placed, and its fields while it lives.
#include "effects/commands/eft_cmd_objects.h"
#include "effects/common/eft_lookups.h"
#include "effects/objects/eft_weapon_trail.h"
#include "render3d/model/model_instance.h"

namespace {

using eft_cmd::matrix_at;

constexpr float kHundredth = 0.01f;
// Frame counts are stored multiplied by this, so 10 frames from the script become 2560.
constexpr int32_t kFrameTime = 256;
constexpr uint32_t kColourBits = 0x00FFFFFF;
// The entry of the tether's history whose x and y rows 24 and 25 overwrite.
constexpr int kLaggedMiddle = 11;

EftTether* tether_at(const uint32_t* cell) { return reinterpret_cast<EftTether*>(EftAddress(*cell)); }

SdkVec3 hundredths(const uint32_t* w) { return {EftFloat(w) * kHundredth, EftFloat(w + 1) * kHundredth, EftFloat(w + 2) * kHundredth}; }

// The tether keeps the pointer returned here, not a copy of the matrix. A null model gives a null
// matrix.
const SdkMat4* world_node(ModelInstance* model, uint32_t node) {
  return model != nullptr ? reinterpret_cast<const SdkMat4*>(MdlNodeWorldMatrix(model, static_cast<int32_t>(node))) : nullptr;
}

// Both ends on nodes of models A and B: node w0 and offset w1-w3, node w4 and offset w5-w7.
void place_ends(EftTether* t, ModelInstance* a, ModelInstance* b, const uint32_t* w) {
  // A null model leaves its end null while the offset is still written; row 10 comes here without
  // checking its models.
  t->end_a = world_node(a, w[0]);
  t->end_b = world_node(b, w[4]);
  t->offset_a = hundredths(w + 1);
  t->offset_b = hundredths(w + 5);
}

// 0, 1: owner A, models B and C, the block at w0 (1 then places both ends; none when the block
// ends on the models' bones and a model is null); 14: the weapon trail of owner A on models B,
// C and D (none without all three).
uint32_t* create(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const Instr in = fetch(context, thread, pc, caller, sub == 14 ? 4 : 3);
  const uint32_t* block = EftCmdDataPtr(context, in.next, caller);
  void* made = nullptr;
  if (sub == 14) {
    ModelInstance *b = model_at(in.cells[1]), *c = model_at(in.cells[2]), *d = model_at(in.cells[3]);
    if (b != nullptr && c != nullptr && d != nullptr) made = EftWeaponTrailCreate(fighter_at(in.cells[0]), b, c, d, block);
  } else if ((block[0] & kEftTetherNoBones) != 0 || (model_at(in.cells[1]) != nullptr && model_at(in.cells[2]) != nullptr)) {
    EftTether* t = EftSpawnTether(fighter_at(in.cells[0]), model_at(in.cells[1]), model_at(in.cells[2]), block);
    // The block's word is skipped, so place_ends sees node A at its w[0] and node B at its w[4].
    if (t != nullptr && sub == 1) place_ends(t, model_at(in.cells[1]), model_at(in.cells[2]), in.next + 1);
    made = t;
  }
  // Runs even when nothing was made, so the script's result registers are written on every path.
  EftCmdSetResults(thread, EftWordOf(made), caller);
  // Sub-code 1 has the block word plus eight placement words. They are stepped over even when no
  // tether was made, which keeps the script aligned on its next instruction.
  return in.next + (sub == 1 ? 9 : 1);
}

// Setting comes before clearing, so a bit in both masks ends up clear: 0101 with set 0010 and
// clear 0011 becomes 0111, then 0100.
void set_clear(uint32_t& word, const uint32_t* set, const uint32_t* clear) { word = (word | *set) & ~*clear; }

// The changing rows 2-25 (14 creates).
constexpr RowShape kChanging[] = {{1, 3}, {1, 0}, {1, 0}, {2, 1}, {1, 1}, {1, 1}, {1, 0}, {3, 3}, {3, 8}, {3, 6}, {5, 0},
                                  {1, 1}, {0, 0}, {2, 0}, {2, 0}, {3, 0}, {3, 0}, {3, 0}, {2, 0}, {2, 0}, {1, 0}, {1, 0},
                                  {2, 0}, {2, 0}};

uint32_t* change(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  // The table starts at sub-code 2, so sub-code 10 reads entry 8, {3, 8}. The {0, 0} entry holds
  // the place of 14 and keeps the later rows in step.
  const RowShape shape = kChanging[sub - 2];
  const Instr in = fetch(context, thread, pc, caller, shape.operands);
  EftTether* t = tether_at(in.cells[0]);
  const uint32_t* w = in.next;
  // With no tether the row has no effect, but its inline words must still be skipped.
  if (t == nullptr) return in.next + shape.words;
  switch (sub) {
    case 2:
      t->delay = static_cast<int32_t>(w[0]) * kFrameTime;
      t->life = static_cast<int32_t>(w[1]) * kFrameTime;
      t->fade_out = static_cast<int32_t>(w[2]) * kFrameTime;
      break;
    case 3:
    case 22: t->flags |= kEftObjAskFade; break;
    case 4:
    case 23: t->flags |= kEftObjAskEnd; break;
    case 5:
      t->sag = EftFloat(in.cells[1]) * kHundredth;
      t->lag = static_cast<int32_t>(w[0]);
      break;
    // Replaces the whole word, including any fade or end request already set; row 13 only adds
    // bits.
    case 6: t->flags = w[0]; break;
    case 7: t->pass_mask = w[0]; break;
    case 8: {
      // Only the low 24 bits are replaced and each colour keeps its top byte: 0x80112233 with
      // stage 0x445566 gives 0x80445566.
      const uint32_t stage = EftStageColour(0) & kColourBits;
      t->colour_a = (t->colour_a & ~kColourBits) | stage;
      t->colour_b = (t->colour_b & ~kColourBits) | stage;
      break;
    }
    case 9:
      // A null model clears the extra node and leaves the old offset in place.
      t->extra_node = world_node(model_at(in.cells[1]), *in.cells[2]);
      if (t->extra_node != nullptr) t->extra_offset = hundredths(w);
      break;
    case 10: place_ends(t, model_at(in.cells[1]), model_at(in.cells[2]), w); break;
    case 11:
      t->end_a = matrix_at(in.cells[1]);
      t->end_b = matrix_at(in.cells[2]);
      t->offset_a = hundredths(w);
      t->offset_b = hundredths(w + 3);
      break;
    case 12:
      // The operands alternate matrix and vector for each end, and these offsets are not scaled by
      // a hundredth here as those of rows 10 and 11 are.
      t->end_a = matrix_at(in.cells[1]);
      t->end_b = matrix_at(in.cells[3]);
      t->offset_a = eft_cmd::vector_at(in.cells[2]);
      t->offset_b = eft_cmd::vector_at(in.cells[4]);
      break;
    case 13: t->flags |= w[0]; break;
    case 15:
      t->end_b = matrix_at(in.cells[1]);
      EftCmdSetResults(thread, EftWordOf(t), caller);
      break;
    case 16:
      // Stored without the factor row 2 applies, so 2560 here equals 10 there.
      t->delay = EftInt(in.cells[1]);
      EftCmdSetResults(thread, EftWordOf(t), caller);
      break;
    case 17: set_clear(reinterpret_cast<uint32_t&>(t->state), in.cells[1], in.cells[2]); break;
    case 18:
    case 19: set_clear(t->pass_mask, in.cells[1], in.cells[2]); break;
    case 20: t->kill_code = EftInt(in.cells[1]); break;
    // The operand's cell is the destination here: the script reads the kill code back through it.
    case 21: *in.cells[1] = static_cast<uint32_t>(t->kill_code); break;
    case 24: t->history[kLaggedMiddle].x = EftFloat(in.cells[1]); break;
    default: t->history[kLaggedMiddle].y = static_cast<float>(*in.cells[1]); break;  // 25
  }
  return in.next + shape.words;
}

}  // namespace

extern "C" uint32_t* EftCmdTether(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  // Sub-code 14 has to be caught before the range test below, which would otherwise send it to
  // change.
  if (sub <= 1 || sub == 14) return create(context, thread, pc, sub, caller);
  if (sub <= 25) return change(context, thread, pc, sub, caller);
  return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 6");
}
