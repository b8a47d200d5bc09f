/*
 * Builds the parts of a battle one step at a time: camera, fighters, partners, stage, extra
 * scripts and sound banks. BtlSetupStep() picks the part, and the steps pass results on through
 * shared state: the camera's address goes to GameBattle.camera, and a created fighter to
 * GameSysWork.msg_owner. Alternate and partner fighters go through create_extra(), which works on
 * a copy of a player entry, so the entry itself stays unchanged.
 */
#include "battle/battle_setup.h"

#include "battle/battle_sound_banks.h"
#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/system/eft_listeners.h"
#include "fighters/chr_slots.h"
#include "fighters/create_fighter.h"
#include "fighters/stage_object.h"
#include "files/res_cache.h"
#include "gamedata/gd_paths.h"
#include "gamedata/gd_tables.h"
#include "render3d/view/battle_camera.h"
#include "script/seq_task.h"
#include "sdk/string.h"

namespace {

constexpr int32_t kCameraList = 9;
constexpr int32_t kExtraScriptList = 18;
constexpr int32_t kStageList = 10;
constexpr uint32_t kSetupResourceFlags = 0x100000;
constexpr uint32_t kCameraBytes = 1392;
constexpr uint32_t kCameraFirstWord = 0x40;
constexpr uint32_t kCameraTaskOffset = 532;
// A bit of a fighter's state_flags; kSkipExtraScripts has the same value but belongs to
// battle_flags.
constexpr uint32_t kExtraFighter = 0x40;
constexpr uint32_t kPartnerFighter = 0x20;
constexpr uint32_t kSkipExtraScripts = 0x40;
constexpr int32_t kStageCategory = 2;
constexpr int32_t kScriptVariant = 10;
constexpr int32_t kPathChars = 128;

// A started script's global area, where the object it serves lives.
uint8_t* globals_of(void* task) {
  return reinterpret_cast<uint8_t*>(static_cast<SeqTask*>(task)->context.globals);
}

void setup_camera() {
  const uint32_t old_flags = ResSetDefaultFlags(kSetupResourceFlags);
  void* task = SeqStartPlain("cmn/camera", kCameraList, 0);
  // Restored before the null check, so a failed start does not leave the setup flags as the
  // default.
  ResSetDefaultFlags(old_flags);
  if (task == nullptr) return;
  uint8_t* camera = globals_of(task);
  // The clear stays inside the script's globals.
  const uint32_t globals_bytes = 4u * static_cast<SeqTask*>(task)->context.global_words;
  memset(camera, 0, globals_bytes < kCameraBytes ? globals_bytes : kCameraBytes);
  const uint32_t task_word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(task));
  memcpy(camera, &kCameraFirstWord, 4);
  // The word takes bytes 532 to 535, so it is written just when the globals hold at least 536
  // bytes.
  if (globals_bytes >= kCameraTaskOffset + 4) memcpy(camera + kCameraTaskOffset, &task_word, 4);
  GameBattle.camera = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(camera));
}

// The fighter of a copy of entry a with another character: no player of its own.
FighterObject* create_extra(int32_t a, int32_t character, int32_t control, uint32_t status_bit, bool companion) {
  PlayerEntry copy;
  memcpy(&copy, &GamePlayerEntries.entries[a], sizeof copy);
  copy.character = character;
  // The copied costume belongs to the entry's own character, so it is fitted to the new one.
  copy.form = GdClampCostume(character, copy.form);
  copy.control = control;
  if (companion) copy.companion = 1;
  if (copy.character == 0) return nullptr;
  FighterObject* fighter = create_fighter(-1, &copy);
  if (fighter != nullptr) fighter->state_flags |= status_bit;
  return fighter;
}

