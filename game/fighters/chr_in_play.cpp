/*
 * Reports a fighter as in play unless it is null or in action 19 or 388.
 */
#include "fighters/chr_in_play.h"

namespace {

constexpr int32_t kActionOut = 19;
constexpr int32_t kActionGone = 388;

}  // namespace

int ChrInPlay(const FighterObject* fighter) {
  return fighter != nullptr && fighter->action != kActionOut && fighter->action != kActionGone;
}
