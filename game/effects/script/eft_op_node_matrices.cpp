// Opcode 17: the node matrices of the instance's bound models: set, copied, rows written or
// added, frames built from a direction or facing the camera, rotations, scales and
// normalising, laid on the ground, and the addresses and rows that other operands read. A node
// without a matrix is left alone; a row outside 0-3 or an axis outside 0-2 is a program fault.
#include "core/base/math_rotations.h"
#include "core/base/sys_work.h"
#include "core/base/math_utils.h"
#include "effects/common/eft_rigid_inverse.h"
#include "effects/script/eft_ops.h"
#include "effects/script/eft_bindings.h"
#include "effects/script/eft_node_vectors.h"
#include "fighters/stage_col_ray.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "render3d/view/view_camera.h"
#include "sdk/vector.h"

namespace {

constexpr float kDegreesToAngle = 182.04445f;

SdkMat4* node_matrix(ModelInstance* model, int32_t node) {
  return reinterpret_cast<SdkMat4*>(EftNodeMatrix(model, node));
}

ModelInstance* binding_model(const EftOp& op, int32_t index) {
  const EftScript* s = op.instance;
  return index >= 0 && index < s->binding_count ? s->bindings[index]->model : nullptr;
}

// Row r of a matrix as four floats; a row outside 0-3 faults and is null.
float* row_of(const EftOp& op, SdkMat4* m, uint32_t r) {
  if (r > 3) {
    EftScriptFault(op.instance, "matrix row outside 0-3");
    return nullptr;
  }
  return reinterpret_cast<float*>(m) + 4 * r;
}

// The node's matrix on each selected binding's model.
template <typename Fn>
void each_matrix(const EftOp& op, int32_t b, int32_t node, Fn fn) {
  EftEachBinding(op.instance, b, [&](EftBinding* binding) {
    if (SdkMat4* m = node_matrix(binding->model, node)) fn(m);
  });
}

SdkVec3 vector_at(const uint32_t* c) {
  SdkVec3 v;
  memcpy(&v, c, sizeof v);
  return v;
}

void set_rows(SdkMat4* m, const SdkMat4& frame) { memcpy(m, &frame, 12 * sizeof(float)); }

uint32_t* identity(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  each_matrix(op, EftInt(b), static_cast<int32_t>(w[0]), [](SdkMat4* m) { sdk_mat4_identity(m); });
  return w + 1;
}

// C holding a matrix address that is non-null and 16-byte aligned, or null.
const SdkMat4* aligned_matrix(const uint32_t* c) {
  return *c != 0 && (*c & 15) == 0 ? reinterpret_cast<const SdkMat4*>(EftAddress(*c)) : nullptr;
}

uint32_t* copy_matrix(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  if (const SdkMat4* from = aligned_matrix(c)) {
    each_matrix(op, EftInt(b), static_cast<int32_t>(w[0]), [from](SdkMat4* m) { *m = *from; });
  }
  return w + 1;
}

// Row w[1] = row w[2] of C's matrix, or minus row (-1 - w[2]) for w[2] < 0.
uint32_t* copy_row(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  const SdkMat4* from = aligned_matrix(c);
  const auto source = static_cast<int32_t>(w[2]);
  const bool negated = source < 0;
  const float* src = from != nullptr ? row_of(op, const_cast<SdkMat4*>(from), static_cast<uint32_t>(negated ? -1 - source : source))
                                     : nullptr;
  if (src == nullptr) return w + 3;
  each_matrix(op, EftInt(b), static_cast<int32_t>(w[0]), [&](SdkMat4* m) {
    if (float* row = row_of(op, m, w[1])) {
      for (int i = 0; i < 3; ++i) row[i] = negated ? -src[i] : src[i];
    }
  });
  return w + 3;
}

// Row w[1] = C (arg 0) or += C (arg 1), three components.
void write_row(const EftOp& op, SdkMat4* m, uint32_t r, const uint32_t* c) {
  float* row = row_of(op, m, r);
  if (row == nullptr) return;
  const SdkVec3 v = vector_at(c);
  const float add[3] = {v.x, v.y, v.z};
  for (int i = 0; i < 3; ++i) row[i] = op.arg != 0 ? row[i] + add[i] : add[i];
}

uint32_t* row_vector(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  each_matrix(op, EftInt(b), static_cast<int32_t>(w[0]), [&](SdkMat4* m) { write_row(op, m, w[1], c); });
  return w + 2;
}

uint32_t* row_vector_at(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* node = nullptr;
  uint32_t* row = nullptr;
  uint32_t* e = nullptr;
  uint32_t* next = EftOpNext(op, &e, EftOp3(op, &b, &node, &row));
  each_matrix(op, EftInt(b), EftInt(node), [&](SdkMat4* m) { write_row(op, m, *row, e); });
  return next;
}

// Rows 0-2 from the direction C (normalised when arg is 1) along axis w[1] (outside 0-2 a
// program fault).
uint32_t* frame_from_direction(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  if (!EftAxisValid(op, w[1])) return nullptr;
  SdkVec3 direction = vector_at(c);
  if (op.arg != 0) sdk_vec3_normalize(&direction, &direction);
  SdkMat4 frame;
  sdk_mat4_identity(&frame);
  MathBasisFromDir(&frame, static_cast<int32_t>(w[1]), &direction, 0);
  each_matrix(op, EftInt(b), static_cast<int32_t>(w[0]), [&](SdkMat4* m) { set_rows(m, frame); });
  return w + 2;
}

// Rows 0-2 from C normalised (a zero vector points up) against the reference axis w[1].
uint32_t* frame_from_axis(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  SdkVec3 direction = vector_at(c);
  if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f) direction.y = 1.0f;
  else sdk_vec3_normalize(&direction, &direction);
  SdkMat4 frame;
  sdk_mat4_identity(&frame);
  MathBasisFromAxis(&frame, static_cast<int32_t>(w[2]), static_cast<int32_t>(w[1]), &direction);
  each_matrix(op, EftInt(b), static_cast<int32_t>(w[0]), [&](SdkMat4* m) { set_rows(m, frame); });
  return w + 3;
}

