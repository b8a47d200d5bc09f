/*
 * Passes a hit on to the effect listeners by filling the shared message context and then raising
 * events for the fighter. The sound and the two vectors come first; then the kind picks a path,
 * special hits by character and column, the others by a table row that says which words to write
 * and which extra signals to send. The context is global and the next hit writes over it, so the
 * words have to be in place before the event that announces them.
 */
#include "effects/hits/eft_hit_effect.h"

#include "battle/battle_state.h"
#include "battle/chr_signals.h"
#include "core/base/math_utils.h"
#include "core/base/sys_work.h"
#include "effects/hits/eft_hit_tables.h"
#include "effects/objects/spawn.h"
#include "effects/signals/eft_signals.h"
#include "effects/system/eft_kills.h"
#include "fighters/chr_play_voice.h"
#include "render3d/model/model_instance.h"
#include "sdk/string.h"
#include "shared/hit_volume_set.h"

namespace {

using eft_hits::HitKindRow;
using eft_hits::SpecialCell;

constexpr int32_t kAimNode = 5;
constexpr int32_t kSpecialFirst = 1000, kSpecialLast = 1997;
constexpr int32_t kSpecialLock = 4;
constexpr int32_t kShownSparkMode = 1, kSparkClass = 2;
constexpr int32_t kLineWordValue = 6;
constexpr int32_t kFirstVectorsCharacter = 6;
constexpr int32_t kNoOwnerCharacter = 10, kNoOwnerColumn = 3;
// The message vectors: the hit's place and direction, and the special hits' copies of them.
constexpr int kPlaceVector = 0, kDirectionVector = 1, kSpecialPlaceVector = 2, kSpecialDirectionVector = 3;

// The direction given; else from the other's aim node to the hit; else (1, 1, 1).
SdkVec3 hit_direction(const FighterObject* other, const SdkVec3* position, const SdkVec3* direction) {
  if (direction != nullptr) return *direction;
  SdkVec3 d = {1.0f, 1.0f, 1.0f};
  if (other == nullptr || position == nullptr) return d;
  ModelInstance* model = reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(other->model));
  const float* m = model != nullptr ? MdlNodeWorldMatrix(model, kAimNode) : nullptr;
  if (m == nullptr) return d;
  // Elements 12 to 14 of the matrix are its translation: a node at (1, 1, 0) and a hit at (3, 1,
  // 0) give (2, 0, 0), normalized to (1, 0, 0).
  d = {position->x - m[12], position->y - m[13], position->z - m[14]};
  VecNormalizeSafe(&d);
  return d;
}

void put_vector(int n, const SdkVec3& v) { memcpy(GameSysWork.msg_vectors[n], &v, sizeof v); }

// A missing record reads as 0, so the level and class rules work without one.
int32_t record_word(const void* record, int32_t HitVolumeSet::*word) {
  return record != nullptr ? static_cast<const HitVolumeSet*>(record)->*word : 0;
}

// I5 of a guard kind: the other's hit-spark rule shows its node and the attack is of class 2.
int32_t spark_shown(const FighterObject* other, const void* record) {
  if (other == nullptr) return 0;
  int32_t node, mode;
  EftHitNodeRule(other, &node, &mode);
  return mode == kShownSparkMode && record_word(record, &HitVolumeSet::height_class) == kSparkClass ? 1 : 0;
}

