// Sample spheres swept against one candidate triangle (the plain form, and the push-out form
// with its probe sphere), and the contact records' bookkeeping.
#include "fighters/col_geometry.h"
#include "fighters/stage_col_corners.h"
#include "fighters/stage_col_inside.h"
#include "fighters/stage_col_query.h"
#include "fighters/stage_col_work.h"

using namespace colgeo;

namespace {

// The short-move length is a marker as well as a limit: setup stores exactly this constant for
// shorter moves, which is why stops can compare with equality.
constexpr float kShortMove = 0.005f, kNoMove = 0.001f;

// The working state of one sweep call. The pointers are borrowed from the caller, and side and
// deepest carry over from sample to sample, so the order of the samples can change the result.
struct Sweep {
  const ColPart* part;
  const ColTriangle* triangle;
  StgColContact* contact;
  const SdkVec3* centres;
  const float* radii;
  SdkVec3 corners[4];
  int n;
  SdkVec3 normal, a, b;
  float length;
  bool rising, blocked;
  int side;  // the crossing side: -1 until the first crossing test settles it
  float deepest;
};

Sweep setup(const ColPart* part, const ColTriangle* triangle, StgColContact* contact, const SdkVec3* centres,
            const float* radii, const SdkVec3& start, const SdkVec3& end, const SdkVec3* direction, bool horizontal) {
  Sweep s{};
  s.part = part, s.triangle = triangle, s.contact = contact, s.centres = centres, s.radii = radii;
  s.side = -1;
  s.n = stgcol::corners(*triangle, s.corners);
  s.normal = triangle->normal;
  s.a = start;
  // The horizontal form drops the height change from the move, but rising and the plane test below
  // still use the real end.
  s.b = horizontal ? SdkVec3{end.x, start.y, end.z} : end;
  s.rising = start.y < end.y;
  const SdkVec3 m = sub(s.a, s.b);
  s.length = colgeo::length(m);
  if (s.length < kShortMove) {
    s.length = kShortMove;
    s.blocked = true;
    return s;
  }
  const float toward = dot(s.normal, m);
  // Here m is the reversed move, so toward is positive when the move runs against the normal.
  // Going from y 5 to y 3 over a normal of (0,1,0) gives 2, and an upward direction then blocks
  // the sweep, while a null direction does not. An end behind the plane blocks it in either case.
  s.blocked = dot(s.normal, sub(end, s.corners[0])) < 0.0f ||
              (toward >= 0.0f && direction != nullptr && dot(s.normal, *direction) >= 0.0f);
  return s;
}

int32_t inside(const Sweep& s, const SdkVec3& p, float r) {
  return s.n == 4 ? StgColInsideQuad(s.corners, &s.normal, &p, r) : StgColInsideTri(s.corners, &s.normal, &p, r);
}

// The segment p-q against the plane: the crossing point (or where the line meets it).
bool seg_plane(const Sweep& s, const SdkVec3& p, const SdkVec3& q, SdkVec3* x) {
  // Signed distances of 3 and -1 give 3/4 of the way from p to q; 3 and 1 give 1.5, a meeting
  // point beyond q with no crossing. Equal distances would divide by zero, so q is used. A
  // distance of exactly 0 counts as the front.
  const float dp = dot(s.normal, sub(p, s.corners[0])), dq = dot(s.normal, sub(q, s.corners[0]));
  *x = dp == dq ? q : add(p, scale(sub(q, p), dp / (dp - dq)));
  return (dp < 0.0f) != (dq < 0.0f);
}

enum Crossed { kNoCross, kInsideCross, kInsideNoCross };

// Sample k's crossing test: the segment from the reference point (at the sample's height) to
// the centre through the triangle. `probe`: nothing is marked or filled.
Crossed crossing(Sweep& s, int k, bool probe) {
  // Once side is 0, no later sample of this sweep is tested for crossing.
  if (s.side == 0) return kNoCross;
  const SdkVec3 c = s.centres[k], b = {s.b.x, c.y, s.b.z};
  SdkVec3 x;
  const bool crossed = seg_plane(s, b, c, &x);
  const SdkVec3 d = sub(x, c);
  // The first test decides for the whole sweep. With the reference 2 in front, a centre 1 behind
  // crosses and d points along the normal, giving 1; a centre 1 in front does not cross and d
  // points against it, also giving 1. Starting behind the plane and crossing to the front gives 0.
  if (s.side < 0) s.side = crossed ? (dot(s.normal, d) >= 0.0f ? 1 : 0) : (dot(s.normal, d) < 0.0f ? 1 : 0);
  if (s.side != 1 || length(d) > StgColGetSweepRadius()) return kNoCross;
  const int32_t where = inside(s, x, s.radii[k]);
  if (where != 0) return kNoCross;
  if (probe) return crossed ? kInsideCross : kInsideNoCross;
  s.contact->flags |= kStgColTouched;
  if (!crossed) return kInsideNoCross;
  // A negative edge count means marking is shut off: the contact is then left unfilled and side
  // stays 1, so later samples are still tested.
  if (StgColMarkEdge(s.contact, &d, where) < 0) return kInsideCross;
  const SdkVec3 move = unit(sub(b, s.a));
  // The normal is the direction of the move and the depth twice the radius. The running deepest
  // value is not raised, so the standing test that follows can still replace this contact.
  StgColFillContact(s.contact, s.part, s.triangle, &move, 2.0f * s.radii[k]);
  s.side = 0;
  return kInsideCross;
}

struct Standing {
  int32_t where;
  float dist;
  SdkVec3 d;
  bool near;  // within the radius, as a contact
};

// The centre projected onto the plane and tested against the triangle.
Standing stand(const Sweep& s, int k) {
  const SdkVec3 c = s.centres[k];
  const float r = s.radii[k];
  const SdkVec3 x = sub(c, scale(s.normal, dot(s.normal, sub(c, s.corners[0]))));
  Standing out{-1, length(sub(x, c)), sub(x, c), false};
  if (out.dist > r) return out;
  out.where = inside(s, x, r);
  if (out.where < 0) return out;
  // The inside test measured from the projected point, so an edge answer is measured again from
  // the centre. A centre 3 off the plane with its foot 4 away is really 5 from the edge, and a
  // radius of 4.5 rejects it. The last point must be read before another inside test.
  out.near = out.where != 1 || !(length(sub(GameStageCollision.last_point, c)) > r);
  return out;
}

void standing(Sweep& s, int k) {
  const Standing st = stand(s, k);
  if (!st.near) return;
  const bool behind = dot(s.normal, st.d) >= 0.0f;
  if (st.where == 0) StgColMarkSweep(s.contact);
  const float r = s.radii[k];
  // A centre behind the plane has to travel back through it: with radius 2, standing 0.5 in front
  // gives depth 1.5 and 0.5 behind gives 2.5. Because deepest starts at 0, a sphere that just
  // touches is not recorded.
  const float depth = behind ? st.dist + r : r - st.dist;
  if (!(depth > s.deepest)) return;
  s.deepest = depth;
  StgColFillContact(s.contact, s.part, s.triangle, &s.normal, depth);
  if (st.where >= 1) StgColNearest(s.contact, &s.a);
  if (!behind) return;
  if ((s.contact->flags & kStgColEdge) != 0) {
    s.contact->flags &= ~kStgColEdge;
    // The tally is lowered together with the flag so that it keeps matching the contacts still
    // marked as edges.
    --GameStageCollision.edge_contacts;
  }
  s.contact->flags |= kStgColFarSide;
}

// The sweep stops before a sample of a short move, unless it rises in the horizontal form.
bool stops(const Sweep& s, bool horizontal) { return s.length == kShortMove && !(horizontal && s.rising); }

}  // namespace

