// Interpolation curves, add-and-clamp and add-and-wrap, and bit arrays.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

typedef SdkVec3 MathVec3;

float MathLerpFloat(float a, float b, float t);
int32_t MathLerpInt(int32_t a, int32_t b, float t);
// Frame i of n by curve kind 0-6 from start to end; other kinds give 0.
float MathCurveFloat(int32_t i, int32_t n, int32_t kind, float start, float end);
// Accelerates for c frames, runs straight, decelerates for c frames; linear for c = 0 and
// when the ramps leave no room (c (2h - c) = 0).
float MathEaseFloat(int32_t i, int32_t n, int32_t c, float start, float end);
void MathCurveVec(MathVec3* out, int32_t i, int32_t n, int32_t kind, const MathVec3* start,
                  const MathVec3* end);
void MathEaseVec(MathVec3* out, int32_t i, int32_t n, int32_t c, const MathVec3* start,
                 const MathVec3* end);
void MathSplineBlend(MathVec3* out, const MathVec3* p0, const MathVec3* p1, const MathVec3* p2,
                     float t);

int32_t MathClampAddInt(int32_t a, int32_t d, int32_t lo, int32_t hi);
float MathClampAddFloat(float a, float d, float lo, float hi);
int MathClampAddIntRef(int32_t* value, int32_t d, int32_t lo, int32_t hi);
int MathClampAddFloatRef(float* value, float d, float lo, float hi);
float MathWrapAddFloat(float a, float d, float lo, float hi);
// hi = lo gives lo.
int32_t MathWrapAddInt(int32_t a, int32_t d, int32_t lo, int32_t hi);

// Bit n is bit (n & 7) of byte n >> 3; bits past the array read 0 and are not written.
int BitArrayTest(const uint8_t* array, uint32_t bytes, uint32_t n);
void BitArraySet(uint8_t* array, uint32_t bytes, uint32_t n);
void BitArrayClear(uint8_t* array, uint32_t bytes, uint32_t n);
uint32_t BitArrayGetRun(const uint8_t* array, uint32_t bytes, uint32_t first, uint32_t count);
void BitArraySetRun(uint8_t* array, uint32_t bytes, uint32_t first, uint32_t count, uint32_t mask);

SDK_EXTERN_C_END
