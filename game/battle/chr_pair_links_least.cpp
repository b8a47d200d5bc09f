// The partner-switch pieces the action commit calls, until the fighter queries land: the
// switch test whole, the pair table not yet (every pair takes the default entry 192), and no
// character state.
#include "battle/chr_pair_links.h"

#include "battle/battle_state.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_status.h"
#include "shared/fighter_object.h"

namespace {

constexpr int32_t kDefaultEntry = 192, kWaitingAction = 19;
constexpr uint32_t kTagTeamMember = 0x40000000;

bool side_can_switch(const FighterObject* f) {
  const uint32_t side = (f->player & 1) == 0 ? 0x4 : 0x8;
  return (GameBattle.side_flags & side) != 0;
}

bool switch_sealed(const FighterObject* f) { return ChrTestTimedState(f, 0x20000, kChrAllTimedStates) != 0; }

}  // namespace

extern "C" {

int32_t ChrCanSwitchPartner(const FighterObject* fighter) {
  if (fighter == nullptr || ChrInBoostMode(fighter) == 0 || (fighter->state_flags & 0x68) != 0) return 0;
  if (!side_can_switch(fighter)) return -1;
  const FighterObject* partner = ChrGetPartner(fighter);
  if (partner == nullptr || partner->action != kWaitingAction) return 2;
  return switch_sealed(fighter) || switch_sealed(partner) ? 0 : 1;
}

int32_t ChrTeamAttackAction(const FighterObject*) { return kDefaultEntry; }

int32_t ChrTeamAttackEntry(const FighterObject*) { return -kDefaultEntry; }

int32_t ChrSetLinkWord(FighterObject* fighter, int32_t n) {
  if (fighter == nullptr || ChrGetPartner(fighter) == nullptr) return 0;
  const int32_t word = n + 0x100000;
  if ((fighter->attach_flags & kTagTeamMember) != 0) {
    fighter->tag_link = word;
  } else {
    fighter->partner_link = word;
  }
  return 1;
}

void ChrSetLinkDefault(FighterObject* fighter) {
  if (fighter != nullptr) fighter->partner_link = 1;
}

int32_t ChrCharStateFlag(const FighterObject*, uint8_t*) { return 0; }

}  // extern "C"
