// The fighter's creation from its package, its companions and the battle's records of it.
#include "fighters/create_fighter.h"

#include "battle/attach/attach_loadouts.h"
#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "core/base/heap.h"
#include "core/base/pin.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/spine/game_records.h"
#include "core/platform/pad_input.h"
#include "fighters/chr_companions.h"
#include "fighters/chr_face_data.h"
#include "fighters/chr_tables.h"
#include "fighters/cpu/cpu_awareness.h"
#include "fighters/cpu/cpu_tables.h"
#include "fighters/hit_set.h"
#include "files/res_cache.h"
#include "gamedata/gd_paths.h"
#include "gamedata/id_list.h"
#include "render3d/model/model_instance.h"
#include "script/seq_task.h"
#include "sdk/string.h"

namespace {

constexpr int32_t kScriptIdBase = 1000;
constexpr int32_t kPackageCategory = 1;
constexpr int32_t kLastCharacter = 91;
constexpr uint32_t kSideFlagsPad0 = 1 | 4, kSideFlagsPad1 = 2 | 8;
constexpr uint16_t kPadNoFighter = 0x8;
constexpr int32_t kAttackCapsules = 12;

// Measures the largest free block, not the total free memory, in whole KiB rounded down.
int32_t free_kib() { return static_cast<int32_t>(HeapLargestFree(&MainHeap) / 1024); }

// Folds players 2 and 3 onto pads 0 and 1 when a flag of their side is set: player 3 with flag 2
// or 8 reads pad 1, otherwise pad 3. Players 0 and 1 keep their own index either way.
int32_t pad_index(int32_t player) {
  const uint32_t sides = GameBattle.side_flags;
  const bool even = player == 0 || player == 2;
  if ((even && (sides & kSideFlagsPad0) != 0) || (!even && (sides & kSideFlagsPad1) != 0)) return player % 2;
  return player;
}

// Some companions come only to the battles of one table record outside team play.
bool table_battle_companion() {
  if (GameBattle.table_index != 7 || GameBattle.setup_word_4844 == 9) return false;
  return GameBattle.game_mode == 2 || (GameBattle.game_mode == 0 && GameBattle.game_sub_mode == 1);
}

// Needs the object already linked into its team list, as it chains to the node just before it. If
// A and then B follow main fighter M, A's owner is M, B is A's next companion, and the walk back
// makes M the owner of B too, with B as its last companion. Without a predecessor, or right behind
// the team's head node, the object stays unchained.
void join_companion_chain(FighterObject* object) {
  auto* node = reinterpret_cast<TeamListNode*>(object->team_node);
  TeamListNode* before = node->previous;
  if (before == nullptr || before == GameTeamHeads.heads[object->team]) return;
  node->chain_previous = before;
  before->chain_next = node;
  before->object->next_companion = reinterpret_cast<uint32_t>(object);
  TeamListNode* first = before;
  while (first->chain_previous != nullptr) first = first->chain_previous;
  FighterObject* owner = first->object;
  object->owner = reinterpret_cast<uint32_t>(owner);
  owner->last_companion = reinterpret_cast<uint32_t>(object);
}

// The script's task started from the package; null when it cannot start.
SeqTask* start_script(const PlayerEntry* entry) {
  char path[kGdPathMax + 1];
  if (ChrBuildPackagePath(path, entry->character, 0) == 0) return nullptr;
  // The side's resource group covers only the script start; it is set back to -1 afterwards, also
  // when the start failed, so later loads do not fall into it.
  ResSetGroup(entry->side);
  auto* task = static_cast<SeqTask*>(SeqStart(path, kFighterTaskList, 0));
  ResSetDefaultFlags(0);
  ResSetGroup(-1);
  return task;
}

// Pass the object only once a team link has been tried; null means the area was never used as a
// fighter. The step after setting the ending state lets the task finish here.
FighterObject* refuse(SeqTask* task, FighterObject* object) {
  if (object != nullptr) ChrTeamRemove(object);
  task->state = kTaskEnding;
  TaskStep(task);
  GameSysWork.script_id = 0;
  return nullptr;
}

// The model instance table at +40 runs into the body model's word (+88, entry 12).
constexpr int32_t kModelTableEntries = 13;
uint32_t model_entry(const FighterObject* fighter, int32_t i) {
  uint32_t word;
  memcpy(&word, reinterpret_cast<const uint8_t*>(fighter->models) + 4 * i, 4);
  return word;
}

// Indexes the slots by player, so it must not be given a companion, whose player is -1.
void record_battle_entry(const FighterObject* object, const PlayerEntry* entry) {
  PlayerSlot& slot = GameBattle.player_slots[object->player];
  slot.character = static_cast<int16_t>(object->character);
  slot.entry_flags = entry->player_flags;
  slot.item_b = static_cast<uint16_t>(entry->next_loadout);
  memcpy(&slot.item_a, entry->equipment, sizeof entry->equipment);
  IdListFromChar(&slot, 0);
}

void create_companions(const FighterObject* fighter, const PlayerEntry* entry) {
  for (const ChrCompanionRow* c = ChrCompanions; c->character != 0; ++c) {
    if (c->character != fighter->character) continue;
    // The first row matching the character decides: if its rule fails, later rows are not tried.
    if (c->rule == kCompanionTableBattle && !table_battle_companion()) return;
    PlayerEntry copy;
    memcpy(&copy, entry, sizeof copy);
    // Marks the copy as a companion, so the nested create_fighter does not count it as main and
    // creates no companions of its own. That keeps the recursion one level deep.
    copy.companion = 1;
    copy.control = 0;
    for (int32_t i = 0; i < c->count && i < kChrCompanionsEach; ++i) {
      copy.character = c->ids[i];
      FighterObject* companion = create_fighter(-1, &copy);
      // A companion that could not be created is skipped and the remaining ones are still tried.
      if (companion != nullptr) companion->state_flags |= c->marks;
    }
    return;
  }
}

}  // namespace

