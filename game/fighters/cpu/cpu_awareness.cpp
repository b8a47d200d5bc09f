/*
 * Keeps a heap record for a fighter of who is around it and what threatens it. Creation stores the
 * objects by slot and sorts the team lists into allies and enemies; those two lists are not
 * rebuilt by the update. Each update first refreshes direction and distance per slot, then derives
 * the threat lists from the enemies and those fresh distances, and last looks for shots about to
 * pass close. List nodes come from the node pool and are given back before a list is rebuilt or
 * the record freed. Objects are held as 32-bit words and are not owned.
 */
#include "fighters/cpu/cpu_awareness.h"

#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "battle/shots/shot_object.h"
#include "core/base/heap.h"
#include "core/base/node_pool.h"
#include "fighters/chr_slots.h"
#include "fighters/col_geometry.h"
#include "fighters/cpu/cpu_tables.h"
#include "render3d/model/mdl_nodes.h"
#include "sdk/string.h"

namespace {

using colgeo::add;
using colgeo::dot;
using colgeo::length;
using colgeo::scale;
using colgeo::sub;
using colgeo::unit;

// Indexes into CpuAwareness::lists. The numbers left out (5, 8, 9, 12) are not filled here, though
// the update empties them with the rest.
enum AwarenessList {
  kAllies = 0,
  kEnemies = 1,
  kEveryEnemy = 2,
  kNearFree = 3,
  kGuarding = 4,
  kAttackingMe = 6,
  kAttackingFacingMe = 7,
  kDeciding = 10,
  kWhileLow = 11,
  kIncomingShots = 13,
};

constexpr float kNearDistance = 3.0f, kShotWatch = 5.0f, kShotMiss = 2.0f, kFacingDot = -0.66f;
constexpr int32_t kShotSteps = 10;

SdkVec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

// The head changes only for the first node. When no node can be had the object is left out and the
// list stays valid.
void append(Node*& list, uint32_t object) {
  Node* node = list == nullptr ? NodeNew() : NodeAppend(list);
  if (node == nullptr) return;
  node->data = object;
  if (list == nullptr) list = node;
}

// The new node becomes the head, so these lists run in the reverse order of the enemy list.
void prepend(Node*& list, uint32_t object) {
  Node* node = NodePrepend(list);
  if (node == nullptr) return;
  node->data = object;
  list = node;
}

void empty(Node*& list) {
  if (list != nullptr) NodeFreeList(list);
  list = nullptr;
}

void fill(FighterObject* fighter, CpuAwareness* record) {
  // Zeroing comes first because append takes a null head as an empty list.
  memset(record, 0, sizeof *record);
  for (int32_t i = 0; i < kCpuAwarenessEntries; ++i) record->entries[i].object = reinterpret_cast<uint32_t>(CpuObjectTable[i]);
  for (int32_t team = 0; team < kTeamLists; ++team) {
    for (TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      const FighterObject* object = node->object;
      // Leaves out the fighter itself and any object with state bit 0x1000 at the time of
      // creation.
      if (object == nullptr || object == fighter || (object->state_flags & 0x1000) != 0) continue;
      append(record->lists[object->team == fighter->team ? kAllies : kEnemies], reinterpret_cast<uint32_t>(object));
    }
  }
}

bool attacking(const FighterObject* r) {
  return (r->status[kFighterStatus532] & 0x2000) != 0 && (r->attack_set.state & 0x4) == 0 &&
         (r->status[kFighterStatus540] & 0x40) == 0;
}

// The z axis of node 0 of the object's model; zero without one.
SdkVec3 model_forward(const FighterObject* object) {
  // The zero vector gives a dot product of 0, which is not below kFacingDot, so an object without
  // a model never counts as facing.
  if (object->model == 0) return {0.0f, 0.0f, 0.0f};
  const float* m = MdlNodeMatrix(reinterpret_cast<ModelInstance*>(object->model), 0);
  return m != nullptr ? SdkVec3{m[8], m[9], m[10]} : SdkVec3{0.0f, 0.0f, 0.0f};
}

// Whether the shot, stepped on for ten steps beside the fighter's own motion, passes within
// reach of its body node.
bool shot_comes_near(const ShotObject* s, SdkVec3 body, const SdkVec3& motion) {
  SdkVec3 at = s->position;
  const SdkVec3 step = scale(unit(s->direction), s->speed);
  for (int32_t i = 0; i < kShotSteps; ++i) {
    // Tested before moving, so the positions after 0 to 9 steps are checked. A shot 4.0 away
    // flying straight at a still body at 0.3 a step is at 1.9 after seven steps and counts; at 0.2
    // it is still 2.2 away at the last check and does not.
    if (length(sub(at, body)) < kShotMiss) return true;
    at = add(at, step);
    body = add(body, motion);
  }
  return false;
}

void watch_shots(FighterObject* g, CpuAwareness* record) {
  // The update's own clearing loop stops short of this list, so it is emptied here.
  empty(record->lists[kIncomingShots]);
  SdkVec3 body = vec(g->position);
  if (g->model != 0) {
    // The translation of node 5 replaces the object position as the point to be hit; without the
    // model or the matrix the position stands in.
    if (const float* m = MdlNodeLocalMatrix(reinterpret_cast<ModelInstance*>(g->model), 5)) body = {m[12], m[13], m[14]};
  }
  // The last movement is taken to go on unchanged for all the steps.
  const SdkVec3 motion = sub(vec(g->position), vec(g->previous_position));
  for (Node* n = record->lists[kEnemies]; n != nullptr; n = n->next) {
    ChrForEachShot(reinterpret_cast<const FighterObject*>(n->data), [&](const ShotObject* s) {
      // A cheap cut before the stepping, measured from the fighter's position and not from the
      // body node.
      if (length(sub(s->position, vec(g->position))) >= kShotWatch) return;
      if (shot_comes_near(s, body, motion)) prepend(record->lists[kIncomingShots], reinterpret_cast<uint32_t>(s));
    });
  }
}

}  // namespace

