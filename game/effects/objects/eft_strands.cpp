/*
 * Grows strands of points along a chain of model nodes and draws each one as a triangle strip.
 * EftStrandsCreate takes a task and strand records from pools, and set_up cuts all arrays from one
 * heap block. Each step message runs step, then run_strands, then advance_strand, where the head
 * moves first and the points for the distance travelled follow. Points are kept as segment,
 * distance, radius and angle, not as positions, so the draw pass places them about the nodes'
 * current matrices and they follow the model. End and kill messages only change states; the record
 * is freed at the end of a later step.
 */
#include "effects/objects/eft_strands.h"

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "effects/common/eft_lookups.h"
#include "effects/common/eft_rand.h"
#include "effects/objects/eft_object.h"
#include "effects/objects/eft_vertex.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "fighters/col_volume.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/shadow/rend_cache.h"
#include "render3d/view/cam_vectors.h"
#include "render3d/view/view_camera.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "shared/ge_commands.h"

using namespace cam_vectors;

namespace {

// The record and its strands share these numbers, though kNoReleases is set on the record only.
// Their order matters: gentle_stop takes a state below kAskedToEnd as not yet ending.
constexpr int32_t kRunning = 1, kNoReleases = 2, kAskedToEnd = 239, kFading = 240, kGone = 241;
constexpr uint32_t kTaskKindStrands = 4;
// 360 degrees times kUnitsPerDegree is 65536, one full turn in the units given to the sine tables;
// 90 degrees gives 16384.
constexpr float kUnitsPerDegree = 182.04445f, kShortSegment = 0.01f, kRadiusByPlace = 0.01f;
// The angle spread's constants: the floats just below 0.1 and 8.0.
constexpr float kSpreadBase = 0.099999994f, kSpreadByRadius = 7.9999995f, kSpiralBase = 0.06f;
constexpr float kSpanFactor = 0.65f * 0.65f, kSpanMost = 0.65f;
constexpr uint64_t kLargestRing = 0x7FFF;  // points an s16 capacity counts

EftStrand* strand_of(EftObjLink* link) { return static_cast<EftStrand*>(link->data); }

bool looping(const EftStrands* s) { return (s->kind_flags & kEftStrandsLoop) != 0; }
bool fixed(const EftStrands* s) { return (s->kind_flags & kEftStrandsFixed) != 0; }
bool two_point(const EftStrands* s) { return (s->kind_flags & kEftStrandsTwoPoint) != 0; }
bool active(const EftStrand* t) { return (t->flags & kEftStrandInactive) == 0; }

SdkVec3 place_of(const SdkMat4* m) { return {m->rows[3].x, m->rows[3].y, m->rows[3].z}; }
// The last segment's index; below 0 when the chain has none.
int32_t last_segment(const EftStrands* s) { return s->node_count - 2; }

// Measured on first use and then shared by all strands, with 0 as the mark for not measured.
// run_strands has to clear the cache each frame because the nodes move. An index outside the chain
// gives 0, which callers treat as a segment already used up.
float segment_length(EftStrands* s, int32_t segment) {
  if (segment < 0 || segment > last_segment(s)) return 0.0f;
  float& cached = s->segment_lengths[segment];
  if (cached == 0.0f) cached = length(sub(place_of(s->node_matrices[segment + 1]), place_of(s->node_matrices[segment])));
  return cached;
}

float node_radius(const EftStrands* s, int32_t node) {
  return node >= 0 && node < s->node_count ? s->node_radii[node] : 0.0f;
}

// The two-point path's ends on nodes 0 and 1; false without both nodes.
bool path_ends(const EftStrands* s, SdkVec3* start, SdkVec3* end) {
  if (s->node_count < 2) return false;
  *start = EftObjPoint(s->node_matrices[0], &s->path_start);
  *end = EftObjPoint(s->node_matrices[1], &s->path_end);
  return true;
}

float random_half_to_full(float value) { return effect_rand(value / 2.0f, value); }

// ---- the strands' travel ----

void gentle_stop(EftStrands* s) {
  // A looping effect only stops releasing; strands already out run on, and step ends the effect
  // once none is active.
  if (looping(s)) {
    s->state = kNoReleases;
    return;
  }
  for (EftObjLink* l = s->strands.next; l != &s->strands; l = l->next) {
    EftStrand* t = strand_of(l);
    // A strand already fading is left alone, since asking again would work out fade_step anew from
    // its lowered alpha and stretch the fade.
    if (active(t) && t->state < kAskedToEnd) t->state = kAskedToEnd;
  }
}

// Makes a used strand new again. One point stays, at the first node with radius 0, because
// emit_point reads the newest point's angle and draw_strand needs a start for the ribbon. Older
// ring entries are not wiped; a point_count of 1 hides them.
void reset_strand(EftStrands* s, EftStrand* t) {
  t->flags = 0;
  t->state = 0;
  t->advance = 0.0f;
  t->distance = 0.0f;
  t->segment = 0;
  t->alpha = 1.0f;
  t->point_count = 1;
  t->newest = 0;
  t->point_segment[0] = 0;
  t->point_distance[0] = 0.0f;
  t->point_radius[0] = 0.0f;
  t->point_angle[0] = effect_rand(-180.0f, 180.0f);
  t->speed = random_half_to_full(s->speed);
}

// A new point one gap after the newest, moved on along the segments (never past the last).
// The two-point path is one segment from node 0 to node 1, as long as the head's distance.
void emit_point(EftStrands* s, EftStrand* t, float gap, int16_t segment, float distance) {
  // Carries the surplus over the segment ends: 0.35 along a segment 0.3 long becomes 0.05 into the
  // next. On the last segment the loop stops and the distance stays as it is.
  while (!two_point(s) && segment < last_segment(s) && distance > segment_length(s, segment)) {
    distance -= segment_length(s, segment);
    ++segment;
  }
  const float previous_angle = t->point_angle[t->newest];
  float radius;
  const float span = two_point(s) ? t->distance : segment_length(s, segment);
  // Keeps the division by span below away from zero when two nodes nearly coincide; the radius is
  // then the first node's. Otherwise it runs linearly between the nodes, so radii 0.1 and 0.2 give
  // 0.15 halfway.
  if (span < kShortSegment) {
    distance = kShortSegment;
    radius = node_radius(s, segment);
  } else {
    const float a = node_radius(s, segment);
    radius = a + (node_radius(s, segment + 1) - a) * (distance / span);
  }
  radius += effect_rand(-s->radius_jitter / 2.0f, s->radius_jitter);
  float angle;
  if (fixed(s)) {
    // The fixed spiral turns by the same rule every time, further for a small radius or a wide
    // gap. With the default step 32, radius 0.1 and gap 0.06 it is 32 * (0.1 + 1.0) * 2, about 70
    // degrees.
    angle = previous_angle + s->spiral_step * (kSpreadBase + kSpreadBase / radius) * ((kSpiralBase + gap) / kSpiralBase);
  } else {
    // The random turn also widens as the radius shrinks: about 80 degrees either way at radius
    // 0.1, about 20 at 0.4. Starting from the previous angle keeps neighbouring points related.
    const float spread = kSpreadBase + kSpreadByRadius / radius;
    angle = previous_angle + effect_rand(-spread, spread);
  }
  // The points form a ring: once capacity is reached, the new point overwrites the oldest, which
  // is what makes the tail follow the head.
  const int16_t at = static_cast<int16_t>((t->newest + 1) % t->capacity);
  t->point_segment[at] = segment;
  t->point_distance[at] = distance;
  t->point_radius[at] = radius;
  t->point_angle[at] = angle;
  t->newest = at;
  if (t->point_count < t->capacity) ++t->point_count;
}

// Points at gap spacing over `advance`; at most a ring's worth in a frame (a tiny gap would
// spin here for ever), the rest of the advance then dropped.
void emit_points(EftStrands* s, EftStrand* t, float gap) {
  // Written as a negated comparison so that a NaN gap is turned away along with zero and negative
  // ones. The advance is kept in that case.
  if (!(gap > 0.0f)) return;
  for (int32_t placed = 0; t->advance >= gap; ++placed) {
    if (placed == t->capacity) {
      t->advance = 0.0f;
      return;
    }
    // What is left below one gap waits for the next frame. An advance of 0.5 with gap 0.2 places
    // two points and keeps about 0.1, so spacing does not depend on where frames fall.
    t->advance -= gap;
    emit_point(s, t, gap, t->point_segment[t->newest], t->point_distance[t->newest] + gap);
  }
}

// The two-point path laid anew: points every gap from its start, one last at its end.
void lay_path(EftStrands* s, EftStrand* t, float gap) {
  // With an advance of 1.0 and gap 0.3, points land at 0.3, 0.6 and 0.9, then the last at 1.0 with
  // kEftStrandPathEnd set. If the ring's capacity is used up first, the flag stays clear. The
  // advance is spent whole, since the next frame lays the path again from its start.
  float left = t->advance, at = 0.0f;
  t->advance = 0.0f;
  if (!(gap > 0.0f)) return;
  for (int32_t placed = 0; placed < t->capacity; ++placed) {
    if (left < gap) {
      emit_point(s, t, gap, 0, at + left);
      t->flags |= kEftStrandPathEnd;
      return;
    }
    left -= gap;
    at += gap;
    emit_point(s, t, gap, 0, at);
  }
}

// The head's move of the frame; the distance travelled.
float move_head(EftStrands* s, EftStrand* t) {
  // The two-point path has no travelling head: the ring is emptied each frame and the full length
  // returned, so that lay_path can cover it all. Cleared entry 0 serves as the path's start, and
  // the first point laid goes to entry 1.
  if (two_point(s)) {
    SdkVec3 start, end;
    const float along = path_ends(s, &start, &end) ? length(sub(end, start)) : 0.0f;
    t->distance = along;
    memset(t->point_distance, 0, sizeof(float) * t->capacity);
    memset(t->point_angle, 0, sizeof(float) * t->capacity);
    memset(t->point_radius, 0, sizeof(float) * t->capacity);
    memset(t->point_segment, 0, sizeof(int16_t) * t->capacity);
    t->point_count = 0;
    t->newest = 0;
    t->flags &= ~kEftStrandPathEnd;
    return along;
  }
  const float travelled = fixed(s) ? t->speed : random_half_to_full(t->speed);
  float step = travelled;
  // Spends the step across as many segments as it covers. At 0.25 into a segment of 0.3, a step of
  // 0.2 uses 0.05 to reach the node and goes 0.15 into the next one.
  while (segment_length(s, t->segment) - t->distance < step) {
    if (t->segment >= last_segment(s)) {
      t->distance = segment_length(s, t->segment);
      // The chain's end starts the strand's own ending; its fade begins on the next frame. The
      // changed state also keeps the leftover step from being added below, so the head rests
      // exactly at the end.
      t->state = kAskedToEnd;
      break;
    }
    step -= segment_length(s, t->segment) - t->distance;
    ++t->segment;
    t->distance = 0.0f;
  }
  if (t->state == kRunning) t->distance += step;
  return travelled;
}

void advance_strand(EftStrands* s, EftStrand* t) {
  if (t->state == kGone) {
    t->flags |= kEftStrandInactive;
    return;
  }
  if (t->state == kAskedToEnd) {
    t->state = kFading;
    // The fade lasts about half as many frames as the strand has points. With 32 points, alpha 1.0
    // falls by 0.0625 a frame, reaches 0 on the sixteenth and goes below it on the seventeenth,
    // which ends the strand. The divisor is at least 1, for strands of a single point.
    t->fade_step = t->alpha / static_cast<float>(s->half_points > 1 ? s->half_points : 1);
  }
  if (t->state == kFading) {
    t->alpha -= t->fade_step;
    if (t->alpha < 0.0f) {
      t->state = kGone;
      t->flags |= kEftStrandInactive;
    }
    return;
  }
  if (t->state == 0) t->state = kRunning;
  // move_head has to come before the points are placed: on the two-point path it empties the ring
  // that lay_path then fills, and it measures the length used for the radii.
  t->advance += move_head(s, t);
  const float gap = fixed(s) ? s->spacing : random_half_to_full(s->spacing);
  if (two_point(s)) {
    lay_path(s, t, gap);
  } else {
    emit_points(s, t, gap);
  }
}

// One frame of states 1 and 2: every active strand moves; false once none is left.
bool run_strands(EftStrands* s, bool releases) {
  for (int32_t i = 0; i < s->node_count; ++i) s->segment_lengths[i] = 0.0f;
  // The counter has to pass the interval, so an interval of 5 releases every sixth frame. It
  // returns to 0 only when an idle strand was found; with all of them busy, the search is repeated
  // each frame until one is free. A released strand already moves in this frame's loop below.
  if (releases && ++s->release_counter > s->release_interval) {
    for (EftObjLink* l = s->strands.next; l != &s->strands; l = l->next) {
      if (active(strand_of(l))) continue;
      reset_strand(s, strand_of(l));
      s->release_counter = 0;
      break;
    }
  }
  s->base_angle += s->base_angle_speed;
  bool any = false;
  for (EftObjLink* l = s->strands.next; l != &s->strands; l = l->next) {
    EftStrand* t = strand_of(l);
    if (!active(t)) continue;
    advance_strand(s, t);
    any = any || active(t);
  }
  return any;
}

// Runs on the first step that is not paused, not at creation, because EftStrandsCreate leaves the
// speed at 0; a value set on the record in between is the one used here. Looping strands begin
// inactive and are let out one by one by run_strands, the others all set off together.
void start(EftStrands* s) {
  TaskSetKind(EftContextWork(s), kTaskKindStrands);
  for (EftObjLink* l = s->strands.next; l != &s->strands; l = l->next) {
    EftStrand* t = strand_of(l);
    if (looping(s)) t->flags |= kEftStrandInactive;
    t->speed = random_half_to_full(s->speed);
  }
  s->state = kRunning;
}

void step(EftStrands* s) {
  if (s->state != kGone) {
    const int asked = EftObjEndCheck(s->owner, &s->flags, 0);
    if (asked == kEftEndFade) gentle_stop(s);
    if (asked == kEftEndNow) s->state = kGone;
    if (EftObjStatusEnd(&s->kind_flags, kEftStrandsStatusEnd) != 0) s->state = kGone;
  }
  if ((s->state == kRunning || s->state == kNoReleases) && (s->kind_flags & kEftStrandsEndOnModel) != 0 &&
      EftObjOwnerModel(s->owner) != s->model) {
    s->state = kFading;
  }
  const bool holds = s->state == 0 || s->state == kRunning || s->state == kNoReleases || s->state == kFading;
  // A paused owner holds the effect with its counters and strands untouched. kGone is not held, so
  // an effect told to go is freed even during a pause.
  if (holds && EftObjPaused(s->owner, s->flags) != 0) return;
  if (s->state == 0) start(s);
  if (s->state == kRunning) {
    const bool any = run_strands(s, looping(s));
    // A count of 3 allows releases in three frames and changes state at the end of the third. Zero
    // is never counted down, and a negative count never meets the 1, so both keep releasing.
    if (looping(s) && s->loop_frames != 0 && s->loop_frames-- == 1) s->state = kNoReleases;
    if (!looping(s) && !any) s->state = kFading;
  } else if (s->state == kNoReleases && !run_strands(s, false)) {
    s->state = kFading;
  }
  // The record has no fade of its own, as the strands carry theirs; both states lead straight to
  // kGone within this step.
  if (s->state == kAskedToEnd || s->state == kFading) s->state = kGone;
  // The record is given up here, so nothing may touch s after this line.
  if (s->state == kGone) EftStrandsFree(s);
}

// ---- drawing ----

// A point about its segment: the segment's frame (node Y axis, direction, their normal)
// turned by the base and the point's angle, out by its radius.
SdkVec3 point_place(const EftStrands* s, const EftStrand* t, int32_t i, const SdkVec3* path) {
  const int32_t segment = t->point_segment[i];
  SdkVec3 start, toward;
  SdkVec3 up = {0.0f, 1.0f, 0.0f};
  if (path != nullptr) {
    start = path[0], toward = path[1];
    up = {s->node_matrices[0]->rows[1].x, s->node_matrices[0]->rows[1].y, s->node_matrices[0]->rows[1].z};
  } else {
    const SdkMat4* m = s->node_matrices[segment];
    const int32_t next = segment + 1 < s->node_count ? segment + 1 : segment;
    start = place_of(m), toward = place_of(s->node_matrices[next]);
    up = {m->rows[1].x, m->rows[1].y, m->rows[1].z};
  }
  SdkVec3 delta = sub(toward, start), along;
  VecNormalizeOrY(&along, &delta);
  // Perpendicular to both the segment and the node's Y axis. Turning between up and side carries
  // the point around the segment, and normalizing the result lets point_radius alone set how far
  // out it lies.
  const SdkVec3 side = normalize(cross(along, up));
  const int32_t angle = static_cast<int32_t>(kUnitsPerDegree * (s->base_angle + t->point_angle[i]));
  const float c = -MathCos16(angle), n = MathSin16(angle);
  const SdkVec3 radial = normalize(add(scale(up, c), scale(side, n)));
  return add(add(start, scale(along, t->point_distance[i])), scale(radial, t->point_radius[i]));
}

// Full white with alpha in the top byte, cut to a whole number: 0.5 gives 127, so 0x7FFFFFFF. Only
// eight bits are kept, so alpha has to lie within 0 to 1.
uint32_t white(float alpha) { return 0xFFFFFFu | (static_cast<uint32_t>(static_cast<int32_t>(255.0f * alpha)) & 0xFF) << 24; }

void draw_strand(const EftStrands* s, const EftStrand* t, const SdkVec3& forward, const SdkVec3* path) {
  if (t->point_count < 2) return;
  // Every index from the oldest to the newest (the two-point path's first is its cleared start).
  const int32_t cap = t->capacity, oldest = t->point_count == cap ? (t->newest + 1) % cap : 0;
  // Counts around the ring: with capacity 4 and the newest at 2, the oldest is 3 and n is (2 - 3 +
  // 4) % 4 + 1 = 4. The vertex block holds two per point, matching the pairs written in the loop
  // and the closing pair.
  const int32_t n = (t->newest - oldest + cap) % cap + 1;
  EftTexVertex* v = static_cast<EftTexVertex*>(ge_list_data(gu_list(), sizeof(EftTexVertex) * 2 * static_cast<size_t>(n)));
  if (v == nullptr) return;
  // With kEftStrandsRampHalf the tail fades in over half the ribbon: for 9 points the ramp is 4,
  // so the shares run 0, 0.25, 0.5, 0.75 and then 1. Without it only the first pair is clear.
  const float ramp = (s->kind_flags & kEftStrandsRampHalf) != 0 ? static_cast<float>(n - 1) / 2.0f : 1.0f;
  SdkVec3 previous = point_place(s, t, oldest, path), width{};
  float span = 0.0f;
  int32_t at = 0;
  for (int32_t k = 0; k + 1 < n; ++k) {
    const SdkVec3 next = point_place(s, t, (oldest + k + 1) % cap, path), delta = sub(next, previous);
    width = scale(normalize(cross(normalize(delta), forward)), s->half_width);
    if (k % 2 == 1) {
      // The texture runs forth and back, u being 0 at even points and span at odd ones. Span grows
      // with the piece's length against the ribbon's full width, so the image is not stretched:
      // equal length and width give 0.4225, and long pieces stop at 0.65.
      span = kSpanFactor * length(delta) / (2.0f * s->half_width);
      span = span < 0.0f ? 0.0f : span > kSpanMost ? kSpanMost : span;
    }
    const float u = k % 2 == 1 ? span : 0.0f;
    float share = static_cast<float>(k) / ramp;
    share = share < 0.0f ? 0.0f : share > 1.0f ? 1.0f : share;
    const uint32_t colour = white(s->alpha * t->alpha * share);
    v[at++] = {u, 0.0f, colour, add(previous, width)};
    v[at++] = {u, 1.0f, colour, sub(previous, width)};
    previous = next;
  }
  // The ribbon is made to finish exactly on the path's end, even when the ring was too small for
  // lay_path to reach it.
  if (path != nullptr) previous = path[1];
  const float u = (n - 1) % 2 == 1 ? span : 0.0f;
  // The closing pair reuses the last piece's width, having no piece after it, and is fully clear
  // so that the head fades out.
  v[at++] = {u, 0.0f, white(0.0f), add(previous, width)};
  v[at++] = {u, 1.0f, white(0.0f), sub(previous, width)};
  gu_draw_array(GE_PRIM_TRIANGLE_STRIP, kEftTexVertexType, at, nullptr, v);
}

// Null the arrays' block cannot be cut for: its bytes in 64 bits.
void* arrays_block(int32_t nodes, int32_t strands, int32_t points) {
  const uint64_t per_node = sizeof(SdkMat4*) + 2 * sizeof(float);
  const uint64_t per_point = 3 * sizeof(float) + sizeof(int16_t);
  // Each strand's share is rounded up to 4 bytes because its s16 array comes last and the next
  // strand's floats follow it. With 4-byte pointers, 4 nodes and 3 strands of 9 points need 4 * 12
  // + 3 * 128 = 432 bytes.
  const uint64_t bytes = per_node * static_cast<uint64_t>(nodes) +
                         ((per_point * static_cast<uint64_t>(points) + 3) & ~3ull) * static_cast<uint64_t>(strands);
  if (bytes > 0xFFFFFFF0ull) return nullptr;
  void* block = HeapAlloc(&MainHeap, static_cast<uint32_t>(bytes));
  if (block != nullptr) memset(block, 0, static_cast<uint32_t>(bytes));
  return block;
}

// The arrays cut from one block, each strand's first point, and the usable nodes.
bool set_up(EftStrands* s, int32_t node_slots) {
  const int32_t points = s->points_per_strand;
  uint8_t* at = static_cast<uint8_t*>(arrays_block(node_slots, s->strand_count, points));
  if (at == nullptr) return false;
  s->arrays = at;
  // The cuts from here on must add up to what arrays_block counted, in sizes and in rounding; a
  // new array has to be added in both places.
  s->node_matrices = reinterpret_cast<const SdkMat4**>(at), at += sizeof(SdkMat4*) * node_slots;
  s->node_radii = reinterpret_cast<float*>(at), at += sizeof(float) * node_slots;
  s->segment_lengths = reinterpret_cast<float*>(at), at += sizeof(float) * node_slots;
  // Spreads the strands evenly about the chain from a random start: three strands stand 120
  // degrees apart, the first somewhere between 0 and 120.
  const float share = 360.0f / static_cast<float>(s->strand_count), a = effect_rand(0.0f, share);
  int32_t i = 0;
  for (EftObjLink* l = s->strands.next; l != &s->strands; l = l->next, ++i) {
    EftStrand* t = strand_of(l);
    t->point_distance = reinterpret_cast<float*>(at), at += sizeof(float) * points;
    t->point_angle = reinterpret_cast<float*>(at), at += sizeof(float) * points;
    t->point_radius = reinterpret_cast<float*>(at), at += sizeof(float) * points;
    t->point_segment = reinterpret_cast<int16_t*>(at), at += (sizeof(int16_t) * points + 3) & ~3u;
    t->capacity = static_cast<int16_t>(points);
    t->point_count = 1;
    t->alpha = 1.0f;
    t->point_angle[0] = a + static_cast<float>(i) * share;
  }
  if (s->model == nullptr) s->model = EftObjOwnerModel(s->owner);
  const bool by_place = (s->kind_flags & kEftStrandsRadiusByPlace) != 0;
  const bool plain = s->owner == nullptr || (s->kind_flags & kEftStrandsPlainMatrices) != 0;
  const float factor = s->owner == nullptr || by_place ? 1.0f : EftCharScale(s->owner->character);
  ModelInstance* owner_model = EftObjOwnerModel(s->owner);
  int16_t kept = 0;
  // Entry 0 of the list is skipped, and a negative entry or node_slots ends it.
  for (int32_t place = 0; place < node_slots && s->node_list[1 + place] >= 0; ++place) {
    const int32_t node = s->node_list[1 + place];
    const float* m = plain ? (s->model != nullptr ? MdlNodeMatrix(s->model, node) : nullptr)
                           : (owner_model != nullptr ? MdlNodeMatrix3(owner_model, node) : nullptr);
    // A node without a matrix is left out and the chain closes over it. That is why kept counts
    // apart from place, and why node_count becomes the usable number afterwards.
    if (m == nullptr) continue;
    s->node_matrices[kept] = reinterpret_cast<const SdkMat4*>(m);
    float radius = 0.0f;
    // The radius list has two layouts: by position in the node list, in hundredths, or by node
    // index, scaled by the character's size. By position, an entry of 25 means 0.25.
    if (s->radius_list != nullptr) radius = by_place ? s->radius_list[place] * kRadiusByPlace : s->radius_list[node] * factor;
    s->node_radii[kept++] = radius;
  }
  s->node_count = kept;
  return true;
}

void give_strands_back(EftStrands* s) { EftObjListGiveBack(&s->strands, GameEffects.pools[kEftPoolStrandRecords]); }

}  // namespace

