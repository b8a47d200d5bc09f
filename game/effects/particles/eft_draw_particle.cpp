// One particle's quads: an ordinary, stretched or turning particle, a streak or a ribbon
// trail; the quad writer and the frame refresh they share.
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "effects/particles/eft_batches.h"
#include "effects/particles/eft_data_slots.h"
#include "effects/particles/eft_draw.h"
#include "effects/particles/eft_draw_state.h"
#include "effects/particles/eft_frame_matrix.h"
#include "effects/particles/eft_parfuncs.h"
#include "sdk/math.h"
#include "sdk/string.h"

namespace {

constexpr float kPi = 3.1415927f;
// 16-bit angle units per radian, 65536 / (2 * pi); kRadiansPerUnit is the way back.
constexpr float kUnits = 10430.378f;
constexpr float kRadiansPerUnit = 2.0f * kPi / 65536.0f;

// Red goes in the low byte, as EftpsVertex wants: r 0x11, g 0x22, b 0x33, a 0x44 give 0x44332211.
uint32_t word(EftRgba c) {
  return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b) << 16 |
         static_cast<uint32_t>(c.a) << 24;
}

// The factor must keep the product within 0-255, since converting a float outside that range to
// uint8_t is undefined. Alpha 200 with factor 0.5 gives 100.
EftRgba with_alpha(EftRgba c, float factor) {
  c.a = static_cast<uint8_t>(static_cast<float>(c.a) * factor);
  return c;
}

// The matrix of a held frame as this stamp sees it; null without a frame.
const SdkMat4* frame_matrix(EftpsParticle* p) {
  EftpsFrame* f = p->frame;
  if (f == nullptr) return nullptr;
  // Mode 2 is a held matrix and is returned as it stands. Mode 1 turns into 2 on the next line, so
  // a frame in that mode passes the build step one last time.
  if (f->mode == 2) return &f->matrix;
  if (f->mode == 1) f->mode = 2;
  if (f->stamp != GameEftPass.stamp) {
    f->stamp = GameEftPass.stamp;
    EftpsFrameBuildMatrix(f);
    // The camera turn is multiplied into the frame's own matrix, so it belongs inside the rebuild:
    // applied again to an already turned matrix, it would turn it twice.
    if (f->face_camera != 0) sdk_mat4_mul(&f->matrix, &f->matrix, &GameEftPass.face_camera);
  }
  return &f->matrix;
}

// Without a matrix the point is taken to be in world space already.
SdkVec3 through(const SdkMat4* m, const SdkVec3& v) {
  if (m == nullptr) return v;
  SdkVec3 out;
  MtxTransformPoint(&out, m, &v);
  return out;
}

SdkVec3 position_of(const EftpsParticle* p) { return {p->position.x, p->position.y, p->position.z}; }

// The screen angle of b - a, in radians.
float screen_angle(const SdkVec3& a, const SdkVec3& b) {
  SdkVec3 va, vb;
  MtxTransformPoint(&va, &GameEftPass.view, &a);
  MtxTransformPoint(&vb, &GameEftPass.view, &b);
  // Dividing by view depth gives the angle as seen on the screen, not the angle in space. A
  // difference of (1, 1) is 8192 units, or 0.785 radians.
  const float ax = GameEftPass.sx * va.x / va.z, ay = GameEftPass.sy * va.y / va.z;
  const float bx = GameEftPass.sx * vb.x / vb.z, by = GameEftPass.sy * vb.y / vb.z;
  return kRadiansPerUnit * static_cast<float>(MathAtan2Angle16(by - ay, bx - ax));
}

void cell_rect(const EftpsParticle* p, EftpsQuadShape* q) {
  const EftpsTexGroup* g = EftDataSlotGroup(p->slot, p->group);
  EftCell c = {0.0f, 0.0f, 1.0f, 1.0f};
  if (g != nullptr) c = *EftCellRect(g, p->cell);
  // Mirroring swaps the two ends of an axis. The V swap works on the result of the U swap, so both
  // flags together turn the cell half round.
  if ((p->state & kStateMirrorU) != 0) c = {c.u1, c.v0, c.u0, c.v1};
  if ((p->state & kStateMirrorV) != 0) c = {c.u0, c.v1, c.u1, c.v0};
  q->u0 = c.u0, q->v0 = c.v0, q->u1 = c.u1, q->v1 = c.v1;
}

// Brings an angle into -pi to pi. fmodf keeps the sign of its first argument, so each side needs
// its own form: 4 becomes -2.283 and -4 becomes 2.283.
float wrapped(float a) {
  if (a < -kPi) return fmodf(a - kPi, -2.0f * kPi) + kPi;
  return fmodf(a + kPi, 2.0f * kPi) - kPi;
}

