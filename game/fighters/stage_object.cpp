// The stage's loading and object, its events, the fighters' tint and the queries of the
// stage commands.
#include "fighters/stage_object.h"

#include "battle/battle_state.h"
#include "battle/chr_model_param.h"
#include "core/base/math_utils.h"
#include "core/base/pin.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "fighters/chr_for_each.h"
#include "fighters/chr_slots.h"
#include "render3d/view/battle_camera.h"
#include "script/seq_task.h"
#include "sdk/string.h"

namespace {

constexpr int32_t kStageScriptBase = 2000;
constexpr int32_t kOctantStage = 2;
constexpr uint32_t kRoundEventsOn = 0x1;
constexpr uint32_t kTintedNow = 0x4000, kTinted = 0x8000;  // +528
constexpr uint32_t kNoTint = 0x8000;                        // +532
constexpr int32_t kGoalWordOffset = 376;                    // BattleState: the mode-3 rule's word

StageObject* current() { return reinterpret_cast<StageObject*>(static_cast<uintptr_t>(GameBattle.stage_object)); }

// In game mode 3 three values of the goal word let events through whatever the round flags say;
// otherwise bit 0x1 of the round flags decides. Both StgEventRequest and StgEventTake ask here.
bool events_allowed() {
  int32_t goal_word;
  memcpy(&goal_word, reinterpret_cast<const uint8_t*>(&GameBattle) + kGoalWordOffset, 4);
  if (GameBattle.game_mode == 3 && (goal_word == 29 || goal_word == 74 || goal_word == 132)) return true;
  return (GameBattle.round_flags & kRoundEventsOn) != 0;
}

struct Tint {
  const uint8_t* a;
  const uint8_t* b;
  const SdkVec3* centre;
  float far, near;
};

uint32_t blend(const Tint& tint, float t) {
  uint32_t colour = 0xFF000000u;
  for (int ch = 0; ch < 3; ++ch) {
    const float a = tint.a[ch], b = tint.b[ch];
    // The fraction is dropped: from 200 to 100 at t 0.25 gives 175. Channel 0 lands in the lowest
    // byte, and the alpha is full from the start.
    colour |= (static_cast<uint32_t>(static_cast<int32_t>(a + (b - a) * t)) & 0xFF) << (8 * ch);
  }
  return colour;
}

void give_colour(FighterObject* fighter, uint32_t colour) {
  fighter->model_colour = colour;
  fighter->tint_colour = colour;
  ChrSetModelParam(fighter, &colour);
}

void tint_one(FighterObject* fighter, uint32_t user) {
  const Tint& tint = *reinterpret_cast<const Tint*>(static_cast<uintptr_t>(user));
  if ((fighter->status[kFighterStatus532] & kNoTint) != 0) return;
  const SdkVec3 at = {fighter->position[0], fighter->position[1], fighter->position[2]};
  const float d = VecDistance(&at, tint.centre);
  // A fighter out of reach keeps its colour and gets no mark, which is how restore_untinted later
  // finds one that has left the area.
  if (d > tint.far) return;
  // Near and far at one distance make a step: the first colour up to it, the second beyond.
  float t;
  if (d < tint.near) {
    t = 0.0f;
  } else if (tint.far == tint.near) {
    t = 1.0f;
  } else {
    // With near 2 and far 6, a distance of 3 gives 0.25, a quarter of the way from the first
    // colour to the second.
    t = (d - tint.near) / (tint.far - tint.near);
  }
  give_colour(fighter, blend(tint, t));
  // The first bit says tinted in this pass, the second that a tint is still to be undone.
  fighter->state_flags |= kTintedNow | kTinted;
}

void clear_tinted_now(FighterObject* fighter, uint32_t) { fighter->state_flags &= ~kTintedNow; }

void restore_untinted(FighterObject* fighter, uint32_t) {
  // Only a fighter with an old tint that this pass did not renew goes on; one with both bits keeps
  // its tint and one without kTinted has nothing to undo.
  if ((fighter->state_flags & (kTinted | kTintedNow)) != kTinted) return;
  // White stands in when no stage is loaded.
  uint32_t colour = 0xFFFFFFFFu;
  if (const StageObject* stage = current()) memcpy(&colour, stage->tint, 4);
  ChrSetModelParam(fighter, &colour);
  fighter->state_flags &= ~kTinted;
}

struct RecordSum {
  uint32_t mask, sum;
};

void add_record(FighterObject* fighter, uint32_t user) {
  auto& sum = *reinterpret_cast<RecordSum*>(static_cast<uintptr_t>(user));
  if (fighter->battle_record == 0 || (fighter->status[kFighterStatus540] & 0x4) != 0 ||
      (fighter->status[kFighterStatus532] & 0x2722028) != 0) {
    return;
  }
  uint32_t word;
  memcpy(&word, reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(fighter->battle_record)) + 32, 4);
  // The mask is applied to each word before adding: with mask 0xFF the words 0x102 and 0x305 add 2
  // + 5 = 7.
  sum.sum += word & sum.mask;
}

