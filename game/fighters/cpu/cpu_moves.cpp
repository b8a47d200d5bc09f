/*
 * Answers script questions about nearby objects and about the fighter's move table. Objects come
 * from the lists and per-slot distances in the fighter's awareness record, and moves from a table
 * indexed by action less 128. The threat and punish tests combine the two, setting a move's reach
 * against a stored distance. Two counters in the record carry a threat answer over later calls:
 * the checks start the hold, and CpuThreatHold counts it down. Most answers go to the script
 * thread as well as to the caller.
 */
#include "core/base/math_utils.h"
#include "core/base/node_pool.h"
#include "fighters/cpu/cpu_awareness.h"
#include "fighters/cpu/cpu_data_bound.h"
#include "fighters/cpu/cpu_registers.h"

namespace {

constexpr int32_t kFirstMove = 128, kLastMove = 175, kThreatFrames = 5;

const CpuAwareness* record_of(const FighterObject* f) {
  return f != nullptr ? reinterpret_cast<const CpuAwareness*>(f->cpu_awareness) : nullptr;
}

// The list (0-13) of the fighter's record; null for another list or without a record.
Node* list_of(const FighterObject* f, int32_t list) {
  const CpuAwareness* record = record_of(f);
  if (record == nullptr || list < 0 || list >= kCpuAwarenessLists) return nullptr;
  return record->lists[list];
}

float distance_between(const FighterObject* a, const FighterObject* b) {
  const float dx = b->position[0] - a->position[0], dy = b->position[1] - a->position[1],
              dz = b->position[2] - a->position[2];
  return MathSqrt(dx * dx + dy * dy + dz * dz);
}

// The list's object nearest (or farthest) from the fighter; the first of equals wins.
FighterObject* extreme(const FighterObject* f, int32_t list, bool farthest) {
  FighterObject* best = nullptr;
  float best_d = 0.0f;
  for (Node* n = list_of(f, list); n != nullptr; n = n->next) {
    auto* object = reinterpret_cast<FighterObject*>(n->data);
    if (object == nullptr) continue;
    // The distance is measured from the current positions, not taken from the record's entries as
    // in entry_distance.
    const float d = distance_between(f, object);
    if (best == nullptr || (farthest ? d > best_d : d < best_d)) best = object, best_d = d;
  }
  return best;
}

float entry_distance(const FighterObject* f, const FighterObject* object) {
  const CpuAwareness* record = record_of(f);
  // An object without a usable slot gets distance 0, which the reach tests treat as being right
  // next to the fighter.
  if (record == nullptr || object->slot < 0 || object->slot >= kCpuAwarenessEntries) return 0.0f;
  return record->entries[object->slot].distance;
}

// An entry of the fighter's move table beyond the accessors' range, within its package data.
const CpuMoveEntry* raw_entry(const FighterObject* f, int32_t action) {
  const auto* table = reinterpret_cast<const CpuMoveEntry*>(f->cpu_moves);
  if (table == nullptr) return nullptr;
  // An action below 128 wraps to a huge index (127 becomes 4294967295), so the single bound check
  // rejects it too.
  const uint32_t index = static_cast<uint32_t>(action - kFirstMove);
  return index < CpuDataEntries(f, table, sizeof(CpuMoveEntry)) ? &table[index] : nullptr;
}

int32_t threat_check(FighterObject* g, bool hold) {
  auto* record = reinterpret_cast<CpuAwareness*>(g->cpu_awareness);
  // A running cooldown silences the check before anything else, even a combo being taken.
  if (record == nullptr || record->threat_cooldown != 0) return 0;
  if (record->threat_hold != 0 || g->combo_taken[0] != 0) return 1;
  if (record->lists[13] != nullptr) {
    // An object on list 13 starts the hold even when the caller passed hold as false; the attack
    // lists below respect the argument.
    record->threat_hold = kThreatFrames;
    return 1;
  }
  static constexpr int32_t kAttackLists[] = {6, 7};
  for (int32_t list : kAttackLists) {
    const FighterObject* object = extreme(g, list, false);
    const CpuMoveEntry* move = object != nullptr ? CpuMoveEntryOf(object, object->action) : nullptr;
    if (move == nullptr) continue;
    // Half a unit of margin: a reach of 3.0 counts at distance 3.4 (3.0 > 2.9) but not at 3.6. A
    // move whose word4 is 0 counts at any distance.
    if (move->word4 == 0 || move->reach > entry_distance(g, object) - 0.5f) {
      if (hold) record->threat_hold = kThreatFrames;
      return 1;
    }
  }
  return 0;
}

}  // namespace

