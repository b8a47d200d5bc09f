// What the player's parts share about node entries: the group test, the node-state field of
// each channel, the default pose, the angle's 16-bit normal form and the entry adjustments
// between motion space (the keys) and node space (the node states).
#pragma once

#include <stdint.h>

#include "render3d/motion/motion_player.h"

// With GROUP, the entry's groups and the player's must meet.
bool MotEntryInGroup(const MotionPlayer* player, const MotionNodeEntry* entry);
// The node state's translation, scale or rotation.
float* MotNodeField(ModelNode* state, int32_t channel);
const float* MotDefaultPose(int32_t channel);
// The angle through 16-bit units: -180..180 degrees.
float MotNormalAngle(float degrees);
// A value evaluated from the keys turned into what the node state takes: the mirror
// negations with `mirrored`, then the entry's adjustments.
void MotToNodeSpace(const MotionNodeEntry* entry, int32_t channel, bool mirrored, float* value);
// A node state's value turned back into motion space, to blend from.
void MotToMotionSpace(const MotionNodeEntry* entry, int32_t channel, bool mirrored, float* value);
// The node entry a track binds to (the remap and the checks), with its node state set; null
// when the track binds nowhere. The channel it feeds in `channel`.
MotionNodeEntry* MotTrackEntry(MotionPlayer* player, const MotionTrack* track, int32_t* channel);