// Callback arguments and stored addresses are 32-bit words, so the pointers passed here must fit
// in 32 bits.
uint32_t address_of(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

extern "C" {

StageObject* StgLoad(const char* path, int32_t task_list, int32_t stage_id) {
  // The script id holds only while the script is being started, 2002 for stage 2, and is cleared
  // right after, also when the start fails.
  GameSysWork.script_id = kStageScriptBase + stage_id;
  GameSysWork.script_id_next = 0;
  auto* work = static_cast<SeqTask*>(SeqStart(path, task_list, 0));
  GameSysWork.script_id = 0;
  if (work == nullptr || work->context.globals == nullptr) return nullptr;
  // The object is the script's own global area, not memory taken here, so that area must hold at
  // least the 208 bytes StgObjectInit clears. StgUnload therefore only drops the pointer.
  auto* object = reinterpret_cast<StageObject*>(work->context.globals);
  StgObjectInit(object, work, stage_id);
  GameBattle.stage = object->stage_id;
  GameBattle.stage_object = address_of(object);
  StgPostLoadHook();
  return object;
}

void StgObjectInit(StageObject* object, void* task, int32_t stage_id) {
  memset(object, 0, sizeof *object);
  // Must follow the clearing: 0 is a real event kind, so an empty request is marked by -1.
  StgEventReset(object);
  object->stage_id = stage_id;
  object->task = address_of(task);
  object->model = 0;
  object->event_argument = 0;
  object->last_key = -1;
  StgTintReset(object);
  StgBoundsReset();
  object->word_192 = 0;
}

void StgUnload(void) {
  GameBattle.stage_object = 0;
  StgEffectPointer = nullptr;
}

void StgPostLoadHook(void) {}

int32_t StgEventRequest(StageObject* object, int32_t kind, int32_t key, int32_t argument) {
  if (object == nullptr || !events_allowed()) return 0;
  // A waiting kind 1 is not replaced by kind 0, and the last accepted key is refused even after
  // its event was taken. After key 5, another 5 returns 0 while 6 may pass.
  if ((object->pending_kind == 1 && kind == 0) || key == object->last_key) return 0;
  object->last_key = key;
  object->pending_kind = kind;
  object->pending_argument = argument;
  GameSysWork.kill_code = 1;
  GameSysWork.stage_event_word = static_cast<uint32_t>(kind);
  // Sent last, so that the request and the event word are in place before anyone is told.
  TaskBroadcast(kStageEventMessage);
  return 1;
}

// Moves the waiting request into the current event and empties the slot, so a second call returns
// 0 until a new request is accepted.
int32_t StgEventTake(StageObject* object) {
  if (object == nullptr || !events_allowed() || object->pending_kind == -1) return 0;
  object->event_kind = object->pending_kind;
  object->event_argument = object->pending_argument;
  object->pending_kind = -1;
  object->pending_argument = 0;
  return 1;
}

void StgEventReset(StageObject* object) {
  if (object == nullptr) return;
  object->event_kind = 0;
  object->pending_kind = -1;
  object->pending_argument = 0;
  object->word_32 = 0;
}

void StgTintReset(StageObject* object) {
  if (object != nullptr) memset(object->tint, 0xFF, sizeof object->tint);
}

void StgSetValue(StageObject* object, int32_t value) {
  if (object != nullptr) object->value = value;
}

void StgSetModel(StageObject* object, uint32_t model) {
  if (object != nullptr && model != 0) object->model = model;
}

void StgTintByDistance(const uint8_t* colour_a, const uint8_t* colour_b, const SdkVec3* centre, float far, float near) {
  const Tint tint = {colour_a, colour_b, centre, far, near};
  ChrForEach(tint_one, address_of(&tint));
}

// The two values frame a tint pass: 0 drops the marks of the last pass, StgTintByDistance marks
// the fighters in reach, then 1 gives the stage's tint back to those left unmarked. Other values
// do nothing.
void StgTintRestore(int32_t restore) {
  if (restore == 0) ChrForEach(clear_tinted_now, 0);
  if (restore == 1) ChrForEach(restore_untinted, 0);
}

int32_t StgCameraOctant(void) {
  const BattleCamera* camera = CamGetBattle();
  if (GameBattle.stage != kOctantStage || camera == nullptr) return -1;
  const float x = camera->eye.x, z = camera->eye.z;
  // The signs of x and z pick a quarter and the longer axis picks its half. An eye at x 3, z -5
  // gives 0 and at x 5, z -3 gives 1. Equal lengths count as x longer, and x 0 falls on the
  // negative side, so x 0, z -5 gives 7.
  const bool z_wider = (x < 0.0f ? -x : x) < (z < 0.0f ? -z : z);
  if (x > 0.0f) return z < 0.0f ? (z_wider ? 0 : 1) : (z_wider ? 3 : 2);
  return z < 0.0f ? (z_wider ? 7 : 6) : (z_wider ? 4 : 5);
}

int32_t StgFighterRecordSum(int32_t side, int32_t, uint32_t mask) {
  RecordSum sum = {mask, 0};
  // A negative side sums over all the fighters ChrForEach visits, any other over that team's list,
  // where nodes may have no object.
  if (side < 0) {
    ChrForEach(add_record, address_of(&sum));
    return static_cast<int32_t>(sum.sum);
  }
  for (const TeamListNode* node = ChrTeamFirstNode(side); node != nullptr; node = node->next) {
    if (node->object != nullptr) add_record(node->object, address_of(&sum));
  }
  return static_cast<int32_t>(sum.sum);
}

void StgMarkEffect(StageObject* object) {
  if (object != nullptr) object->flags |= 0x20;
}

}  // extern "C"
