/*
 * Runs a weapon trail as a task: a ribbon swept between two edges from a model node, with an
 * optional curved tail or a polyline joined to it. Creation reads a parameter block and takes all
 * the tables from the main heap in one allocation. Each step message moves a state machine that
 * rebuilds control points, splines and tail, and the draw messages turn those arrays into one
 * triangle strip. Strength and the count of shown points are what stepping hands to drawing. Kill
 * messages steer the states, and the last state frees the buffers and the record together.
 */
#include "effects/objects/eft_weapon_trail.h"

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/math_rotations.h"
#include "core/base/math_utils.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/common/eft_rand.h"
#include "effects/common/eft_screen.h"
#include "effects/common/eft_splines.h"
#include "effects/objects/eft_frames.h"
#include "effects/objects/eft_object.h"
#include "effects/objects/eft_pause_rule.h"
#include "effects/objects/eft_shock_ring.h"
#include "effects/objects/eft_vertex.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "files/draw_verts.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/shadow/rend_cache.h"
#include "render3d/view/view_camera.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/string.h"

namespace {

constexpr float kHundredth = 0.01f, kRadiansPerDegree = 0.01745329238474369f, kUWrap = 8.0f;
// kCurve has to equal kSpans times kSpanPoints, 3 x 10, because update_tail() fills the curve span
// by span.
constexpr int32_t kHistory = 32, kCurve = 30, kSpans = 3, kSpanPoints = 10, kTailVertices = 2 * kCurve;
// step() compares these by order: everything up to kShrinking stops while the game is paused, so a
// new value must be placed with that in mind.
constexpr int32_t kRunning = 1, kFadingOut = 2, kFadingIn = 3, kShrinking = 4;
constexpr int32_t kAskedToEnd = 239, kFading = 240, kGone = 241, kDefaultCode = 1116;
constexpr uint32_t kEndMark = 0xAABBCCDD, kAskFade = 0x20000, kAskEnd = 0x40000, kBlendBits = 0x1F;
constexpr uint32_t kRibbonPass = 0x40;
// The 32 history vectors of 12 bytes take 384; the 30 curve points behind them take 360, and the
// sum of 744 rounds up to 752. Both figures have to follow kHistory and kCurve.
constexpr uint64_t kTailBytes = 752, kHistoryBytes = 384;

// Offsets are in bytes from the start of the block, so 0x28 reads word 10. The bits are
// reinterpreted as a float, not converted.
float real(const uint32_t* block, uint32_t offset) { return __builtin_bit_cast(float, block[offset / 4]); }
int32_t integer(const uint32_t* block, uint32_t offset) { return static_cast<int32_t>(block[offset / 4]); }
SdkVec3 vec(const uint32_t* block, uint32_t offset, float scale) {
  return {real(block, offset) * scale, real(block, offset + 4) * scale, real(block, offset + 8) * scale};
}
// Rounds up to a multiple of 16, so 600 becomes 608, and keeps 0 at 0, which Create relies on to
// give an empty part a null pointer.
uint64_t rounded(uint64_t bytes) { return (bytes + 15) & ~uint64_t{15}; }

const SdkMat4* unit_matrix() { return reinterpret_cast<const SdkMat4*>(GameSysWork.unit_matrix); }

// Falls back to the unit matrix without a model or a node matrix. The trail keeps the pointer and
// reads through it again on each update, which is how it follows the node, so the matrix must
// outlive the trail.
const SdkMat4* node_matrix(ModelInstance* model, int32_t node) {
  const float* m = model != nullptr ? MdlNodeMatrix(model, node) : nullptr;
  return m != nullptr ? reinterpret_cast<const SdkMat4*>(m) : unit_matrix();
}

// A node matrix as a frame: orthonormal axes scaled by 0.1 at the node's position.
SdkMat4 frame_of(const SdkMat4* m) {
  SdkMat4 f;
  EftOrthonormal(&f, m);
  // The fourth row is left alone to keep the node's position. Block points were already multiplied
  // by 0.01, so a 100 in the block ends 0.1 units from the node.
  for (int r = 0; r < 3; ++r) {
    f.rows[r].x *= 0.1f, f.rows[r].y *= 0.1f, f.rows[r].z *= 0.1f;
  }
  return f;
}

SdkVec3 through(const SdkMat4& frame, const SdkVec3& p) {
  SdkVec3 out;
  MtxTransformPoint(&out, &frame, &p);
  return out;
}

// (end - start) / (last - first) for a ramp that runs; 0 otherwise.
float ramp_change(float start, float end, const int32_t* frames) {
  // Frames 10 to 20 with values 1.0 to 0.5 give -0.05 a frame. Equal frames would divide by zero,
  // and a negative start or an end of 0 or less means no ramp.
  if (frames[0] < 0 || frames[1] <= 0 || frames[0] == frames[1]) return 0.0f;
  return (end - start) / static_cast<float>(frames[1] - frames[0]);
}

// The last frame is excluded: a ramp from 10 to 20 applies at counters 10 to 19, ten times, which
// lands it on its end value.
bool in_ramp(const EftWeaponTrail* t, const int32_t* frames) {
  return t->frame_counter >= frames[0] && t->frame_counter < frames[1];
}

// Up to `count` floats of a table in the block, ended early by the end mark.
void read_table(float* out, const uint32_t* block, int32_t offset, int32_t count) {
  const uint32_t* words = block + offset / 4;
  // Entries after the mark keep what out already held, which is 0 in the freshly cleared tables.
  for (int32_t i = 0; i < count && words[i] != kEndMark; ++i) out[i] = __builtin_bit_cast(float, words[i]);
}

// Joined to the ribbon, the tail ends halfway between the first control points of the two edges; n
// counts the points of one edge, so controls[n] opens the second. Otherwise it follows the current
// source, which second_segment() and kill code 4 switch.
SdkVec3 tail_end_b(const EftWeaponTrail* t) {
  if ((t->trail_flags & kEftTrailTailToRibbon) != 0 && t->n > 0) {
    SdkVec3 mid;
    sdk_vec3_add(&mid, &t->controls[0], &t->controls[t->n]);
    sdk_vec3_scale(&mid, &mid, 0.5f);
    return mid;
  }
  return through(frame_of(t->source_matrix), *t->source_point);
}

SdkVec3 tail_midpoint(const EftWeaponTrail* t, SdkVec3* a, SdkVec3* b) {
  *a = through(frame_of(t->node_a), t->point_a);
  *b = tail_end_b(t);
  SdkVec3 mid;
  sdk_vec3_add(&mid, a, b);
  sdk_vec3_scale(&mid, &mid, 0.5f);
  return mid;
}

// Bends the tail towards a midpoint from some frames back, so the band lags behind its moving
// ends. tail_delay must lie in 1 to 32, as Create clamps it; 1 uses this frame's midpoint.
void update_tail(EftWeaponTrail* t) {
  SdkVec3 a, b;
  SdkVec3 mid = tail_midpoint(t, &a, &b);
  t->tail_length = VecDistance(&a, &b);
  memmove(t->history + 1, t->history, (kHistory - 1) * sizeof(SdkVec3));
  // A longer tail hangs lower: a droop of 0.2 on a length of 3 takes 0.6 off the height. Height 0
  // acts as the floor.
  mid.y -= t->droop * t->tail_length;
  if (mid.y < 0.0f) mid.y = 0.0f;
  t->history[0] = mid;
  SdkVec3 v = t->history[t->tail_delay - 1];
  // Mirrors the delayed sample through the newest one, so the bend runs ahead of the motion
  // instead of behind it. The mirrored point can fall below the floor again and is clamped once
  // more.
  if ((t->trail_flags2 & kEftTrailExtrapolate) != 0) {
    SdkVec3 d;
    sdk_vec3_sub(&d, &t->history[0], &t->history[t->tail_delay - 1]);
    sdk_vec3_add(&v, &t->history[0], &d);
    if (v.y < 0.0f) v.y = 0.0f;
  }
  // A uniform quadratic B-spline over a, v and b with both ends doubled. At u 0 the first span
  // gives exactly a; the last point, at u 0.9, has weights 0.005, 0.59 and 0.405, so it stops just
  // short of b.
  const SdkVec3 spans[kSpans][3] = {{a, a, v}, {a, v, b}, {v, b, b}};
  for (int32_t span = 0; span < kSpans; ++span) {
    for (int32_t k = 0; k < kSpanPoints; ++k) {
      const float u = 0.1f * static_cast<float>(k), w0 = 0.5f * (1.0f - u) * (1.0f - u);
      const float w1 = 0.5f + u * (1.0f - u), w2 = 0.5f * u * u;
      const SdkVec3* p = spans[span];
      t->curve[span * kSpanPoints + k] = {w0 * p[0].x + w1 * p[1].x + w2 * p[2].x, w0 * p[0].y + w1 * p[1].y + w2 * p[2].y,
                                           w0 * p[0].z + w1 * p[1].z + w2 * p[2].z};
    }
  }
}

// Reverses the changes made per frame, so a shrinking trail gives back what its ramps added. It is
// a toggle: a second call would set them growing again.
void negate_ramps(EftWeaponTrail* t) {
  t->sweep_change = -t->sweep_change;
  t->rate_change = -t->rate_change;
  t->width_change = -t->width_change;
  if (t->width_ramps != nullptr) {
    for (int32_t i = 0; i < 2 * t->n; ++i) t->width_ramps[i] = -t->width_ramps[i];
  }
}

// Without the recount bit the frame counter runs backwards through the same ramp windows; with it
// the counter restarts at 0 and the reversed ramps play forwards.
void start_shrinking(EftWeaponTrail* t) {
  negate_ramps(t);
  if ((t->trail_flags & kEftTrailShrinkRecount) != 0) t->frame_counter = 0;
  t->trail_flags2 |= kEftTrailShrinking;
  t->state = kShrinking;
}

// A shown count of 1 is what lets the ribbon grow, since the update leaves 0 alone. Clearing the
// bit makes the next timeout end or shrink the trail instead of coming back here.
void second_segment(EftWeaponTrail* t) {
  t->shown = 1;
  t->source_matrix = t->node_c;
  t->source_point = &t->second_base;
  t->trail_flags &= ~kEftTrailSecondSegment;
  t->phase_timer = static_cast<int16_t>(t->second_timer);
}

void update_and_scroll(EftWeaponTrail* t) {
  EftWeaponTrailUpdate(t);
  if ((t->trail_flags2 & kEftTrailScroll) != 0) {
    t->scroll += t->scroll_speed;
    if (t->scroll > 1.0f || t->scroll < -1.0f) t->scroll = 0.0f;
  }
}

float phase_strength(const EftWeaponTrail* t) {
  return t->phase_length != 0 ? static_cast<float>(t->phase_timer) / static_cast<float>(t->phase_length) : 0.0f;
}

// A timer of 0 or less never expires: 0 drops to -1, and from then on the first test returns, so
// the trail runs until a flag or message ends it.
void run(EftWeaponTrail* t) {
  update_and_scroll(t);
  if (t->phase_timer < 0 || --t->phase_timer != 0) return;
  if ((t->trail_flags & kEftTrailSecondSegment) != 0 && t->shown <= 0) {
    second_segment(t);
  } else if ((t->trail_flags & (kEftTrailShrink | kEftTrailShrinkRecount)) != 0 && t->shown > 0) {
    // With a phase length the trail fades out and back in before it shrinks; without one it
    // shrinks at once.
    if (t->phase_length < 1) {
      start_shrinking(t);
    } else {
      t->state = kFadingOut;
    }
    t->phase_timer = static_cast<int16_t>(t->phase_length);
  } else {
    t->state = kAskedToEnd;
  }
}

// The requests in render_flags are taken ahead of the pause test, so a trail can be told to end
// while the game is paused.
void step(EftWeaponTrail* t) {
  if ((t->render_flags & kAskFade) != 0 && (t->state == 0 || t->state == kRunning)) {
    t->state = kAskedToEnd;
    t->render_flags &= ~kAskFade;
    t->trail_flags &= ~kEftTrailShrink;
  }
  if ((t->render_flags & kAskEnd) != 0) t->state = kGone;
  // kAskedToEnd and kGone get past a pause: the first takes one step into its fade and then waits,
  // the second is still released.
  if ((t->state <= kShrinking || t->state == kFading) && EftPausedExceptFlags(t->render_flags) &&
      (t->trail_flags & kEftTrailRunsInPause) == 0) {
    return;
  }
  switch (t->state) {
    case 0:
      // Delays of 0 and 1 both start the trail on its first step.
      if (--t->delay > 0) return;
      t->state = kRunning;
      if ((t->trail_flags & kEftTrailTail) != 0) {
        SdkVec3 a, b;
        const SdkVec3 mid = tail_midpoint(t, &a, &b);
        // Without this the delayed samples would still be the cleared zeros, and the tail would
        // bend towards the origin for its first frames.
        for (int32_t i = 0; i < kHistory; ++i) t->history[i] = mid;
      }
      run(t);
      return;
    case kRunning:
      run(t);
      return;
    case kFadingOut:
      // With a phase length of 4, strength goes 1, 0.75, 0.5, 0.25, 0 over five steps. kFadingIn
      // then gives 0, 0.25 and 0.5, and its fourth step sets 1 and starts the shrinking.
      update_and_scroll(t);
      t->strength = phase_strength(t);
      if (--t->phase_timer < 0) {
        t->phase_timer = 0;
        t->strength = 0.0f;
        t->state = kFadingIn;
      }
      return;
    case kFadingIn:
      update_and_scroll(t);
      t->strength = phase_strength(t);
      if (++t->phase_timer >= t->phase_length) {
        t->phase_timer = 0;
        t->strength = 1.0f;
        start_shrinking(t);
      }
      return;
    case kShrinking:
      update_and_scroll(t);
      // The ribbon is fully drawn in by now, so a timer of 0 makes kFading last a single step
      // before kGone.
      if (t->shown == 0) {
        t->state = kFading;
        t->phase_timer = 0;
      }
      return;
    case kAskedToEnd:
      t->state = kFading;
      // With a phase length of 0 the fall-through below reaches kGone in this same step.
      t->phase_timer = static_cast<int16_t>(t->phase_length);
      // From here a kill sent with the trail's former code no longer matches it, so the fade runs
      // on undisturbed.
      t->kill_code = 0;
      [[fallthrough]];
    case kFading:
      update_and_scroll(t);
      t->strength = phase_strength(t);
      if (--t->phase_timer < 0) t->state = kGone;
      return;
    case kGone:
      // The record is deleted in this call, so t must not be touched afterwards.
      EftWeaponTrailRelease(t);
      return;
    default:
      return;
  }
}

// The sweep of the ribbon's further control points and their widths.
void sweep(EftWeaponTrail* t, const SdkVec3& r) {
  const int32_t n = t->n;
  for (int32_t e = 0; e < 2; ++e) {
    SdkVec3* edge = t->controls + e * n;
    // Each point is the one before it moved along the axis and turned about it, so an edge winds
    // like a helix and jitter carries on into the later points. With a bend of 10 and n of 4 the
    // last point stands 30 degrees round from the first. The points must still be relative to the
    // node, because the rotation is about the origin.
    for (int32_t i = 1; i < n; ++i) {
      float step = (t->trail_flags & kEftTrailStepTable) != 0 ? t->step_table[(i - 1) % n] : t->sweep_step;
      if (t->step_jitter != nullptr) step += t->step_jitter[i];
      SdkVec3 p, along;
      sdk_vec3_scale(&along, &r, step);
      sdk_vec3_add(&p, &edge[i - 1], &along);
      MathRotateByAxis(&edge[i], &p, &r, t->bend * kRadiansPerDegree);
    }
  }
}

// Scales each point's distance from the sweep axis and keeps its place along it: a factor of 1
// leaves the point alone, 0 puts it on the axis. The points already include the ribbon's offset,
// so the part of that offset across the axis is scaled too.
void push_widths(EftWeaponTrail* t, const SdkVec3& h, const SdkVec3& r) {
  const bool per_point = (t->trail_flags & kEftTrailWidthsRamp) != 0;
  if (in_ramp(t, t->width_ramp)) {
    if (per_point) {
      for (int32_t i = 0; i < 2 * t->n; ++i) t->width_table[i] += t->width_ramps[i];
    } else {
      t->width_value += t->width_change;
    }
  }
  for (int32_t e = 0; e < 2; ++e) {
    for (int32_t i = 0; i < t->n; ++i) {
      SdkVec3& p = t->controls[e * t->n + i];
      SdkVec3 from, axis_part, off;
      sdk_vec3_sub(&from, &p, &h);
      sdk_vec3_scale(&axis_part, &r, sdk_vec3_dot(&from, &r));
      sdk_vec3_sub(&off, &from, &axis_part);
      // Without edge widths both edges share the first n factors; with them the second edge reads
      // its own n.
      const int32_t at = (t->trail_flags & kEftTrailEdgeWidths) != 0 ? e * t->n + i : i;
      float k = t->width_table[at];
      if (t->width_jitter != nullptr) k += t->width_jitter[e * t->n + i];
      // With ramps per point the change is already inside the table, so the shared value is left
      // out.
      if (!per_point) k += t->width_value;
      sdk_vec3_scale(&off, &off, k);
      sdk_vec3_add(&p, &h, &axis_part);
      sdk_vec3_add(&p, &p, &off);
    }
  }
}

// Builds a frame at the leading shown pair: x across the ribbon, z along the first edge, origin
// midway between the edges. A direction needs two shown points; with fewer the last matrix is
// kept.
void head_matrix(EftWeaponTrail* t) {
  const int32_t m = t->shown;
  if (m < 2) return;
  const SdkVec3* e1 = t->splines;
  const SdkVec3* e2 = t->splines + t->total;
  SdkVec3 x, z, y, at;
  sdk_vec3_sub(&x, &e1[m - 1], &e2[m - 1]);
  sdk_vec3_scale(&x, &x, 0.5f);
  sdk_vec3_sub(&z, &e1[m - 1], &e1[m - 2]);
  sdk_vec3_cross(&y, &z, &x);
  sdk_vec3_add(&at, &e2[m - 1], &x);
  SdkMat4 raw;
  sdk_mat4_identity(&raw);
  MtxCopyRow(&raw, 0, &x);
  MtxCopyRow(&raw, 1, &y);
  MtxCopyRow(&raw, 2, &z);
  MtxCopyRow(&raw, 3, &at);
  EftOrthonormal(&t->head, &raw);
  t->head_valid = 1;
}

// The running texture coordinate after a pair: rate x the distance walked, turned back at 0
// and 1 with the ping-pong bit, else restarted past 8.
float next_u(const EftWeaponTrail* t, float u, float* direction, float rate, const SdkVec3& from, const SdkVec3& to) {
  u += *direction * rate * VecDistance(&from, &to);
  // The same bit selects the mirrored bend in update_tail(), so the two effects come together.
  // From u 0.9, a rate of 0.5 over a distance of 0.4 gives 1.1, which folds back to 0.9 with the
  // direction reversed.
  if ((t->trail_flags2 & kEftTrailExtrapolate) != 0) {
    if (u > 1.0f) u = 2.0f - u, *direction = -1.0f;
    if (u < 0.0f) u = -u, *direction = 1.0f;
  }
  return u > kUWrap ? 0.0f : u;
}

// Appends without a bounds test, so whoever sets v must have reserved room for everything that
// will be put.
struct RibbonWriter {
  EftTexVertex* v;
  int32_t count;
  void put(const SdkVec3& p, float u, float v_coord, uint32_t colour) {
    v[count++] = {u, v_coord, colour, p.x, p.y, p.z};
  }
};

// The tail's 60 vertices: each curve point pushed both ways across the view.
// Their u runs on from `u`, or with `screen_uv` they take their place on the screen picture.
void tail_vertices(const EftWeaponTrail* t, RibbonWriter* w, bool screen_uv, float* u, float* direction) {
  const ViewCamera* view = ViewGetCurrent();
  // This z direction is used when there is no current view.
  SdkVec3 across = {0.0f, 0.0f, 1.0f};
  if (view != nullptr) ViewGetRequestDir(view, &across);
  uint32_t colour, change;
  EftWeaponTrailTailGradient(t, &colour, &change);
  colour = (colour & 0xFFFFFF) | EftWeaponTrailTailColour(t) & 0xFF000000u;
  for (int32_t j = 0; j < kCurve; ++j) {
    SdkVec3 d;
    // The first point has no predecessor, so it borrows the direction of the first segment.
    sdk_vec3_sub(&d, j == 0 ? &t->curve[1] : &t->curve[j], j == 0 ? &t->curve[0] : &t->curve[j - 1]);
    sdk_vec3_cross(&d, &d, &across);
    VecNormalizeSafe(&d);
    sdk_vec3_scale(&d, &d, t->tail_half_width);
    SdkVec3 p[2];
    sdk_vec3_add(&p[0], &t->curve[j], &d);
    sdk_vec3_sub(&p[1], &t->curve[j], &d);
    const uint32_t shown = EftAlphaTimes(colour, t->strength);
    for (int k = 0; k < 2; ++k) {
      float uv[3] = {*u, static_cast<float>(k), 1.0f};
      if (screen_uv) {
        float su, sv;
        ProjectToScreenTex(&su, &sv, &p[k]);
        EftClampScreenUV(uv, su, sv);
      }
      w->put(p[k], uv[0], uv[1], shown);
    }
    // The last point is measured against itself, a distance of 0, so whatever follows in the strip
    // starts from the tail's final u.
    if (!screen_uv) *u = next_u(t, *u, direction, t->tail_rate, t->curve[j], t->curve[j + 1 < kCurve ? j + 1 : j]);
    // Steps all four channels in one addition. This works because EftWeaponTrailTailGradient()
    // keeps each step at 0 or more and small enough that 30 of them never carry into the next
    // byte.
    colour += change;
  }
}

// Writes one strip in the order tail or polyline, then swept ribbon, with u running on across the
// joins. Create never leaves both the tail and the polyline bit set.
void ribbon(EftWeaponTrail* t, bool textured) {
  const bool tail = (t->trail_flags & kEftTrailTail) != 0 && t->history != nullptr;
  const bool poly = (t->trail_flags & kEftTrailPolyline) != 0 && t->poly_spline != nullptr;
  const int32_t m = t->n > 0 ? t->shown : 0;
  // The full room is reserved before anything is written; two vertices or fewer make no triangle,
  // so nothing is reserved for them.
  const int32_t most = (tail ? kTailVertices : 0) + (poly ? 2 * t->poly_total : 0) + 2 * m;
  if (most <= 2) return;
  EftTexVertex* v = static_cast<EftTexVertex*>(ge_list_data(gu_list(), static_cast<size_t>(most) * sizeof(EftTexVertex)));
  if (v == nullptr) return;
  RibbonWriter w = {v, 0};
  float u = 0.0f, direction = 1.0f;
  if (tail) {
    if ((t->trail_flags2 & kEftTrailScroll) != 0) u = t->scroll;
    tail_vertices(t, &w, false, &u, &direction);
  }
  const uint32_t colour = EftAlphaTimes(t->colour_a, t->strength);
  const auto pairs = [&](const SdkVec3* e1, const SdkVec3* e2, int32_t count, bool flip) {
    for (int32_t i = 0; i < count; ++i) {
      w.put(flip ? e2[i] : e1[i], u, flip ? 1.0f : 0.0f, colour);
      w.put(flip ? e1[i] : e2[i], u, flip ? 0.0f : 1.0f, colour);
      if (i + 1 < count) u = next_u(t, u, &direction, t->rate_value, e1[i], e1[i + 1]);
    }
  };
  if (poly) pairs(t->poly_spline, t->poly_spline + t->poly_total, t->poly_total, false);
  const SdkVec3* e1 = t->splines;
  const SdkVec3* e2 = t->n > 0 ? t->splines + t->total : nullptr;
  bool flip = false;
  if (tail && m > 0) {
    const SdkVec3 a = v[kTailVertices - 2].p;
    const SdkVec3 b = v[kTailVertices - 1].p;
    // Keeps the join with the tail from twisting: the straight pairing of the two ends is measured
    // against the crossed one, and the edges swap, v included, unless the straight one is shorter.
    flip = VecDistance(&a, &e1[0]) + VecDistance(&b, &e2[0]) >= VecDistance(&a, &e2[0]) + VecDistance(&b, &e1[0]);
  }
  if (m > 0) pairs(e1, e2, m, flip);
  if (w.count <= 2) return;
  if (textured) {
    DrawVertsTex(v, GE_PRIM_TRIANGLE_STRIP, w.count);
    return;
  }
  // Repacks in place from 24 to 16 bytes a vertex. It has to run upwards: entry i is written up to
  // byte 16i + 16, below where entry i + 1 is still to be read at 24i + 24.
  EftColourVertex* plain = reinterpret_cast<EftColourVertex*>(v);
  for (int32_t i = 0; i < w.count; ++i) plain[i] = {v[i].colour, v[i].p};
  DrawVertsColor(plain, GE_PRIM_TRIANGLE_STRIP, w.count);
}

}  // namespace