uint32_t* owner_row(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  const FighterObject* owner = op.instance->owner;
  auto* model = owner != nullptr ? reinterpret_cast<ModelInstance*>(EftAddress(owner->model)) : nullptr;
  auto* world = model != nullptr ? reinterpret_cast<SdkMat4*>(MdlNodeMatrix3(model, EftInt(c))) : nullptr;
  const float* src = world != nullptr ? row_of(op, world, w[2]) : nullptr;
  if (src == nullptr) return w + 3;
  each_matrix(op, EftInt(b), static_cast<int32_t>(w[0]), [&](SdkMat4* m) {
    if (float* row = row_of(op, m, w[1])) memcpy(row, src, 3 * sizeof(float));
  });
  return w + 3;
}

uint32_t* skip_words(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  return EftOp2(op, &b, &c) + op.arg;
}

// A = the address of node C's matrix of binding B's model (arg 0) or of model B (arg 1).
uint32_t* matrix_address(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* next = EftOp3(op, &a, &b, &c);
  ModelInstance* model = op.arg != 0 ? reinterpret_cast<ModelInstance*>(EftAddress(*b)) : binding_model(op, EftInt(b));
  *a = EftWordOf(node_matrix(model, EftInt(c)));
  return next;
}

// Rotation by C degrees about axis w[1]: set (arg 0) or multiplied in (arg 1).
uint32_t* rotation(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  if (!EftAxisValid(op, w[1])) return w + 2;
  const auto angle = static_cast<int32_t>(EftFloat(c) * kDegreesToAngle);
  const auto axis = static_cast<int32_t>(w[1]);
  each_matrix(op, EftInt(b), static_cast<int32_t>(w[0]), [&](SdkMat4* m) {
    if (op.arg != 0) MathMatRotAxis(m, axis, angle);
    else MtxSetAxisRotation(m, axis, angle);
  });
  return w + 2;
}

// Row w[0] of A's matrix = row w[1] of node C's matrix of binding B's model.
uint32_t* row_into(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* w = EftOp3(op, &a, &b, &c);
  SdkMat4* from = node_matrix(binding_model(op, EftInt(b)), EftInt(c));
  auto* to = reinterpret_cast<SdkMat4*>(EftAddress(*a));
  if (from == nullptr || to == nullptr) return w + 2;
  float* dst = row_of(op, to, w[0]);
  const float* src = row_of(op, from, w[1]);
  if (dst != nullptr && src != nullptr) memcpy(dst, src, 3 * sizeof(float));
  return w + 2;
}

uint32_t* normalise_rows(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  each_matrix(op, EftInt(b), static_cast<int32_t>(w[0]), [](SdkMat4* m) {
    for (int r = 0; r < 3; ++r) {
      auto* row = reinterpret_cast<SdkVec3*>(reinterpret_cast<float*>(m) + 4 * r);
      sdk_vec3_normalize(row, row);
    }
  });
  return w + 1;
}

