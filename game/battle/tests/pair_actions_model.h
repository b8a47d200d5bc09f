#pragma once
#include <cstdint>

// The tag pairs' attack and entry actions as the rules give them: the pair table, else the
// character's default action (and minus it as the entry).
namespace battle_test {

struct PairAnswer {
  int32_t action, entry;
};

PairAnswer pair_answer(int32_t character, int32_t partner);
int32_t default_pair_action(int32_t character);

}  // namespace battle_test