void setup_fighter(int32_t a, int32_t b) {
  // Cleared first, so an index out of range or an empty entry leaves no owner from an earlier
  // step.
  GameSysWork.msg_owner = nullptr;
  if (a < 0 || a >= kPlayerEntries) return;
  // A b of 0 or more picks an alternate character, made with control 0 and no player number; a
  // negative b creates the entry's own fighter as player a.
  if (b >= 0) {
    if (b >= kPlayerAltCharacters) return;
    GameSysWork.msg_owner = create_extra(a, GamePlayerEntries.entries[a].alt_characters[b], 0, kExtraFighter, false);
    return;
  }
  const PlayerEntry& entry = GamePlayerEntries.entries[a];
  if (entry.character == 0) return;
  PlayerEntry copy;
  memcpy(&copy, &entry, sizeof copy);
  GameSysWork.msg_owner = create_fighter(a, &copy);
}

void setup_partner(int32_t a) {
  if (a < 0 || a >= kPlayerEntries) return;
  const int32_t partner = GamePlayerEntries.entries[a].partner;
  // The partner is made with control 1 as a companion, and msg_owner is left as it was.
  if (partner != 0) create_extra(a, partner, 1, kPartnerFighter, true);
}

void setup_stage() {
  char path[kPathChars];
  build_resource_path(path, kStageCategory, GameBattle.stage, 0, 0, 0, nullptr);
  StgLoad(path, kStageList, GameBattle.stage);
}

// An extra script's source: its category and id, the effect slot it is known by, and the
// resource flags and owner it starts with.
struct ExtraScript {
  int32_t category, id, slot;
  bool owned_flags;
};

void start_extra(const ExtraScript& s) {
  char path[kPathChars];
  build_resource_path(path, s.category, s.id, kScriptVariant, 0, 0, nullptr);
  const uint32_t old_flags = s.owned_flags ? ResSetDefaultFlags(kSetupResourceFlags) : 0;
  void* task = SeqStart(path, kExtraScriptList, 0);
  if (s.owned_flags) ResSetDefaultFlags(old_flags);
  if (task == nullptr) return;
  // The task is entered in its slot before its first step, so that step already runs with the slot
  // set.
  EftSetModelSlot(s.slot, task);
  TaskStep(task);
}

// The range of a selects the script: 0 a fixed one, 1 the stage's, 10 to 99 that of the fighter in
// slot a - 10, and the two ranges above 100 numbered ones. Other values, such as 2, 100 or 201,
// start nothing.
void setup_extra_script(int32_t a) {
  if ((GameBattle.battle_flags & kSkipExtraScripts) != 0) return;
  if (a == 0) {
    GameSysWork.msg_owner = nullptr;
    start_extra({5, 0, 0, false});
  } else if (a == 1) {
    start_extra({7, GameBattle.stage, 10, false});
  } else if (a >= 10 && a <= 99) {
    // A slot without a fighter has no script to start.
    FighterObject* fighter = ChrGetBySlot(a - 10);
    if (fighter == nullptr) return;
    // Set before the start because start_extra() steps the new task at once; the two numbered
    // ranges fill in task_message.code ahead of it in the same way.
    GameSysWork.msg_owner = fighter;
    start_extra({6, fighter->character, ChrOwnerId(fighter), true});
  } else if (a >= 101 && a <= 200) {
    GameSysWork.task_message.code = a - 101;
    // For a = 105 the id is 4 and the slot 504; the whole range covers slots 500 to 599.
    start_extra({9, a - 101, 500 + (a - 101), false});
  } else if (a >= 202 && a <= 301) {
    GameSysWork.task_message.code = a - 202;
    // For a = 210 the id is 8 and the slot 908, so these slots, 900 to 999, do not meet those of
    // the range before.
    start_extra({10, a - 202, 900 + (a - 202), false});
  }
}

}  // namespace

extern "C" {

// The fighter step alone uses b, and the camera and stage steps ignore a as well; an unknown step
// does nothing.
void BtlSetupStep(int32_t step, int32_t a, int32_t b) {
  switch (step) {
    case kSetupCamera:
      setup_camera();
      break;
    case kSetupFighter:
      setup_fighter(a, b);
      break;
    case kSetupPartner:
      setup_partner(a);
      break;
    case kSetupStage:
      setup_stage();
      break;
    case kSetupExtraScript:
      setup_extra_script(a);
      break;
    case kSetupSound:
      BtlLoadSoundBanks(a);
      break;
    default:
      break;
  }
}

}  // extern "C"
