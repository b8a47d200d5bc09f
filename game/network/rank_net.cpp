#include "network/rank_net.h"

// No ranking request is made yet, so there is nothing to step.
extern "C" void RankNetUpdate(int32_t) {}
