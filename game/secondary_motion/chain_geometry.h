// The rotation work of the swinging chains: an orthonormal frame around one bone axis, the
// three 16-bit angles of a matrix for a rotation order, and a bone's pose relative to its
// rest matrix and back. Matrices are 4 x 4 in rows, points are row vectors.
#pragma once
#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

// A working pose: angles in degrees, `order` 0-5 as in JointPoseCompose. `state`,
// `boneLocal` and `world` serve the node reads and writes and the extra-joint scratch.
struct JointPose {
  int32_t state;  // scratch: 0 not read, 1 read, 2 or more changed by a handler
  float* boneLocal;  // the bone's local matrix the pose was read from
  SdkMat4 matrix;  // relative to the rest frame
  SdkMat4 world;
  SdkVec3 position;
  SdkVec3 scale;
  SdkVec3 angles;
  uint8_t order;
};

// Rebuilds the rotation rows around the row named by `axis` ('X', 'Y', 'Z', either case);
// another letter, or a row that cannot be normalised, leaves dst unchanged. dst may be src.
void MtxOrthonormalize(int32_t axis, SdkMat4* dst, const SdkMat4* src);
// angles[0..2] (about X, Y, Z) in 16-bit units that JointPoseCompose turns back into the
// matrix's rotation; an order outside 0-5 leaves them unchanged.
void MtxToEuler(int32_t* angles, const SdkMat4* matrix, int32_t order);
// pose = matrix relative to rest (a rigid inverse; rest may be null), its angles in degrees.
void JointPoseRelative(JointPose* pose, const SdkMat4* matrix, const SdkMat4* rest, int32_t order);
// matrix = the pose's rotation in its order, then combined with rest (may be null), at the
// pose's position.
void JointPoseCompose(SdkMat4* matrix, const JointPose* pose, const SdkMat4* rest);

// As the two above, an angle flipping where rest's diagonal element is below `flipBelow`.
void JointPoseRelativeMirrored(JointPose* pose, const SdkMat4* matrix, const SdkMat4* rest, int32_t order,
                               float flipBelow);
void JointPoseComposeMirrored(SdkMat4* matrix, const JointPose* pose, const SdkMat4* rest, float flipBelow);

SDK_EXTERN_C_END
