// The slot table, the team lists and their set-up, at their fixed addresses.
#include "fighters/chr_tables.h"

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/pin.h"
#include "fighters/action_programs.h"
#include "fighters/chr_facing.h"
#include "sdk/fatal.h"
#include "sdk/string.h"

GAME_PIN(OBJECT_SLOT_TABLE) ObjectSlot ObjectSlotTable[kObjectSlots];
GAME_PIN(TEAM_LIST_HEADS) ChrTeamHeads GameTeamHeads;
GAME_PIN(CHR_HEAP_BEFORE) int32_t ChrHeapBefore[4];
GAME_PIN(CHR_HEAP_AFTER) int32_t ChrHeapAfter[4];
// The action programs' shared block and the fighters' centre stand with the tables, which
// every executable links.
GAME_PIN(ACTION_CONDITIONS) ActionConditionBlock ActionConditions;
GAME_PIN(FIGHTERS_CENTRE) SdkVec3 GameFightersCentre;

namespace {

bool is_team(int32_t team) { return team >= 0 && team < kTeamLists; }

void clear_counters() {
  GameBattle.main_fighters = 0;
  GameBattle.fighter_objects = 0;
}

}  // namespace

extern "C" {

void ChrTablesInit(void) {
  clear_counters();
  for (TeamListNode*& head : GameTeamHeads.heads) {
    // The block is larger than a list node and only its two links are set, so the head's object
    // must not be read. Old head pointers are overwritten, so ChrTablesReset has to run before a
    // second set-up.
    head = static_cast<TeamListNode*>(HeapAlloc(&MainHeap, kFighterObjectBytes));
    if (head == nullptr) sdk_fatal_message("no memory for the fighters' team list heads");
    head->next = nullptr;
    head->previous = nullptr;
  }
  memset(ObjectSlotTable, 0, sizeof ObjectSlotTable);
  GameTeamHeads.ready = 1;
}

void ChrTablesReset(void) {
  clear_counters();
  for (int32_t team = 0; team < kTeamLists; ++team) {
    // The nodes go before the head, because they are reached only through head->next.
    ChrTeamUnlinkAll(team);
    if (GameTeamHeads.heads[team] != nullptr) HeapFree(&MainHeap, GameTeamHeads.heads[team]);
    // A null head makes ChrTeamLink return 0 until the next ChrTablesInit.
    GameTeamHeads.heads[team] = nullptr;
  }
  memset(ObjectSlotTable, 0, sizeof ObjectSlotTable);
  GameTeamHeads.ready = 0;
}

int32_t ChrTablesReady(void) { return GameTeamHeads.ready; }

// Does not check whether the object already has a slot; registering twice would fill two entries,
// with object->slot naming only the later one.
int32_t ChrSlotRegister(FighterObject* object) {
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    ObjectSlot& entry = ObjectSlotTable[slot];
    if (entry.in_use != 0) continue;
    entry = {1, {0, 0, 0}, object};
    object->slot = slot;
    return 1;
  }
  return 0;
}

void ChrSlotRelease(FighterObject* object) {
  if (object->slot < 0 || object->slot >= kObjectSlots) return;
  // The object keeps its slot number, so release it once per registration; by a second call the
  // entry may belong to another object.
  ObjectSlotTable[object->slot] = {};
}

int32_t ChrTeamLink(FighterObject* object, int32_t team) {
  if (!is_team(team) || GameTeamHeads.heads[team] == nullptr) return 0;
  TeamListNode* const head = GameTeamHeads.heads[team];
  // Starting at the head lets an empty list take its first node without a special case.
  TeamListNode* last = head;
  while (last->next != nullptr) last = last->next;
  auto* node = static_cast<TeamListNode*>(HeapAlloc(&MainHeap, sizeof(TeamListNode)));
  if (node == nullptr) return 0;
  memset(node, 0, sizeof *node);
  node->object = object;
  node->previous = last;
  last->next = node;
  // Pointers are kept in 32-bit words, so this needs 32-bit addresses.
  object->team_node = reinterpret_cast<uint32_t>(node);
  object->team = team;
  object->team_head = reinterpret_cast<uint32_t>(head);
  // Read after the node is linked, so head->next is never null; the first member of a list gets
  // itself.
  object->team_first = reinterpret_cast<uint32_t>(head->next->object);
  object->owner = 0;
  object->next_companion = 0;
  object->last_companion = 0;
  object->target = 0;
  return 1;
}

TeamListNode* ChrTeamUnlink(TeamListNode* node) {
  TeamListNode* const previous = node->previous;
  if (previous != nullptr) previous->next = node->next;
  if (node->next != nullptr) node->next->previous = previous;
  // The node's own links stay as they were, so the caller can still free or inspect it.
  return node->next;
}

void ChrTeamRemove(FighterObject* object) {
  if (object->team_node == 0) return;
  auto* node = reinterpret_cast<TeamListNode*>(object->team_node);
  ChrTeamUnlink(node);
  HeapFree(&MainHeap, node);
  // Zero turns a repeated removal into a no-op instead of a second free.
  object->team_node = 0;
}

void ChrTeamUnlinkAll(int32_t team) {
  if (!is_team(team) || GameTeamHeads.heads[team] == nullptr) return;
  TeamListNode* node = GameTeamHeads.heads[team]->next;
  while (node != nullptr) {
    // The successor is fetched before the block is freed. The objects' team_node words are not
    // cleared here, so ChrTeamRemove must not follow for them.
    TeamListNode* const next = ChrTeamUnlink(node);
    HeapFree(&MainHeap, node);
    node = next;
  }
}

}  // extern "C"
