// The partner-switch test, the tag pairs' attack and entry actions, the link words and the
// character state an action message carries.
#include "battle/chr_pair_links.h"

#include "battle/battle_state.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_status.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"

namespace {

constexpr int32_t kWaitingAction = 19, kCharacters = 92;
constexpr uint32_t kTagTeamMember = 0x40000000;

// The default pair action by character: 194 for 25, 193 for the listed ids, 192 otherwise.
constexpr int32_t kDefaultAction = 192;
constexpr int32_t kAction193[] = {2, 3, 4, 5, 8, 10, 13, 14, 17, 19, 23, 26, 27, 28, 31, 35, 40, 42, 53, 62, 73, 75, 84};

int32_t default_action(int32_t character) {
  if (character == 25) return 194;
  for (int32_t id : kAction193) {
    if (id == character) return 193;
  }
  return kDefaultAction;
}

// A pair of characters with its attack and entry actions; `both` pairs hold either way round.
struct PairAction {
  int8_t character, partner;
  bool both;
  int16_t action, entry;
};

// One-way rows give the two sides different actions: 35 with partner 23 gets 197, but 23 with
// partner 35 gets 198. In each row the entry action is the attack action minus one.
constexpr PairAction kPairs[] = {
    {1, 44, true, 197, 196},  {4, 45, true, 197, 196},  {6, 60, true, 197, 196},  {8, 10, true, 197, 196},
    {12, 15, true, 197, 196}, {13, 30, true, 197, 196}, {14, 68, true, 197, 196}, {20, 41, true, 197, 196},
    {25, 28, true, 197, 196}, {27, 31, true, 197, 196}, {29, 32, true, 197, 196}, {33, 42, true, 197, 196},
    {36, 37, true, 197, 196}, {46, 55, true, 197, 196}, {52, 53, true, 197, 196}, {54, 57, true, 197, 196},
    {56, 58, true, 197, 196}, {35, 23, false, 197, 196}, {59, 23, false, 197, 196}, {23, 35, false, 198, 197},
    {23, 59, false, 200, 199}, {10, 81, true, 199, 198}, {76, 84, true, 199, 198}, {38, 73, true, 196, 195},
    {40, 72, true, 195, 194},  {61, 65, true, 195, 194},
};

// Finds the first row for the fighter and its partner. Character 44 with partner 1 matches the row
// {1, 44} because that row holds both ways; 23 with partner 59 needs its own row. A null fighter,
// a missing partner or an unlisted pair gives null, and the callers then use the default action.
const PairAction* find_pair(const FighterObject* f) {
  if (f == nullptr) return nullptr;
  const auto* partner = reinterpret_cast<const FighterObject*>(f->partner);
  if (partner == nullptr) return nullptr;
  for (const PairAction& p : kPairs) {
    if ((p.character == f->character && p.partner == partner->character) ||
        (p.both && p.partner == f->character && p.character == partner->character)) {
      return &p;
    }
  }
  return nullptr;
}

// An id outside 0 to 91 gives 192, and so does null, since character 0 is not among the special
// ids.
int32_t own_default(const FighterObject* f) {
  if (f == nullptr) return default_action(0);
  return f->character >= 0 && f->character < kCharacters ? default_action(f->character) : kDefaultAction;
}

bool side_can_switch(const FighterObject* f) {
  // Even player numbers test side bit 0x4 and odd ones 0x8, so players 0 and 2 share a side.
  const uint32_t side = (f->player & 1) == 0 ? 0x4 : 0x8;
  return (GameBattle.side_flags & side) != 0;
}

bool switch_sealed(const FighterObject* f) { return ChrTestTimedState(f, 0x20000, kChrAllTimedStates) != 0; }

}  // namespace

extern "C" {

// The order of the tests decides the answer: a fighter outside boost mode gets 0 even if its side
// may not switch, and a closed side gives -1 before the partner is looked at. 0x68 includes the
// companion bit 0x8. With a waiting partner, a seal on either of the two gives 0.
int32_t ChrCanSwitchPartner(const FighterObject* fighter) {
  if (fighter == nullptr || ChrInBoostMode(fighter) == 0 || (fighter->state_flags & 0x68) != 0) return 0;
  if (!side_can_switch(fighter)) return -1;
  const FighterObject* partner = ChrGetPartner(fighter);
  if (partner == nullptr || partner->action != kWaitingAction) return 2;
  return switch_sealed(fighter) || switch_sealed(partner) ? 0 : 1;
}

int32_t ChrTeamAttackAction(const FighterObject* fighter) {
  const PairAction* pair = find_pair(fighter);
  return pair != nullptr ? pair->action : own_default(fighter);
}

int32_t ChrTeamAttackEntry(const FighterObject* fighter) {
  const PairAction* pair = find_pair(fighter);
  // The sign tells the two sources apart: character 25 with partner 28 gives 196, but without a
  // listed pair -194.
  return pair != nullptr ? pair->entry : -own_default(fighter);
}

int32_t ChrSetLinkWord(FighterObject* fighter, int32_t n) {
  if (fighter == nullptr || ChrGetPartner(fighter) == nullptr) return 0;
  // With n = 5 the word is 0x100005; for small non-negative n it cannot be mistaken for the 1 that
  // ChrSetLinkDefault writes.
  const int32_t word = n + 0x100000;
  if ((fighter->attach_flags & kTagTeamMember) != 0) {
    fighter->tag_link = word;
  } else {
    fighter->partner_link = word;
  }
  return 1;
}

void ChrSetLinkDefault(FighterObject* fighter) {
  // Resets partner_link only; a tag-team member's tag_link keeps its word.
  if (fighter != nullptr) fighter->partner_link = 1;
}

// `out` needs at least 16 bytes, because character 14 fills bytes 12 to 15. The flag cases write
// byte 12 alone, and for other characters nothing is written.
int32_t ChrCharStateFlag(const FighterObject* fighter, uint8_t* out) {
  if (fighter == nullptr || out == nullptr) return 0;
  switch (fighter->character) {
    case 11:
    case 23:
    case 73:
    case 81:
      out[12] = (fighter->status[kFighterStatus560] & 0x20000000) != 0 ? 1 : 0;
      return 1;
    case 25:
      out[12] = fighter->counter_1272 != 0 ? 1 : 0;
      return 1;
    case 14:
      memcpy(out + 12, &fighter->character_state[0], 4);
      return 1;
    default:
      return 0;
  }
}

}  // extern "C"