extern "C" {

EftStrands* EftStrandsCreate(FighterObject* owner, ModelInstance* model, const int32_t* node_list,
                             const float* radius_list, int32_t node_count, int32_t strand_count,
                             int32_t points_per_strand, uint32_t flags, uint32_t kind_flags) {
  ItemPool* pool = GameEffects.pools[kEftPoolStrands];
  ItemPool* records = GameEffects.pools[kEftPoolStrandRecords];
  if (pool == nullptr || records == nullptr) return nullptr;
  // A ring its s16 counters cannot hold, or a node list without room, is a failed one.
  if (points_per_strand < 1 || static_cast<uint64_t>(points_per_strand) > kLargestRing || node_count < 0 ||
      node_count > 0x7FFF || node_list == nullptr) {
    return nullptr;
  }
  void* work = TaskCreatePooled(kEftStrandsList, EftStrandsTask, pool);
  if (work == nullptr) return nullptr;
  EftStrands* s = EftContextRecord<EftStrands>(work);
  memset(s, 0, sizeof *s);
  EftObjListInit(&s->strands);
  s->flags = flags;
  s->kind_flags = kind_flags;
  s->owner = owner;
  s->kill_id = owner != nullptr ? ChrOwnerId(owner) : 0;
  s->model = model;
  s->node_list = node_list;
  s->radius_list = radius_list;
  s->node_count = static_cast<int16_t>(node_count);
  s->points_per_strand = static_cast<int16_t>(points_per_strand);
  s->half_points = static_cast<int16_t>(points_per_strand / 2);
  s->loop_frames = -1;
  s->spiral_step = 32.0f;
  for (int32_t i = 0; i < strand_count; ++i) {
    EftStrand* t = static_cast<EftStrand*>(ItemPoolGet(records));
    // Running out of strand records is not a failure as long as one was obtained; strand_count
    // holds the number really taken, and set_up divides the circle and the memory by it.
    if (t == nullptr) break;
    memset(t, 0, sizeof *t);
    t->owner = s;
    EftObjListAppend(&s->strands, &t->link, t);
    ++s->strand_count;
  }
  if (s->strand_count == 0 || !set_up(s, node_count)) {
    // set_up fails only when it got no block, so there is no heap memory to free on this path.
    give_strands_back(s);
    TaskDelete(work);
    return nullptr;
  }
  return s;
}

// The task goes last because the record lies in its work area and s->arrays is still read from it.
void EftStrandsFree(EftStrands* s) {
  give_strands_back(s);
  HeapFree(&MainHeap, s->arrays);
  TaskDelete(EftContextWork(s));
}

int EftStrandsTask(void* work, uint32_t message) {
  EftStrands* s = EftContextRecord<EftStrands>(work);
  if (message == kTaskStep) {
    step(s);
    return 0;
  }
  if ((message & kEftObjEndMessage) != 0) {
    // Only marks the record; the next step message does the freeing, so the record stays valid
    // while messages are being handled.
    s->state = kGone;
    return 1;
  }
  if ((message & 0x80) != 0) {
    EftObjPassOk(message);
    EftStrandsDraw(s);
    return 1;
  }
  if ((message & kTaskMsgKill) == 0) return 0;
  // A kill meant for everything ends the effect at once, while one matching its owner and code
  // lets it run out through gentle_stop. Other kills return 0 and are not marked as handled.
  if (static_cast<int32_t>(GameSysWork.kill_code) == kKillAll) {
    s->state = kGone;
  } else if (EftObjKillMatches(s->kill_id, s->kill_code)) {
    gentle_stop(s);
  } else {
    return 0;
  }
  TaskMarkHandled();
  return 1;
}

void EftStrandsDraw(EftStrands* s) {
  if (EftObjDrawHidden(s->owner, s->flags) != 0) return;
  EftObjBeginDraw(s->flags);
  EftObjBindLook(0, 1, s->texture);
  SdkVec3 forward = {0.0f, 0.0f, 1.0f};
  if (ViewCamera* view = ViewGetCurrent()) ViewGetForward(view, &forward);
  SdkVec3 ends[2];
  // The ends are worked out once and shared by all strands. A two-point effect with fewer than two
  // usable nodes gets a null path, and its points are then placed by the node chain.
  const SdkVec3* path = two_point(s) && path_ends(s, &ends[0], &ends[1]) ? ends : nullptr;
  if (s->node_count >= 1) {
    for (EftObjLink* l = s->strands.next; l != &s->strands; l = l->next) {
      if (active(strand_of(l))) draw_strand(s, strand_of(l), forward, path);
    }
  }
  RendFlushState();
}

}  // extern "C"