extern "C" {

// The extra row stays zero as the end mark: the search stops at character 0.
ChrCompanionRow ChrCompanions[kChrCompanionRows + 1];

GAME_CODE_PIN(CREATE_FIGHTER) FighterObject* create_fighter(int32_t player, const PlayerEntry* entry) {
  if (player < -1 || player >= kPlayerEntries || entry == nullptr) return nullptr;
  GameSysWork.script_id = entry->character + kScriptIdBase;
  // Taken before the script starts, so that the package's own memory is part of the measured cost.
  if (player >= 0) ChrHeapBefore[player] = free_kib();
  SeqTask* task = start_script(entry);
  if (task == nullptr) return nullptr;
  auto* object = reinterpret_cast<FighterObject*>(task->context.globals);
  // The package sizes the global area: one too small for the object is refused, as is an
  // object that finds no team node or slot.
  if (object == nullptr || task->context.global_words * 4u < kFighterObjectBytes) return refuse(task, nullptr);
  // Must come before the team link and slot registration, whose results are kept in the object and
  // would be wiped.
  memset(object, 0, kFighterObjectBytes);
  if (ChrTeamLink(object, entry->side) == 0 || ChrSlotRegister(object) == 0) return refuse(task, object);
  object->player = player;
  // Companions get pad -1, which reads as a zeroed pad and is ignored by ChrMarkPadOwner.
  object->pad_index = player < 0 ? -1 : pad_index(player);
  object->character = entry->character;
  object->state_flags = 0;
  object->task = reinterpret_cast<uint32_t>(task);
  object->loadout = entry->next_loadout;
  object->controller = entry->control;
  object->costume = entry->form;
  object->model_colour = 0xFFFFFFFFu;
  object->attach_flags = entry->player_flags | AttachGetLoadoutFlags(entry->next_loadout);
  if (entry->companion == 0) {
    object->state_flags |= kFighterMain;
    ++GameBattle.main_fighters;
  } else {
    object->state_flags |= kFighterCompanion;
    // Relies on the team link made above.
    join_companion_chain(object);
  }
  ++GameBattle.fighter_objects;
  // Uses the object's slot, so it has to follow the slot registration.
  HitSetInitCapsules(&object->attack_set, kHitTargetFighter, object->slot, &object->time_step, object->attack_capsules,
                     reinterpret_cast<SdkVec3*>(object->attack_points), kAttackCapsules);
  if ((entry->flags & 0x1) != 0) object->state_flags |= kFighterNoCompanions;
  object->state_flags |= kFighterCreated;
  // The script is stepped only after the object's fields and flags are filled in, so its code
  // finds them set.
  TaskStep(task);
  ChrMarkPadOwner(object, 1);
  const bool main = (object->state_flags & kFighterMain) != 0;
  // The flags are read after the step, so a change the script made to the no-companions flag
  // counts.
  if (main && (object->state_flags & kFighterNoCompanions) == 0) create_companions(object, entry);
  if (main && player >= 0) {
    record_battle_entry(object, entry);
    // Measured after the companions exist, so their memory is charged to this player: 9000 KiB
    // before and 7600 after records 1400.
    ChrHeapAfter[player] = free_kib();
    GameState.fighter_heap_kib[player] = ChrHeapBefore[player] - ChrHeapAfter[player];
  }
  GameSysWork.script_id = 0;
  return object;
}

// Releases what hangs on the object, not the object itself, whose memory is the global area of its
// script's task.
void destroy_fighter(FighterObject* fighter) {
  if (fighter == nullptr) return;
  ChrFaceDataFree(fighter);
  ChrTeamRemove(fighter);
  ChrSlotRelease(fighter);
  // Bounded by both the count and the 13 readable words, the last of which lies at 40 + 4 * 12 =
  // +88; empty entries are skipped.
  for (int32_t i = 0; i < fighter->model_count && i < kModelTableEntries; ++i) {
    const uint32_t model = model_entry(fighter, i);
    if (model != 0) MdlDestroy(reinterpret_cast<ModelInstance*>(model));
  }
  CpuDestroyState(fighter);
  CpuAwarenessDestroy(fighter);
  ChrMarkPadOwner(fighter, 0);
}

// Modes 1 to 3 accept only characters 0 to 91, other modes take the number as it is: 95 gives 0 in
// mode 1 but 95 in mode 0. A null path asks for the number alone.
int32_t ChrBuildPackagePath(char* path, int32_t character, int32_t mode) {
  int32_t number = character;
  if (mode >= 1 && mode <= 3 && (character < 0 || character > kLastCharacter)) number = 0;
  if (number == 0) return 0;
  if (path != nullptr) build_resource_path(path, kPackageCategory, number, 0, 0, 0, nullptr);
  return number;
}

// Objects outside slots 0-3 or without a real pad change nothing. With flags 0xA, creation leaves
// 0x2 and destruction restores 0xA.
void ChrMarkPadOwner(const FighterObject* fighter, int32_t created) {
  if (fighter->slot < 0 || fighter->slot > 3 || fighter->pad_index < 0 || fighter->pad_index > 3) return;
  uint16_t& flags = GamePads.records[fighter->pad_index].flags;
  flags = created != 0 ? flags & ~kPadNoFighter : flags | kPadNoFighter;
}

}  // extern "C"
