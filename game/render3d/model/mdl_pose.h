// Turning the pose data of an instance's nodes into its bones' local matrices, and placing
// the whole instance in the world.
#pragma once

#include <stdint.h>

#include "render3d/model/model_instance.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

void MdlUpdateNodeMatrix(ModelInstance* instance, int32_t node, int keep_orientation);
void MdlUpdateAllNodes(ModelInstance* instance);
void MdlUpdatePose(ModelInstance* instance);
void MdlPoseHook(ModelInstance* instance);
// Called after an instance has been moved or turned; it does nothing.
void ModelInstMovedHook(ModelInstance* instance);

void MdlGetRootPos(ModelInstance* instance, SdkVec3* out);
int32_t MdlGetYaw(ModelInstance* instance);
void MdlMoveBy(ModelInstance* instance, const SdkVec3* offset);
void MdlSetRootPos(ModelInstance* instance, const SdkVec3* point);
void MdlRotateY(ModelInstance* instance, int32_t angle);
void MdlSetYaw(ModelInstance* instance, int32_t angle);
void MdlCopyPose(ModelInstance* destination, ModelInstance* source, int32_t count);

void MdlSetNodeFlags(ModelInstance* instance, uint32_t flags);
void MdlToggleNodeFlags(ModelInstance* instance, uint32_t flags);
void MdlClearNodeFlags(ModelInstance* instance, uint32_t flags);
void MdlAssignNodeFlags(ModelInstance* instance, uint32_t value);

SDK_EXTERN_C_END