extern "C" {

float CpuAwarenessDistance(FighterObject* fighter, const FighterObject* object, SeqThread* thread) {
  if (fighter == nullptr || object == nullptr) {
    if (thread != nullptr) thread->r[kSeqCondition] = 0;
    return 0.0f;
  }
  const float d = entry_distance(fighter, object);
  CpuStoreRegisters(thread, CpuFloatWord(d), 1);
  return d;
}

FighterObject* CpuListNearest(FighterObject* fighter, int32_t list, SeqThread* thread) {
  FighterObject* object = fighter != nullptr ? extreme(fighter, list, false) : nullptr;
  CpuStoreAnswer(thread, static_cast<int32_t>(reinterpret_cast<uint32_t>(object)));
  return object;
}

FighterObject* CpuListFarthest(FighterObject* fighter, int32_t list, SeqThread* thread) {
  FighterObject* object = fighter != nullptr ? extreme(fighter, list, true) : nullptr;
  CpuStoreAnswer(thread, static_cast<int32_t>(reinterpret_cast<uint32_t>(object)));
  return object;
}

int32_t CpuListCount(FighterObject* fighter, int32_t list, SeqThread* thread) {
  // A null fighter, a list outside 0-13 and an empty list all count as 0.
  Node* first = list_of(fighter, list);
  const int32_t count = first != nullptr ? static_cast<int32_t>(NodeCount(first)) : 0;
  CpuStoreAnswer(thread, count);
  return count;
}

void CpuSetMoveTable(FighterObject* fighter, const CpuMoveEntry* table) {
  if (fighter != nullptr) fighter->cpu_moves = reinterpret_cast<uint32_t>(table);
}

// Limits callers to actions 128-175. Moves past that range can be reached only through raw_entry,
// which is bounded by the package data alone.
const CpuMoveEntry* CpuMoveEntryOf(const FighterObject* fighter, int32_t action) {
  if (fighter == nullptr || action < kFirstMove || action > kLastMove) return nullptr;
  return raw_entry(fighter, action);
}

int32_t CpuMoveWord(FighterObject* fighter, int32_t action, int32_t field, SeqThread* thread) {
  const CpuMoveEntry* e = CpuMoveEntryOf(fighter, action);
  int32_t answer = 0;
  if (e != nullptr) {
    // Field 2 and unknown fields answer 0, the same as a missing entry; the reach has its own
    // accessor.
    switch (field) {
      case 0: answer = e->word0; break;
      case 1: answer = e->word1; break;
      case 3: answer = e->word3; break;
      case 4: answer = e->word4; break;
      default: break;
    }
  }
  CpuStoreAnswer(thread, answer);
  return answer;
}

float CpuMoveReach(FighterObject* fighter, int32_t action, SeqThread* thread) {
  const CpuMoveEntry* e = CpuMoveEntryOf(fighter, action);
  const float reach = e != nullptr ? e->reach : 0.0f;
  // Only the result register is written here, so the script's condition register keeps its earlier
  // value.
  if (thread != nullptr) thread->r[kSeqResult] = CpuFloatWord(reach);
  return reach;
}

// The answer is an index into kActions, not an action: 0 stands for 128, 1 for 144, 2 for 129.
// Among the moves that outreach the distance the lowest word4 wins, and on a tie the earlier one.
// If indices 0 and 3 both reach, with word4 at 12 and 9, the answer is 3; if none reaches, it is
// -1.
int32_t CpuBestOfSix(FighterObject* fighter, const FighterObject* other, SeqThread* thread) {
  static constexpr int32_t kActions[6] = {128, 144, 129, 145, 130, 146};
  int32_t answer = -1;
  if (fighter != nullptr && other != nullptr && record_of(fighter) != nullptr) {
    const float x = entry_distance(fighter, other);
    int32_t reaching = 0, single = -1, fastest = -1, best = 10000;
    for (int32_t i = 0; i < 6; ++i) {
      const CpuMoveEntry* e = CpuMoveEntryOf(fighter, kActions[i]);
      if (e == nullptr || !(e->reach > x)) continue;
      ++reaching;
      single = i;
      if (e->word4 < best) best = e->word4, fastest = i;
    }
    answer = reaching == 1 ? single : reaching > 1 ? fastest : -1;
  }
  CpuStoreAnswer(thread, answer);
  return answer;
}

int32_t CpuPunishClass(FighterObject* fighter, const FighterObject* other, SeqThread* thread) {
  static constexpr struct {
    int32_t action, answer;
  } kPunishers[4] = {{256, 0}, {257, 2}, {272, 1}, {273, 3}};
  int32_t answer = -1;
  // The other fighter must be in an action that has an entry in its own move table; otherwise the
  // answer stays -1.
  if (fighter != nullptr && other != nullptr && record_of(fighter) != nullptr && fighter->cpu_moves != 0 &&
      CpuMoveEntryOf(other, other->action) != nullptr) {
    int32_t b = static_cast<int32_t>(other->attack_set.start_delay);
    if (b > 0) {
      // One is taken off the delay and the comparison below is strict, so a start delay of 12
      // admits a word4 of at most 10.
      b -= 1;
      const float x = entry_distance(fighter, other);
      // The order of the table is the priority: the first move that is quick enough and reaches
      // wins, even if a later one is quicker.
      for (const auto& p : kPunishers) {
        // These actions lie above 175, so CpuMoveEntryOf would give null for them.
        const CpuMoveEntry* e = raw_entry(fighter, p.action);
        if (e != nullptr && e->word4 < b && e->reach > x - 0.2f) {
          answer = p.answer;
          break;
        }
      }
    }
  }
  CpuStoreAnswer(thread, answer);
  return answer;
}

// Each call counts as one tick, so calling it twice a frame halves the time. The cooldown runs out
// before the hold starts to fall: a cooldown of 2 and a hold of 3 give five answers of 1. A combo
// being taken drops the cooldown at once, which lets the threat checks answer again.
int32_t CpuThreatHold(FighterObject* fighter, SeqThread* thread) {
  int32_t answer = 0;
  if (auto* record = fighter != nullptr ? reinterpret_cast<CpuAwareness*>(fighter->cpu_awareness) : nullptr) {
    if (fighter->combo_taken[0] != 0) record->threat_cooldown = 0;
    if (record->threat_cooldown > 0) {
      --record->threat_cooldown;
      answer = 1;
    } else if (record->threat_hold > 0) {
      --record->threat_hold;
      answer = 1;
    }
  }
  CpuStoreAnswer(thread, answer);
  return answer;
}

int32_t CpuThreatCheck(FighterObject* fighter, SeqThread* thread) {
  const int32_t answer = fighter != nullptr ? threat_check(fighter, false) : 0;
  CpuStoreAnswer(thread, answer);
  return answer;
}

int32_t CpuThreatCheckHold(FighterObject* fighter, SeqThread* thread) {
  const int32_t answer = fighter != nullptr ? threat_check(fighter, true) : 0;
  CpuStoreAnswer(thread, answer);
  return answer;
}

}  // extern "C"
