#include "battle/attach_channels.h"

extern "C" float AttachScaleByChannel(const FighterObject*, int32_t, float) { return 0.0f; }
