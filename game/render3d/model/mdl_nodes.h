// A model instance's fixed node numbers mapped to its GMO bones, their node states and
// matrices. Every accessor answers -1 or null for a node without a bone in range.
#pragma once

#include <stdint.h>

#include "render3d/model/model_instance.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The node table's bone index of node n, -1 without a table or for n outside it.
int32_t MdlNodeBoneIndex(const ModelInstance* model, int32_t n);
// n when the node has a bone and the instance has node states, else -1.
int32_t MdlNodeValid(const ModelInstance* model, int32_t n);
// The world matrix of the node's bone (pending scale applied), or null.
float* MdlNodeMatrix(ModelInstance* model, int32_t n);
// Row 3 of that matrix, or null.
float* MdlNodePos(ModelInstance* model, int32_t n);
float* MdlNodeLocalMatrix(ModelInstance* model, int32_t n);
uint8_t* MdlNodeState(ModelInstance* model, int32_t n);

SDK_EXTERN_C_END