extern "C" {

// Returns null only when no record could be made. If the buffers can't be had, the trail is still
// returned and lives through its states, so callers can't take a non-null result as proof that
// something will be drawn.
EftWeaponTrail* EftWeaponTrailCreate(FighterObject* owner, ModelInstance* model_a, ModelInstance* model_b,
                                     ModelInstance* model_c, const uint32_t* block) {
  uint32_t trail = block[1];
  const int list = (trail & kEftTrailListNineteen) != 0 ? 19 : 18;
  EftWeaponTrail* t = static_cast<EftWeaponTrail*>(EftObjCreate(list, EftWeaponTrailTask, kEftPoolWeaponTrail, sizeof(EftWeaponTrail)));
  if (t == nullptr) return nullptr;
  // Both parts would lead into the ribbon's first pair, so asking for the two together gives
  // neither.
  if ((trail & (kEftTrailTail | kEftTrailPolyline)) == (kEftTrailTail | kEftTrailPolyline)) {
    trail &= ~(kEftTrailTail | kEftTrailPolyline);
  }
  t->render_flags = block[0];
  t->trail_flags = trail;
  t->trail_flags2 = block[2];
  if ((trail & kEftTrailTextured) == 0) t->trail_flags2 &= ~kEftTrailScroll;
  t->owner = owner;
  t->delay = static_cast<int16_t>(block[3]);
  t->phase_length = integer(block, 0x10);
  t->kill_code = block[8] != 0 ? integer(block, 0x20) : kDefaultCode;
  t->phase_timer = static_cast<int16_t>(block[9]);
  t->strength = 1.0f;
  t->tail_rate = real(block, 0x28);
  t->scroll_speed = real(block, 0x2c);
  t->tail_half_width = real(block, 0x30) * kHundredth;
  t->droop = real(block, 0x34) * kHundredth;
  const int32_t d = integer(block, 0x38);
  t->tail_delay = d > kHistory ? kHistory : d < 1 ? 1 : d;
  t->node_a = node_matrix(model_a, integer(block, 0x3c));
  t->point_a = vec(block, 0x40, kHundredth);
  t->colour_a = block[0x4c / 4];
  t->node_b = node_matrix(model_b, integer(block, 0x50));
  t->point_b = vec(block, 0x54, kHundredth);
  t->colour_b = block[0x60 / 4];
  int32_t n = integer(block, 0x64), s = integer(block, 0x68);
  // A ribbon takes at least 2 control points and 2 steps a span; below that, n of 0 switches off
  // the sweep, the splines and their tables.
  if (n < 2 || s < 2) n = 0;
  t->n = n;
  t->s = s;
  t->node_c_index = integer(block, 0x6c);
  t->node_c = node_matrix(model_c, t->node_c_index);
  t->base = vec(block, 0x70, kHundredth);
  t->tip = vec(block, 0x7c, kHundredth);
  t->sweep_axis = vec(block, 0x88, kHundredth);
  t->offset_point = vec(block, 0x94, kHundredth);
  t->sweep_ramp[0] = integer(block, 0xa8), t->sweep_ramp[1] = integer(block, 0xac);
  t->bend = real(block, 0xb0);
  t->second_base = vec(block, 0xb4, kHundredth);
  t->second_timer = integer(block, 0xc4);
  t->width_ramp[0] = integer(block, 0xc8), t->width_ramp[1] = integer(block, 0xcc);
  t->rate_ramp[0] = integer(block, 0xdc), t->rate_ramp[1] = integer(block, 0xe0);
  t->rate_value = real(block, 0xd4);
  t->spin_speed = real(block, 0xe4);
  // With this bit the sweep step starts at its end value and the three shared ramps are not set
  // up.
  const bool still = (trail & kEftTrailRunsInPause) != 0;
  t->sweep_step = still ? real(block, 0xa4) : real(block, 0xa0);
  if (!still) {
    t->sweep_change = ramp_change(real(block, 0xa0), real(block, 0xa4), t->sweep_ramp);
    t->width_change = ramp_change(0.0f, real(block, 0xd0), t->width_ramp);
    t->rate_change = ramp_change(real(block, 0xd4), real(block, 0xd8), t->rate_ramp);
  }
  // n control points make n - 1 spans of s points plus a closing one: 4 points at s 8 give 25 for
  // each edge. The product is taken in 64 bits because it can pass what 32 bits hold.
  const int64_t total = n > 0 ? static_cast<int64_t>(s) * (n - 1) + 1 : 0;
  const uint32_t* poly = (trail & kEftTrailPolyline) != 0 ? block + integer(block, 0xf0) / 4 : nullptr;
  // The extra point is the join with the ribbon, filled on each update from the first control
  // point of each edge.
  const int64_t poly_count = poly != nullptr && n > 0 && static_cast<int32_t>(poly[0]) > 0 ? static_cast<int64_t>(static_cast<int32_t>(poly[0])) + 1 : 0;
  const int64_t poly_total = poly_count > 0 ? static_cast<int64_t>(s) * (poly_count - 1) + 1 : 0;
  const uint64_t widths = (trail & kEftTrailEdgeWidths) != 0 ? 2 * static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  // The order here is the order of slots[] below, so a new part has to be added in both places and
  // the 12 raised. Sizes are multiples of 16, which gives each part the same alignment as the
  // block.
  const uint64_t parts[] = {
      (trail & kEftTrailTail) != 0 ? kTailBytes : 0,
      rounded(24 * static_cast<uint64_t>(n)),
      rounded(24 * static_cast<uint64_t>(total)),
      n > 0 ? rounded(16 * static_cast<uint64_t>(s)) : 0,
      n > 0 && (trail & kEftTrailStepTable) != 0 ? rounded(4 * static_cast<uint64_t>(n)) : 0,
      n > 0 && (trail & kEftTrailWidths) != 0 ? rounded(8 * static_cast<uint64_t>(n)) : 0,
      n > 0 && (trail & kEftTrailWidths) != 0 && (trail & kEftTrailWidthsRamp) != 0 ? rounded(8 * static_cast<uint64_t>(n)) : 0,
      n > 0 && (trail & kEftTrailJitter) != 0 ? rounded(4 * static_cast<uint64_t>(n)) : 0,
      n > 0 && (trail & kEftTrailJitter) != 0 ? rounded(8 * static_cast<uint64_t>(n)) : 0,
      rounded(24 * static_cast<uint64_t>(poly_count)),
      rounded(24 * static_cast<uint64_t>(poly_count)),
      rounded(24 * static_cast<uint64_t>(poly_total)),
  };
  uint64_t bytes = 0;
  for (uint64_t part : parts) bytes += part;
  uint8_t* heap = nullptr;
  // A request beyond the largest free block is not tried and takes the same path as a failed
  // allocation.
  if (bytes > 0 && bytes <= HeapLargestFree(&MainHeap)) heap = static_cast<uint8_t*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(bytes)));
  if (heap == nullptr) {
    // No buffers: it keeps its states and draws nothing.
    t->n = 0;
    t->trail_flags &= ~(kEftTrailTail | kEftTrailPolyline | kEftTrailWidths | kEftTrailStepTable | kEftTrailJitter);
  } else {
    // The clearing is relied on: table entries past an end mark, and the half of the ramps that is
    // unused without edge widths, must read 0.
    memset(heap, 0, static_cast<size_t>(bytes));
    t->heap = heap;
    uint8_t* at = heap;
    void* slots[12];
    for (int i = 0; i < 12; ++i) {
      slots[i] = parts[i] != 0 ? at : nullptr;
      at += parts[i];
    }
    t->history = static_cast<SdkVec3*>(slots[0]);
    t->curve = t->history != nullptr ? reinterpret_cast<SdkVec3*>(static_cast<uint8_t*>(slots[0]) + kHistoryBytes) : nullptr;
    t->controls = static_cast<SdkVec3*>(slots[1]);
    t->splines = static_cast<SdkVec3*>(slots[2]);
    t->weights = static_cast<float*>(slots[3]);
    t->step_table = static_cast<float*>(slots[4]);
    t->width_table = static_cast<float*>(slots[5]);
    t->width_ramps = static_cast<float*>(slots[6]);
    t->step_jitter = static_cast<float*>(slots[7]);
    t->width_jitter = static_cast<float*>(slots[8]);
    t->poly_sources = static_cast<SdkVec3*>(slots[9]);
    t->poly_points = static_cast<SdkVec3*>(slots[10]);
    t->poly_spline = static_cast<SdkVec3*>(slots[11]);
  }
  t->total = static_cast<int32_t>(t->n > 0 ? total : 0);
  t->poly_count = static_cast<int32_t>(t->poly_spline != nullptr ? poly_count : 0);
  t->poly_total = static_cast<int32_t>(t->poly_spline != nullptr ? poly_total : 0);
  // Four weights for each of the s positions within a span, worked out once and shared by the
  // trail's splines.
  for (int32_t i = 0; t->weights != nullptr && i < s; ++i) EftSplineWeights(static_cast<float>(i) / static_cast<float>(s), t->weights + 4 * i);
  if (t->step_table != nullptr) read_table(t->step_table, block, integer(block, 0xe8), n - 1);
  if (t->width_table != nullptr) read_table(t->width_table, block, integer(block, 0xec), static_cast<int32_t>(widths));
  // The block holds end widths, and the loop turns each in place into a change per frame, so the
  // starting widths must have been read first.
  if (t->width_ramps != nullptr) {
    read_table(t->width_ramps, block, integer(block, 0xf4), static_cast<int32_t>(widths));
    for (uint64_t i = 0; i < widths; ++i) t->width_ramps[i] = ramp_change(t->width_table[i], t->width_ramps[i], t->width_ramp);
  }
  // Jitter is drawn once here, so the ribbon keeps the same uneven shape for its whole life
  // instead of flickering.
  for (int32_t i = 0; t->step_jitter != nullptr && i < n; ++i) t->step_jitter[i] = effect_rand(-0.01f, 0.01f);
  for (int32_t i = 0; t->width_jitter != nullptr && i < 2 * n; ++i) t->width_jitter[i] = effect_rand(-0.1f, 0.1f);
  if (t->poly_count > 0) {
    t->poly_matrix = node_matrix(owner != nullptr ? reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(owner->model)) : nullptr,
                                 static_cast<int32_t>(poly[1]));
    const int32_t k = t->poly_count - 1;
    for (int32_t i = 0; i < k; ++i) {
      // After the count and node words each entry is six words, one point for each edge. The first
      // k sources belong to the first edge, the next k to the second.
      const uint32_t* e = poly + 2 + 6 * i;
      t->poly_sources[i] = vec(e, 0, kHundredth);
      t->poly_sources[k + i] = vec(e, 12, kHundredth);
    }
  }
  const int32_t unroll = integer(block, 0xc0);
  if (unroll != 0) {
    // Points added a frame, rounded to the nearest and at least 1: 25 points over 10 frames is
    // 2.5, which becomes 3.
    const float speed = static_cast<float>(t->total) / static_cast<float>(unroll);
    const int32_t rounded_speed = static_cast<int32_t>(speed < 0.0f ? speed - 0.5f : speed + 0.5f);
    t->unroll_speed = rounded_speed < 1 ? 1 : rounded_speed;
  }
  // Tests the stored flags, not the local copy, because a failed allocation has cleared the tail
  // bit there. Without a tail the ribbon starts growing at once; with one it waits for
  // second_segment().
  if ((t->trail_flags & kEftTrailTail) == 0) {
    t->shown = 1;
    t->source_matrix = t->node_c;
    t->source_point = &t->second_base;
    t->phase_timer = static_cast<int16_t>(t->second_timer);
  } else {
    t->source_matrix = t->node_b;
    t->source_point = &t->point_b;
  }
  return t;
}