uint32_t* scale_rows(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  const SdkVec3 v = vector_at(c);
  const float scale[3] = {v.x, v.y, v.z};
  each_matrix(op, EftInt(b), static_cast<int32_t>(w[0]), [&](SdkMat4* m) {
    for (int r = 0; r < 3; ++r) {
      for (int i = 0; i < 3; ++i) reinterpret_cast<float*>(m)[4 * r + i] *= scale[r];
    }
  });
  return w + 1;
}

uint32_t* transformed_point(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  const SdkVec3 point = vector_at(c);
  each_matrix(op, EftInt(b), static_cast<int32_t>(w[0]), [&](SdkMat4* m) {
    SdkVec3 out;
    MtxTransformPoint(&out, m, &point);
    if (float* row = row_of(op, m, w[1])) memcpy(row, &out, sizeof out);
  });
  return w + 2;
}

SdkVec3 negated(const SdkVec3& v) { return {-v.x, -v.y, -v.z}; }

// Facing the camera in place: d from the view's requested eye to the node, s level and across
// it, u up; the rows by mode (0: -d, u, s; 1: -s, -d, -u; 2: -s, u, -d; else the unit rows),
// the position kept.
uint32_t* face_camera_upright(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  const ViewCamera* view = GameView.current;
  if (view == nullptr) return w + 2;
  each_matrix(op, EftInt(b), static_cast<int32_t>(w[0]), [&](SdkMat4* m) {
    float* t = reinterpret_cast<float*>(m) + 12;
    const SdkVec3 p = {t[0], t[1], t[2]};
    const SdkVec3 eye = {view->requested_eye.x, view->requested_eye.y, view->requested_eye.z};
    const SdkVec3 up = {0.0f, 1.0f, 0.0f};
    SdkVec3 d, s, u;
    sdk_vec3_sub(&d, &p, &eye);
    sdk_vec3_normalize(&d, &d);
    sdk_vec3_cross(&s, &up, &d);
    sdk_vec3_normalize(&s, &s);
    sdk_vec3_cross(&u, &d, &s);
    SdkMat4 frame;
    memcpy(&frame, GameSysWork.unit_matrix, sizeof frame);
    auto* rows = reinterpret_cast<SdkVec4*>(&frame);
    const auto set = [rows](int r, const SdkVec3& v) { rows[r].x = v.x, rows[r].y = v.y, rows[r].z = v.z; };
    switch (w[1]) {
      case 0: set(0, negated(d)), set(1, u), set(2, s); break;
      case 1: set(0, negated(s)), set(1, negated(d)), set(2, negated(u)); break;
      case 2: set(0, negated(s)), set(1, u), set(2, negated(d)); break;
      default: break;
    }
    set(3, p);
    *m = frame;
  });
  return w + 2;
}


// The translation row laid on the stage ground under it, a millimetre above.
uint32_t* onto_ground(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  each_matrix(op, EftInt(b), static_cast<int32_t>(w[0]), [](SdkMat4* m) {
    const SdkVec3 at = {m->rows[3].x, m->rows[3].y, m->rows[3].z};
    m->rows[3].y = StgColGroundHeight(&at) + 0.001f;
  });
  return w + 1;
}

SdkVec3 xyz(const SdkVec4& row) { return {row.x, row.y, row.z}; }

void set_row3(SdkVec4* row, const SdkVec3& v) { row->x = v.x, row->y = v.y, row->z = v.z; }

// The camera's axes x, y, z: the columns of the current view matrix.
bool view_axes(SdkVec3* axes) {
  const ViewCamera* view = GameView.current;
  if (view == nullptr) return false;
  const SdkVec4* v = view->view.rows;
  axes[0] = {v[0].x, v[1].x, v[2].x};
  axes[1] = {v[0].y, v[1].y, v[2].y};
  axes[2] = {v[0].z, v[1].z, v[2].z};
  return true;
}

// The world matrix of the parent bone of the node's bone, with rows 0-2 normalised; null for
// node 0, a node without a state or a bone without a parent.
bool parent_frame(ModelInstance* model, int32_t node, SdkMat4* out) {
  if (node == 0 || MdlNodeState(model, node) == nullptr || model->model == nullptr) return false;
  const int32_t bone = MdlNodeBoneIndex(model, node);
  GmoBone* own = bone >= 0 ? GmoGetBone(model->model, bone) : nullptr;
  const int parent = own != nullptr ? GmoBoneGetParent(own) : -1;
  GmoBone* up = parent >= 0 ? GmoGetBone(model->model, parent) : nullptr;
  if (up == nullptr) return false;
  memcpy(out, GmoBoneMatrix(up), sizeof *out);
  for (int r = 0; r < 3; ++r) {
    SdkVec3 v = xyz(out->rows[r]);
    sdk_vec3_normalize(&v, &v);
    set_row3(&out->rows[r], v);
  }
  return true;
}

