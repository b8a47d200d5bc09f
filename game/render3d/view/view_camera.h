// The view every 3D scene is drawn through: eye, target, roll and field of view, the camera
// frame and view matrix derived from them, the near-plane window of the projection and the
// four frustum side planes; steered directly or by the pad as a free camera.
#pragma once

#include <stdint.h>

#include "core/platform/platform.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum ViewFlags : uint32_t {
  kViewWindowStale = 0x1,
  kViewWindowStaleNext = 0x2,  // turns into 0x1 at the next matrix update
  kViewSendClear = 0x4,
  kViewPad = 0x8,
  kViewSmooth = 0x10,
  kViewSmoothFov = 0x20,
  kViewReinit = 0x80,
  kViewSecondPad = 0x100,
  kViewInitialised = 0x2000,
  kViewHeld = 0x4000,
};

// Planes of the frustum's sides, in the order the record keeps them.
enum ViewPlane { kViewTop, kViewLeft, kViewRight, kViewBottom };

struct ViewCamera {
  uint32_t flags;
  int32_t init_arg;
  int32_t word_8;  // 5 after ViewInit, 0 when its argument is nonzero
  float near_z;
  float far_z;
  float aspect;
  float follow_rate;  // share of the remaining distance a smooth follow covers per step
  uint8_t unused_28[4];
  SdkVec4 requested_eye;
  SdkVec3 eye;
  uint32_t word_60;  // cleared at every matrix update
  SdkVec4 requested_target;
  SdkVec3 target;
  uint32_t word_92;  // cleared at every matrix update
  SdkVec3 planes[4];
  float requested_fov;  // degrees
  float fov;
  float requested_roll;  // degrees
  float roll;
  uint8_t clear_colour[4];  // red, green, blue, alpha
  uint8_t unused_164[12];
  SdkMat4 frame;  // rows: right, up, forward, position
  uint8_t unused_240[64];
  SdkMat4 world;  // rows: -right, up, -forward, position
  SdkMat4 view;   // the rigid inverse of `world`, the GU's view
  ProjectionBlock projection;
};
static_assert(sizeof(ViewCamera) == 500);
static_assert(__builtin_offsetof(ViewCamera, requested_eye) == 32);
static_assert(__builtin_offsetof(ViewCamera, eye) == 48);
static_assert(__builtin_offsetof(ViewCamera, requested_target) == 64);
static_assert(__builtin_offsetof(ViewCamera, target) == 80);
static_assert(__builtin_offsetof(ViewCamera, planes) == 96);
static_assert(__builtin_offsetof(ViewCamera, requested_fov) == 144);
static_assert(__builtin_offsetof(ViewCamera, clear_colour) == 160);
static_assert(__builtin_offsetof(ViewCamera, frame) == 176);
static_assert(__builtin_offsetof(ViewCamera, world) == 304);
static_assert(__builtin_offsetof(ViewCamera, view) == 368);
static_assert(__builtin_offsetof(ViewCamera, projection) == 432);

struct ViewWords {
  ViewCamera* current;
  uint32_t initialised;  // 1 once a view was initialised
};
static_assert(sizeof(ViewWords) == 8);

extern ViewWords GameView;

// `arg` < 0 skips the first matrix update; a nonzero `arg` turns the pad control on.
void ViewInit(ViewCamera* view, int32_t arg);
ViewCamera* ViewGetCurrent(void);
// No view is current; the frame projects through the default view again.
void ViewClearCurrent(void);
void ViewUpdateMatrices(ViewCamera* view);
void ViewBuildSidePlanes(ViewCamera* view);
SdkMat4* ViewMatrix(ViewCamera* view);
void ViewGetForward(const ViewCamera* view, SdkVec3* out);
void ViewGetRequestDir(const ViewCamera* view, SdkVec3* out);
void ViewGetUp(const ViewCamera* view, SdkVec3* out);
void ViewGetRight(const ViewCamera* view, SdkVec3* out);
void ViewUpForPoint(const ViewCamera* view, const SdkVec3* point, SdkVec3* out);
float ViewDistance(const ViewCamera* view);
float ViewRequestDistance(const ViewCamera* view);
// Rotation about a normalised copy of `axis` by a 16-bit angle.
void MtxAxisAngle(SdkMat4* out, const SdkVec3* axis, int32_t angle);

// The per-frame step: pad control, follow, matrix update.
void ViewStep(ViewCamera* view);
void ViewOrbit(ViewCamera* view, float x, float y);
void ViewPan(ViewCamera* view, float x, float y);
void ViewDolly(ViewCamera* view, float y);
void ViewZoomFov(ViewCamera* view, float y);
void ViewRollBy(ViewCamera* view, float x);

// Nonzero when a sphere of radius `radius` about `point` may be seen.
int ViewIsPointVisible(const ViewCamera* view, const SdkVec3* point, float radius);
// The screen position of a world point under the GU's current matrices (effects call it
// ProjectToScreen); the centre for a point whose homogeneous w is 0.
void ViewPointToScreen(float* out, const SdkVec3* point);
// Takes a view record's rectangle (x, y, width, height) that a 2D view-rectangle part wrote;
// the views keep their own screen, so nothing is changed.
void ViewSetRect(void* view, const int32_t* rect);

SDK_EXTERN_C_END
