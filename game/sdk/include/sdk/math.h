/* Single-precision maths of the SDK layer, in plain FPU code (polynomials after range
   reduction; sqrtf is the FPU's square root). */
#ifndef SDK_MATH_H
#define SDK_MATH_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

#define SDK_PI 3.14159265358979323846f

float sinf(float x);
float cosf(float x);
float atanf(float x);
/* The angle of (x, y) in -pi..pi; 0 for (0, 0). */
float atan2f(float y, float x);
float asinf(float x);
/* NaN outside -1..1. */
float acosf(float x);
float sqrtf(float x);
float fabsf(float x);
/* The exact remainder of x / y with the sign of x; NaN for an infinite x or a y of 0 or NaN. */
float fmodf(float x, float y);

SDK_EXTERN_C_END

#endif
