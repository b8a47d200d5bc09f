// A binding's colour clock: its step through the source animation's time range and the
// animated colour components written into the channels' packed colours.
#include "core/base/math_curves.h"
#include "effects/script/eft_bindings.h"
#include "render3d/keyframe/keyframe_files.h"
#include "sdk/math.h"

namespace {

// Bits 0x80, 0x100, 0x200 and 0x400 lock components 0 to 3 in turn: a locked component keeps its
// byte whatever the source holds.
enum : uint32_t { kChannelColourChanged = 0x2, kLockFirst = 0x80 };

// Component k's byte shift in the packed colour: 0 at bits 24-31, then 0-7, 8-15, 16-23.
constexpr uint32_t kShift[4] = {24, 0, 8, 16};

bool running(const EftColourClock& c) { return c.active != 0 && c.source != nullptr; }

// Blends linearly between the two keys around the time: keys of 0 at time 10 and 1 at time 20 give
// 0.5 at time 15. A single key, or two keys at the same time, returns the first value, which also
// keeps the division below from having a zero divisor.
float key_value(const void* source, int32_t i, int32_t j, int32_t k, float time, bool* found) {
  int32_t lo = 0, hi = 0;
  *found = MilFindKeys(source, i, j, k, &lo, &hi, time) != 0;
  if (!*found) return 0.0f;
  const float v0 = MilKeyValue(source, i, j, k, lo);
  if (lo == hi) return v0;
  const float t0 = MilKeyTime(source, i, j, k, lo);
  const float t1 = MilKeyTime(source, i, j, k, hi);
  if (t1 == t0) return v0;
  const float v1 = MilKeyValue(source, i, j, k, hi);
  return v0 + (v1 - v0) * fabsf((time - t0) / (t1 - t0));
}

uint32_t animated_colour(const EftColourClock& c, int32_t i, int32_t j, const EftBindChannel* ch) {
  uint32_t colour = ch->colour;
  for (int32_t k = 0; k < 4; ++k) {
    if ((ch->flags & (kLockFirst << k)) != 0) continue;
    bool found = false;
    const float value = key_value(c.source, i, j, k, c.clock.time, &found);
    // A component without keys keeps the byte already in the channel's colour.
    if (!found) continue;
    // The fraction is dropped, so 0.5 gives 127.5, then 127 (0x7F); for component 0 that lands as
    // 0x7F000000.
    const auto byte = static_cast<uint32_t>(static_cast<int32_t>(255.0f * value)) & 0xFF;
    colour = (colour & ~(0xFFu << kShift[k])) | (byte << kShift[k]);
  }
  return colour;
}

}  // namespace

extern "C" {

float EftClockSourceStart(const void* source) { return static_cast<const float*>(source)[2]; }
float EftClockSourceEnd(const void* source) { return static_cast<const float*>(source)[3]; }

void EftClockStartOn(EftScript* instance, int32_t index, const void* source) {
  if (instance == nullptr || source == nullptr || index < 0 || index >= instance->binding_count) return;
  EftColourClock& clock = instance->bindings[index]->colour_clock;
  // Clearing also zeroes time, step and the loop flag, so a caller that wants its own values there
  // must set them after this call.
  clock = EftColourClock{};
  clock.active = 1;
  clock.source = source;
  clock.clock.lower = EftClockSourceStart(source) + 1.0f;
  clock.clock.upper = EftClockSourceEnd(source);
}

void EftClockAdvance(EftClock* c) {
  if ((c->flags & kEftClockLoop) != 0) {
    c->time = MathWrapAddFloat(c->time, c->step, c->lower, c->upper);
    return;
  }
  c->time = MathClampAddFloat(c->time, c->step, c->lower, c->upper);
  // The equality test relies on the clamp returning the upper bound itself; a looping clock has
  // returned before this and never gains the flag.
  if (c->time == c->upper) c->flags |= kEftClockEnded;
}

void EftClockStep(EftBinding* binding) {
  if (running(binding->colour_clock)) EftClockAdvance(&binding->colour_clock.clock);
}

// Writes colours for the time the clock holds now and doesn't advance it. Part slot and channel
// position select the source's keys, so both must keep the source's order.
void EftClockApply(EftBinding* binding) {
  const EftColourClock& c = binding->colour_clock;
  if (!running(c)) return;
  for (int32_t i = 0; i < kEftBindParts; ++i) {
    EftBindPart* part = binding->parts[i];
    if (part == nullptr) continue;
    for (int32_t j = 0; j < part->channel_count; ++j) {
      EftBindChannel* ch = part->channels[j];
      ch->colour = animated_colour(c, i, j, ch);
      ch->flags |= kChannelColourChanged;
    }
  }
}

}  // extern "C"
