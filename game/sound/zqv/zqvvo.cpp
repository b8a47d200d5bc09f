/*
 * Keeps one table of voice records and picks a voice from it for each new note. The table must be
 * created first, then each kind given its range, and only then its categories, because setting a
 * kind's range resets all its category ranges. An allocation searches one category's range,
 * directly or under a group limit, notifies the holder of a voice it takes, and rewrites the
 * record. Everything works on the shared `voices` state without taking a lock here.
 */
#include "sound/zqv/zqvvo.h"

#include "sound/zqv/zqvsys.h"

namespace {

constexpr char kSource[] = "zqvvo.cpp";

ZqvVoiceState voices;

// Null for an id out of range or before the table exists, so the per-voice functions accept the -1
// of a failed zqvVoAlloc.
ZqvVoice* voice_at(int id) {
  return voices.table != nullptr && id >= 0 && id < voices.count ? &voices.table[id] : nullptr;
}

bool in_use(const ZqvVoice& v) { return (v.status & kZqvVoiceInUse) != 0; }

// A free voice from the cursor on, else the least important voice of the whole range.
ZqvVoice* plain_choice(const ZqvVoiceRange& range, int priority) {
  // Ids in a range are consecutive, so two valid ends prove every id between them; the loops below
  // index the table directly.
  if (range.count <= 0 || voice_at(range.first) == nullptr || voice_at(range.last) == nullptr)
    return nullptr;
  int id = range.cursor < range.first || range.cursor > range.last ? range.first : range.cursor;
  for (int n = 0; n < range.count; ++n) {
    if (!in_use(voices.table[id])) return &voices.table[id];
    id = id == range.last ? range.first : id + 1;
  }
  ZqvVoice* best = nullptr;
  for (int i = range.first; i <= range.last; ++i) {
    ZqvVoice& v = voices.table[i];
    // Every voice is busy, and a larger number is less important. A request of 0 or more may take
    // an equal or less important voice, the larger age deciding ties: priority 5 against voices of
    // 3, 5 and 9 takes the 9. A negative request needs a strictly larger number and keeps the
    // first on a tie.
    if (priority >= 0) {
      if (v.priority < priority) continue;
      if (best == nullptr || v.priority > best->priority ||
          (v.priority == best->priority && v.age > best->age))
        best = &v;
    } else {
      if (v.priority <= priority) continue;
      if (best == nullptr || v.priority > best->priority) best = &v;
    }
  }
  return best;
}

// Below the limit the group has no effect and plain_choice decides. At the limit a member must
// give way: mode 0 takes the least important, mode 1 does so only if it is strictly less important
// than the request, and mode 2 takes a random eligible one. Null refuses the note.
ZqvVoice* group_choice(const ZqvVoiceRange& range, int priority, int group, int mode, int limit) {
  if (limit < 1) limit = 1;
  if (mode < 0 || mode > 2) {
    ZQV_ERROR(kSource, "unknown group mode (%d)\n", mode);
    return nullptr;
  }
  int members = 0;
  int eligible = 0;
  ZqvVoice* candidate = nullptr;
  for (int i = range.first; i <= range.last && range.count > 0; ++i) {
    ZqvVoice& v = voices.table[i];
    if (!in_use(v) || v.group != group) continue;
    ++members;
    const bool fits = mode == 1 ? v.priority > priority : v.priority >= priority;
    if (!fits) continue;
    ++eligible;
    if (candidate == nullptr || v.priority > candidate->priority ||
        (v.priority == candidate->priority && v.age >= candidate->age))
      candidate = &v;
  }
  if (members < limit) return plain_choice(range, priority);
  if (mode != 2) return candidate;
  if (eligible == 0) return nullptr;
  const int r = zqvRand() % eligible;
  int seen = 0;
  // This walk must apply the same test as the counting walk, or the r-th match would not exist:
  // with 3 eligible and r = 2 the third is returned.
  for (int i = range.first; i <= range.last; ++i) {
    ZqvVoice& v = voices.table[i];
    if (!in_use(v) || v.group != group || v.priority < priority) continue;
    if (seen++ == r) return &v;
  }
  ZQV_ERROR(kSource, "random group internal error (%d,%d,%d)\n", members, eligible, r);
  return nullptr;
}

void tell_stolen(const ZqvVoice& v, int reassigned) {
  if (in_use(v) && v.steal != nullptr) v.steal(v.id, v.steal_data, reassigned);
}

}  // namespace

