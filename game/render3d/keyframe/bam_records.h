// A model's .bam records with the node states they animate, and a record channel's keys.
#pragma once

#include <stdint.h>

#include "render3d/keyframe/keyframe_files.h"
#include "render3d/keyframe/keyframe_keys.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_node.h"

// The model's .bam data, or null.
const KeyframeFileHead* bam_data(const ModelInstance* model);
const BamRecord* bam_record(const KeyframeFileHead* file, uint32_t index);
KeyArray bam_channel(const KeyframeFileHead* file, const BamRecord* record, int32_t channel);
// The state of an animated record's node: it has one and some channel has keys.
ModelNode* bam_animated_state(ModelInstance* model, const BamRecord* record);
// A cursor word's half (0 both, 1 low, 2 high) set to `index`.
uint32_t bam_cursor_with(uint32_t word, int32_t half, int32_t index);
