#include "core/base/math_tables.h"

#include "core/base/heap.h"
#include "core/base/pin.h"
#include "core/base/sys_work.h"
#include "sdk/fatal.h"
#include "sdk/math.h"
#include "sdk/rtc.h"

GAME_PIN(MATH_WORDS) MathWords GameMath;

namespace {

// Every entry is the correctly rounded (sine) or truncated (arccosine, arctangent) value of its
// formula in double precision. The sines of one quadrant are computed and mirrored; a
// truncated entry comes from the FPU's single-precision estimate when that keeps clear of
// the integers by more than its error, and from the double-precision value only otherwise.
constexpr double kPi = 3.14159265358979323846;
constexpr double kUnitsPerRadian = 10430.378;
constexpr uint32_t kQuadrantEntries = kSineEntries / 4;
constexpr double kTurnEntries = kSineEntries;

double square_root(double x) {
  if (x <= 0.0) return 0.0;
  double y = sqrtf(static_cast<float>(x));
  for (int i = 0; i < 3; ++i) y = 0.5 * (y + x / y);
  return y;
}

// Taylor series on |x| <= pi/4.
double sine_near_zero(double x) {
  const double z = x * x;
  double term = x;
  double sum = x;
  for (int k = 1; k <= 12; ++k) {
    term *= -z / ((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}

double cosine_near_zero(double x) {
  const double z = x * x;
  double term = 1.0;
  double sum = 1.0;
  for (int k = 1; k <= 12; ++k) {
    term *= -z / ((2 * k - 1) * (2 * k));
    sum += term;
  }
  return sum;
}

// atan on 0..infinity: halving the angle twice brings the series' argument below 0.21.
double arctangent(double x) {
  if (x > 1.0) return kPi / 2 - arctangent(1.0 / x);
  for (int i = 0; i < 2; ++i) x = x / (1.0 + square_root(1.0 + x * x));
  const double z = x * x;
  double power = x;
  double sum = x;
  for (int k = 1; k <= 14; ++k) {
    power *= -z;
    sum += power / (2 * k + 1);
  }
  return 4.0 * sum;
}

double arccosine(double v) {
  if (v <= -1.0) return kPi;
  return 2.0 * arctangent(square_root((1.0 - v) / (1.0 + v)));
}

// sin of u / 16384 of a turn for u in 0..4096 (the first quadrant).
double quadrant_sine(uint32_t u) {
  constexpr double kStep = kPi / 8192;
  return u <= kQuadrantEntries / 2 ? sine_near_zero(u * kStep)
                                   : cosine_near_zero((kQuadrantEntries - u) * kStep);
}

void* table(uint32_t bytes) {
  void* block = HeapAlloc(&SysHeap, bytes);
  if (block == nullptr) sdk_fatal_message("no memory for the maths tables");
  return block;
}

// The first quadrant (entries 0 to 4096), then the other three by symmetry.
void fill_sine(float* sine) {
  for (uint32_t u = 0; u <= kQuadrantEntries; ++u) {
    sine[u] = static_cast<float>(quadrant_sine(u));
  }
  for (uint32_t u = 1; u < kQuadrantEntries; ++u) {
    sine[kQuadrantEntries + u] = sine[kQuadrantEntries - u];
  }
  for (uint32_t i = 2 * kQuadrantEntries; i < kSineEntries; ++i) {
    sine[i] = -sine[i - 2 * kQuadrantEntries];
  }
}

// The SDK's functions are within 2 ulp of the correctly rounded ones (below pi), the single
// constant and product add less than 0.003 units: an estimate whose fraction lies more
// than this margin from the integers truncates as the exact value does.
constexpr float kEstimateMargin = 1.0f / 16.0f;
constexpr float kUnitsPerRadianSingle = 10430.378f;

template <typename Exact>
uint16_t truncated_units(float estimate, Exact exact) {
  const float whole = static_cast<float>(static_cast<int32_t>(estimate));
  const float fraction = estimate - whole;
  if (fraction > kEstimateMargin && fraction < 1.0f - kEstimateMargin) {
    return static_cast<uint16_t>(whole);
  }
  return static_cast<uint16_t>(kUnitsPerRadian * exact());
}

void fill_acos(uint16_t* acos) {
  for (uint32_t j = 0; j + 2 < kAcosEntries; ++j) {
    const float v = static_cast<float>(static_cast<int32_t>(j)) / 8192.0f - 1.0f;  // exact
    acos[j] = truncated_units(kUnitsPerRadianSingle * acosf(v),
                              [j] { return arccosine(2.0 * j / kTurnEntries - 1.0); });
  }
  acos[kAcosEntries - 2] = 91;
  acos[kAcosEntries - 1] = 0;
}

void fill_atan(uint16_t* atan) {
  for (uint32_t j = 0; j + 1 < kAtanEntries; ++j) {
    const float ratio = static_cast<float>(static_cast<int32_t>(j)) / 2048.0f;  // exact
    atan[j] = truncated_units(kUnitsPerRadianSingle * atanf(ratio),
                              [j] { return arctangent(j / 2048.0); });
  }
  atan[kAtanEntries - 1] = 8192;
}

constexpr float kUnit[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// t(r): the arctangent entry of round(2048 r), halves away from zero.
int32_t atan_of_ratio(float r) {
  float scaled = 2048.0f * r;
  if (!(scaled >= 0.0f)) scaled = 0.0f;  // NaN reads entry 0
  if (scaled > 2048.0f) scaled = 2048.0f;
  return static_cast<int32_t>(MathAtanEntry(static_cast<int32_t>(scaled + 0.5f)));
}

}  // namespace

extern "C" {

void MathInitTables(void) {
  for (int i = 0; i < 16; ++i) GameSysWork.unit_matrix[i] = kUnit[i];
  GameMath.sine = static_cast<float*>(table(kSineEntries * sizeof(float)));
  GameMath.acos = static_cast<uint16_t*>(table(kAcosEntries * sizeof(uint16_t)));
  GameMath.atan = static_cast<uint16_t*>(table(kAtanEntries * sizeof(uint16_t)));
  fill_sine(GameMath.sine);
  fill_acos(GameMath.acos);
  fill_atan(GameMath.atan);
  uint64_t tick = 0;
  sceRtcGetCurrentTick(&tick);
  GameMath.random_seed = static_cast<uint32_t>(tick);
}

float MathSineEntry(int32_t index) { return GameMath.sine[index & (kSineEntries - 1)]; }

uint32_t MathAcosEntry(int32_t index) {
  if (index < 0) index = 0;
  if (index >= kAcosEntries) index = kAcosEntries - 1;
  return GameMath.acos[index];
}

uint32_t MathAtanEntry(int32_t index) {
  if (index < 0) index = 0;
  if (index >= kAtanEntries) index = kAtanEntries - 1;
  return GameMath.atan[index];
}

uint32_t MathAcosOfCosine(float cosine) {
  const float scaled = (cosine + 1.0f) * 8192.0f;
  if (!(scaled > 0.0f)) return MathAcosEntry(0);
  if (scaled >= static_cast<float>(kAcosEntries - 1)) return MathAcosEntry(kAcosEntries - 1);
  return MathAcosEntry(static_cast<int32_t>(scaled));
}

float MathSin16(int32_t angle) { return MathSineEntry(((angle & 0xFFFF) + 2) >> 2); }

float MathCos16(int32_t angle) {
  return MathSineEntry((((angle & 0xFFFF) + 2) >> 2) + kSineEntries / 4);
}

int32_t MathAtan2Angle16(float y, float x) {
  if (y >= 0.0f) {
    if (x >= 0.0f) {
      if (y >= x) return y == 0.0f ? 0 : kAngleQuarter - atan_of_ratio(x / y);
      return atan_of_ratio(y / x);
    }
    if (y >= -x) return kAngleQuarter + atan_of_ratio(-x / y);
    return kAngleHalf - atan_of_ratio(y / -x);
  }
  if (x >= 0.0f) {
    if (x == 0.0f) return -kAngleQuarter;
    if (x <= -y) return -kAngleQuarter + atan_of_ratio(x / -y);
    return -atan_of_ratio(-y / x);
  }
  if (y <= x) return -kAngleQuarter - atan_of_ratio(x / y);
  return atan_of_ratio(y / x) - kAngleHalf;
}

int32_t MathPitchAngle(const SdkVec3* v) {
  return MathAtan2Angle16(v->y, sqrtf(v->x * v->x + v->z * v->z));
}

int32_t MathAngleXZ(const SdkVec3* v) { return MathAtan2Angle16(v->z, v->x); }

void MathDirFromAngles(SdkVec3* out, int32_t yaw, int32_t pitch) {
  MathDirFromAnglesScaled(out, yaw, pitch, 1.0f);
}

void MathDirFromAnglesScaled(SdkVec3* out, int32_t yaw, int32_t pitch, float length) {
  const float flat = MathCos16(pitch);
  out->x = MathCos16(yaw) * flat * length;
  out->y = MathSin16(pitch) * length;
  out->z = MathSin16(yaw) * flat * length;
}

float MathAtan2(float y, float x) {
  if (y == 0.0f && x == 0.0f) return 0.0f;
  const float m = fabsf(y);
  const float big = fabsf(x);
  const float c = m < big ? (m - big) / (big + m) : (big - m) / (big + m);
  const float z = c * c;
  float g = SDK_PI / 4 +
            c * (0.9999993f +
                 z * (-0.33329856f +
                      z * (0.19946536f +
                           z * (-0.13908534f +
                                z * (0.09642004f +
                                     z * (-0.05590989f + z * (0.02186123f - 0.00405406f * z)))))));
  if (m >= big) g = SDK_PI / 2 - g;
  if (x < 0.0f) g = SDK_PI - g;
  return y < 0.0f ? -g : g;
}

int32_t MathWrapDegInt(int32_t degrees) {
  if (degrees > 180) return degrees - 360;
  if (degrees < -180) return degrees + 360;
  return degrees;
}

float MathWrapDeg(float degrees) {
  const int32_t whole = static_cast<int32_t>(degrees);
  return static_cast<float>(MathWrapDegInt(whole)) + (degrees - static_cast<float>(whole));
}

void SysSetLinkFlag(uint32_t value) { GameMath.link_flag = value; }

uint32_t SysGetLinkFlag(void) { return GameMath.link_flag; }

}  // extern "C"
