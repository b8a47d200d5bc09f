/*
 * Draws a disc that shows the screen's picture with waves in its texture coordinates, built from a
 * fan around the centre and a strip for the rings beyond. EftRippleTask routes the messages; a
 * step copies the life fields into an EftObjLife, hands it to EftObjLifeRun with EftRippleMove as
 * the motion to apply, copies the result back and deletes the task when told to. Motion changes
 * the phase, radius and angles, which EftRippleBuildMesh reads at each draw. Segments, rings and
 * radius are not set by EftRippleCreate and are left to its caller.
 */
#include "effects/objects/eft_ripple.h"

#include "battle/battle_state.h"
#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/common/eft_screen.h"
#include "effects/objects/eft_object.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "fighters/chr_visible.h"
#include "render3d/shadow/rend_cache.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "shared/ge_commands.h"

namespace {

constexpr float kUnitsPerDegree = 182.04445f;
constexpr int32_t kFading = 240, kGone = 241;
// 16 MiB, or 699050 vertices of 24 bytes.
constexpr uint64_t kMostStripBytes = 1u << 24;

struct Vertex {
  float u, v;
  uint32_t colour;
  SdkVec3 p;
};
constexpr uint32_t kVertexType = GE_VERTEX_TEXTURE_32F | GE_VERTEX_COLOUR_8888 | GE_VERTEX_POSITION_32F;

int32_t units(float degrees) { return static_cast<int32_t>(degrees * kUnitsPerDegree); }

// The values go in by position, so their order must follow the fields of EftObjLife.
EftObjLife life_of(const EftRipple* r) {
  return {r->state, r->delay, r->life, r->fade_in, r->fade_out, r->frames, r->strength, r->kill_code};
}
// The fade times are not copied back; the record keeps its own.
void take_life(EftRipple* r, const EftObjLife& l) {
  r->state = l.state, r->delay = static_cast<int16_t>(l.delay), r->life = l.life, r->frames = l.frames;
  r->strength = l.strength, r->kill_code = l.kill_code;
}

void move(void* work, float rate) { EftRippleMove(static_cast<EftRipple*>(work), rate); }

void step(EftRipple* r) {
  const int asked = EftObjEndCheck(r->owner, &r->flags, r->state);
  if (asked == kEftEndNow) r->state = kGone;
  if (asked == kEftEndFade) r->state = 239;
  if (EftObjStatusEnd(&r->flags, kEftRippleStatusEnd) != 0) r->state = kGone;
  // 239 and 241 are left out, so neither a pause nor a zero rate holds back an ending.
  const bool live = r->state == 0 || r->state == 1 || r->state == 2 || r->state == kFading;
  if (live && EftObjPaused(r->owner, r->flags) != 0) return;
  const float rate = EftObjRate(r->owner, r->flags);
  if (live && rate == 0.0f) return;
  EftObjLife l = life_of(r);
  const int release = EftObjLifeRun(&l, static_cast<int32_t>(rate * 256.0f), rate, move, r);
  // Copies back only life fields. The motion writes straight to the record, in fields this does
  // not touch, so its changes survive.
  take_life(r, l);
  if (release != 0) TaskDelete(r);
}

// The centre's source: the fixed matrix, the node's, or none (the offset a world point).
const SdkMat4* centre_matrix(const EftRipple* r) {
  return (r->flags & kEftRippleFixed) != 0 ? &r->fixed : r->node_matrix;
}

SdkVec3 centre_of(const EftRipple* r) {
  const SdkMat4* m = centre_matrix(r);
  return m != nullptr ? EftObjPoint(m, &r->offset) : r->offset;
}

// The node's (or fixed) axes made orthonormal, without translation.
void node_axes(const SdkMat4* m, SdkMat4* out) {
  sdk_mat4_identity(out);
  if (m == nullptr) return;
  SdkVec3 x = {m->rows[0].x, m->rows[0].y, m->rows[0].z}, y = {m->rows[1].x, m->rows[1].y, m->rows[1].z}, z;
  sdk_vec3_normalize(&x, &x);
  // The x axis keeps its direction. z is rebuilt from x and y, then y from z and x, so the node's
  // own z is not used and any scale or skew is gone.
  sdk_vec3_cross(&z, &x, &y);
  sdk_vec3_normalize(&z, &z);
  sdk_vec3_cross(&y, &z, &x);
  out->rows[0] = {x.x, x.y, x.z, 0.0f};
  out->rows[1] = {y.x, y.y, y.z, 0.0f};
  out->rows[2] = {z.x, z.y, z.z, 0.0f};
}

void turn(const EftRipple* r, SdkMat4* m) {
  // Axis orders by the rotation order: 0 XYZ, 1 YZX, 2 ZXY, 3 XZY, 4 YXZ, 5 ZYX.
  constexpr uint8_t kOrders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {1, 0, 2}, {2, 1, 0}};
  // An order outside 0 to 5 is taken as XYZ, which also keeps the table index in range.
  const int32_t order = r->rotation_order >= 0 && r->rotation_order < 6 ? r->rotation_order : 0;
  for (const uint8_t axis : kOrders[order]) {
    const int32_t angle = units(r->angles[axis]);
    if (axis == 0) MathMatRotX(m, m, angle);
    if (axis == 1) MathMatRotY(m, m, angle);
    if (axis == 2) MathMatRotZ(m, m, angle);
  }
}

