/*
 * Draws a roster of random character ids and hands one entry on through the task message block.
 * RosterPick reads whatever RosterBuild last left, and an entry that was not filled then is 0.
 */
#include "battle/random_roster.h"

#include "core/base/game_rand.h"
#include "core/base/pin.h"
#include "core/base/sys_work.h"
#include "fighters/chr_slots.h"
#include "gamedata/gd_tables.h"
#include "shared/fighter_object.h"

GAME_PIN(RANDOM_ROSTER) int32_t RandomRoster[kRosterEntries];

namespace {

constexpr int32_t kDrawTop = 92;  // ids are drawn from 1 .. 91

int32_t available_count(int32_t from) {
  int32_t n = 0;
  for (int32_t id = from; id < kGdCharacters; ++id) n += GdCharPickable(id) != 0 ? 1 : 0;
  return n;
}

// Looks only at the entries before the one being drawn.
bool taken(int32_t id, int32_t before) {
  for (int32_t i = 0; i < before; ++i) {
    if (RandomRoster[i] == id) return true;
  }
  return false;
}

}  // namespace

extern "C" {

void RosterBuild(int32_t keep) {
  for (int32_t& entry : RandomRoster) entry = 0;
  int32_t first = 0;
  if (keep != 0) {
    // Without a fighter for player 1 entry 0 stays 0, and the draw still begins at entry 1.
    if (const FighterObject* f = ChrGetByPlayer(1)) RandomRoster[0] = f->character;
    first = 1;
  }
  // The draw ends only when some id 1-91 is available, and draws without repeats only when
  // enough of them are.
  const int32_t drawable = available_count(1);
  if (drawable == 0) return;
  const bool distinct = available_count(0) >= kRosterEntries && drawable >= kRosterEntries - first;
  for (int32_t i = first; i < kRosterEntries; ++i) {
    int32_t id;
    // Draws again until the id may be picked; while repeats are barred, a character kept in entry
    // 0 counts as taken too.
    do {
      id = game_rand_range(1, kDrawTop);
    } while (GdCharPickable(id) == 0 || (distinct && taken(id, i)));
    RandomRoster[i] = id;
  }
}

void RosterPick(int32_t i) {
  if (i < 0 || i >= kRosterEntries) return;
  const FighterObject* f = ChrGetByPlayer(0);
  // Without a fighter for player 0 the message keeps its former contents.
  if (f == nullptr) return;
  const int32_t v = RandomRoster[i];
  GameSysWork.task_message.code = static_cast<uint32_t>(v);
  GameSysWork.task_message.value = v == f->character && f->costume == 0 ? 1 : 0;
}

}  // extern "C"
