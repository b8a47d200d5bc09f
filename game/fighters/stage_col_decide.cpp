// The contacts of a sweep decided and combined into one push, and the ready-made sphere moves.
#include "fighters/col_geometry.h"
#include "fighters/stage_col_query.h"
#include "fighters/stage_col_work.h"

using namespace colgeo;

namespace {

constexpr float kFlatLimit = 0.0001f;
constexpr float kMoveReachExtra = 4.0f;
constexpr int32_t kMoveChannel = 1;

// Every bit of the mask must be set; a contact with only some of them is not valid.
bool valid(const StgColContact& c) { return (c.flags & kStgColContactValid) == kStgColContactValid; }
bool counted(const StgColContact& c) { return valid(c) && (c.flags & kStgColDiscarded) == 0; }

// The unit direction from `from` to `to` on the ground plane; false when it is too short to
// have one (the nearest point straight above or below).
bool flat_direction(const SdkVec3& from, const SdkVec3& to, SdkVec3* out) {
  const SdkVec3 d = {to.x - from.x, 0.0f, to.z - from.z};
  if (!(length(d) >= kFlatLimit)) return false;
  *out = unit(d);
  return true;
}

// The contact whose normal points most along the direction seen from the nearest point.
int choose(StgColContact* contacts, const SdkVec3& end, const SdkVec3& start, SdkVec3* start_dir) {
  // Works only from the ground-plane directions out of the shared nearest point; if start or end
  // lies straight above or below it, there is no choice and the result is -1.
  const StageCollision& c = GameStageCollision;
  SdkVec3 to_end;
  if (!flat_direction(c.nearest_point, start, start_dir) || !flat_direction(c.nearest_point, end, &to_end)) return -1;
  int chosen = -1, valid_count = 0;
  float best = 0.0f;
  for (int32_t i = 0; i < c.capacity; ++i) {
    const StgColContact& k = contacts[i];
    if (!valid(k)) continue;
    ++valid_count;
    // A far-side contact is scored against the direction to the end of the move, any other against
    // the direction to its start. As best begins at 0, a normal at right angles to its direction
    // or pointing away is never chosen.
    const float along = dot(k.normal, (k.flags & kStgColFarSide) != 0 ? to_end : *start_dir);
    if (along > best) best = along, chosen = i;
  }
  // A far-side contact that is the only valid one is not trusted as the choice; StgColDecide then
  // goes on to its edge test.
  if (chosen >= 0 && (contacts[chosen].flags & kStgColFarSide) != 0 && valid_count == 1) return -1;
  return chosen;
}

// Common body of the ready-made moves: gather candidate triangles around the start, sweep each one
// into a contact slot, let StgColDecide settle which contacts count, then merge those with
// StgColCombine. The output pointers are written only on a result of 1.
int32_t move(const SdkVec3* start, const SdkVec3* end, uint32_t skip_mask, SdkVec3* out_point, SdkVec3* out_normal,
             const ColTriangle** out_triangle, float reach, float sample_radius, bool floors) {
  StgColResetContacts(kMoveChannel);
  StgColResetCandidates(kMoveChannel);
  StgColCandidate* candidates = StgColCandidates(kMoveChannel);
  StgColContact* contacts = StgColContacts(kMoveChannel);
  if (candidates == nullptr || contacts == nullptr) return 0;
  // Both sphere samples sit at the start with the same radius; the movement itself is given to the
  // sweep as start and end.
  const SdkVec3 centres[2] = {*start, *start};
  const float radii[2] = {sample_radius, sample_radius};
  if (floors) {
    StgColGatherFloors(kMoveChannel, skip_mask, nullptr, start, reach + kMoveReachExtra);
  } else {
    StgColGatherWalls(kMoveChannel, skip_mask, nullptr, start, reach + kMoveReachExtra);
  }
  // The sweep radius is state shared with other callers. It is set to `reach` just for each sweep
  // and put back on every way out, also when the contacts run out.
  const float kept_radius = StgColGetSweepRadius();
  for (int32_t i = 0; i < GameStageCollision.capacity; ++i) {
    const StgColCandidate& candidate = candidates[i];
    if ((candidate.flags & kStgColCandidateUsed) == 0) continue;
    StgColContact* contact = StgColFreeContact(kMoveChannel);
    // With no free slot the move reports no hit instead of deciding from part of the contacts.
    if (contact == nullptr) {
      StgColSetSweepRadius(kept_radius);
      return 0;
    }
    StgColSetSweepRadius(reach);
    StgColSweepPart(candidate.part, candidate.triangle, contact, 2, centres, radii, start, end, nullptr, nullptr,
                    floors ? 0 : 1);
    StgColSetSweepRadius(kept_radius);
  }
  if (StgColDecide(contacts, end, start) == 0) return 0;
  SdkVec3 push, normal;
  const ColTriangle* triangle = StgColCombine(contacts, &push, &normal, 0.0f);
  // StgColCombine returns the push as a length in x alone, so x is the whole distance: 0.3 moves
  // the point 0.3 along the combined normal.
  const float amount = push.x < 0.0f ? -push.x : push.x;
  *out_point = add(*start, scale(normal, amount));
  *out_normal = contacts[0].normal;
  if (out_triangle != nullptr) *out_triangle = triangle;
  return 1;
}

}  // namespace

