// Group 80's model rows: the material layers of a model's parts of one group (texture
// offsets, a texture sheet, the texture matrix's turn, the colour pulse), a node's scale
// between two sets, and the nodes of the stage's own models.
#include "core/base/math_rotations.h"
#include "fighters/stage_object.h"
#include "render3d/gmo/gmo_animate.h"
#include "render3d/gmo/gmo_draw.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "battle/battle_state.h"
#include "script/seq_stage_rows.h"

namespace {

constexpr uint32_t kPartActive = 0x1;
constexpr uint32_t kPulseDown = 0x1;  // the part record's layer word
constexpr uint32_t kOffsetInUse = 0x1;
constexpr float kScrollWrap = 25.0f;
constexpr int32_t kAllMeshes = -1;
constexpr int32_t kStageModels = 35;  // stage object words +36 ... +172
constexpr uint32_t kRefreshFlags = 2;
constexpr int kAxisX = 0, kAxisY = 1, kAxisZ = 2;

bool in_group(const ModelPartRecord& part, int32_t group) {
  return (part.tags & kPartActive) != 0 && static_cast<int32_t>((part.tags >> 16) & 0xFF) == group;
}

// Every layer of the materials of the model's active parts of `group` (only mesh `mesh_only`
// of each part unless it is kAllMeshes); parts without meshes and materials without layers
// are passed over.
template <typename Fn>
void each_layer(ModelInstance* model, int32_t group, int32_t mesh_only, Fn fn) {
  if (model->parts == nullptr) return;
  for (int32_t i = 0; i < model->part_count; ++i) {
    const GmoPart* part = GmoGetPart(model->model, i);
    if (GmoPartGetMeshCount(part) == 0 || !in_group(model->parts[i], group)) continue;
    for (int32_t m = 0; m < GmoPartGetMeshCount(part); ++m) {
      if (mesh_only != kAllMeshes && m != mesh_only) continue;
      const GmoMesh* mesh = GmoPartGetMesh(part, m);
      GmoMaterial* material = mesh != nullptr ? GmoGetMaterial(model->model, mesh->material) : nullptr;
      if (material == nullptr) continue;
      for (int32_t l = 0; l < material->layer_count; ++l) {
        if (material->layers[l] != nullptr) fn(material->layers[l]);
      }
    }
  }
}

float wrapped(float value) {
  if (value > kScrollWrap) return value - kScrollWrap;
  if (value < 0.0f) return value + kScrollWrap;
  return value;
}

void set_offset(GmoLayer* layer, float u, float v) {
  layer->flags |= kOffsetInUse;
  layer->uv[0] = u;
  layer->uv[1] = v;
}

void offsets(ModelInstance* model, int32_t group, int32_t mesh, float u, float v) {
  each_layer(model, group, mesh, [&](GmoLayer* layer) { set_offset(layer, u, v); });
}

// The pulse's bounce at lo and hi: a value past a bound comes back by as much as it passed.
int32_t pulsed(int32_t alpha, int32_t step, uint32_t* pulse_word, int32_t lo, int32_t hi) {
  int32_t a = (*pulse_word & kPulseDown) != 0 ? alpha - step : alpha + step;
  if (a < lo) {
    a = 2 * lo - a;
    *pulse_word &= ~kPulseDown;
  }
  if (a > hi) {
    a = 2 * hi - a;
    *pulse_word |= kPulseDown;
  }
  return a;
}

void bone_from_node(ModelNode* node) {
  if (node->local != nullptr) memcpy(node->local, node->matrix, sizeof node->matrix);
}

ModelInstance* stage_model(const SeqCmd& cmd, const StageObject* stage, int32_t index) {
  if (index < 0 || index >= kStageModels) SeqFatal(cmd.context, cmd.pc, "stage model index outside 0-34");
  uint32_t word;
  memcpy(&word, stage->script_words + 4 * index, sizeof word);
  auto* model = reinterpret_cast<ModelInstance*>(word);
  if (model == nullptr) SeqFatal(cmd.context, cmd.pc, "no stage model at that index");
  return model;
}

// m = m x (the turns about y by y, x by x, z by z in that order; a zero angle is no turn).
void turn(SdkMat4* m, float x, float y, float z) {
  SdkMat4 rotation;
  sdk_mat4_identity(&rotation);
  if (y != 0.0f) MtxRotAxisDeg(&rotation, y, kAxisY);
  if (x != 0.0f) MtxRotAxisDeg(&rotation, x, kAxisX);
  if (z != 0.0f) MtxRotAxisDeg(&rotation, z, kAxisZ);
  sdk_mat4_mul(m, m, &rotation);
}

}  // namespace

