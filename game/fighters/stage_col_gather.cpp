// The channels' tables and the gathering of candidate triangles near a point.
#include "fighters/col_geometry.h"
#include "fighters/stage_col_corners.h"
#include "fighters/stage_col_query.h"

using namespace colgeo;

namespace {

// The channel is range-checked before the array is read. Although this looks at the candidate
// table alone, the contact accessors use the same test, so a channel with no candidate table also
// hands out no contacts.
bool has_tables(int32_t channel) {
  return channel >= 0 && channel < kStgColChannels && GameStageCollision.candidates[channel] != nullptr;
}

// Sphere and box objects are left out because the walk below reads triangles from a mesh image,
// and a missing image would be dereferenced there.
bool queried(const StageCollisionObject& o) {
  return (o.flags & kStgColEnabled) != 0 && (o.flags & (kStgColHidden | kStgColSpheres | kStgColBoxes)) == 0 &&
         o.image != nullptr;
}

struct Gather {
  int32_t channel;
  uint32_t pick, skipped_class, skip_mask;
  const float* height_limit;
  SdkVec3 point;
  float reach;
};

// The nearest of the corners, the centre and (once one is within reach) the edges' middles;
// false when the triangle is dropped.
bool key_of(const Gather& g, const ColTriangle& t, float* key) {
  SdkVec3 c[4];
  const int n = stgcol::corners(t, c);
  SdkVec3 centre = {0.0f, 0.0f, 0.0f};
  for (int k = 0; k < n; ++k) centre = add(centre, c[k]);
  centre = scale(centre, 1.0f / static_cast<float>(n));
  if (dot(centre, g.point) < 0.0f) return false;
  // One corner at the limit is enough, since the comparison includes equality: corners at y 1, 2
  // and 5 pass a limit of 5 but not one of 5.1.
  if (g.height_limit != nullptr) {
    bool high = false;
    for (int k = 0; k < n; ++k) high = high || c[k].y >= *g.height_limit;
    if (!high) return false;
  }
  float nearest = length(sub(centre, g.point));
  for (int k = 0; k < n; ++k) {
    const float d = length(sub(c[k], g.point));
    if (d < nearest) nearest = d;
  }
  // The reach test comes before the edge middles, so a middle can lower the key but cannot admit a
  // triangle. With reach 5, a corner at 4.5 and a middle at 4 give key 4, while a nearest corner
  // or centre at 6 drops the triangle even if a middle is at 4. The negated comparison also drops
  // a NaN distance.
  if (!(nearest < g.reach)) return false;
  for (int k = 0; k < n; ++k) {
    const float d = length(sub(scale(add(c[k], c[(k + 1) % n]), 0.5f), g.point));
    if (d < nearest) nearest = d;
  }
  *key = nearest;
  return true;
}

void gather(const Gather& g) {
  if (!has_tables(g.channel)) return;
  const ListLink* head = &GameStageCollision.active;
  // The active list is circular and its head carries no object, so the walk ends on coming back to
  // the head.
  for (const ListLink* l = head->next; l != head; l = l->next) {
    auto* object = static_cast<StageCollisionObject*>(l->owner);
    if (!queried(*object) || (object->flags & g.skipped_class) != 0) continue;
    const ColHeader& image = *object->image;
    for (int32_t p = 0; p < image.parts; ++p) {
      const ColPart& part = image.part_table[p];
      // Both null and the all-ones word mean a part without a mesh; either must be skipped before
      // the triangle count is read.
      if (part.mesh == nullptr || reinterpret_cast<uintptr_t>(part.mesh) == 0xFFFFFFFFu) continue;
      for (int32_t i = 0; i < part.mesh->triangles; ++i) {
        const ColTriangle& t = part.mesh->triangle_array[i];
        if ((t.flags & kColTriMerged) != 0 || (t.flags & g.pick) == 0 || (t.flags & g.skip_mask) != 0) continue;
        float key;
        if (key_of(g, t, &key)) StgColAddCandidate(g.channel, object, &part, &t, key);
      }
    }
  }
}

}  // namespace

