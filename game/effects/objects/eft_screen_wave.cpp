/*
 * Redraws the displayed picture as triangle strips whose screen positions stay fixed while their
 * texture coordinates ripple. The task function hands a step message to the state machine and a
 * matching pass message to the drawing. A wave waits in state 0 through its delay, runs in 1,
 * passes through 239 into the fade at 240, and is deleted there or from 241. Stepping moves the
 * phases and sets the strength; drawing reads them without changing them, so a second draw in a
 * frame does not speed the wave up.
 */
#include "effects/objects/eft_screen_wave.h"

#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/common/eft_rand.h"
#include "effects/common/eft_screen.h"
#include "effects/objects/eft_object.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "render3d/shadow/rend_cache.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "shared/ge_commands.h"

namespace {

// A full turn is 65536 angle units, hence 65536 / 2 pi of them to the radian.
constexpr float kTwoPi = 6.2831855f, kUnitsPerRadian = 10430.378f, kTexels = 512.0f, kNoise = 0.005f;
// One cell over the 512-texel texture, 24 / 512 across and 17 / 512 down, so an undisturbed inner
// vertex samples the texel under its own pixel.
constexpr float kUPerColumn = 0.046875f, kVPerRow = 0.033203125f;
constexpr float kLowest = 0.001f, kHighestU = 0.9365f, kHighestV = 0.53025f;
constexpr int32_t kCellWidth = 24, kCellHeight = 17, kStripVertices = 2 * (kEftWaveColumns + 1);
constexpr int32_t kRunning = 1, kAskedToEnd = 239, kFading = 240, kGone = 241;

// The fields stand in the order the GE reads them for kVertexType: texture, colour, position.
struct Vertex {
  float u, v;
  uint32_t colour;
  float x, y, z;
};
constexpr uint32_t kVertexType = GE_VERTEX_TEXTURE_32F | GE_VERTEX_COLOUR_8888 | GE_VERTEX_POSITION_32F | GE_VERTEX_THROUGH;

float sine(float radians) { return MathSin16(static_cast<int32_t>(radians * kUnitsPerRadian)); }

float limited(float v, float high) { return v < kLowest ? kLowest : v > high ? high : v; }

Vertex grid_vertex(const EftScreenWave* w, int32_t c, int32_t k, uint32_t colour) {
  const float* a = w->amplitude;
  const float* p = w->phase;
  const float* s = w->phase_step;
  const float fc = static_cast<float>(c), fk = static_cast<float>(k);
  float u = limited(fc * kUPerColumn + a[0] * sine(p[0] + s[0] * fc) + a[1] * sine(p[1] + s[1] * fk), kHighestU);
  float v = limited(fk * kVPerRow + a[2] * sine(p[2] + s[2] * fk) + a[3] * sine(p[3] + s[3] * fc), kHighestV);
  if ((w->flags & kEftWaveNoise) != 0) {
    u += effect_rand(-kNoise, kNoise);
    v += effect_rand(-kNoise, kNoise);
  }
  return {u * kTexels, v * kTexels, colour, static_cast<float>(kCellWidth * c), static_cast<float>(kCellHeight * k), 0.0f};
}

void step(EftScreenWave* w) {
  const int asked = EftObjEndCheck(w->owner, &w->flags, w->state);
  if (asked == kEftEndNow) w->state = kGone;
  if (asked == kEftEndFade) w->state = kAskedToEnd;
  if ((w->state == kRunning || w->state == kFading) && EftObjPaused(w->owner, w->flags) != 0) return;
  if (w->state == kGone) {
    TaskDelete(w);
    return;
  }
  if (w->state == 0) {
    // The pause test above does not cover state 0, so the delay runs on through a pause. Delays of
    // 0 and 1 both start on the first step.
    if (--w->delay > 0) return;
    w->state = kRunning;
  }
  if (w->state == kRunning) {
    EftScreenWaveAdvance(w);
    w->strength = 1.0f;
    if (w->fade_in > 0) {
      const float part = static_cast<float>(w->frames) / static_cast<float>(w->fade_in);
      w->strength = part < 1.0f ? part : 1.0f;
    }
    // A life of 0 drops to -1 here and then runs without end. A life that gets to 0 falls through,
    // so its fade begins in this same step.
    if (w->life >= 0 && --w->life == 0) w->state = kAskedToEnd;
    ++w->frames;
    if (w->state == kRunning) return;
  }
  if (w->state == kAskedToEnd) {
    w->state = kFading;
    w->life = static_cast<int16_t>(w->fade_out);
    w->kill_code = 0;
  }
  EftScreenWaveAdvance(w);
  // With a fade of 3 the strengths are 3/3, 2/3, 1/3 and 0, and the step that sets 0 also deletes
  // the wave.
  w->strength = static_cast<float>(w->life) / static_cast<float>(w->fade_out);
  if (--w->life < 0) TaskDelete(w);
}

}  // namespace