// A trail whose tail goes on the screen picture is drawn in the effect pass and skips the ribbon
// pass, so it is never drawn in both.
int EftWeaponTrailTask(void* work, uint32_t message) {
  EftWeaponTrail* t = static_cast<EftWeaponTrail*>(work);
  if (message == kTaskStep) {
    step(t);
    return 0;
  }
  const bool on_screen = (t->trail_flags & kEftTrailTailOnScreen) != 0;
  if ((message & kRibbonPass) != 0 && !on_screen) {
    EftWeaponTrailDraw(t);
    return 1;
  }
  if ((message & kTaskEffectDraw) != 0 && on_screen) {
    EftWeaponTrailDrawScreen(t);
    return 1;
  }
  if ((message & kEftObjEndMessage) != 0) {
    t->state = kGone;
    return 1;
  }
  if ((message & kTaskMsgKill) == 0) return 0;
  const int32_t code = static_cast<int32_t>(GameSysWork.kill_code);
  // A kill of everything skips the owner and code tests. A trail with the survive bit goes on to
  // them like any other kill.
  if (code == kKillAll && (t->trail_flags & kEftTrailSurvives) == 0) {
    t->state = kGone;
    TaskMarkHandled();
    return 1;
  }
  if (t->owner == nullptr || ChrOwnerId(t->owner) != static_cast<int32_t>(GameSysWork.kill_target) || code != t->kill_code) {
    return 0;
  }
  // Code 0 fades a running trail and drops one that has not started; 1 starts the ribbon; 2
  // shrinks it without the fade out and in; 3 ends it at once; 4 freezes the ribbon and hands the
  // tail's end back to node b. Other codes change nothing but still count as handled.
  switch (GameSysWork.task_message.code) {
    case 0:
      if (t->state == kRunning) t->state = kAskedToEnd;
      if (t->state == 0) t->state = kGone;
      break;
    case 1:
      if (t->n > 0) second_segment(t);
      break;
    case 2:
      if (t->state == kRunning && t->shown > 0 && (t->trail_flags & (kEftTrailShrink | kEftTrailShrinkRecount)) != 0) {
        start_shrinking(t);
        t->phase_timer = static_cast<int16_t>(t->phase_length);
      }
      break;
    case 3:
      t->state = kGone;
      break;
    case 4:
      t->trail_flags2 |= kEftTrailFrozen;
      t->source_matrix = t->node_b;
      t->source_point = &t->point_b;
      break;
    default:
      break;
  }
  TaskMarkHandled();
  return 1;
}