uint32_t* SeqStageLayerScroll(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  SeqInline in{SeqOp1(cmd, &op)};
  const int32_t group = in.word();
  const float du = in.real(), dv = in.real();
  each_layer(SeqObject<ModelInstance>(cmd, op), group, kAllMeshes, [&](GmoLayer* layer) {
    set_offset(layer, wrapped(layer->uv[0] + du), wrapped(layer->uv[1] + dv));
  });
  return in.at;
}

// Only the first active part of the group pulses: the alpha of its mesh's material colour.
uint32_t* SeqStageMaterialPulse(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  SeqInline in{SeqOp1(cmd, &op)};
  const int32_t group = in.word(), mesh = in.word(), step = in.word(), lo = in.word(), hi = in.word();
  ModelInstance* model = SeqObject<ModelInstance>(cmd, op);
  if (model->parts == nullptr) return in.at;
  for (int32_t i = 0; i < model->part_count; ++i) {
    const GmoPart* part = GmoGetPart(model->model, i);
    if (GmoPartGetMeshCount(part) == 0 || !in_group(model->parts[i], group)) continue;
    const GmoMesh* at = GmoPartGetMesh(part, mesh);
    GmoMaterial* material = at != nullptr ? GmoGetMaterial(model->model, at->material) : nullptr;
    if (material == nullptr) return in.at;
    uint32_t& colour = material->colours[kGmoDiffuse];
    const int32_t a = pulsed(static_cast<int32_t>(colour >> 24), step, &model->parts[i].layer, lo, hi);
    colour = (colour & 0x00FFFFFFu) | static_cast<uint32_t>(a) << 24;
    return in.at;
  }
  return in.at;
}

uint32_t* SeqStageLayerRotate(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  SeqInline in{SeqOp1(cmd, &op)};
  const int32_t group = in.word();
  const int32_t angle = SeqDegreesAngle(in.real());
  each_layer(SeqObject<ModelInstance>(cmd, op), group, kAllMeshes, [&](GmoLayer* layer) {
    SdkMat4 m;
    sdk_mat4_identity(&m);
    if (const float* now = GmoLayerGetProjectionMatrix(layer)) memcpy(&m, now, sizeof m);
    MathMatRotZ(&m, &m, angle);
    GmoLayerSetProjectionMatrix(layer, &m.rows[0].x);
  });
  return in.at;
}

// A sheet of w3 cells a row, f frames a cell; a frame count, a cell width or a row count
// that is not positive writes nothing (it would divide by zero or run backwards).
uint32_t* SeqStageLayerSheet(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  const int32_t group = in.word(), frames = in.word(), w2 = in.word(), w3 = in.word();
  ModelInstance* model = SeqObject<ModelInstance>(cmd, ops.op[0]);
  if (frames <= 0 || w2 <= 0 || w3 <= 0) return in.at;
  const int32_t counter = SeqInt(ops.op[1]);
  const int32_t cell = counter / frames;
  const int64_t span = int64_t{w3} * frames * w2;
  if (span < counter) *ops.op[1] = static_cast<uint32_t>(static_cast<int32_t>(counter - span));
  const float u = static_cast<float>(cell % w3) / static_cast<float>(w3);
  const float v = static_cast<float>(cell / w2) / static_cast<float>(w2);
  offsets(model, group, kAllMeshes, u, v);
  return in.at;
}

