// The set-up table before the per-character set-ups fill it: no character has chains.
#include "secondary_motion/chain_owner.h"

ChainSetupHandler const ChainSetupTable[kChainCharacters] = {};