float half_width(const EftpsParticle* p) { return (p->rules & kParticleFixedWidth) != 0 ? 0.25f : p->size; }

// A stretched or turning particle: its head, and the angle and world length of its motion
// on the screen.
void motion_shape(EftpsParticle* p, const SdkMat4* m, SdkVec3* head, float* angle, float* length) {
  const SdkVec3 at = position_of(p);
  SdkVec3 motion = {p->velocity.x, p->velocity.y, p->velocity.z};
  // An orbiting particle is emitted with an azimuth and a radius fraction in place of a velocity,
  // so its motion has to come from the orbit itself.
  if ((p->state & kStateOrbit) != 0) EftpsOrbitTangent(p, &motion);
  // The tail is where the particle stood one unit of time ago. Head and tail both go through the
  // frame matrix, so the frame's rotation and scale count in the angle and length.
  const SdkVec3 back = {at.x - motion.x, at.y - motion.y, at.z - motion.z};
  *head = through(m, at);
  const SdkVec3 tail = through(m, back);
  *angle = screen_angle(tail, *head);
  *length = 0.0f;
  if ((p->state & kStateStretch) != 0) {
    SdkVec3 vh, vt, world;
    MtxTransformPoint(&vh, &GameEftPass.view, head);
    MtxTransformPoint(&vt, &GameEftPass.view, &tail);
    // Slides the tail along its line of sight to the head's depth, so the length holds only motion
    // across the screen. With the head at depth 10 and the tail at depth 5 and x 1, k is 2 and the
    // tail moves to x 2. Motion straight along the line of sight gives a length near 0.
    const float k = vt.z != 0.0f ? vh.z / vt.z : 1.0f;
    vt = {vt.x * k, vt.y * k, vh.z};
    MtxTransformPoint(&world, &GameEftPass.view_inverse, &vt);
    *length = VecDistance(&world, head);
  }
  // Only a turning particle adds its own rotation to the angle of its motion.
  if ((p->state & kStateTurn) != 0) *angle += kPi / 2.0f + p->rotation;
}

}  // namespace