extern "C" {

EftScreenWave* EftScreenWaveCreate(int list, uint32_t) {
  EftScreenWave* w =
      static_cast<EftScreenWave*>(EftObjCreate(list, EftScreenWaveTask, kEftPoolScreenWave, sizeof(EftScreenWave)));
  if (w != nullptr) w->pass_mask = 0x40;
  return w;
}

int EftScreenWaveTask(void* work, uint32_t message) {
  EftScreenWave* w = static_cast<EftScreenWave*>(work);
  if (message == kTaskStep) {
    step(w);
    return 0;
  }
  if ((message & kEftObjEndMessage) != 0) {
    w->state = kGone;
    return 1;
  }
  if ((message & kEftObjPassBits & w->pass_mask) != 0) {
    if (w->state == 0) return 0;
    EftScreenWaveDraw(w);
    return 1;
  }
  if ((message & kTaskMsgKill) == 0 || GameSysWork.kill_code != kKillAll) return 0;
  w->state = kGone;
  TaskMarkHandled();
  return 1;
}

void EftScreenWaveAdvance(EftScreenWave* w) {
  for (int i = 0; i < 4; ++i) {
    float& p = w->phase[i];
    p += w->phase_speed[i];
    // One correction is enough while a speed stays under a full turn a frame.
    if (p < -kTwoPi) p += kTwoPi;
    if (p > kTwoPi) p -= kTwoPi;
  }
}

void EftScreenWaveDraw(EftScreenWave* w) {
  if (w->state == 0 || EftObjDrawHidden(w->owner, w->flags) != 0) return;
  EftObjBeginDraw(w->flags);
  EftBindScreenTexture();
  EftScreenWaveGrid(w);
  gu_tex_flush();
  RendFlushState();
}

void EftScreenWaveGrid(EftScreenWave* w) {
  Vertex* v = static_cast<Vertex*>(ge_list_data(gu_list(), kEftWaveRows * kStripVertices * sizeof(Vertex)));
  if (v == nullptr) return;
  // Strength scales the alpha byte alone: 0x80 at strength 0.5 becomes 0x40.
  const uint32_t colour =
      (w->colour & 0xFFFFFF) | static_cast<uint32_t>(static_cast<float>(w->colour >> 24) * w->strength) << 24;
  for (int32_t r = 0; r < kEftWaveRows; ++r) {
    Vertex* strip = v + r * kStripVertices;
    for (int32_t c = 0; c <= kEftWaveColumns; ++c) {
      // Neighbouring strips compute their shared row by the same formula and so agree along it,
      // unless the noise flag gives each vertex its own random offset.
      strip[2 * c] = grid_vertex(w, c, r + 1, colour);
      strip[2 * c + 1] = grid_vertex(w, c, r, colour);
    }
    gu_draw_array(GE_PRIM_TRIANGLE_STRIP, kVertexType, kStripVertices, nullptr, strip);
  }
}

}  // extern "C"
