// The extra-joint tables before the characters' rules fill them: no character has any.
#include "secondary_motion/joint_driver.h"

const ChainParamEntry ChainParamTable[kDriverCharacters][kDriverCostumes] = {};
const int32_t* const ChainJointListTable[kDriverCharacters][kDriverCostumes] = {};
