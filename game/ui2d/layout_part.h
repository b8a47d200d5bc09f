// The records of a layout: a 16-byte header and 944-byte parts whose bytes scripts address
// by offset, with the parts' keyframe tracks and orbit at fixed places.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum LytAxis { kLytAxes = 3, kLytCorners = 4, kLytUserInts = 16, kLytUserFloats = 22 };

// Starting a track sets its track bit with kLytChanged. LytPartBuildMatrix turns kLytChanged into
// kLytRebuilt, and a model task's bone step clears that once the bone has been served.
enum LytPartFlags : uint32_t {
  kLytAdvanceWhilePaused = 0x1,
  kLytLive = 0x2,
  kLytWorld = 0x4,
  kLytHidden = 0x8,
  kLytOutsideMatrix = 0x20,       // with kLytKeepMatrix
  kLytPosTracks = 0x40,
  kLytScaleTracks = 0x80,
  kLytRotTracks = 0x100,
  kLytOscTracks = 0x200,
  kLytChanged = 0x400,
  kLytRebuilt = 0x800,
  kLytScreenUnderQuad = 0x2000,
  kLytScreenUvKeep = 0x4000,
  kLytScreenUvFilled = 0x8000,
  kLytFourColours = 0x20000,
  kLytHiddenByBattle = 0x100000,
  kLytKeepMatrix = 0x200000,
  kLytNotDrawn = 0x80000000u,
};

// The bone bit is tested before the matrix bit. For a bone link the upper 16 bits hold the bone
// number, so 0x00050080 means bone 5, and mode bits must stay below 0x10000.
enum LytLinkMode : uint32_t {
  kLytLinkTranslation = 0x1,
  kLytLinkAlpha = 0x8,
  kLytLinkBone = 0x80,
  kLytLinkMatrix = 0x200,
  kLytLinkModelAux = 0x400,
};

// When several text source bits are set, the address bit wins over the package bit, and that over
// the scaled bit.
enum LytKindWord : uint32_t {
  kLytKindActive = 0x2,
  kLytKindText = 0x4,
  kLytTextPackage = 0x10,
  kLytTextAddress = 0x20,
  kLytTextScaled = 0x40,
};

// Kept in a rotation track's mode. It makes the mode non-zero, so LytRotUpdate goes on marking the
// part changed even when the angle rests.
enum : uint32_t { kLytRotated = 0x80000000u };

// counter and count are in calls of LytPartOrbit, not in time. The mode falls back to 0 when the
// orbit ends.
struct LayoutOrbit {
  int32_t mode;  // 0 off, 1 constant rate, 2 interpolated angle
  float centre[2];
  float offset[2];
  float rate;
  float radius[2];
  int32_t counter;
  int32_t count;
  float start;
  float end;
};
static_assert(sizeof(LayoutOrbit) == 48);

// Times are in 256ths of a frame. A duration of -1 is endless for a speed track, and 0 is endless
// for acceleration and decay. current is the part's own position; final_value is read back from
// the matrix, with the parent included.
struct LayoutPosTrack {
  uint32_t mode;
  int32_t time, duration, delay;
  float start;    // wrap: low end
  float target;   // wrap: high end; 0x100: bound; 0x200: resting value
  float current;
  float final_value;
  float speed;    // approach: retention factor
  float control;
  float accel;    // 0x100 acceleration, 0x200 decay, 0x10 scroll speed
};
static_assert(sizeof(LayoutPosTrack) == 44);

// start, target and current are percentages. factor is what the matrix uses, with a scale shake
// added: 150 and a shake of 10 give 1.6.
struct LayoutScaleTrack {
  uint32_t mode;
  int32_t time, duration, delay;
  float start, target, current;
  float factor;
};
static_assert(sizeof(LayoutScaleTrack) == 32);

struct LayoutRotTrack {
  uint32_t mode;
  float current;
  float start;  // or the spin speed
  float target;
  int32_t time, duration, delay;
};
static_assert(sizeof(LayoutRotTrack) == 28);

