/*
 * Starts and ends the joint driver, look-at controllers and chain owners together, and in a
 * stepped frame runs the driver before the owners, which therefore come after its writes to the
 * nodes.
 */
#include "secondary_motion/chain_system.h"

#include "battle/battle_state.h"
#include "secondary_motion/chain_owner.h"
#include "secondary_motion/joint_driver.h"
#include "secondary_motion/look_at.h"

namespace {

constexpr uint32_t kSwingSwitch = 0x1;          // the battle's option word
constexpr uint32_t kFourPlayers = 0x80000000u;  // the battle's flag word

}  // namespace

void ChainSystemInit(void) {
  JointDriverInit();
  LookAtCtlClearAll();
  ChainOwnerFreeAll();
  ChainClearAll();
}

void ChainSystemTerm(void) {
  ChainOwnerReleaseAll();
  LookAtCtlReleaseAll();
  JointDriverTerm();
}

void ChainUpdateAll(void) {
  if (!(GameBattle.options & kSwingSwitch)) return;
  if (!(GameBattle.battle_flags & kFourPlayers)) JointDriverStep();
  ChainOwnersStep();
}
