/*
 * Builds a view's matrices and projection window from an eye, a target, a roll and a field of
 * view, and answers questions about its directions and distances. ViewInit fills a record, makes
 * it current and points GameSysWork at its projection block and view matrix; ViewUpdateMatrices
 * then derives the matrices and handles the pending flags. The record holds requested values
 * beside those in use: the matrices read the ones in use, ViewGetUp and ViewGetRight the requested
 * ones. GameView and GameSysWork keep pointers into the record, so it must stay alive until
 * ViewClearCurrent or another ViewInit replaces them.
 */
#include "render3d/view/view_camera.h"

#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "core/base/pin.h"
#include "core/base/sys_work.h"
#include "sdk/math.h"
#include "sdk/string.h"

GAME_PIN(VIEW_WORDS) ViewWords GameView;

namespace {

// A full turn is 65536 units, so this is 65536 / 360; the cast at the use drops the fraction, and
// 1 degree becomes 182.
constexpr float kUnitsPerDegree = 182.04444f;
constexpr float kPi = 3.14159265f;
constexpr float kStraightUp = 0.0001f;
constexpr float kWindowPerPixel = 0.002f;

// clang-format off
constexpr ProjectionBlock kInitialProjection = {
    0.35f, 3500.0f,
    -0.192f, 0.192f, -0.1088f, 0.1088f,
    1.0f, 65500.0f, {0.0f, 0.0f},
    479.0f, 0.0f, 271.0f,
    1808.0f, 1912.0f,
    0.6f, 0.6f};
// clang-format on

SdkVec3 sub(const SdkVec3& a, const SdkVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
SdkVec3 xyz(const SdkVec4& v) { return {v.x, v.y, v.z}; }

SdkVec3 normalized(const SdkVec3& v) {
  SdkVec3 out;
  sdk_vec3_normalize(&out, &v);
  return out;
}

SdkVec3 cross(const SdkVec3& a, const SdkVec3& b) {
  SdkVec3 out;
  sdk_vec3_cross(&out, &a, &b);
  return out;
}

// The reference up for a forward direction: from world Y, or from world X when the
// direction is within 0.0001 of straight up or down.
SdkVec3 reference_up(const SdkVec3& f) {
  // Near the vertical, the division by s below would be by almost 0, so this branch starts from X
  // instead: (0, 1, 0) gives (1, 0, 0).
  if (1.0f - fabsf(f.y) < kStraightUp) {
    const float s = sqrtf(f.y * f.y + f.z * f.z);
    return {s, -f.x * f.y / s, -f.x * f.z / s};
  }
  // World Y less its part along `f`, brought to unit length, which holds only for a unit `f`: (0,
  // 0.6, 0.8) gives s = 0.8 and the up (0, 0.8, -0.6).
  const float s = sqrtf(f.x * f.x + f.z * f.z);
  return {-f.y * f.x / s, s, -f.y * f.z / s};
}

// The up vector for looking along `f` with `roll` degrees.
SdkVec3 up_for(const SdkVec3& f, float roll) {
  SdkMat4 r;
  MtxAxisAngle(&r, &f, static_cast<int32_t>(kUnitsPerDegree * -roll));
  const SdkVec3 p = reference_up(f);
  SdkVec3 up;
  MtxRotateVector(&up, &r, &p);
  return normalized(up);
}

float tangent(float radians) { return sinf(radians) / cosf(radians); }

// A word of the record read as the float it holds.
float word_float(uint32_t word) {
  // Copies the bits: a cast would convert the integer's value instead.
  float value;
  memcpy(&value, &word, sizeof value);
  return value;
}

void set_row(SdkVec4& row, const SdkVec3& v, float w) { row = {v.x, v.y, v.z, w}; }

// The frame, the camera world matrix and its rigid inverse from the eye and target in use.
void build_matrices(ViewCamera* view, const SdkVec3& f) {
  const SdkVec3 up = up_for(f, view->roll);
  const SdkVec3 right = normalized(cross(up, f));
  set_row(view->frame.rows[0], right, 0.0f);
  set_row(view->frame.rows[1], up, 0.0f);
  set_row(view->frame.rows[2], f, 0.0f);
  set_row(view->frame.rows[3], view->eye, 1.0f);
  // Negating both right and forward is a half turn about up, so the rows remain a rotation and the
  // camera looks down its own -Z. ViewInit's eye (0, 0.9, 2.5) and target (0, 0.9, 0) give forward
  // (0, 0, -1) and right (-1, 0, 0), hence the identity's axes here.
  set_row(view->world.rows[0], {-right.x, -right.y, -right.z}, 0.0f);
  set_row(view->world.rows[1], up, 0.0f);
  set_row(view->world.rows[2], {-f.x, -f.y, -f.z}, 0.0f);
  set_row(view->world.rows[3], view->eye, 1.0f);
  const SdkVec4* w = view->world.rows;
  const SdkVec3 axes[3] = {xyz(w[0]), xyz(w[1]), xyz(w[2])};
  const SdkVec3 t = xyz(w[3]);
  // A transpose inverts the axes only while they are perpendicular and of unit length, so this
  // must come before the row scales below. The last row is minus the eye measured along each axis:
  // (0, -0.9, -2.5) for ViewInit's values.
  SdkMat4& v = view->view;
  v.rows[0] = {axes[0].x, axes[1].x, axes[2].x, 0.0f};
  v.rows[1] = {axes[0].y, axes[1].y, axes[2].y, 0.0f};
  v.rows[2] = {axes[0].z, axes[1].z, axes[2].z, 0.0f};
  v.rows[3] = {-sdk_vec3_dot(&t, &axes[0]), -sdk_vec3_dot(&t, &axes[1]), -sdk_vec3_dot(&t, &axes[2]), 1.0f};
  const float* scales = GameSysWork.row_scales;
  for (int row = 0; row < 4; ++row) {
    view->world.rows[row].x *= scales[row];
    view->world.rows[row].y *= scales[row];
    view->world.rows[row].z *= scales[row];
  }
}

void update_window(ViewCamera* view) {
  ProjectionBlock& p = view->projection;
  // The window lies on the near plane, so its size follows near_z. A change to near_z or fov gets
  // here only through kViewWindowStale or kViewWindowStaleNext.
  const float k = view->near_z * kWindowPerPixel * tangent(view->fov * kPi / 180.0f);
  // screen_right is the last pixel's coordinate, so 479 means a width of 480.
  const float half_width = p.window_factor_x * (p.screen_right + 1.0f) * k;
  const float half_height = p.window_factor_y * (p.screen_bottom + 1.0f) * k;
  p.left = -half_width;
  p.right = half_width;
  p.bottom = -half_height;
  p.top = half_height;
}

}  // namespace

extern "C" {

// Each of the first three rows is where an axis lands: a quarter turn (16384) about (0, 0, 1) has
// c = 0 and s = 1, so row 0 is (0, 1, 0) and X goes to Y.
void MtxAxisAngle(SdkMat4* out, const SdkVec3* axis, int32_t angle) {
  const SdkVec3 a = normalized(*axis);
  const float c = MathCos16(angle), s = MathSin16(angle), t = 1.0f - c;
  out->rows[0] = {c + t * a.x * a.x, t * a.x * a.y + a.z * s, t * a.x * a.z - a.y * s, 0.0f};
  out->rows[1] = {t * a.x * a.y - a.z * s, c + t * a.y * a.y, t * a.y * a.z + a.x * s, 0.0f};
  out->rows[2] = {t * a.x * a.z + a.y * s, t * a.y * a.z - a.x * s, c + t * a.z * a.z, 0.0f};
  out->rows[3] = {0.0f, 0.0f, 0.0f, 1.0f};
}

void ViewInit(ViewCamera* view, int32_t arg) {
  GameView.current = view;
  view->flags = 0;
  view->init_arg = arg;
  view->word_8 = 5;
  view->near_z = 0.35f;
  view->far_z = 3500.0f;
  view->eye = {0.0f, 0.9f, 2.5f};
  view->target = {0.0f, 0.9f, 0.0f};
  view->fov = 48.0f;
  view->roll = 0.0f;
  view->aspect = 1.7777778f;
  view->follow_rate = 0.2f;
  sdk_mat4_identity(&view->frame);
  sdk_mat4_identity(&view->world);
  sdk_mat4_identity(&view->view);
  view->requested_eye = {view->eye.x, view->eye.y, view->eye.z, 0.0f};
  view->requested_target = {view->target.x, view->target.y, view->target.z, 0.0f};
  view->requested_fov = view->fov;
  view->requested_roll = view->roll;
  memset(view->clear_colour, 0, sizeof view->clear_colour);
  // Sets smooth follow, the clear colour and both window bits; the first update folds 0x2 into 0x1
  // and so builds the window once.
  view->flags |= 0x2017;
  if (arg != 0) {
    view->word_8 = 0;
    view->flags |= kViewPad;
  }
  // Has to precede the update, which reads this block's factors and screen size and replaces its
  // window edges. The row scales must be set by then too, since build_matrices multiplies by them.
  view->projection = kInitialProjection;
  GameSysWork.projection = &view->projection;
  GameSysWork.view_matrix = &view->view;
  for (float& scale : GameSysWork.row_scales) scale = 1.0f;
  ViewBuildSidePlanes(view);
  if (arg >= 0) ViewUpdateMatrices(view);
  GameView.initialised = 1;
}

// Null after ViewClearCurrent, until the next ViewInit.
ViewCamera* ViewGetCurrent(void) { return GameView.current; }

void ViewClearCurrent(void) {
  GameView.current = nullptr;
  GameSysWork.projection = &GameDefaultProjection;
  GameSysWork.view_matrix = &GameDefaultView;
}

// The tangent of half the field of view taken as radians, as the side planes always were.
void ViewBuildSidePlanes(ViewCamera* view) {
  const float t = tangent(0.5f * view->fov);
  const float h = view->far_z * t, w = h * view->aspect, far = view->far_z;
  const SdkVec3 a = {-w, h, far}, b = {w, h, far}, c = {w, -h, far}, d = {-w, -h, far};
  // The order of each cross product makes the normals point out of the frustum, which
  // ViewIsPointVisible relies on. Top and bottom have no x part, left and right no y part.
  view->planes[kViewTop] = normalized(cross(a, b));
  view->planes[kViewBottom] = normalized(cross(c, d));
  view->planes[kViewLeft] = normalized(cross(d, a));
  view->planes[kViewRight] = normalized(cross(b, c));
}

void ViewUpdateMatrices(ViewCamera* view) {
  const SdkVec3 along = sub(view->target, view->eye);
  // An eye on its target has no direction: the last frame and matrices stay.
  if (sdk_vec3_length(&along) > 0.0f) build_matrices(view, normalized(along));
  // Tested before kViewWindowStale, so a window marked this way is rebuilt within this same call.
  if ((view->flags & kViewWindowStaleNext) != 0) {
    view->flags &= ~kViewWindowStaleNext;
    view->flags |= kViewWindowStale;
  }
  if ((view->flags & kViewWindowStale) != 0) {
    view->flags &= ~kViewWindowStale;
    update_window(view);
  }
  if ((view->flags & kViewSendClear) != 0) {
    view->flags &= ~kViewSendClear;
    const uint8_t* c = view->clear_colour;
    // Red goes in the lowest byte. Alpha is widened first because 255 << 24 does not fit an int;
    // opaque red packs to 0xFF0000FF.
    GameDrawWords.clear_colour = c[0] | c[1] << 8 | c[2] << 16 | static_cast<uint32_t>(c[3]) << 24;
  }
  view->word_60 = 0;
  view->word_92 = 0;
}

// Hands out `frame`, not `view` or `world`; the pointer is into the record, so later updates show
// through it.
SdkMat4* ViewMatrix(ViewCamera* view) { return &view->frame; }

void ViewGetForward(const ViewCamera* view, SdkVec3* out) { *out = normalized(sub(view->target, view->eye)); }

void ViewGetRequestDir(const ViewCamera* view, SdkVec3* out) {
  *out = normalized(sub(xyz(view->requested_target), xyz(view->requested_eye)));
}

void ViewGetUp(const ViewCamera* view, SdkVec3* out) {
  SdkVec3 f;
  ViewGetRequestDir(view, &f);
  *out = up_for(f, view->requested_roll);
}

void ViewGetRight(const ViewCamera* view, SdkVec3* out) {
  SdkVec3 up, f;
  ViewGetUp(view, &up);
  ViewGetRequestDir(view, &f);
  *out = normalized(cross(up, f));
}

// Combines the eye in use with the requested roll; `point` must differ from that eye to give a
// direction.
void ViewUpForPoint(const ViewCamera* view, const SdkVec3* point, SdkVec3* out) {
  *out = up_for(normalized(sub(*point, view->eye)), view->requested_roll);
}

float ViewDistance(const ViewCamera* view) {
  const SdkVec3 d = sub(view->target, view->eye);
  // The words after the eye and the target in use are their fourth components.
  const float w = word_float(view->word_92) - word_float(view->word_60);
  // ViewUpdateMatrices zeroes both words, and zero bits read as 0.0, so after an update w adds
  // nothing.
  return sqrtf(d.x * d.x + d.y * d.y + d.z * d.z + w * w);
}

float ViewRequestDistance(const ViewCamera* view) {
  const SdkVec4& a = view->requested_target;
  const SdkVec4& b = view->requested_eye;
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z, w = a.w - b.w;
  return sqrtf(x * x + y * y + z * z + w * w);
}

}  // extern "C"