extern "C" {

// The return value is always 0; results are read from the contact and the tallies in
// GameStageCollision. The transform is ignored.
int32_t StgColSweepPart(const ColPart* part, const ColTriangle* triangle, StgColContact* contact, int32_t count,
                        const SdkVec3* centres, const float* radii, const SdkVec3* start, const SdkVec3* end,
                        const SdkVec3* direction, const SdkMat4*, int32_t horizontal) {
  Sweep s = setup(part, triangle, contact, centres, radii, *start, *end, direction, horizontal != 0);
  if (s.blocked) return 0;
  for (int k = 0; k < count; ++k) {
    if (stops(s, horizontal != 0)) break;
    crossing(s, k, false);
    standing(s, k);
  }
  return 0;
}

// Sample 0 serves purely as the probe, so pushing contacts come from sample 1 onwards. A nonzero
// incoming count skips the probe, and the return value is that count or, after a probe hit, one
// more.
int32_t StgColSweepPartB(const ColPart* part, const ColTriangle* triangle, StgColContact* contact, int32_t count,
                         const SdkVec3* centres, const float* radii, const SdkVec3* start, const SdkVec3* end,
                         const SdkVec3* direction, const SdkMat4*, int32_t probes) {
  Sweep s = setup(part, triangle, contact, centres, radii, *start, *end, direction, true);
  int k = 1;
  if (probes == 0 && count > 0) {
    // A blocked sweep skips the crossing test but still lets the probe count by standing close to
    // the triangle.
    const Crossed probe = s.blocked ? kNoCross : crossing(s, 0, true);
    if (probe == kInsideCross) {
      ++probes;
    } else {
      const Standing st = stand(s, 0);
      if (st.near) ++probes;
    }
  }
  for (; k < count; ++k) {
    if (stops(s, true)) break;
    if (!s.blocked) crossing(s, k, false);
    // Without a probe hit, sample 1 gets its crossing test and the loop ends; a blocked sweep ends
    // here with no contact written.
    if (probes == 0 || s.blocked) break;
    standing(s, k);
  }
  return probes;
}

void StgColFillContact(StgColContact* contact, const ColPart* part, const ColTriangle* triangle,
                       const SdkVec3* normal, float depth) {
  // A contact is counted only when it first becomes valid, so refilling it with a deeper hit does
  // not count it twice. Its other flags survive the refill.
  if ((contact->flags & kStgColContactValid) != kStgColContactValid) ++GameStageCollision.valid_contacts;
  contact->flags |= kStgColContactValid;
  contact->part = part;
  contact->triangle = triangle;
  contact->depth = depth;
  contact->normal = *normal;
}

int32_t StgColMarkEdge(StgColContact* contact, const SdkVec3* d, int32_t inside_result) {
  int32_t& edges = GameStageCollision.edge_contacts;
  // A null contact turns edge marking off by setting the count to -1; later calls return that
  // value unchanged until StgColResetContacts sets it to 0.
  if (contact == nullptr) return edges = -1;
  if (edges < 0 || d == nullptr) return edges;
  ++edges;
  contact->flags |= inside_result == 0 ? (kStgColEdge | kStgColSweepMarked) : kStgColEdge;
  contact->point = *d;
  return edges;
}

void StgColMarkSweep(StgColContact* contact) {
  // This counts calls, not contacts: after a reset to -1, three marks read 2, even if they all
  // fell on one contact.
  ++GameStageCollision.sweep_marks;
  contact->flags |= kStgColSweepMarked;
}

void StgColNearest(StgColContact* contact, const SdkVec3* a) {
  StageCollision& c = GameStageCollision;
  const SdkVec3 p = c.last_point;
  // The start point is taken at the height of p, so the distance is purely horizontal. It relies
  // on the last contact words, so the inside test that found the edge or corner must be the latest
  // one run.
  const float dist = length(sub(SdkVec3{a->x, p.y, a->z}, p));
  if ((contact->flags & kStgColHasNearest) == 0 || dist < contact->distance) {
    // An edge contact's displacement lives in the same field and is overwritten here.
    contact->point = p;
    contact->distance = dist;
    contact->flags |= kStgColHasNearest;
  }
  // The shared nearest point is kept apart from the contact's own and must also lie within the
  // radius. Its count rises with each improvement, not with each contact.
  if (dist < c.last_radius && (c.nearest_count == 0 || dist < c.nearest_distance)) {
    c.nearest_point = p;
    c.nearest_distance = dist;
    c.nearest_radius = c.last_radius;
    ++c.nearest_count;
  }
}

}  // extern "C"
