/*
 * Lays a coloured or screen-textured shape over the display in pixel coordinates and fades its
 * corners through separate channels. EftTintCreate gives a full-screen white default, and the step
 * message then drives the state from fade-in through hold to fade-out and deletes the task at the
 * end. Drawing reads the alpha factors that the last step left. One counter per channel serves
 * both fade directions, so it has to be reloaded whenever the direction changes. A kill or end
 * message marks the tint gone, and the next step deletes it without a fade.
 */
#include "effects/objects/eft_tint.h"

#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/common/eft_screen.h"
#include "effects/objects/eft_object.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "render3d/shadow/rend_cache.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "shared/ge_commands.h"

namespace {

constexpr float kWidth = 480.0f, kHeight = 272.0f;
constexpr int32_t kFadeIn = 1, kHold = 2, kFadeOut = 3, kGone = 241;

struct PlainVertex {
  uint32_t colour;
  int16_t x, y, z, pad;
};
struct TexturedVertex {
  int16_t u, v;
  uint32_t colour;
  int16_t x, y, z, pad;
};
// The sizes must match the vertex formats below, and they must differ from each other because
// build tells the two types apart by size.
static_assert(sizeof(PlainVertex) == 12 && sizeof(TexturedVertex) == 16);

constexpr uint32_t kPlainType = GE_VERTEX_COLOUR_8888 | GE_VERTEX_POSITION_16 | GE_VERTEX_THROUGH;
constexpr uint32_t kTexturedType = kPlainType | GE_VERTEX_TEXTURE_16;

// One corner of a shape: its channel, its position (fractions of the screen) and its picture
// point in pixels.
struct Corner {
  int channel;
  int16_t u, v;
};
// A rectangle draws channels 0 to 3, yet fade runs all five, so a long fade on channel 4 still
// prolongs its life.
constexpr Corner kRectangle[4] = {{0, 0, 0}, {1, 0, 272}, {2, 480, 0}, {3, 480, 272}};
// The sixth corner repeats the second to close the fan around its centre.
constexpr Corner kFan[6] = {{0, 240, 136}, {1, 0, 0}, {2, 480, 0}, {3, 480, 272}, {4, 0, 272}, {1, 0, 0}};

// Must go with each change to kFadeOut: fade divides the counter by the fade-out length, and a
// counter left from the fade-in would not belong to it.
void load_fade_out(EftTint* t) {
  for (int c = 0; c < kEftTintChannels; ++c) t->counter[c] = t->fade_out[c];
}

// A corner's screen position by its place in its shape.
void corner_position(const EftTint* t, bool fan, int at, int16_t* x, int16_t* y) {
  const float s = t->shape[0], r = t->shape[1], b1 = t->shape[2], b2 = t->shape[3];
  // With shape[0] at 0.75 the left edge is 120, the top 68 and a rectangle's right edge 360; its
  // bottom comes from shape[2] alone. At 1 everywhere the shape covers the screen.
  const float left = kWidth - kWidth * s, top = kHeight - kHeight * s;
  float px = kWidth / 2, py = kHeight / 2;
  if (!fan) {
    px = at < 2 ? left : kWidth * s;
    py = (at & 1) == 0 ? top : kHeight * b1;
  } else if (at != 0) {
    const float xs[] = {0, left, kWidth * r, kWidth * r, left, left};
    const float ys[] = {0, top, top, kHeight * b2, kHeight * b2, top};
    px = xs[at], py = ys[at];
  }
  *x = static_cast<int16_t>(px);
  *y = static_cast<int16_t>(py);
}

uint32_t corner_colour(const EftTint* t, int channel) {
  const uint32_t colour = t->colour[channel];
  // The factor scales the colour's own alpha and the fraction is dropped: 0x80 at 0.5 gives 0x40.
  const uint32_t alpha = static_cast<uint32_t>(static_cast<float>(colour >> 24) * t->alpha[channel]);
  return (colour & 0xFFFFFF) | alpha << 24;
}

template <typename Vertex>
void build(const EftTint* t, bool fan, const Corner* corners, int count, uint32_t type) {
  Vertex* v = static_cast<Vertex*>(ge_list_data(gu_list(), count * sizeof(Vertex)));
  if (v == nullptr) return;
  for (int i = 0; i < count; ++i) {
    v[i] = {};
    if constexpr (sizeof(Vertex) == sizeof(TexturedVertex)) {
      v[i].u = corners[i].u;
      v[i].v = corners[i].v;
    }
    v[i].colour = corner_colour(t, corners[i].channel);
    corner_position(t, fan, i, &v[i].x, &v[i].y);
  }
  gu_draw_array(fan ? GE_PRIM_TRIANGLE_FAN : GE_PRIM_TRIANGLE_STRIP, type, count, nullptr, v);
}

// One fading step of every channel: the counter (after its delay) runs down and the alpha
// factor follows; false when no channel was fading.
bool fade(EftTint* t, bool in) {
  bool active = false;
  for (int c = 0; c < kEftTintChannels; ++c) {
    const int16_t length = in ? t->fade_in[c] : t->fade_out[c];
    int16_t& delay = in ? t->fade_in_delay[c] : t->fade_out_delay[c];
    // A channel with no fade-in goes straight to full. On the way out a finished or unfaded
    // channel keeps its alpha until the slowest one is done.
    if (t->counter[c] <= 0) {
      if (in) t->alpha[c] = 1.0f;
      continue;
    }
    if (delay > 0) {
      --delay;
    } else {
      --t->counter[c];
    }
    // The length cannot be zero here, as a positive counter was loaded from it. A fade-in of 4
    // gives 0.25, 0.5, 0.75 and 1; during the delay the counter stands still, holding alpha at 0
    // going in and 1 going out.
    const float part = static_cast<float>(t->counter[c]) / static_cast<float>(length);
    t->alpha[c] = in ? 1.0f - part : part;
    active = true;
  }
  return active;
}

// The end rules before the fades; true when the tint ends now.
bool ends(EftTint* t) {
  if (t->state == kGone) return true;
  const int asked = EftObjEndCheck(t->owner, &t->flags, t->state);
  if (asked == kEftEndNow || asked == kEftEndFade) return true;
  if (asked == kEftEndNone && t->recorded_action >= 0 && t->owner != nullptr &&
      t->owner->action != t->recorded_action) {
    // Clearing the recorded action makes this test fire once; otherwise the fade-out would be
    // reloaded at every step.
    t->recorded_action = -1;
    if (t->end_at_once != 0 || t->state == 0) return true;
    load_fade_out(t);
    t->state = kFadeOut;
  }
  return EftObjStatusEnd(&t->flags, kEftTintStatusEnd) != 0;
}

void step(EftTint* t) {
  // End rules come before the pause test, so a paused tint can still be ended.
  if (ends(t)) {
    TaskDelete(t);
    return;
  }
  // State 0 is let through, so a tint created during a pause still takes its first step.
  if (t->state != 0 && EftObjPaused(nullptr, t->flags) != 0) return;
  if (t->state == 0) {
    bool any = false;
    for (int c = 0; c < kEftTintChannels; ++c) {
      if (t->fade_in[c] == 0) continue;
      t->counter[c] = t->fade_in[c];
      any = true;
    }
    if (any) {
      t->state = kFadeIn;
    } else if (t->hold == 0) {
      load_fade_out(t);
      t->state = kFadeOut;
    } else {
      t->state = kHold;
    }
  }
  // The states are tested in order without returning, so one step can finish the fade-in, count
  // the hold and begin the fade-out.
  if (t->state == kFadeIn && !fade(t, true)) t->state = kHold;
  // A hold of 2 stays for two steps and starts fading on the third. A negative hold is not counted
  // down.
  if (t->state == kHold && t->hold >= 0 && --t->hold < 0) {
    load_fade_out(t);
    t->state = kFadeOut;
  }
  if (t->state == kFadeOut && !fade(t, false)) TaskDelete(t);
}

}  // namespace

