/* The vector library of the SDK layer: 3-vectors, 4 x 4 matrices in rows (points are row
   vectors, the translation is row 3) and their products. */
#ifndef SDK_VECTOR_H
#define SDK_VECTOR_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

typedef struct SdkVec3 {
  float x, y, z;
} SdkVec3;

typedef struct SdkVec4 {
  float x, y, z, w;
} SdkVec4;

typedef struct SdkMat4 {
  SdkVec4 rows[4];
} SdkMat4;

void sdk_vec3_add(SdkVec3* out, const SdkVec3* a, const SdkVec3* b);
void sdk_vec3_sub(SdkVec3* out, const SdkVec3* a, const SdkVec3* b);
void sdk_vec3_scale(SdkVec3* out, const SdkVec3* a, float s);
float sdk_vec3_dot(const SdkVec3* a, const SdkVec3* b);
void sdk_vec3_cross(SdkVec3* out, const SdkVec3* a, const SdkVec3* b);
float sdk_vec3_length(const SdkVec3* a);
/* A zero vector stays zero. */
void sdk_vec3_normalize(SdkVec3* out, const SdkVec3* a);
void sdk_mat4_identity(SdkMat4* out);
/* out = a b (rows of a times b); out may be a or b. */
void sdk_mat4_mul(SdkMat4* out, const SdkMat4* a, const SdkMat4* b);

SDK_EXTERN_C_END

#endif
