#pragma once
// Character 22's costume-0 model for the costume scenes: the costume's hems, hair and skirts,
// the body nodes their capsules join and the joints the extra-joint driver reads and drives,
// in the bone order guest/chain_costume_scene.cpp gives its nodes.
#include <vector>

#include "kelprun/types.h"

namespace chain_scene {

std::vector<kelprun::u8> costume_model();

}  // namespace chain_scene
