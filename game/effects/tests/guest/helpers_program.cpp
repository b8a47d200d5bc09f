// The effects' screen helpers, splines and look-ups as a guest program: curves through fixed
// points, stage colours for stage records of every kind, character scales, points projected
// to the screen picture's texture and the screen texture's binding in a display list.
#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "core/platform/platform.h"
#include "effects/common/eft_lookups.h"
#include "effects/common/eft_screen.h"
#include "effects/common/eft_splines.h"
#include "effects/system/effect_system.h"
#include "guest_test.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/gum.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kMark = 0xEEEE0000u;
constexpr int kSamples = 4;
constexpr int kStackCounts[GUM_MODES] = {2, 2, 2, 0};
constexpr uint32_t kListWords = 256;

SdkMat4 matrix_stack[6];
uint32_t list[kListWords];
ProjectionBlock projection;
// The same address in both builds: the draw's words hold it.
FIXED_ADDRESS float vertices[12 * 4];

const SdkVec3 kPoints[] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, -1, 2}, {6, 0, -2}};

uint32_t bits(float value) {
  uint32_t out;
  memcpy(&out, &value, 4);
  return out;
}

void put_points(const SdkVec3* points, int count) {
  for (int i = 0; i < count; ++i) {
    result_put(bits(points[i].x));
    result_put(bits(points[i].y));
    result_put(bits(points[i].z));
  }
}

// The whole curve of five and of two points, then single points: every segment's middle and
// ends, and arguments out of range, which leave the marker point untouched.
void report_splines() {
  float weights[kSamples * 4];
  for (int j = 0; j < kSamples; ++j) EftSplineWeights(static_cast<float>(j) / kSamples, weights + 4 * j);
  SdkVec3 curve[4 * kSamples + 1];
  EftSplineEval(curve, 5, kPoints, kSamples, weights);
  put_points(curve, 4 * kSamples + 1);
  EftSplineEval(curve, 2, kPoints, kSamples, weights);
  put_points(curve, kSamples + 1);
  const int32_t args[][3] = {{0, 4, 0}, {0, 4, 2}, {0, 4, 4}, {1, 4, 1}, {2, 3, 2}, {3, 4, 0}, {3, 4, 3},
                             {3, 4, 4}, {-1, 4, 1}, {4, 4, 1}, {1, 1, 0}, {1, 4, 5}, {1, 4, -1}};
  for (const auto& a : args) {
    SdkVec3 point = {-9, -9, -9};
    EftSplinePoint(&point, 5, kPoints, a[0], a[1], a[2]);
    put_points(&point, 1);
  }
  result_put(kMark);
}

void report_lookups() {
  static int32_t stage[2];
  GameBattle.stage_object = 0;
  result_put(EftStageColour(0));
  GameBattle.stage_object = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(stage));
  const int32_t heads[][2] = {{7, 0}, {7, 1}, {53, 0}, {12, 0}, {13, 0}, {50, 0}, {56, 0}, {-1, 0}, {3, -4}};
  for (const auto& h : heads) {
    stage[0] = h[0];
    stage[1] = h[1];
    result_put(EftStageColour(0));
  }
  const int32_t characters[] = {0, 45, 91, 92, -1};
  for (const int32_t c : characters) result_put(bits(EftCharScale(c)));
  result_put(kMark);
}

// Projection keeps x and y and takes w from z; a point on the axis, one to the right, one far
// past the right edge and one in the eye's plane.
void report_projection() {
  gum_init(matrix_stack, kStackCounts);
  SdkMat4 m = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}}};
  gum_matrix_mode(GUM_PROJECTION);
  gum_load_matrix(&m);
  gum_matrix_mode(GUM_VIEW);
  gum_load_identity();
  gum_matrix_mode(GUM_MODEL);
  gum_load_identity();
  projection.screen_right = 480.0f;
  projection.screen_bottom = 272.0f;
  GameSysWork.projection = &projection;
  const SdkVec3 points[] = {{0, 0, 5}, {1, 0.5f, 2}, {1, -1, 4}, {2, 0, 2}, {2.1f, 0, 2}, {3, 1, 0}};
  for (const SdkVec3& p : points) {
    float u = 0, v = 0;
    ProjectToScreenTex(&u, &v, &p);
    result_put(bits(u));
    result_put(bits(v));
  }
  result_put(kMark);
}

void report_screen_texture() {
  GameEffectFrameBuffer = {0x04088000u, 512, 3};
  ge_list_begin(gu_list(), list, kListWords);
  EftBindScreenTexture();
  const uint32_t words = static_cast<uint32_t>(ge_list_size(gu_list()));
  result_put(words);
  for (uint32_t i = 0; i < words && i < kListWords; ++i) result_put(list[i]);
  result_put(GameSysWork.rend_dirty);
}

// The texture environment colour, then three strips of four from one array, and a repeated
// draw of none.
void report_repeated_draw() {
  ge_list_begin(gu_list(), list, kListWords);
  gu_tex_env_color(0x12345678u);
  gu_draw_array_n(GE_PRIM_TRIANGLE_STRIP, 0x11C, 4, 3, nullptr, vertices);
  gu_draw_array_n(GE_PRIM_TRIANGLE_STRIP, 0x11C, 4, 0, nullptr, vertices);
  const uint32_t words = static_cast<uint32_t>(ge_list_size(gu_list()));
  result_put(words);
  for (uint32_t i = 0; i < words && i < kListWords; ++i) result_put(list[i]);
  result_put(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(vertices)));
  result_put(kMark);
}

}  // namespace

extern "C" void test_main(void) {
  report_splines();
  report_lookups();
  report_projection();
  report_screen_texture();
  result_put(kMark);
  report_repeated_draw();
  result_put(kMark + 1);
}