// Works in a fixed order, since each stage reads the one before: first pair, sweep, move to world
// space, widths, polyline, splines, shown count, head. When frozen, the ribbon keeps its last
// shape.
void EftWeaponTrailUpdate(EftWeaponTrail* t) {
  const SdkMat4 g = frame_of(t->node_c);
  const SdkVec3 h = {g.rows[3].x, g.rows[3].y, g.rows[3].z};
  SdkVec3 o = through(g, t->offset_point);
  // through() adds the node's position, so taking h away leaves a bare offset. The edge points and
  // the axis are treated the same way below.
  sdk_vec3_sub(&o, &o, &h);
  const int32_t n = t->n;
  if (n > 0 && (t->trail_flags2 & kEftTrailFrozen) == 0) {
    const bool shrinking = (t->trail_flags2 & kEftTrailShrinking) != 0;
    if (shrinking && (t->trail_flags & kEftTrailShrinkRecount) == 0) {
      --t->frame_counter;
    } else if (t->shown > 0) {
      ++t->frame_counter;
    }
    SdkVec3 e1 = through(g, t->base), e2 = through(g, t->tip), r = through(g, t->sweep_axis);
    sdk_vec3_sub(&e1, &e1, &h);
    sdk_vec3_sub(&e2, &e2, &h);
    sdk_vec3_sub(&r, &r, &h);
    sdk_vec3_normalize(&r, &r);
    const float spin = t->spin_angle * kRadiansPerDegree;
    MathRotateByAxis(&t->controls[0], &e1, &r, spin);
    MathRotateByAxis(&t->controls[n], &e2, &r, spin);
    t->spin_angle += t->spin_speed;
    if (in_ramp(t, t->sweep_ramp)) t->sweep_step += t->sweep_change;
    if (in_ramp(t, t->rate_ramp)) t->rate_value += t->rate_change;
    sweep(t, r);
    for (int32_t i = 0; i < 2 * n; ++i) {
      sdk_vec3_add(&t->controls[i], &t->controls[i], &h);
      sdk_vec3_add(&t->controls[i], &t->controls[i], &o);
    }
    if (t->width_table != nullptr) push_widths(t, h, r);
    if (t->poly_count > 0) {
      const SdkMat4 pf = frame_of(t->poly_matrix);
      const int32_t c = t->poly_count, k = c - 1;
      for (int32_t e = 0; e < 2; ++e) {
        for (int32_t i = 0; i < k; ++i) t->poly_points[e * c + i] = through(pf, t->poly_sources[e * k + i]);
        t->poly_points[e * c + k] = t->controls[e * n];
        EftSplineEval(t->poly_spline + e * t->poly_total, c, t->poly_points + e * c, t->s, t->weights);
      }
    }
    EftSplineEval(t->splines, n, t->controls, t->s, t->weights);
    EftSplineEval(t->splines + t->total, n, t->controls + n, t->s, t->weights);
    // The count stops at 0 one way and at total the other. From 1, at 3 a frame, 25 points are all
    // out after eight updates.
    if (shrinking) {
      t->shown = t->shown - t->unroll_speed < 0 ? 0 : t->shown - t->unroll_speed;
    } else if (t->shown > 0 && t->shown < t->total) {
      t->shown = t->shown + t->unroll_speed > t->total ? t->total : t->shown + t->unroll_speed;
    }
    head_matrix(t);
  }
  // Comes last because the tail may end on the control points made above, and stands outside the
  // frozen test so the tail still moves while the ribbon is held.
  if ((t->trail_flags & kEftTrailTail) != 0 && (t->trail_flags & kEftTrailRunsInPause) == 0) update_tail(t);
}

