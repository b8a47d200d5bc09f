/* The matrix stacks of the graphics library: a projection, a view, a model and a texture
   stack in a buffer the caller gives; each stack's top is its current matrix. Matrices are
   in rows (sdk/vector.h): a product applies its first factor first. */
#ifndef SDK_GUM_H
#define SDK_GUM_H

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum GumMode { GUM_PROJECTION = 0, GUM_VIEW = 1, GUM_MODEL = 2, GUM_TEXTURE = 3, GUM_MODES = 4 };

/* The stacks, counts[mode] matrices each one after the other in `buffer`; each starts at
   depth 0 with the identity. A mode with no matrices ignores every call. */
void gum_init(SdkMat4* buffer, const int counts[GUM_MODES]);
void gum_matrix_mode(int mode);
void gum_load_identity(void);
void gum_load_matrix(const SdkMat4* matrix);
/* current = matrix · current: `matrix` applies before what was there. */
void gum_mult_matrix(const SdkMat4* matrix);
/* Multiply by the perspective frustum of the near-plane window (left, right, bottom, top)
   at `near_z`, with the far plane at `far_z`. */
void gum_frustum(float left, float right, float bottom, float top, float near_z, float far_z);
/* The frustum of a vertical field of view (radians) and an aspect ratio. */
void gum_perspective(float fovy, float aspect, float near_z, float far_z);
/* Multiply by the view from `eye` towards `centre` with `up` upwards. */
void gum_look_at(const SdkVec3* eye, const SdkVec3* centre, const SdkVec3* up);
/* The matrices gum_perspective and gum_look_at multiply by. */
void gum_make_perspective(SdkMat4* out, float fovy, float aspect, float near_z, float far_z);
void gum_make_look_at(SdkMat4* out, const SdkVec3* eye, const SdkVec3* centre, const SdkVec3* up);
/* Copies the current matrix one level up; -1 when the stack is full. */
int gum_push_matrix(void);
/* Back to the level below; -1 when at the bottom. */
int gum_pop_matrix(void);
/* The current matrix of `mode` (the identity for a mode with no matrices). */
void gum_get_matrix(int mode, SdkMat4* out);
/* Marks the current matrix of `mode` as changed, so that the next gum_update writes it again
   (after a list writer of its own has replaced it on the GE). */
void gum_rewrite(int mode);
/* Writes the current projection, view and model matrices changed since the last update
   into the open list. */
void gum_update(void);

SDK_EXTERN_C_END

#endif