void plain_hit(const HitKindRow& row, FighterObject* fighter, FighterObject* other, const SdkVec3* position,
               const void* record, const void* flag) {
  SysWork& c = GameSysWork;
  for (int i = 0; i < 4; ++i) {
    // A word outside the row's mask keeps what an earlier message left in it; mask 0x4 writes I2
    // alone.
    if ((row.written & (1u << i)) == 0) continue;
    // The level marker is replaced here and not sent: words 10, kLevel, 0, 0 with a record of
    // level 2 go out as 10, 2, 0, 0.
    c.msg_int[i] = row.words[i] == eft_hits::kLevel ? record_word(record, &HitVolumeSet::level) : row.words[i];
  }
  if ((row.extras & eft_hits::kOtherWord) != 0) c.msg_int[4] = other != nullptr ? other->guard_stun : 0;
  if ((row.extras & eft_hits::kSparkRule) != 0) c.msg_int[5] = spark_shown(other, record);
  if ((row.extras & eft_hits::kSparkShown) != 0) c.msg_int[5] = 1;
  if ((row.extras & eft_hits::kLineWord) != 0) c.msg_int[25] = kLineWordValue;
  // Written even when null, so that a listener does not find the fighter of an earlier hit.
  c.msg_data[1] = other;
  if ((row.extras & eft_hits::kHitNode) != 0) {
    if (position != nullptr) EftSignalHitNode(fighter, position);
    // Leaves before the event is raised, because the row with this extra has event -1, which the
    // cast below would turn into a huge code.
    return;
  }
  ChrSignalEvent(fighter, 0, static_cast<uint32_t>(row.event), kTaskMsgKill, 0);
  if ((row.extras & eft_hits::kSignal) != 0) {
    EftSignalToList(fighter, ChrOwnerId(fighter), kEftHitSignalCode, kTaskMsgKill, 0);
  }
  if ((row.extras & eft_hits::kSwing) != 0 && flag == nullptr) EftHitSwing(fighter, 0);
}

void special_hit(FighterObject* fighter, FighterObject* other, int32_t column, const SdkVec3* position,
                 const SdkVec3& direction) {
  const SpecialCell* cell = eft_hits::SpecialHitFind(fighter->character, column);
  if (cell == nullptr) return;
  if (other != nullptr) {
    // A target whose lock is not zero drops the whole special hit. The cell is looked up first, so
    // a column without events does not set the lock.
    if (other->special_hit_lock != 0) return;
    other->special_hit_lock = kSpecialLock;
  }
  if (fighter->character == kFirstVectorsCharacter && column == 0) {
    // Plain hits overwrite vectors 0 and 1 but not these copies, so the copies outlast them.
    if (position != nullptr) put_vector(kSpecialPlaceVector, *position);
    put_vector(kSpecialDirectionVector, direction);
  }
  const bool no_owner = fighter->character == kNoOwnerCharacter && column == kNoOwnerColumn;
  const uint32_t owner = no_owner ? 0 : static_cast<uint32_t>(ChrOwnerId(fighter));
  const int8_t events[] = {cell->first, cell->second};
  for (const int8_t event : events) {
    if (event < 0) continue;
    // Both words are written again for each event, so the second one starts from the same values
    // whatever happened during the first.
    GameSysWork.msg_int[0] = 0;
    GameSysWork.msg_data[1] = other;
    ChrSignalEvent(fighter, owner, static_cast<uint32_t>(event), kTaskMsgKill, 0);
  }
}

}  // namespace

extern "C" void EftSpawnHitEffect(FighterObject* fighter, FighterObject* other, const SdkVec3* position,
                                  const SdkVec3* direction, const void* record, int32_t kind, int32_t sound,
                                  const void* flag) {
  if (fighter == nullptr) return;
  const SdkVec3 d = hit_direction(other, position, direction);
  if (sound >= 0) ChrPlayVoice(sound, fighter->player);
  // Without a position the vector keeps the place of an earlier hit, while the direction is
  // written every time.
  if (position != nullptr) put_vector(kPlaceVector, *position);
  put_vector(kDirectionVector, d);
  if (kind >= kSpecialFirst && kind <= kSpecialLast) {
    // Kind 1003 is column 3. Columns above 8 find no cell and raise nothing, though the sound and
    // the vectors have already gone out.
    special_hit(fighter, other, kind - kSpecialFirst, position, d);
    return;
  }
  const HitKindRow* row = eft_hits::HitKindFind(kind);
  if (row != nullptr) plain_hit(*row, fighter, other, position, record, flag);
}