extern "C" {

void EftpsPutQuad(EftpsBatch* b, const SdkVec3* centre, EftRgba colour_a, EftRgba colour_b,
                  const EftpsQuadShape* q) {
  // `wanted` is the buffer's size in quads, so a quad beyond it is dropped instead of written past
  // the end.
  if (b->quads == nullptr || b->filled >= b->wanted) return;
  // Wrapping first keeps the result within about -32768 to 32768, however far the rotation has run
  // on.
  const int32_t turn = static_cast<int32_t>(kUnits * wrapped(q->angle));
  const float s = MathSin16(turn), c = MathCos16(turn);
  SdkMat4 rz, m;
  sdk_mat4_identity(&rz);
  rz.rows[0] = {c, s, 0.0f, 0.0f};
  rz.rows[1] = {-s, c, 0.0f, 0.0f};
  sdk_mat4_mul(&m, &rz, &GameEftPass.billboard);
  // Two half diagonals are enough, as the opposite corners are their negatives. Half width 1 and
  // half length 2 give (1, 2) and (-1, 2), then (1, -2) and (-1, -2), in triangle strip order.
  // colour_a covers the first pair and colour_b the second.
  const SdkVec3 a = {q->half_width, q->half_length, 0.0f}, bv = {-q->half_width, q->half_length, 0.0f};
  SdkVec3 d1, d2;
  MtxRotateVector(&d1, &m, &a);
  MtxRotateVector(&d2, &m, &bv);
  const uint32_t ca = word(colour_a), cb = word(colour_b);
  EftpsVertex* v = static_cast<EftpsVertex*>(b->quads) + 4 * b->filled;
  v[0] = {q->u0, q->v0, ca, centre->x + d1.x, centre->y + d1.y, centre->z + d1.z};
  v[1] = {q->u1, q->v0, ca, centre->x + d2.x, centre->y + d2.y, centre->z + d2.z};
  v[2] = {q->u0, q->v1, cb, centre->x - d2.x, centre->y - d2.y, centre->z - d2.z};
  v[3] = {q->u1, q->v1, cb, centre->x - d1.x, centre->y - d1.y, centre->z - d1.z};
  ++b->filled;
}

void EftpsDrawParticle(EftpsParticle* p, EftpsBatch* b) {
  const SdkMat4* m = frame_matrix(p);
  // Only the X scale of the frame is used, for width and length alike; a fixed size of 0.25 is
  // scaled too.
  const float c = p->frame != nullptr ? p->frame->scale.x : 1.0f;
  const EftRgba colour = EftpsParticleColour(p);
  EftpsQuadShape q;
  cell_rect(p, &q);
  const bool fixed_length = (p->rules & kParticleFixedLength) != 0;
  if ((p->state & (kStateStretch | kStateTurn)) == 0) {
    const SdkVec3 centre = through(m, position_of(p));
    q.angle = p->rotation;
    q.half_width = half_width(p) * c;
    q.half_length = (fixed_length ? 0.25f : p->size) * c;
    EftpsPutQuad(b, &centre, colour, colour, &q);
    return;
  }
  SdkVec3 head;
  float angle, length;
  motion_shape(p, m, &head, &angle, &length);
  if ((p->state & kStateStretch) == 0) {
    q.angle = angle;
    q.half_width = half_width(p) * c;
    q.half_length = (fixed_length ? 0.25f : p->size) * c;
    EftpsPutQuad(b, &head, colour, colour, &q);
    return;
  }
  // The quad's length lies along its own Y axis while the motion's angle is measured from X, hence
  // the quarter turn.
  q.angle = kPi / 2.0f + angle;
  q.half_width = half_width(p) * c;
  // A slow particle never gets shorter than its size: with size 2, a motion of 0.5 still gives a
  // half length of 2, and a motion of 5 gives 5.
  if (length < p->size) {
    q.half_length = (fixed_length ? 0.25f : p->size) * c;
  } else {
    q.half_length = (fixed_length ? 0.25f : length) * c;
  }
  // The quad is centred on the head, and tail_alpha fades only the edge that carries colour_b.
  EftpsPutQuad(b, &head, colour, with_alpha(colour, p->tail_alpha), &q);
}

void EftpsDrawTrail(EftpsParticle* p, EftpsBatch* b) {
  const EftpsTrail* t = static_cast<const EftpsTrail*>(p->function_work);
  // A line needs two positions; quads_of counts no quads for a shorter trail either.
  if (b->quads == nullptr || t == nullptr || t->count < 2) return;
  const SdkMat4* m = frame_matrix(p);
  const int32_t n = t->count, length = t->length > 0 ? t->length : 1;
  // The positions form a ring. Once it is full, the oldest is the one at `head`: with length 8 and
  // head 3 the order is 3 to 7, then 0 to 2. Before that the oldest is entry 0.
  const int32_t oldest = n == length ? t->head : 0;
  SdkVec3 points[kTrailPositions];
  for (int32_t i = 0; i < n && i < kTrailPositions; ++i) points[i] = through(m, t->positions[(oldest + i) % length]);
  const EftRgba colour = EftpsParticleColour(p);
  EftpsQuadShape cell;
  cell_rect(p, &cell);
  const bool fixed_length = (p->rules & kParticleFixedLength) != 0;
  const bool ribbon = (p->state & kStateRibbon) != 0;
  // A streak is one quad from the oldest to the newest position, a ribbon one quad per pair of
  // neighbours. quads_of must give the same numbers, because it sizes the buffer.
  const int32_t segments = ribbon ? n - 1 : 1;
  const float d = p->tail_alpha, f = static_cast<float>(n - 1);
  for (int32_t j = 0; j < segments; ++j) {
    const SdkVec3& a = points[ribbon ? j : 0];
    const SdkVec3& z = points[ribbon ? j + 1 : n - 1];
    const SdkVec3 centre = {(a.x + z.x) * 0.5f, (a.y + z.y) * 0.5f, (a.z + z.z) * 0.5f};
    EftpsQuadShape q = cell;
    q.angle = screen_angle(a, z) - kPi / 2.0f;
    q.half_width = half_width(p);
    const float half = 0.5f * VecDistance(&a, &z);
    if (!ribbon) {
      q.half_length = fixed_length ? 0.25f : half;
      EftpsPutQuad(b, &centre, colour, with_alpha(colour, d), &q);
      return;
    }
    // The extra 0.001 makes each segment reach slightly past its ends, so that neighbours overlap
    // instead of merely touching.
    q.half_length = fixed_length ? 0.251f : 0.001f + half;
    const float jf = static_cast<float>(j);
    q.v0 = cell.v1 - (cell.v1 - cell.v0) * jf / f;
    q.v1 = cell.v1 - (cell.v1 - cell.v0) * (jf + 1.0f) / f;
    // Alpha runs from tail_alpha at the oldest position to the full value at the newest. With five
    // positions and a tail_alpha of 0.2, the first segment spans 0.2 to 0.4 and the last 0.8 to
    // 1.0; neighbours share the value where they meet.
    EftpsPutQuad(b, &centre, with_alpha(colour, d + (1.0f - d) * (jf + 1.0f) / f), with_alpha(colour, d + (1.0f - d) * jf / f), &q);
    if (j + 1 == segments) break;
    b = EftpsBatchFirstOf(b->slot, b->group);
    if (b == nullptr || b->quads == nullptr) return;
  }
}

}  // extern "C"
