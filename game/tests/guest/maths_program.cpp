// The maths tables and functions on the booted kernel: the tables are built as at start-up
// (the test reads them from guest memory), the SDK's functions run over the tables' inputs,
// MathAtan2Angle16 over random vectors, and the curves, clamps, wraps and bit arrays over
// tables of cases into the result.
#include <stdint.h>

#include "core/heap.h"
#include "core/math_curves.h"
#include "core/math_tables.h"
#include "guest_test.h"
#include "sdk/math.h"

extern "C" {
// Read by the test after the run.
float sdk_sine[kSineEntries];
float sdk_cosine[kSineEntries];
float sdk_acos[kAcosEntries];
float sdk_asin[kAcosEntries];
float sdk_atan[kAtanEntries];
float sdk_atan2[kAtanEntries];
float sdk_sqrt[kAtanEntries];
float atan2_inputs[2 * 100000];
int32_t atan2_angles[100000];
}

namespace {

alignas(64) uint8_t sys_area[0x20000];

void put_float(float value) {
  uint32_t bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  result_put(bits);
}

void sdk_functions() {
  const float step = 2.0f * SDK_PI / static_cast<float>(kSineEntries);
  for (int i = 0; i < kSineEntries; ++i) {
    sdk_sine[i] = sinf(static_cast<float>(i) * step);
    sdk_cosine[i] = cosf(static_cast<float>(i) * step);
  }
  for (int j = 0; j < kAcosEntries; ++j) {
    const float v = static_cast<float>(j) / 8192.0f - 1.0f;
    sdk_acos[j] = acosf(v);
    sdk_asin[j] = asinf(v);
  }
  for (int j = 0; j < kAtanEntries; ++j) {
    const float r = static_cast<float>(j) / 2048.0f;
    sdk_atan[j] = atanf(r);
    sdk_atan2[j] = atan2f(r - 0.5f, 0.75f - r);
    sdk_sqrt[j] = sqrtf(r * 37.0f);
  }
}

void random_angles() {
  uint32_t state = 0x9E3779B9u;
  for (int i = 0; i < 100000; ++i) {
    state = state * 1664525u + 1013904223u;
    const float x = static_cast<float>(static_cast<int32_t>(state) >> 8) / 4096.0f;
    state = state * 1664525u + 1013904223u;
    const float y = static_cast<float>(static_cast<int32_t>(state) >> 8) / 4096.0f;
    atan2_inputs[2 * i] = x;
    atan2_inputs[2 * i + 1] = y;
    atan2_angles[i] = MathAtan2Angle16(y, x);
  }
}

void cases() {
  // Angles of the axes.
  result_put(static_cast<uint32_t>(MathAtan2Angle16(0, 0)));
  result_put(static_cast<uint32_t>(MathAtan2Angle16(1, 0)));
  result_put(static_cast<uint32_t>(MathAtan2Angle16(0, -1)));
  result_put(static_cast<uint32_t>(MathAtan2Angle16(-1, 0)));
  // Wraps, with hi = lo too.
  const int32_t wraps[][4] = {{9, 1, 0, 9}, {0, -1, 0, 9}, {4, 1, 3, 4}, {3, -1, 3, 4},
                              {5, 0, 5, 5}, {5, 7, 5, 5},  {7, 5, 0, 9}, {2, -4, 0, 9}};
  for (const auto& w : wraps)
    result_put(static_cast<uint32_t>(MathWrapAddInt(w[0], w[1], w[2], w[3])));
  const int32_t degrees[] = {540, -190, 180, -180, 181, 0};
  for (int32_t d : degrees) result_put(static_cast<uint32_t>(MathWrapDegInt(d)));
  put_float(MathWrapDeg(190.25f));
  // Curves: every kind at frame 3 of 8, kind 7, and the ends.
  for (int kind = 0; kind <= 7; ++kind) put_float(MathCurveFloat(3, 8, kind, 10.0f, 20.0f));
  put_float(MathCurveFloat(8, 8, 2, 10.0f, 20.0f));
  put_float(MathCurveFloat(-1, 8, 2, 10.0f, 20.0f));
  // Ease: c = 0, c = 2 of 10 at frames 1, 5, 9, and the empty ramp n = 2, c = 2.
  put_float(MathEaseFloat(4, 10, 0, 0.0f, 10.0f));
  const int ease_frames[] = {1, 5, 9};
  for (int i : ease_frames) put_float(MathEaseFloat(i, 10, 2, 0.0f, 10.0f));
  put_float(MathEaseFloat(1, 2, 2, 0.0f, 10.0f));
  // Clamps.
  int32_t value = 8;
  result_put(static_cast<uint32_t>(MathClampAddIntRef(&value, 5, 0, 10)));
  result_put(static_cast<uint32_t>(value));
  result_put(static_cast<uint32_t>(MathClampAddInt(3, -5, 0, 10)));
  put_float(MathWrapAddFloat(0.5f, -1.0f, 0.0f, 2.0f));
  // Bit arrays.
  uint8_t bits[4] = {};
  BitArraySet(bits, 4, 3);
  BitArraySet(bits, 4, 9);
  BitArraySet(bits, 4, 40);
  result_put(bits[0] | bits[1] << 8 | bits[2] << 16 | bits[3] << 24);
  BitArraySetRun(bits, 4, 12, 6, 0x2D);
  result_put(BitArrayGetRun(bits, 4, 8, 12));
  result_put(static_cast<uint32_t>(BitArrayTest(bits, 4, 32)));
  // Table reads outside the tables stay inside them.
  result_put(MathAcosOfCosine(1.0000001f));
  result_put(MathAcosOfCosine(-1.0000001f));
  result_put(MathAcosOfCosine(__builtin_nanf("")));
  put_float(MathSin16(0x4000));
  put_float(MathCos16(0x10000));
  put_float(MathSineEntry(kSineEntries + 1));
}

}  // namespace

extern "C" void test_main(void) {
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  MathInitTables();
  result_put(reinterpret_cast<uintptr_t>(GameMath.sine));
  result_put(reinterpret_cast<uintptr_t>(GameMath.acos));
  result_put(reinterpret_cast<uintptr_t>(GameMath.atan));
  result_put(GameMath.random_seed);
  sdk_functions();
  random_angles();
  cases();
}