float channel(uint32_t colour, int k) { return static_cast<float>((colour >> (8 * k)) & 0xFF); }

// The gradient's colour at ring k of a strip r (the fan is r = 0).
uint32_t gradient(const EftRipple* r, int32_t strip, int32_t k) {
  // The strip, not the ring, picks the half, so the middle ring gets colour 1 from both sides.
  // With 8 rings, strip 3 at ring 4 has t = 1 between colours 0 and 1, and strip 4 at ring 4 has t
  // = 0 between 1 and 2.
  const int32_t h = r->rings / 2;
  const bool inner_half = strip < h;
  const uint32_t from = inner_half ? r->colours[0] : r->colours[1], to = inner_half ? r->colours[1] : r->colours[2];
  const float t = 2.0f * static_cast<float>(inner_half ? k : k - h) / static_cast<float>(r->rings);
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const float a = channel(from, c);
    out |= (static_cast<uint32_t>(static_cast<int32_t>(a + (channel(to, c) - a) * t)) & 0xFF) << (8 * c);
  }
  return out;
}

uint32_t with_strength(uint32_t colour, float strength) {
  return (colour & 0xFFFFFF) | (static_cast<uint32_t>(static_cast<float>(colour >> 24) * strength) & 0xFF) << 24;
}

// Values shared by all vertices of one draw. The matrix must be filled before the first
// ring_vertex call.
struct Mesh {
  const EftRipple* r;
  SdkMat4 m;
  SdkVec3 c;
  float angle_step, radius_step, phase_step;
};

// Makes the point at segment i of ring k; strip only selects the gradient's half. The position is
// a plain circle point, and the wave is added to the texture coordinates alone, so the picture
// bends and the disc does not.
Vertex ring_vertex(const Mesh& mesh, int32_t strip, int32_t k, int32_t i, uint32_t alpha_source) {
  const EftRipple* r = mesh.r;
  const int32_t a = units(static_cast<float>(i) * mesh.angle_step);
  const float ca = MathCos16(a), sa = MathSin16(a), rr = static_cast<float>(k) * mesh.radius_step;
  const SdkVec3 local = {rr * ca, rr * sa, 0.0f};
  SdkVec3 p = EftObjPoint(&mesh.m, &local);
  p = {p.x + mesh.c.x, p.y + mesh.c.y, p.z + mesh.c.z};
  uint32_t colour = gradient(r, strip, k);
  if ((r->flags & kEftRippleRandomColours) != 0) {
    // The colour goes by segment and repeats after kEftRippleColours. Only the alpha comes from
    // the gradient, through alpha_source, and the floats are byte values from 0 to 255.
    const float* rc = r->random_colours[i % kEftRippleColours];
    colour = static_cast<uint32_t>(rc[0]) | static_cast<uint32_t>(rc[1]) << 8 | static_cast<uint32_t>(rc[2]) << 16 |
             (alpha_source & 0xFF000000);
  }
  Vertex v = {0.0f, 0.0f, with_strength(colour, r->strength), p};
  ProjectToScreenTex(&v.u, &v.v, &p);
  // The phase depends on the ring and not on the angle, so waves run inward or outward as
  // wave_phase moves.
  const int32_t wave = units(r->wave_phase + static_cast<float>(k) * mesh.phase_step);
  // The angle shares the shift between the axes: at angle 0 the sine is 0 and only v moves, a
  // quarter turn on only u.
  v.u += sa * r->amplitude_u * MathSin16(wave);
  v.v += ca * r->amplitude_v * ((r->flags & kEftRippleCosineV) != 0 ? MathCos16(wave) : MathSin16(wave));
  return v;
}

}  // namespace