extern "C" {

EftTint* EftTintCreate(int list) {
  EftTint* t = static_cast<EftTint*>(EftObjCreate(list, EftTintTask, kEftPoolTint, sizeof(EftTint)));
  if (t == nullptr) return nullptr;
  t->flags = 0x4;
  t->pass_mask = 0x80;
  t->recorded_action = -1;
  for (int c = 0; c < kEftTintChannels; ++c) {
    t->colour[c] = 0xFFFFFFFF;
    t->alpha[c] = 1.0f;
  }
  for (float& s : t->shape) s = 1.0f;
  return t;
}

int EftTintTask(void* work, uint32_t message) {
  EftTint* t = static_cast<EftTint*>(work);
  if (message == kTaskStep) {
    step(t);
    return 0;
  }
  if ((message & kEftObjEndMessage) != 0) {
    t->state = kGone;
    return 1;
  }
  if ((message & kEftObjPassBits & t->pass_mask) != 0) {
    EftTintDraw(t);
    return 1;
  }
  if ((message & kTaskMsgKill) == 0) return 0;
  // Kill-all ignores the tint's own id and code; other kills need a match and pass over a tint
  // already marked gone.
  if (GameSysWork.kill_code != kKillAll && (t->state == kGone || !EftObjKillMatches(t->kill_id, t->kill_code))) {
    return 0;
  }
  t->state = kGone;
  TaskMarkHandled();
  return 1;
}

void EftTintDraw(EftTint* t) {
  if (EftObjDrawHidden(nullptr, t->flags) != 0) return;
  EftObjBeginDraw(t->flags);
  const bool fan = (t->flags & kEftTintFan) != 0;
  const Corner* corners = fan ? kFan : kRectangle;
  const int count = fan ? 6 : 4;
  if ((t->flags & kEftTintTextured) != 0) {
    EftBindScreenTexture();
    build<TexturedVertex>(t, fan, corners, count, kTexturedType);
  } else {
    build<PlainVertex>(t, fan, corners, count, kPlainType);
  }
  RendFlushState();
}

}  // extern "C"
