// Sound levels: a sound's volume, the master and category pairs, the fade level and the
// tuning value make its left and right levels; pan, sends, pitch and speed are its other
// written parameters; fades move the fade level.
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvres.h"
#include "sound/zqv/zqvsnd_state.h"

namespace {

// Turns the volumes callers set into the two levels written for each sound, in fixed point where
// 4096 stands for 1.0. Setters accept raw values, levels from -128 to 128 or floats from -1 to 1,
// bring them to that scale, store them and recompute the sounds affected. A change to one sound
// touches that sound, a category change touches its members, and a master change touches all
// sounds in use. Results go to the sound's written parameter block, while fades record a start,
// target and duration next to the current level.
int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

float clampf(float value, float low, float high) { return value < low ? low : value > high ? high : value; }

ZqvParamBlock* written(ZqvSndSlot* s) { return &s->params[kZqvSndWritten]; }

// Reports a bad category here, so callers only need to return.
bool valid_category(int category) {
  if (category >= 0 && category < kZqvCategories) return true;
  ZQV_ERROR(kZqvSndSource, "out of category range (%d)\n", category);
  return false;
}

// Compares after clamping, so a request beyond the limit that is already in force costs no
// recompute.
int set_volume(int id, int left, int right) {
  ZqvSndSlot* s = zqvSndLookup(id, "SetVolume");
  if (s == nullptr) return 4096;
  left = zqvSndClamp(left);
  right = zqvSndClamp(right);
  if (left != s->volume_left || right != s->volume_right) {
    s->volume_left = static_cast<int16_t>(left);
    s->volume_right = static_cast<int16_t>(right);
    zqvSndComputeLevels(s);
  }
  return 1;
}

// Stores the pair before refreshing, because the level computation reads it from the shared state.
// The tuning values are left as they are.
void set_master(int left, int right) {
  left = zqvSndClamp(left);
  right = zqvSndClamp(right);
  if (left == ZqvSnd.master_left && right == ZqvSnd.master_right) return;
  ZqvSnd.master_left = static_cast<int16_t>(left);
  ZqvSnd.master_right = static_cast<int16_t>(right);
  zqvSndRefreshLevels(0);
}

int set_category_volume(int category, int left, int right) {
  if (!valid_category(category)) return 0;
  ZqvSndCategory& c = ZqvSnd.categories[category];
  left = zqvSndClamp(left);
  right = zqvSndClamp(right);
  if (left == c.left && right == c.right) return 1;
  c.left = static_cast<int16_t>(left);
  c.right = static_cast<int16_t>(right);
  for (ZqvSlotLink* link = ZqvSnd.used.next; link != &ZqvSnd.used; link = link->next) {
    // The list links are cast straight to slots, which works only while the link is the slot's
    // first member.
    ZqvSndSlot* s = reinterpret_cast<ZqvSndSlot*>(link);
    if (s->category == category) zqvSndComputeLevels(s);
  }
  return 1;
}

// Common path of the plain parameters: the operation name goes to the lookup, and an unknown id
// gives 0 with nothing written.
int set_param(int id, const char* operation, int n, int value) {
  ZqvSndSlot* s = zqvSndLookup(id, operation);
  if (s == nullptr) return 0;
  zqvParamSet(written(s), n, value);
  return 1;
}

// The fractional part of a pan in turns, reduced the same way for every angle compared.
float turn_fraction(float p) {
  // 1.25 gives 0.25 and -0.25 gives 0.75. A negative whole number such as -1 gives 1.0 rather than
  // 0, and circle_distance counts those two as the same place.
  if (p >= 0.0f) return p - static_cast<float>(static_cast<int>(p));
  const float a = -p;
  return 1.0f - (a - static_cast<float>(static_cast<int>(a)));
}

// Shortest way round a circle of length 1, from 0 to 0.5: 0.9 and 0.1 differ by 0.8, which becomes
// 0.2.
float circle_distance(float a, float b) {
  float d = turn_fraction(a) - turn_fraction(b);
  if (d < 0.0f) d = -d;
  return d > 0.5f ? 1.0f - d : d;
}

}  // namespace