extern "C" {

CpuAwareness* CpuAwarenessCreate(FighterObject* fighter) {
  if (fighter == nullptr) return nullptr;
  // A record made again would otherwise leave the old one and its nodes behind.
  CpuAwarenessDestroy(fighter);
  auto* record = static_cast<CpuAwareness*>(HeapAlloc(&MainHeap, sizeof(CpuAwareness)));
  if (record == nullptr) return nullptr;
  fill(fighter, record);
  fighter->cpu_awareness = reinterpret_cast<uint32_t>(record);
  return record;
}

void CpuAwarenessUpdate(FighterObject* g) {
  if (g == nullptr || g->cpu_awareness == 0) return;
  auto* record = reinterpret_cast<CpuAwareness*>(g->cpu_awareness);
  for (CpuAwarenessEntry& e : record->entries) {
    const auto* object = reinterpret_cast<const FighterObject*>(e.object);
    if (object == nullptr || object == g) continue;
    // Height is dropped, so an object straight above counts as distance 0.
    const SdkVec3 flat{object->position[0] - g->position[0], 0.0f, object->position[2] - g->position[2]};
    e.direction = unit(flat);
    e.distance = length(flat);
  }
  // Starts after allies and enemies: emptying those would lose them, since only creation fills
  // them.
  for (int32_t list = kEveryEnemy; list < kIncomingShots; ++list) empty(record->lists[list]);
  const bool low = BtlLifeRatio(g) < 0.2f;
  for (Node* n = record->lists[kEnemies]; n != nullptr; n = n->next) {
    const auto* r = reinterpret_cast<const FighterObject*>(n->data);
    // The slot indexes entries, so it is checked against the array's bounds first.
    if (r == nullptr || (r->state_flags & 0x3000) != 0 || r->slot < 0 || r->slot >= kCpuAwarenessEntries) continue;
    const CpuAwarenessEntry& e = record->entries[r->slot];
    const uint32_t object = n->data;
    if (attacking(r)) {
      if (e.distance < kNearDistance) {
        if (r->target == reinterpret_cast<uint32_t>(g)) prepend(record->lists[kAttackingMe], object);
        // The direction runs from the fighter to the enemy, so an enemy looking straight back
        // gives -1. Below -0.66 means it faces the fighter within about 49 degrees.
        if (dot(e.direction, model_forward(r)) < kFacingDot) prepend(record->lists[kAttackingFacingMe], object);
      }
      // Outside the distance check, so an attacker at any range is listed.
      if (r->decision_read != 0) prepend(record->lists[kDeciding], object);
    }
    prepend(record->lists[kEveryEnemy], object);
    if ((r->status[kFighterStatus532] & 0x600000) == 0 && e.distance < kNearDistance) prepend(record->lists[kNearFree], object);
    if ((r->status[kFighterStatus532] & 0x20000) != 0) prepend(record->lists[kGuarding], object);
    if (low) prepend(record->lists[kWhileLow], object);
  }
  watch_shots(g, record);
}

void CpuAwarenessUpdateAll(void) {
  if ((GameBattle.round_flags & 0x2) == 0) return;
  for (int32_t team = 0; team < kTeamLists; ++team) {
    // Fighters without a record are passed over by the update itself.
    for (TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) CpuAwarenessUpdate(node->object);
  }
}

void CpuAwarenessDestroy(FighterObject* fighter) {
  if (fighter == nullptr || fighter->cpu_awareness == 0) return;
  auto* record = reinterpret_cast<CpuAwareness*>(fighter->cpu_awareness);
  // The list heads live in the record, so the nodes must go back before it is freed.
  for (Node*& list : record->lists) empty(list);
  HeapFree(&MainHeap, record);
  // A cleared word makes a later update or second destroy return at once.
  fighter->cpu_awareness = 0;
}

}  // extern "C"