extern "C" {

EftRipple* EftRippleCreate(FighterObject* owner, uint32_t flags, uint32_t tag, int list, uint32_t pass_mask) {
  EftRipple* r = static_cast<EftRipple*>(EftObjCreate(list, EftRippleTask, kEftPoolRipple, sizeof(EftRipple)));
  if (r == nullptr) return nullptr;
  r->flags = flags;
  r->tag = tag;
  r->owner = owner;
  r->pass_mask = pass_mask;
  r->strength = 1.0f;
  return r;
}

int EftRippleTask(void* work, uint32_t message) {
  EftRipple* r = static_cast<EftRipple*>(work);
  if (message == kTaskStep) {
    step(r);
    return 0;
  }
  if ((message & kEftObjEndMessage) != 0) {
    r->state = kGone;
    return 1;
  }
  if ((message & kEftObjPassBits & r->pass_mask) != 0) {
    EftObjPassOk(message);
    // In state 0 the pass is acknowledged but nothing is drawn.
    if (r->state == 0) return 0;
    EftRippleDraw(r);
    return 1;
  }
  if ((message & kTaskMsgKill) == 0) return 0;
  if (GameSysWork.kill_code == kKillAll) {
    r->state = kGone;
    TaskMarkHandled();
    return 1;
  }
  // A ripple without an owner has no kill id to compare, so only the general kill reaches it.
  if (r->owner == nullptr || !EftObjKillMatches(ChrOwnerId(r->owner), r->kill_code)) return 0;
  EftObjLife l = life_of(r);
  EftObjLifeSignal(&l);
  take_life(r, l);
  TaskMarkHandled();
  return 1;
}

// Moves one step of the given rate. A positive radius_change shrinks the disc. Drawing does not
// read the centre stored here but works the point out again through centre_of.
void EftRippleMove(EftRipple* r, float rate) {
  if ((r->flags & kEftRippleFixed) == 0 && r->node_matrix != nullptr) r->centre = EftObjPoint(r->node_matrix, &r->offset);
  r->wave_phase += r->phase_speed * rate;
  r->radius -= r->radius_change * rate;
  if ((r->flags & kEftRippleTurns) == 0) return;
  for (int i = 0; i < 3; ++i) {
    // Turning goes by calls and not by rate. The angle takes the speed before damping: speed 10
    // with damping 0.9 adds 10, then 9, then 8.1 degrees.
    r->angles[i] += r->angular_speeds[i];
    r->angular_speeds[i] *= r->angular_damping[i];
  }
}

void EftRippleDraw(EftRipple* r) {
  if (r->state == 0 || EftObjDrawHidden(nullptr, r->flags) != 0) return;
  if ((r->flags & kEftRippleWithOwner) != 0 && r->owner != nullptr && ChrIsVisible(r->owner) == 0) return;
  EftObjBeginDraw(r->flags);
  EftBindScreenTexture();
  EftRippleBuildMesh(r);
  gu_tex_flush();
  RendFlushState();
}

void EftRippleBuildMesh(EftRipple* r) {
  // A disc of no segments has no angle step; one past the vertex count's room neither.
  if (r->segments < 1 || r->segments > 0xFFFF || r->rings > 0xFFFF) return;
  // Rings divide the radius and the phase spread, so there must be at least one. A radius of 8
  // with 4 rings puts them 2 apart.
  Mesh mesh = {r, {}, centre_of(r), 360.0f / static_cast<float>(r->segments),
               r->radius / static_cast<float>(r->rings), r->phase_spread / static_cast<float>(r->rings)};
  if ((r->flags & kEftRippleByNode) == 0) {
    EftObjFacing(&mesh.m);
  } else {
    node_axes(centre_matrix(r), &mesh.m);
  }
  // Applied after the axes are chosen, so the angles turn the disc relative to the camera or the
  // node.
  if ((r->flags & kEftRippleTurns) != 0) turn(r, &mesh.m);
  const int32_t n = r->segments;
  // The centre, n rim points and the closing one: 20 segments take 22 vertices.
  Vertex* fan = static_cast<Vertex*>(ge_list_data(gu_list(), static_cast<size_t>(n + 2) * sizeof(Vertex)));
  if (fan == nullptr) return;
  fan[0] = {0.0f, 0.0f, with_strength(r->colours[0], r->strength), mesh.c};
  ProjectToScreenTex(&fan[0].u, &fan[0].v, &mesh.c);
  const uint32_t fan_alpha = gradient(r, 0, 1);
  for (int32_t i = 0; i <= n; ++i) fan[i + 1] = ring_vertex(mesh, 0, 1, i, fan_alpha);
  EftObjDrawRepeated(GE_PRIM_TRIANGLE_FAN, kVertexType, n + 2, fan, r->draw_repeat);
  // A single ring is already covered by the fan.
  if (r->rings < 2) return;
  // Sized in 64 bits: a strip past any list's room is not drawn.
  const uint64_t count = static_cast<uint64_t>(r->rings - 1) * static_cast<uint64_t>(n + 1) * 2;
  if (count * sizeof(Vertex) > kMostStripBytes) return;
  Vertex* strip = static_cast<Vertex*>(ge_list_data(gu_list(), static_cast<size_t>(count) * sizeof(Vertex)));
  if (strip == nullptr) return;
  const int32_t h = r->rings / 2;
  Vertex* v = strip;
  // All strips form one primitive without extra joining vertices. Strip s ends on ring s + 1 at
  // 360 degrees and the next begins at that same point at 0, so the triangles between them have no
  // area. 4 rings of 20 segments take 3 * 21 * 2 = 126 vertices, which must match count.
  for (int32_t s = 1; s < r->rings; ++s) {
    // The first outer-half strip joins the inner half's alpha in the random look.
    const uint32_t inner_alpha = s == h ? gradient(r, s - 1, s) : gradient(r, s, s);
    const uint32_t outer_alpha = gradient(r, s, s + 1);
    for (int32_t i = 0; i <= n; ++i) {
      *v++ = ring_vertex(mesh, s, s, i, inner_alpha);
      *v++ = ring_vertex(mesh, s, s + 1, i, outer_alpha);
    }
  }
  EftObjDrawRepeated(GE_PRIM_TRIANGLE_STRIP, kVertexType, static_cast<int>(count), strip, r->draw_repeat);
}

}  // extern "C"