extern "C" {

int zqvVoTableInit(int count) {
  voices = {};
  if (count < 0) count = 0;
  voices.table = static_cast<ZqvVoice*>(zqvMemAllocArray(static_cast<uint32_t>(count), sizeof(ZqvVoice), 1));
  if (voices.table == nullptr) {
    voices = {};
    return 0;
  }
  voices.count = count;
  // The id equals the table index; zqvVoAlloc depends on this to move the cursor and return the
  // voice.
  for (int i = 0; i < count; ++i) voices.table[i].id = i;
  voices.initialised = 1;
  return 1;
}

void zqvVoTableTerm(void) {
  zqvMemFree(voices.table);
  voices = {};
}

ZqvVoice* zqvVoGetTable(void) { return voices.table; }

int zqvVoGetCount(void) { return voices.count; }

int zqvVoSetKindRange(int kind, int first, int count) {
  if (kind < 0 || kind >= kZqvVoiceKinds || count < 1) return 0;
  const ZqvVoiceRange range = {first, first + count - 1, count, first};
  voices.kinds[kind] = range;
  for (ZqvVoiceRange& category : voices.categories[kind]) category = range;
  return count;
}

int zqvVoGetKindFirst(int kind) { return kind >= 0 && kind < kZqvVoiceKinds ? voices.kinds[kind].first : 0; }

int zqvVoGetKindLast(int kind) { return kind >= 0 && kind < kZqvVoiceKinds ? voices.kinds[kind].last : 0; }

// `a` and `b` are inclusive offsets from the kind's first voice: for a kind starting at 8 with 16
// voices, 2 and 5 give voices 10..13. A rejected request leaves the old range in place.
void zqvVoSetCategoryRange(int category, int kind, int a, int b) {
  const bool valid_ids = category >= 0 && category < kZqvCategories && kind >= 0 && kind < kZqvCategoryKinds;
  const ZqvVoiceRange* range = valid_ids ? &voices.kinds[kind] : nullptr;
  const int first = range != nullptr ? range->first + a : 0;
  const int last = range != nullptr ? range->first + b : 0;
  if (range == nullptr || b < a || range->count < 1 || first < range->first || first > range->last ||
      last < range->first || last > range->last) {
    ZQV_ERROR(kSource, "invalid category range (%d,%d,%d,%d)\n", category, kind, a, b);
    return;
  }
  voices.categories[kind][category] = {first, last, b - a + 1, first};
}

int zqvVoGetCategoryFirst(int category, int kind) {
  return category >= 0 && category < kZqvCategories && kind >= 0 && kind < kZqvCategoryKinds
             ? voices.categories[kind][category].first
             : 0;
}

int zqvVoGetCategoryLast(int category, int kind) {
  return category >= 0 && category < kZqvCategories && kind >= 0 && kind < kZqvCategoryKinds
             ? voices.categories[kind][category].last
             : 0;
}

int zqvVoAlloc(int kind, int owner, int category, int priority, int group, int group_mode,
               int group_limit, int channel_index) {
  if (kind < 0 || kind >= kZqvVoiceKinds || category < 0 || category >= kZqvCategories) return -1;
  // Group 0 means no group. Only channel index 0 with a priority of at least 0 counts towards a
  // limit; the other requests are also stored with group 0.
  if (channel_index != 0 || priority < 0) group = 0;
  ZqvVoiceRange& range = voices.categories[kind][category];
  ZqvVoice* chosen = group != 0 ? group_choice(range, priority, group, group_mode, group_limit)
                                : plain_choice(range, priority);
  if (chosen == nullptr) return -1;
  // The next search starts just past this choice, even if the voice is swapped below.
  range.cursor = chosen->id >= range.last ? range.first : chosen->id + 1;
  if (in_use(*chosen) && chosen->steal != nullptr) {
    // A group member with a callback can be told that the note went to another voice (1) while
    // plain_choice supplies that voice. That voice may itself be busy, so its holder is told as
    // well; tell_stolen stays silent for a free one.
    ZqvVoice* free_voice = group != 0 ? plain_choice(range, priority) : nullptr;
    tell_stolen(*chosen, free_voice != nullptr ? 1 : 0);
    if (free_voice != nullptr) {
      chosen = free_voice;
      tell_stolen(*chosen, 0);
    }
  }
  chosen->status = static_cast<uint8_t>(chosen->status | kZqvVoiceInUse);
  chosen->position = 0;
  chosen->previous_position = 0;
  chosen->priority = static_cast<int16_t>(priority);
  chosen->group = group;
  chosen->kind = kind;
  chosen->owner = static_cast<int16_t>(owner);
  chosen->channel_index = static_cast<int16_t>(channel_index);
  chosen->age = 0;
  // The former holder's callback must not fire for the new note, so the caller has to register its
  // own after each allocation.
  chosen->steal = nullptr;
  chosen->steal_data = 0;
  return chosen->id;
}

void zqvVoSetStealCallback(int voice, ZqvStealFunc function, int32_t user_data) {
  if (ZqvVoice* v = voice_at(voice)) {
    v->steal = function;
    v->steal_data = user_data;
  }
}

int zqvVoGetStatus(int voice) {
  const ZqvVoice* v = voice_at(voice);
  return v != nullptr ? static_cast<int8_t>(v->status) : 0;
}

int64_t zqvVoGetPosition(int voice) {
  const ZqvVoice* v = voice_at(voice);
  return v != nullptr ? v->position : 0;
}

int64_t zqvVoGetAdvance(int voice) {
  const ZqvVoice* v = voice_at(voice);
  return v != nullptr ? v->position - v->previous_position : 0;
}

int zqvVoGetKind(int voice) {
  const ZqvVoice* v = voice_at(voice);
  return v != nullptr ? v->kind : 0;
}

int zqvVoGetChannel(int voice) {
  const ZqvVoice* v = voice_at(voice);
  return v != nullptr ? v->channel : 0;
}

}  // extern "C"