void EftWeaponTrailDraw(EftWeaponTrail* t) {
  if (t->state == 0 || t->state == kGone || (t->trail_flags & kEftTrailNotDrawn) != 0) return;
  const FighterObject* o = t->owner;
  if (o != nullptr) {
    // Bit 0 of the owner's status word 6 stops the drawing unless the trail is marked to show
    // regardless. The second test adds bit 1 of that word and bit 22 of word 0 for trails that ask
    // for it.
    if ((o->status[6] & 0x1) != 0 && (t->trail_flags & kEftTrailShownWithOwnerHidden) == 0) return;
    if ((t->trail_flags & kEftTrailHiddenInStates) != 0 && ((o->status[6] & 0x3) != 0 || (o->status[0] & 0x400000) != 0)) {
      return;
    }
  }
  gu_set_enabled_states(0);
  const bool textured = (t->trail_flags & kEftTrailTextured) != 0;
  if (textured) {
    EftObjBindImage(t->texture);
  } else {
    gu_disable(GU_TEXTURE_2D);
    ImgBindTexture(nullptr);
  }
  EftObjDepthMode(t->render_flags);
  EftObjBlendMode(t->render_flags & kBlendBits);
  if (textured) {
    EftWeaponTrailRibbonTextured(t);
  } else {
    EftWeaponTrailRibbonFlat(t);
  }
  RendFlushState();
}