// The kind bit says what output acts on: 0x2 is added to the position, 0x4 to the scale, and 0x8
// replaces the rotation.
struct LayoutOscTrack {
  uint32_t kind;
  float phase, amplitude, output, phase_speed, decay, initial;
  int32_t elapsed;
};
static_assert(sizeof(LayoutOscTrack) == 32);

// delay passes before time starts to count, while hold is part of duration. The factors are in
// 256ths of the way from start to target.
struct LayoutColorTrack {
  uint32_t mode;
  int32_t time, duration, hold, delay;
  int32_t factor_start, factor_end;
  uint32_t start, target, current;
};
static_assert(sizeof(LayoutColorTrack) == 40);

// kind_data is read by context: a model instance for a bone link, a matrix for a matrix link, or
// the text source of a text part. A part can serve just one of these at a time.
struct LayoutPart {
  uint32_t flags;
  int32_t image;
  uint32_t reserved8;
  int32_t layer;
  uint32_t draw_mode;
  uint32_t attr;  // bits 0-1 flip, 2-3 horizontal anchor, 4-5 vertical anchor
  int32_t kind;
  int32_t life;
  int32_t link;
  uint32_t link_mode;
  uint32_t kind_word;
  float width, height;
  float uv[8];
  LayoutOrbit orbit;
  LayoutPosTrack pos[kLytAxes];
  LayoutScaleTrack scale[kLytAxes];
  LayoutRotTrack rot[kLytAxes];
  LayoutOscTrack osc[kLytAxes];
  LayoutColorTrack color[kLytCorners];
  uint32_t reserved700;
  float matrix[16];  // row vectors, translation in 12-14
  uint32_t kind_data;
  uint32_t reserved772;
  int32_t user_int[kLytUserInts];
  float user_float[kLytUserFloats];
  int32_t counter;
  uint32_t reserved932[3];
};
static_assert(sizeof(LayoutPart) == 944);
// These pin the offsets that scripts use, so a new field has to take reserved space rather than
// shift what follows.
static_assert(__builtin_offsetof(LayoutPart, kind) == 24);
static_assert(__builtin_offsetof(LayoutPart, width) == 44);
static_assert(__builtin_offsetof(LayoutPart, uv) == 52);
static_assert(__builtin_offsetof(LayoutPart, orbit) == 84);
static_assert(__builtin_offsetof(LayoutPart, pos) == 132);
static_assert(__builtin_offsetof(LayoutPart, pos[0].current) == 156);
static_assert(__builtin_offsetof(LayoutPart, pos[1].final_value) == 204);
static_assert(__builtin_offsetof(LayoutPart, pos[2].current) == 244);
static_assert(__builtin_offsetof(LayoutPart, scale) == 264);
static_assert(__builtin_offsetof(LayoutPart, scale[0].current) == 288);
static_assert(__builtin_offsetof(LayoutPart, scale[2].current) == 352);
static_assert(__builtin_offsetof(LayoutPart, rot) == 360);
static_assert(__builtin_offsetof(LayoutPart, rot[1].current) == 392);
static_assert(__builtin_offsetof(LayoutPart, rot[2].current) == 420);
static_assert(__builtin_offsetof(LayoutPart, osc) == 444);
static_assert(__builtin_offsetof(LayoutPart, color) == 540);
static_assert(__builtin_offsetof(LayoutPart, color[0].current) == 576);
static_assert(__builtin_offsetof(LayoutPart, color[3].current) == 696);
static_assert(__builtin_offsetof(LayoutPart, matrix) == 704);
static_assert(__builtin_offsetof(LayoutPart, kind_data) == 768);
static_assert(__builtin_offsetof(LayoutPart, user_int) == 776);
static_assert(__builtin_offsetof(LayoutPart, user_float) == 840);
static_assert(__builtin_offsetof(LayoutPart, counter) == 928);

struct Layout {
  LayoutPart* parts;  // just behind the header
  uint32_t count;
  uint32_t reserved[2];
};
// Holds only with 4-byte pointers, as do the addresses kept in the parts' 32-bit kind_data.
static_assert(sizeof(Layout) == 16);

SDK_EXTERN_C_END