extern "C" {

// Channels 2 and 3 can be reached only through 254 and 255: a plain 2 or 3 comes out as 1, and -1
// as 0.
int32_t StgColChannel(int32_t v) {
  if (v == 255) return 3;
  if (v == 254) return 2;
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

StgColCandidate* StgColCandidates(int32_t channel) {
  return has_tables(channel) ? static_cast<StgColCandidate*>(GameStageCollision.candidates[channel]) : nullptr;
}

int32_t StgColCandidateCount(int32_t channel) {
  return has_tables(channel) ? GameStageCollision.candidate_counts[channel] : 0;
}

// Flags are cleared over the whole capacity, not just the used count, so no slot keeps a used bit
// from an earlier gather. The other fields stay stale until a slot is written again.
void StgColResetCandidates(int32_t channel) {
  StgColCandidate* table = StgColCandidates(channel);
  if (table == nullptr) return;
  GameStageCollision.candidate_counts[channel] = 0;
  for (int32_t i = 0; i < GameStageCollision.capacity; ++i) table[i].flags = 0;
}

StgColContact* StgColContacts(int32_t channel) {
  return has_tables(channel) ? static_cast<StgColContact*>(GameStageCollision.contacts[channel]) : nullptr;
}

// These tallies are shared by the channels, so resetting one channel restarts them for all, even
// when that channel has no tables. The mark count starts at -1, which makes the first mark 0, and
// a negative edge count left by StgColMarkEdge is lifted here.
void StgColResetContacts(int32_t channel) {
  StageCollision& c = GameStageCollision;
  c.valid_contacts = 0;
  c.edge_contacts = 0;
  c.sweep_marks = -1;
  c.nearest_count = 0;
  c.nearest_distance = 99999.0f;
  StgColContact* table = StgColContacts(channel);
  if (table == nullptr) return;
  for (int32_t i = 0; i < c.capacity; ++i) table[i].flags = 0;
}

// The slot is not reserved by this call. It stays free until StgColFillContact sets the valid
// bits, so two calls without a fill between them return the same record.
StgColContact* StgColFreeContact(int32_t channel) {
  StgColContact* table = StgColContacts(channel);
  if (table == nullptr) return nullptr;
  for (int32_t i = 0; i < GameStageCollision.capacity; ++i) {
    if ((table[i].flags & 0x1) == 0) return &table[i];
  }
  return nullptr;
}

void StgColAddCandidate(int32_t channel, StageCollisionObject* object, const ColPart* part,
                        const ColTriangle* triangle, float key) {
  StgColCandidate* table = StgColCandidates(channel);
  if (table == nullptr) return;
  int16_t& count = GameStageCollision.candidate_counts[channel];
  int32_t slot = count;
  if (count < GameStageCollision.capacity) {
    ++count;
  } else {
    // A full table gives up its farthest entry, and only to a nearer one. With keys 4, 9 and 6, a
    // new key 5 replaces the 9, while a new key 10 is dropped. On equal largest keys the earliest
    // slot goes. A capacity of zero also ends here with no slot.
    slot = -1;
    for (int32_t i = 0; i < count; ++i) {
      if (table[i].key > key && (slot < 0 || table[i].key > table[slot].key)) slot = i;
    }
    if (slot < 0) return;
  }
  table[slot] = {(triangle->flags & kColTriQuad) != 0 ? 0x3u : 0x1u, key, object, part, triangle};
}

void StgColGatherFloors(int32_t channel, uint32_t skip_mask, const float* height_limit, const SdkVec3* point,
                        float reach) {
  gather({channel, kColTriUp, kStgColWallsOnly, skip_mask, height_limit, *point, reach});
}

void StgColGatherWalls(int32_t channel, uint32_t skip_mask, const float* height_limit, const SdkVec3* point,
                       float reach) {
  gather({channel, kColTriWall, kStgColUpOnly, skip_mask, height_limit, *point, reach});
}

}  // extern "C"