// Facing the camera: F's rows 0-2 from the view's axes by mode (0: -z, y, x; 1: -x, -z, -y;
// 2: -x, y, -z; else the unit rows), the node matrix = the parent's rigid inverse x F with the
// translation row's w 1.0.
uint32_t* face_camera(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  SdkVec3 a[3];
  if (!view_axes(a)) return w + 2;
  SdkMat4 frame;
  memcpy(&frame, GameSysWork.unit_matrix, sizeof frame);
  const auto set = [&frame](const SdkVec3& r0, const SdkVec3& r1, const SdkVec3& r2) {
    set_row3(&frame.rows[0], r0), set_row3(&frame.rows[1], r1), set_row3(&frame.rows[2], r2);
  };
  switch (w[1]) {
    case 0: set(negated(a[2]), a[1], a[0]); break;
    case 1: set(negated(a[0]), negated(a[2]), negated(a[1])); break;
    case 2: set(negated(a[0]), a[1], negated(a[2])); break;
    default: break;
  }
  const auto node = static_cast<int32_t>(w[0]);
  EftEachBinding(op.instance, EftInt(b), [&](EftBinding* binding) {
    SdkMat4* m = node_matrix(binding->model, node);
    if (m == nullptr) return;
    SdkMat4 parent, inverse;
    if (parent_frame(binding->model, node, &parent)) EftRigidInverse(&inverse, &parent);
    else memcpy(&inverse, GameSysWork.unit_matrix, sizeof inverse);
    sdk_mat4_mul(m, &inverse, &frame);
    m->rows[3].w = 1.0f;
  });
  return w + 2;
}

// Facing the camera about the node's own y axis (mode 1): n its row 1, a = z x n and b = n x a
// normalised, z the view's z axis; rows 0 and 2 are b, a (mode2 0) or a, b (mode2 2). The node
// matrix = F x the parent's normalised rows (or the unit rows with the node's translation).
uint32_t* face_camera_about_y(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  SdkVec3 axes[3];
  if (!view_axes(axes)) return w + 3;
  const auto node = static_cast<int32_t>(w[0]);
  EftEachBinding(op.instance, EftInt(b), [&](EftBinding* binding) {
    SdkMat4* m = node_matrix(binding->model, node);
    if (m == nullptr) return;
    SdkMat4 frame;
    memcpy(&frame, GameSysWork.unit_matrix, sizeof frame);
    if (w[1] == 1) {
      const SdkVec3 n = xyz(m->rows[1]);
      SdkVec3 across, up;
      sdk_vec3_cross(&across, &axes[2], &n);
      sdk_vec3_normalize(&across, &across);
      sdk_vec3_cross(&up, &n, &across);
      sdk_vec3_normalize(&up, &up);
      set_row3(&frame.rows[1], n);
      if (w[2] == 0) set_row3(&frame.rows[0], up), set_row3(&frame.rows[2], across);
      if (w[2] == 2) set_row3(&frame.rows[0], across), set_row3(&frame.rows[2], up);
    }
    SdkMat4 parent;
    if (!parent_frame(binding->model, node, &parent)) {
      memcpy(&parent, GameSysWork.unit_matrix, sizeof parent);
      parent.rows[3] = m->rows[3];
    }
    sdk_mat4_mul(m, &frame, &parent);
  });
  return w + 3;
}

constexpr EftSubRow kNodeMatrixRows[] = {
    {0, 0, identity},         {1, 0, copy_matrix},         {2, 0, copy_row},
    {3, 0, row_vector},       {4, 1, row_vector},          {5, 1, frame_from_direction},
    {6, 0, owner_row},        {7, 0, onto_ground},         {8, 0, face_camera},
    {9, 0, face_camera_about_y}, {10, 3, skip_words},         {11, 0, matrix_address},
    {12, 0, rotation},        {13, 1, rotation},           {14, 6, skip_words},
    {15, 2, skip_words},      {16, 0, matrix_address},     {17, 0, row_vector_at},
    {18, 1, row_vector_at},   {19, 1, matrix_address},     {20, 0, row_into},
    {21, 0, face_camera_upright}, {22, 0, normalise_rows},  {23, 0, frame_from_direction}, {24, 0, frame_from_axis},
    {25, 0, scale_rows},      {26, 0, transformed_point},
};
constexpr EftSubTable kNodeMatrixTable = EftSubTableOf(kNodeMatrixRows);

}  // namespace

uint32_t* EftOpNodeMatrix(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kNodeMatrixTable, instance, thread, pc);
}