// Draws the tail alone, with its texture coordinates taken from where each vertex falls on the
// screen; the ribbon and the polyline have no part in this path.
void EftWeaponTrailDrawScreen(EftWeaponTrail* t) {
  if (t->state == 0 || t->state == kGone) return;
  EftObjDepthMode(t->render_flags);
  EftObjBlendMode(t->render_flags & kBlendBits);
  EftWeaponTrailTail(t);
}

void EftWeaponTrailRibbonFlat(EftWeaponTrail* t) { ribbon(t, false); }
void EftWeaponTrailRibbonTextured(EftWeaponTrail* t) { ribbon(t, true); }

void EftWeaponTrailTail(EftWeaponTrail* t) {
  if (t->curve == nullptr) return;
  EftTexVertex* v = static_cast<EftTexVertex*>(ge_list_data(gu_list(), kTailVertices * sizeof(EftTexVertex)));
  if (v == nullptr) return;
  RibbonWriter w = {v, 0};
  float u = 0.0f, direction = 1.0f;
  tail_vertices(t, &w, true, &u, &direction);
  DrawVertsTex(v, GE_PRIM_TRIANGLE_STRIP, kTailVertices);
}

uint32_t EftWeaponTrailTailColour(const EftWeaponTrail* t) { return EftAlphaTimes(t->colour_a, t->strength); }

// Splits the way from colour_a to colour_b into 30 whole steps a channel. From 40 to 130 the step
// is 3, and the last point, after 29 additions, has 127. A channel that falls, or rises by less
// than 30, gets 0 and stays at its colour_a value.
void EftWeaponTrailTailGradient(const EftWeaponTrail* t, uint32_t* start, uint32_t* change) {
  *start = t->colour_a;
  *change = 0;
  for (int i = 0; i < 4; ++i) {
    const int32_t a = static_cast<int32_t>((t->colour_a >> (8 * i)) & 0xFF);
    const int32_t b = static_cast<int32_t>((t->colour_b >> (8 * i)) & 0xFF);
    int32_t step = (b - a) / kCurve;
    step = step < 0 ? 0 : step > 255 ? 255 : step;
    *change |= static_cast<uint32_t>(step) << (8 * i);
  }
}

// The buffers go first because their pointer lives in the record. All the tables share that one
// allocation, so a single free covers them.
void EftWeaponTrailRelease(EftWeaponTrail* t) {
  if (t->heap != nullptr) HeapFree(&MainHeap, t->heap);
  TaskDelete(t);
}

}  // extern "C"
