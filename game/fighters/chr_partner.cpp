/*
 * Looks up a fighter's partner and sorts characters into class bits, which ChrGetPairClass packs
 * into one number for both fighters.
 */
#include "fighters/chr_partner.h"

#include "battle/battle_state.h"
#include "battle/char_info.h"

namespace {

constexpr int32_t kClassOne[] = {24, 26, 47, 67, 77, 79, 81, 82};
constexpr uint32_t kPairBody = 0x60000000, kWideBody = 0xA0000000, kBitTwo = 0x40000000, kBitFour = 0x80000000;

}  // namespace

extern "C" {

FighterObject* ChrGetPartner(const FighterObject* fighter) {
  if (fighter == nullptr || (GameBattle.battle_flags & kBattleFlagFourPlayers) != 0) return nullptr;
  return reinterpret_cast<FighterObject*>(static_cast<uintptr_t>(fighter->partner));
}

int32_t ChrCharClass(const FighterObject* fighter) {
  if (fighter == nullptr) return 0;
  for (int32_t id : kClassOne) {
    if (fighter->character == id) return 1;
  }
  const uint32_t word = static_cast<uint32_t>(ProgCharInfoWord4(fighter->character));
  // The whole-word matches must precede the bit tests: 0x60000000 also contains 0x40000000 and
  // would otherwise give 2 instead of 16.
  if (word == kPairBody) return 16;
  if (word == kWideBody) return 32;
  if ((word & kBitTwo) != 0) return 2;
  if ((word & kBitFour) != 0) return 4;
  return 0;
}

int32_t ChrGetPairClass(const FighterObject* fighter) {
  if (fighter == nullptr) return 0;
  const FighterObject* partner = ChrGetPartner(fighter);
  const int32_t own = ChrCharClass(fighter);
  // Own class 1 with partner class 16 gives 0x1001. A partner of class 0 looks the same as no
  // partner.
  return partner != nullptr ? own | (ChrCharClass(partner) << 8) : own;
}

}  // extern "C"
