#pragma once
// The battle record's words the fighters' tests set (offsets from GameBattle).
#include "kelprun/types.h"

namespace fighters_test {

using kelprun::u32;

constexpr u32 kBattleFlags = 0, kSideFlags = 4, kGameMode = 12, kRoundFlags = 32, kStageObject = 52,
              kBattleCamera = 4656;

}  // namespace fighters_test