uint32_t* SeqStageLayerOffsetInline(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  SeqInline in{SeqOp1(cmd, &op)};
  const int32_t group = in.word();
  const float u = in.real(), v = in.real();
  offsets(SeqObject<ModelInstance>(cmd, op), group, kAllMeshes, u, v);
  return in.at;
}

uint32_t* SeqStageLayerOffsetOperands(const SeqCmd& cmd) {
  const SeqOperands<4> ops(cmd);
  offsets(SeqObject<ModelInstance>(cmd, ops.op[0]), SeqInt(ops.op[1]), kAllMeshes, SeqFloat(ops.op[2]),
          SeqFloat(ops.op[3]));
  return ops.next;
}

uint32_t* SeqStageMeshOffset(const SeqCmd& cmd) {
  const SeqOperands<5> ops(cmd);
  offsets(SeqObject<ModelInstance>(cmd, ops.op[0]), SeqInt(ops.op[1]), SeqInt(ops.op[2]), SeqFloat(ops.op[3]),
          SeqFloat(ops.op[4]));
  return ops.next;
}

// t = step / steps (no steps: the end set); the bone matrix is the node matrix with rows 0-2
// scaled between the sets (D, E, F) and (G, H, I).
uint32_t* SeqStageNodeScaleLerp(const SeqCmd& cmd) {
  const SeqOperands<9> ops(cmd);
  SeqInline in{ops.next};
  const int32_t node_number = in.word();
  ModelInstance* model = SeqObject<ModelInstance>(cmd, ops.op[0]);
  const int32_t steps = SeqInt(ops.op[2]);
  const float t = steps == 0 ? 1.0f : static_cast<float>(SeqInt(ops.op[1])) / static_cast<float>(steps);
  auto* node = reinterpret_cast<ModelNode*>(MdlNodeState(model, node_number));
  if (node == nullptr || node->local == nullptr) return in.at;
  for (int row = 0; row < 3; ++row) {
    const float from = SeqFloat(ops.op[3 + row]), to = SeqFloat(ops.op[6 + row]);
    const float scale = from + t * (to - from);
    for (int col = 0; col < 4; ++col) node->local[4 * row + col] = node->matrix[4 * row + col] * scale;
  }
  for (int col = 0; col < 4; ++col) node->local[12 + col] = node->matrix[12 + col];
  GmoBoneAnimate(node->bone, model->model, kGmoRebuild);
  return in.at;
}

// Without a stage the operands are read and nothing is done.
uint32_t* SeqStageModelEdit(const SeqCmd& cmd) {
  const SeqOperands<4> ops(cmd);
  const auto* stage = reinterpret_cast<const StageObject*>(GameBattle.stage_object);
  if (stage == nullptr) return ops.next;
  ModelInstance* model = stage_model(cmd, stage, SeqInt(ops.op[0]));
  const float x = SeqFloat(ops.op[1]), y = SeqFloat(ops.op[2]), z = SeqFloat(ops.op[3]);
  auto* node = reinterpret_cast<ModelNode*>(MdlNodeState(model, 0));
  if (cmd.arg != kStageRefresh && node != nullptr) {
    float* position = node->matrix + 12;
    if (cmd.arg == kStageNodeSet) {
      position[0] = x, position[1] = y, position[2] = z;
    } else if (cmd.arg == kStageNodeAdd) {
      position[0] += x, position[1] += y, position[2] += z;
    } else {
      SdkMat4 m;
      memcpy(&m, node->matrix, sizeof m);
      turn(&m, x, y, z);
      memcpy(node->matrix, &m, sizeof m);
    }
    bone_from_node(node);
  }
  GmoUpdate(model->model, kRefreshFlags);
  return ops.next;
}