extern "C" {

// The range is symmetric, so negative volumes pass through with their sign.
int zqvSndClamp(int value) { return clamp(value, -4096, 4096); }
// Level 128 becomes 4096 and level 64 becomes 2048.
int zqvSndFromLevel(int level) { return clamp(level, -128, 128) * 32; }
// Clamped before the conversion to int, which drops the fraction: 0.5 becomes 2048.
int zqvSndFromFloat(float value) { return static_cast<int>(clampf(value, -1.0f, 1.0f) * 4096.0f); }

// Must run after any change to a value it multiplies, since the written levels are not derived
// again on their own. The category is used as an index unchecked, so it has to be in range when it
// is stored.
void zqvSndComputeLevels(ZqvSndSlot* s) {
  const ZqvSndCategory& c = ZqvSnd.categories[s->category];
  // A tuning of 128 leaves the fade level unchanged: 4096 * 128 >> 7 is 4096, while a tuning of 64
  // gives 2048.
  const int g = s->fade_level * s->tuning >> 7;
  // Each product is shifted back to the 4096 scale before the next one, which keeps the
  // intermediate values small. With volume 4096, master 2048, category 4096 and g 2048, the steps
  // give 2048, 2048 and 1024.
  const int left = ((s->volume_left * ZqvSnd.master_left >> 12) * c.left >> 12) * g >> 12;
  const int right = ((s->volume_right * ZqvSnd.master_right >> 12) * c.right >> 12) * g >> 12;
  zqvParamSet(written(s), 2, left);
  zqvParamSet(written(s), 3, right);
}

// With retune set, sounds that have a resource and a non-empty name fetch their tuning value again
// first; the others keep the one they have. Does nothing while there is no slot array.
void zqvSndRefreshLevels(int retune) {
  if (ZqvSnd.slots == nullptr) return;
  for (ZqvSlotLink* link = ZqvSnd.used.next; link != &ZqvSnd.used; link = link->next) {
    ZqvSndSlot* s = reinterpret_cast<ZqvSndSlot*>(link);
    if (retune != 0 && s->resource >= 0 && s->name != nullptr && s->name[0] != 0)
      s->tuning = static_cast<int16_t>(zqvResGetTune(s->resource, s->name));
    zqvSndComputeLevels(s);
  }
}

// Marks parameter 4 as touched on each sound in use without changing its stored channel volumes.
void zqvSndMarkChannelVolumes(void) {
  if (ZqvSnd.slots == nullptr) return;
  for (ZqvSlotLink* link = ZqvSnd.used.next; link != &ZqvSnd.used; link = link->next)
    zqvParamTouch(written(reinterpret_cast<ZqvSndSlot*>(link)), 4);
}

// The flag is reduced to 0 or 1 before the comparison, so going from 1 to 5 does not log a change.
// Levels are not refreshed here.
void zqvSndSetTuningMode(int flag) {
  const int on = flag != 0 ? 1 : 0;
  if (on != ZqvSnd.tuning_mode) ZQV_INFO("tuning mode %s\n", on != 0 ? "ON" : "OFF");
  ZqvSnd.tuning_mode = on;
}

// The three forms differ only in the scale of their arguments; 2048, level 64 and 0.5 all store
// the same volume.
int zqvSndSetVolume(int id, int left, int right) { return set_volume(id, left, right); }
int zqvSndSetVolumeLevel(int id, int left, int right) {
  return set_volume(id, zqvSndFromLevel(left), zqvSndFromLevel(right));
}
int zqvSndSetVolume1f(int id, float left, float right) {
  return set_volume(id, zqvSndFromFloat(left), zqvSndFromFloat(right));
}

void zqvSndSetMasterVolume(int left, int right) { set_master(left, right); }
void zqvSndSetMasterLevel(int left, int right) { set_master(zqvSndFromLevel(left), zqvSndFromLevel(right)); }
void zqvSndSetMasterVolume1f(float left, float right) {
  set_master(zqvSndFromFloat(left), zqvSndFromFloat(right));
}

int zqvSndSetCategoryVolume(int category, int left, int right) { return set_category_volume(category, left, right); }
int zqvSndSetCategoryLevel(int category, int left, int right) {
  return set_category_volume(category, zqvSndFromLevel(left), zqvSndFromLevel(right));
}
int zqvSndSetCategoryVolume1f(int category, float left, float right) {
  return set_category_volume(category, zqvSndFromFloat(left), zqvSndFromFloat(right));
}

// Both ends are inclusive and must lie within the slot array, so with 32 slots the widest range is
// 0 to 31. Equal ends give a range of one, and a rejected call leaves the old range in place.
int zqvSndSetCategoryRange(int category, int lowest, int highest) {
  if (category < 0 || category >= kZqvCategories || lowest < 0 || lowest > highest || highest > ZqvSnd.slot_count - 1) {
    ZQV_ERROR(kZqvSndSource, "invalid category sound range (%d, %d, %d)\n", category, lowest, highest);
    return 0;
  }
  ZqvSnd.categories[category].lowest = lowest;
  ZqvSnd.categories[category].highest = highest;
  return 1;
}

// A bad category gives -1, which no accepted range can contain.
int zqvSndGetCategoryRangeLo(int category) {
  return category >= 0 && category < kZqvCategories ? ZqvSnd.categories[category].lowest : -1;
}
int zqvSndGetCategoryRangeHi(int category) {
  return category >= 0 && category < kZqvCategories ? ZqvSnd.categories[category].highest : -1;
}

// A timed fade starts from the level reached so far, so replacing a running fade causes no jump.
// The level itself does not move here.
void zqvSndFadeTo(ZqvSndSlot* s, int target, float seconds) {
  target = zqvSndClamp(target);
  // The fade fields are changed together under the lock, so other code that takes it cannot see a
  // new target with an old elapsed time.
  zqvPspLock();
  if (seconds > 0.0f) {
    s->fade_start = s->fade_level;
    s->fade_target = static_cast<int16_t>(target);
    s->fade_duration = seconds;
    s->fade_elapsed = 0.0f;
    zqvPspUnlock();
    return;
  }
  // Zero or negative seconds jump straight to the target. Clearing the duration drops any running
  // fade, and the levels must be recomputed at once because no fade is left to do it.
  s->fade_level = static_cast<int16_t>(target);
  s->fade_duration = s->fade_elapsed = 0.0f;
  zqvPspUnlock();
  zqvSndComputeLevels(s);
}

int zqvSndDoFade(int id, int level, float seconds) {
  ZqvSndSlot* s = zqvSndLookup(id, "DoFade");
  if (s == nullptr) return 0;
  zqvSndFadeTo(s, zqvSndFromLevel(level), seconds);
  return 1;
}

int zqvSndDoFade1f(int id, float level, float seconds) {
  ZqvSndSlot* s = zqvSndLookup(id, "DoFade1f");
  if (s == nullptr) return 0;
  zqvSndFadeTo(s, zqvSndFromFloat(level), seconds);
  return 1;
}

// Undoes the scaling of zqvSndFromLevel: 2048 >> 5 is 64. An unknown id gives 0, the same as a
// sound faded right down.
int zqvSndGetFadeLevel(int id) {
  const ZqvSndSlot* s = zqvSndLookup(id, "GetFadeLevel");
  return s != nullptr ? s->fade_level >> 5 : 0;
}

float zqvSndGetFadeLevel1f(int id) {
  const ZqvSndSlot* s = zqvSndLookup(id, "GetFadeLevel1f");
  return s != nullptr ? static_cast<float>(s->fade_level) * (1.0f / 4096.0f) : 0.0f;
}

// Progress runs from 0 towards 1. With no fade running, or an unknown id, it reads 1, as if
// finished; this test also keeps the division away from zero.
float zqvSndGetFadePos(int id) {
  const ZqvSndSlot* s = zqvSndLookup(id, "GetFadePos");
  if (s == nullptr || s->fade_duration <= 0.0f) return 1.0f;
  return s->fade_elapsed / s->fade_duration;
}

// Of the angle and its half-turn twin (the same gains, channels swapped twice) the one nearer
// to the last stored angle is taken, so a pan moves the short way round.
int zqvSndSetPr2Pan(int id, float pan) {
  ZqvSndSlot* s = zqvSndLookup(id, "SetPr2Pan");
  if (s == nullptr) return 0;
  // A full turn of pan covers half a turn of angle. Pan 0.75 gives 0.375 and the twin 0.875; with
  // 0.9 stored, the twin is 0.025 away and the other 0.475, so the twin wins. A tie keeps the
  // first.
  const float a = turn_fraction(pan) * 0.5f;
  const float twin = a + 0.5f;
  const float angle = circle_distance(twin, s->pan) < circle_distance(a, s->pan) ? twin : a;
  // Kept for the next call, which measures its distances from here.
  s->pan = angle;
  // A whole turn of angle is 8192 steps, so 0.875 is written as 7168.
  zqvParamSet(written(s), kZqvParamPan, static_cast<int>(angle * 8192.0f));
  return 1;
}

int zqvSndSetDry(int id, int level) { return set_param(id, "SetDry", 6, zqvSndFromLevel(level)); }
int zqvSndSetDry1f(int id, float level) { return set_param(id, "SetDry1f", 6, zqvSndFromFloat(level)); }
int zqvSndSetWet(int id, int level) { return set_param(id, "SetWet", 7, zqvSndFromLevel(level)); }
int zqvSndSetWet1f(int id, float level) { return set_param(id, "SetWet1f", 7, zqvSndFromFloat(level)); }
// Ratios are held between 0 and 4, with 1.0 written as 4096 and the top as 16384; speed uses the
// same scale.
int zqvSndSetPitch(int id, float ratio) {
  return set_param(id, "SetPitch", 9, static_cast<int>(clampf(ratio, 0.0f, 4.0f) * 4096.0f));
}
int zqvSndSetSpeed(int id, float ratio) {
  return set_param(id, "SetSpeed", 10, static_cast<int>(clampf(ratio, 0.0f, 4.0f) * 4096.0f));
}

// The volume is clamped to 0 to 128, but a bad channel is refused. The values live in the slot's
// own array, so parameter 4 is only touched to announce the change.
int zqvSndSetChannelVolume(int id, int channel, int volume) {
  ZqvSndSlot* s = zqvSndLookup(id, "SetChannelVolume");
  if (s == nullptr) return 0;
  if (channel < 0 || channel > 15) {
    ZQV_ERROR(kZqvSndSource, "out of range channel (%d)\n", channel);
    return 0;
  }
  s->channel_volumes[channel] = static_cast<uint8_t>(clamp(volume, 0, 128));
  zqvParamTouch(written(s), 4);
  return 1;
}

int zqvSndGetChannelVolume(int id, int channel) {
  const ZqvSndSlot* s = zqvSndLookup(id, "GetChannelVolume");
  if (s == nullptr) return 0;
  if (channel < 0 || channel > 15) {
    ZQV_ERROR(kZqvSndSource, "out of range channel (%d)\n", channel);
    return 0;
  }
  return s->channel_volumes[channel];
}

// Kept in eight signed bits, so the offset should lie between -128 and 127.
int zqvSndSetPriorOffset(int id, int offset) {
  ZqvSndSlot* s = zqvSndLookup(id, "SetPriorOffset");
  if (s == nullptr) return 0;
  s->priority_offset = static_cast<int8_t>(offset);
  return 1;
}

int zqvSndSetCategory(int id, int category) {
  ZqvSndSlot* s = zqvSndLookup(id, "SetCategory");
  if (s == nullptr) return 0;
  if (category < 0 || category >= kZqvCategories) {
    ZQV_ERROR(kZqvSndSource, "out of range category (%d)\n", category);
    return 0;
  }
  // The category pair is a factor of the levels, so moving to another category needs a recompute;
  // staying in the same one does not.
  if (category != s->category) {
    s->category = static_cast<int16_t>(category);
    zqvSndComputeLevels(s);
  }
  return 1;
}

int zqvSndGetCategory(int id) {
  const ZqvSndSlot* s = zqvSndLookup(id, "GetCategory");
  return s != nullptr ? s->category : -1;
}

}  // extern "C"
