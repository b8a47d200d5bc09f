// Command 1: the ring band made from a block of the script's data on a model's node, placed on
// nodes, turned and moved, and its fields while it lives.
#include "battle/battle_state.h"
#include "core/base/math_rotations.h"
#include "effects/commands/eft_cmd_objects.h"
#include "effects/common/eft_rand.h"
#include "effects/system/eft_res_sets.h"
#include "render3d/model/model_instance.h"
#include "sdk/math.h"

namespace {

using eft_cmd::vector_at;

// Angles count 65536 to a full turn, so a degree is 65536 / 360 = 182.04445 units and the quarter
// turn below is 16384.
constexpr float kHundredth = 0.01f, kAnglePerDegree = 182.04445f;
constexpr int32_t kQuarterTurn = 0x4000;

EftRingBand* band_at(const uint32_t* cell) { return reinterpret_cast<EftRingBand*>(EftAddress(*cell)); }

const SdkMat4* world_node(ModelInstance* model, uint32_t node) {
  return model != nullptr ? reinterpret_cast<const SdkMat4*>(MdlNodeWorldMatrix(model, static_cast<int32_t>(node))) : nullptr;
}

// The band's node matrix, and with kEftBandCopyNode its base a copy of it.
void follow(EftRingBand* b, const SdkMat4* node) {
  // The pointer itself is kept, so the node's matrix has to stay valid while the band refers to
  // it. A null node clears the pointer but leaves the base alone.
  b->node_matrix = node;
  if ((b->flags & kEftBandCopyNode) != 0 && node != nullptr) b->base = *node;
}

// 0: model A, node B; 8: fighter A, model B, node C. The block at w0.
uint32_t* create(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const Instr in = fetch(context, thread, pc, caller, sub == 0 ? 2 : 3);
  EftRingBand* b = EftSpawnRingBand(EftCmdDataPtr(context, in.next, caller));
  // With a null model the band is still made and returned, only without a node to follow.
  if (b != nullptr && sub == 0 && model_at(in.cells[0]) != nullptr) follow(b, world_node(model_at(in.cells[0]), *in.cells[1]));
  if (b != nullptr && sub == 8) {
    FighterObject* f = fighter_at(in.cells[0]);
    ModelInstance* m = model_at(in.cells[1]);
    const int32_t node = EftInt(in.cells[2]);
    // When B is the fighter's own model the node is looked up through the fighter; any other model
    // is asked for its world matrix directly.
    if (f != nullptr && eft_cmd::fighter_model(f) == m) {
      follow(b, eft_cmd::fighter_node(f, node));
    } else if (m != nullptr) {
      follow(b, world_node(m, static_cast<uint32_t>(node)));
    }
    // The owner is set even when A is null or no node was followed.
    b->owner = f;
  }
  EftCmdSetResults(thread, EftWordOf(b), caller);
  return in.next + 1;
}

// The band placed on nodes of a model: the point w1-w3 (hundredths) on node w0, facing angles
// (w5, w6) on node w4; 21 turns the frame a quarter about Y first. Nothing without both nodes.
void place_on_node(EftRingBand* b, ModelInstance* model, const FighterObject* fighter, const uint32_t* w, bool turn_y) {
  // A given fighter takes precedence, so callers pass either a fighter or a model and null for the
  // other.
  const auto node = [&](uint32_t n) {
    return fighter != nullptr ? eft_cmd::fighter_node(fighter, static_cast<int32_t>(n)) : world_node(model, n);
  };
  const SdkMat4* at = node(w[0]);
  const SdkMat4* facing = node(w[4]);
  // Both nodes are checked before the first write, so a failed placement leaves the band exactly
  // as it was.
  if (at == nullptr || facing == nullptr) return;
  // Row 11 reads the node matrix in preference to the base, so the pointer is dropped for the base
  // built here to count.
  b->node_matrix = nullptr;
  // The words are floats in hundredths: 250 becomes 2.5.
  const SdkVec3 offset = {EftFloat(w + 1) * kHundredth, EftFloat(w + 2) * kHundredth, EftFloat(w + 3) * kHundredth};
  const SdkVec3 p = EftObjPoint(at, &offset);
  const SdkVec3 d = eft_cmd::angles_on(facing, static_cast<int32_t>(w[5]), static_cast<int32_t>(w[6]));
  SdkMat4 m;
  // True only for a direction almost exactly along +Y. The frame then comes from the facing node
  // with a quarter turn about Y, not from d; a direction along -Y takes the other branch.
  const bool up = d.y > 0.9995f && fabsf(d.x) <= 0.0001f && fabsf(d.z) <= 0.0001f;
  if (up) {
    MathMatRotY(&m, facing, kQuarterTurn);
  } else {
    MtxFromDirection(&m, 2, 1, &d);
  }
  if (turn_y) MathMatRotY(&m, &m, -kQuarterTurn);
  // Turns do not commute, so the optional Y turn must stay ahead of this one.
  MathMatRotZ(&m, &m, -kQuarterTurn);
  // Written after the turns, so the point replaces any translation the matrix took from the facing
  // node.
  m.rows[3] = {p.x, p.y, p.z, 1.0f};
  b->base = m;
}

// Picks whole degrees and converts them to angle units with the sign reversed: 90 gives about
// -16384.
int32_t random_turn() { return -static_cast<int32_t>(static_cast<float>(EftRandInt(-180, 180)) * kAnglePerDegree); }

// The changing rows 1-21 (8 creates).
constexpr RowShape kChanging[] = {{2, 0}, {2, 0}, {3, 0}, {3, 0}, {2, 0}, {1, 1}, {1, 3}, {0, 0}, {2, 7}, {2, 0}, {1, 0},
                                  {1, 3}, {1, 3}, {1, 0}, {2, 7}, {2, 0}, {1, 2}, {1, 0}, {2, 0}, {2, 0}, {2, 7}};

uint32_t* change(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  // Entry 0 is row 1. Entry 7 is a filler for sub 8, which creates and does not come here.
  const RowShape shape = kChanging[sub - 1];
  const Instr in = fetch(context, thread, pc, caller, shape.operands);
  EftRingBand* b = band_at(in.cells[0]);
  const uint32_t* w = in.next;
  if (b == nullptr) return in.next + shape.words;
  // Meaningful only in rows 4, 9, 19, 20 and 21; the other rows with a second operand read that
  // cell as their own type.
  const FighterObject* f = in.cells[1] != nullptr ? fighter_at(in.cells[1]) : nullptr;
  switch (sub) {
    case 1: b->offset = vector_at(in.cells[1]); break;
    case 2: {
      const SdkVec3 t = vector_at(in.cells[1]);
      // Moves the base without turning it: only the translation changes, and its w is kept.
      b->base.rows[3] = {t.x, t.y, t.z, b->base.rows[3].w};
      break;
    }
    case 3:
      b->kill_id = EftInt(in.cells[1]);
      b->kill_code = EftInt(in.cells[2]);
      break;
    case 4:
      if (f != nullptr) {
        b->kill_id = ChrOwnerId(f);
        b->kill_code = EftInt(in.cells[2]);
      }
      break;
    case 5: {
      const SdkVec3 d = vector_at(in.cells[1]);
      MathBasisFromDir(&b->base, 1, &d, 1);
      break;
    }
    case 6: b->frames = static_cast<int32_t>(w[0]); break;
    case 7: {
      const TexDictItem* tex = EftResTexEntry(static_cast<int32_t>(w[0]), w[1], static_cast<int32_t>(w[2]));
      b->texture = tex != nullptr ? &tex->texture : nullptr;
      break;
    }
    case 9:
    case 21:
      if (f != nullptr) place_on_node(b, nullptr, f, w, sub == 21);
      break;
    case 10:
      b->node_matrix = nullptr;
      b->flags |= kEftBandCentreFromView;
      b->offset = vector_at(in.cells[1]);
      break;
    case 11: {
      // The point must be worked out first, since it depends on the node matrix or base that the
      // lines below replace. The band stays in place and gets a random orientation.
      const SdkVec3 p = EftObjPoint(b->node_matrix != nullptr ? b->node_matrix : &b->base, &b->offset);
      SdkMat4 m;
      sdk_mat4_identity(&m);
      MathMatRotX(&m, &m, random_turn());
      MathMatRotY(&m, &m, random_turn());
      MathMatRotZ(&m, &m, random_turn());
      m.rows[3] = {p.x, p.y, p.z, 1.0f};
      b->base = m;
      b->node_matrix = nullptr;
      break;
    }
    case 12:
      // This row can only shorten the band's time. The speed is set to reach the target strength
      // over the new count: from 1.0 to 0.0 in 20 frames gives -0.05 a frame.
      if (static_cast<int32_t>(w[0]) < b->frames) {
        b->frames = static_cast<int32_t>(w[0]);
        b->strength_speed = (EftFloat(w + 2) - b->strength) / static_cast<float>(b->frames);
      }
      break;
    case 13:
      b->node_matrix = nullptr;
      // The three turns build on each other in the order X, Y, Z, starting from the present base,
      // so repeating the row turns the band further.
      MathMatRotX(&b->base, &b->base, eft_cmd::degrees_angle(EftFloat(w)));
      MathMatRotY(&b->base, &b->base, eft_cmd::degrees_angle(EftFloat(w + 1)));
      MathMatRotZ(&b->base, &b->base, eft_cmd::degrees_angle(EftFloat(w + 2)));
      break;
    case 14: b->flags |= kEftObjAskFade; break;
    case 15:
      if (ModelInstance* m = model_at(in.cells[1])) place_on_node(b, m, nullptr, w, false);
      break;
    case 16:
      // A null matrix leaves the band following its node.
      if (const SdkMat4* m = eft_cmd::matrix_at(in.cells[1])) {
        b->node_matrix = nullptr;
        b->base = *m;
      }
      break;
    // Bits are set first and cleared second, so a bit named in both words ends up clear: flags 1
    // with words 6 and 4 give 3.
    case 17: b->flags = (b->flags | w[0]) & ~w[1]; break;
    case 18: b->flags |= kEftObjAskEnd; break;
    case 19:
      if (f != nullptr) b->owner = const_cast<FighterObject*>(f);
      break;
    default:  // 20
      if (f != nullptr) b->recorded_action = f->action;
      break;
  }
  return in.next + shape.words;
}

}  // namespace

extern "C" uint32_t* EftCmdRingBand(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  // Both creating sub-codes must be taken out first: 0 would index before the start of the row
  // table, and 8 has only the filler entry.
  if (sub == 0 || sub == 8) return create(context, thread, pc, sub, caller);
  if (sub <= 21) return change(context, thread, pc, sub, caller);
  return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 1");
}