extern "C" {

// Settles which contacts StgColCombine will count, by discarding the others, and returns 0 when
// there is nothing to push from. The tests run in order of priority: counted edge contacts,
// sweep-marked contacts, the one chosen from the nearest point, then any contact flagged as an
// edge.
int32_t StgColDecide(StgColContact* contacts, const SdkVec3* end, const SdkVec3* start) {
  const StageCollision& c = GameStageCollision;
  if (contacts == nullptr || c.valid_contacts <= 0) return 0;
  // Nothing is discarded here, since StgColCombine skips the contacts without the edge flag itself
  // while this count is above 0.
  if (c.edge_contacts > 0) return 1;
  bool marked = false;
  for (int32_t i = 0; i < c.capacity; ++i) marked = marked || (valid(contacts[i]) && (contacts[i].flags & kStgColSweepMarked) != 0);
  if (marked) {
    // One marked contact is enough to rule out every valid contact without the mark.
    for (int32_t i = 0; i < c.capacity; ++i) {
      if (valid(contacts[i]) && (contacts[i].flags & kStgColSweepMarked) == 0) contacts[i].flags |= kStgColDiscarded;
    }
    return 1;
  }
  SdkVec3 start_dir{};
  const int chosen = c.nearest_count > 0 ? choose(contacts, *end, *start, &start_dir) : -1;
  if (chosen >= 0) {
    StgColContact& k = contacts[chosen];
    if ((k.flags & kStgColFarSide) == 0) {
      // A near-side choice is rebuilt from the nearest point: radius 1.0 and distance 0.4 give
      // depth 0.6, along the flat direction towards the start. A far-side one keeps the depth and
      // normal of its sweep.
      const float depth = c.nearest_radius - c.nearest_distance;
      k.depth = depth < 0.0f ? -depth : depth;
      k.normal = start_dir;
    }
    for (int32_t i = 0; i < c.capacity; ++i) {
      if (valid(contacts[i])) contacts[i].flags |= i == chosen ? kStgColChosen : kStgColDiscarded;
    }
    return 1;
  }
  for (int32_t i = 0; i < c.capacity; ++i) {
    if (valid(contacts[i]) && (contacts[i].flags & kStgColEdge) != 0) return 1;
  }
  return 0;
}

// Merges the counted contacts in slot order, and the order matters because each new one is
// averaged with the result so far. The returned triangle is that of the first counted contact,
// null when none counted.
const ColTriangle* StgColCombine(StgColContact* contacts, SdkVec3* out_push, SdkVec3* out_normal, float limit) {
  const StageCollision& c = GameStageCollision;
  const bool edges = c.edge_contacts > 0;
  const ColTriangle* triangle = nullptr;
  SdkVec3 sum = {0.0f, 0.0f, 0.0f};
  float running = 0.0f, largest = 0.0f, push = 0.0f;
  *out_normal = {0.0f, 0.0f, 0.0f};
  for (int32_t i = 0; contacts != nullptr && i < c.capacity; ++i) {
    const StgColContact& k = contacts[i];
    if (!counted(k) || (edges && (k.flags & kStgColEdge) == 0)) continue;
    if (edges) {
      // The contact point moved out by its depth. Each new one weighs as much as all before it
      // together: three of them weigh 1/4, 1/4 and 1/2.
      const SdkVec3 t = add(k.point, scale(k.normal, k.depth));
      sum = triangle == nullptr ? t : scale(add(sum, t), 0.5f);
    } else if (triangle == nullptr) {
      *out_normal = k.normal;
      running = largest = k.depth;
      sum = scale(k.normal, k.depth);
    } else {
      // Depth 0.2 along x followed by 0.4 along z gives the sum (0.2, 0, 0.4), so the normal is
      // about (0.447, 0, 0.894) and the running depth 0.3. The push is the largest depth, 0.4, not
      // the running one.
      sum = add(sum, scale(k.normal, k.depth));
      running = (running + k.depth) / 2.0f;
      *out_normal = unit(sum);
      sum = scale(*out_normal, running);
      if (k.depth > largest) largest = k.depth;
    }
    // A null triangle also stands for "no contact taken yet" in the branches above, so it is set
    // only after they have run.
    if (triangle == nullptr) triangle = k.triangle;
  }
  if (edges) {
    *out_normal = unit(sum);
    push = length(sum);
    // A limit of 0 means no limit. Otherwise an edge push that reaches it becomes 0, though the
    // normal is still handed out; depth pushes are never limited.
    if (limit != 0.0f && push >= limit) push = 0.0f;
  } else {
    push = largest;
  }
  *out_push = {push, 0.0f, 0.0f};
  return triangle;
}

// Gathers walls; the floor variant below differs from it only in gathering floors and in the
// sweep's last argument.
int32_t StgColMoveSphere(const SdkVec3* start, const SdkVec3* end, uint32_t skip_mask, SdkVec3* out_point,
                         SdkVec3* out_normal, const ColTriangle** out_triangle, float reach, float sample_radius) {
  return move(start, end, skip_mask, out_point, out_normal, out_triangle, reach, sample_radius, false);
}

int32_t StgColMoveSphereFloor(const SdkVec3* start, const SdkVec3* end, uint32_t skip_mask, SdkVec3* out_point,
                              SdkVec3* out_normal, const ColTriangle** out_triangle, float reach,
                              float sample_radius) {
  return move(start, end, skip_mask, out_point, out_normal, out_triangle, reach, sample_radius, true);
}

// Still gathers walls and not floors; what sets it apart from StgColMoveSphere is the skip mask of
// 0.
int32_t StgColMoveSphereAny(const SdkVec3* start, const SdkVec3* end, SdkVec3* out_point, SdkVec3* out_normal,
                            const ColTriangle** out_triangle, float reach, float sample_radius) {
  return move(start, end, 0, out_point, out_normal, out_triangle, reach, sample_radius, false);
}

}  // extern "C"
