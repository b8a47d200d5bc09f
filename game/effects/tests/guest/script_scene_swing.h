// The swing case of the effect-script scenes: a kind-2 hit of a fighter standing on the
// scene's figure, heard by a sequence program that the scene registers as an effect listener,
// as the battle registers its listener scripts.
#pragma once

#include <stdint.h>

#include "render3d/model/model_instance.h"

// The attacker on `model` (its node 150 the root's bone, as a body model's hit node), facing
// a defender; the listener program at byte `offset` of `image` started as a task with the
// model in r3 and registered in a listener slot.
void script_swing_setup(uint8_t* image, uint32_t offset, ModelInstance* model);
// The attacker's kind-2 hit at the root, without a shot: its event to the listeners and its
// swing sheet on node 150.
void script_swing_hit(void);
