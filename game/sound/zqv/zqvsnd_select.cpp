// Stopping, releasing and pausing one sound, and the selections that stop, pause or fade
// every sound of a resource, a name pattern, a category or all: the matching ids are
// collected under the library lock and acted on one by one.
#include <stdarg.h>

#include "sdk/format.h"
#include "sdk/string.h"
#include "sdk/thread.h"
#include "sound/zqv/zqvbmg.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvsnd_state.h"

namespace {

// Acts on one sound by id or on many through a selection, with both routes ending in the same
// stop, pause and fade helpers. A selection first gathers matching ids under the lock, then
// releases it and looks each id up again, because a sound may have gone in between. Stops are
// carried out at once or left as request bits in the sound's written events, depending on the
// thread, the sync mode and the stream buffer. Pauses and releases leave requests and also update
// the state word straight away.
enum Selection { kByResource, kByName, kByCategory, kAll };

// The value serves resource and category selections and the name serves name selections; selecting
// everything uses neither.
struct Match {
  Selection by;
  int value;
  const char* name;
};

bool matches(const ZqvSndSlot* s, const Match& m) {
  switch (m.by) {
    case kByResource: return s->resource == m.value;
    case kByCategory: return s->category == m.value;
    case kByName:
      // A sound without a name never matches by name, even against a wildcard that accepts
      // anything.
      if (s->name == nullptr || m.name == nullptr) return false;
      // Patterns go through the wildcard matcher, and plain names must be equal, including case.
      return zqvHasWildcard(m.name) != 0 ? zqvWildMatch(m.name, s->name) != 0 : strcmp(m.name, s->name) == 0;
    default: return true;
  }
}

// The ids of the matching sounds; sounds stopping or fading out to stop only when asked.
int collect(const Match& m, bool with_stopping, int32_t* ids) {
  int count = 0;
  zqvPspLock();
  for (ZqvSlotLink* link = ZqvSnd.used.next; link != &ZqvSnd.used; link = link->next) {
    const ZqvSndSlot* s = reinterpret_cast<const ZqvSndSlot*>(link);
    // Leaving out sounds on their way to a stop keeps a group fade from replacing the fade that is
    // about to end them.
    if (!with_stopping && (zqvSndStopping(s) != 0 || s->stop_fade_stage != 0)) continue;
    if (matches(s, m)) ids[count++] = link->index;
  }
  zqvPspUnlock();
  return count;
}

// The function runs once for each id with the lock already released, so it may take the lock
// itself. It must look the id up again and accept that the sound has gone.
template <typename F>
void each_match(const Match& m, bool with_stopping, F f) {
  if (ZqvSnd.slots == nullptr) return;
  // Sized for each slot to match, at four bytes an id: 32 slots need 128 bytes. If the allocation
  // fails, the selection does nothing.
  int32_t* ids = static_cast<int32_t*>(zqvMemAllocArray(static_cast<uint32_t>(ZqvSnd.slot_count), 4, 0));
  if (ids == nullptr) return;
  const int count = collect(m, with_stopping, ids);
  for (int n = 0; n < count; ++n) f(ids[n]);
  zqvMemFree(ids);
}

// A sound in use that may still be stopped: stopping and fading sounds included.
ZqvSndSlot* stoppable(int id, const char* operation) {
  ZqvSndSlot* s = zqvSndInUse(id);
  if (s != nullptr && zqvSndStopping(s) == 0) return s;
  // Selections pass no operation name, so a sound that ended after it was collected causes no
  // warning.
  if (operation != nullptr) ZQV_WARNING(kZqvSndSource, "zqvSnd%s unknown ID (%d)\n", operation, id);
  return nullptr;
}

void stop_sound(ZqvSndSlot* s, int release) {
  // The low-buffer callback is removed first, so a sound being stopped no longer asks for more
  // data.
  if (s->stream_buffer >= 0) zqvBmgSetLowBufCallback(s->stream_buffer, nullptr, 0, 0, 0);
  // Stopping at once needs all three: sync mode off, the caller on the main thread, and no stream
  // buffer. Otherwise the stop is left as a request.
  if (zqvGetSyncMode() == 0 && sceKernelGetThreadId() == zqvGetMainThread() && s->stream_buffer < 0) {
    zqvSndStopNow(s, release);
    return;
  }
  zqvPspLock();
  // Byte 0 marks which requests were made and byte 1 carries their values. Both are combined with
  // OR, so waiting requests survive and an earlier release request is kept when a plain stop
  // follows.
  const uint8_t requests = static_cast<uint8_t>(kZqvSndStop | (release != 0 ? kZqvSndStopRelease : 0));
  s->events[kZqvSndWritten][0] = static_cast<uint8_t>(s->events[kZqvSndWritten][0] | kZqvSndStop);
  s->events[kZqvSndWritten][1] = static_cast<uint8_t>(s->events[kZqvSndWritten][1] | requests);
  zqvPspUnlock();
}

// With no time to fade over, this is a plain stop without release.
void stop_fade(ZqvSndSlot* s, float seconds) {
  if (seconds <= 0.0f) {
    stop_sound(s, 0);
    return;
  }
  zqvSndFadeTo(s, 0, seconds);
  // Marked only after the fade to zero is in place. The mark is what collect reads to leave the
  // sound out of pause and fade selections.
  s->stop_fade_stage = 1;
}

void pause_sound(ZqvSndSlot* s, int flag) {
  const bool paused = flag != 0;
  zqvPspLock();
  uint8_t* written = s->events[kZqvSndWritten];
  // A request is made only when it differs from the last one written, so pausing twice adds
  // nothing. Resuming marks byte 0 as well but clears the bit in byte 1.
  if (paused != ((written[1] & kZqvSndPause) != 0)) {
    written[0] = static_cast<uint8_t>(written[0] | kZqvSndPause);
    written[1] = static_cast<uint8_t>(paused ? written[1] | kZqvSndPause : written[1] & ~kZqvSndPause);
  }
  // The state word changes now, before the request has been acted on, so a query right after the
  // call already sees the new setting.
  s->link.state = paused ? s->link.state | kZqvSndPaused : s->link.state & ~kZqvSndPaused;
  zqvPspUnlock();
}

// Fading sounds are included, so a plain stop can cut a fade-out short; those already stopping are
// turned away by stoppable.
void stop_ids(const Match& m, int release) {
  each_match(m, true, [release](int id) {
    if (ZqvSndSlot* s = stoppable(id, nullptr)) stop_sound(s, release);
  });
}

// A sound already fading out is taken again, and its fade restarts from the current level with the
// new time.
void stop_fade_ids(const Match& m, float seconds) {
  each_match(m, true, [seconds](int id) {
    if (ZqvSndSlot* s = stoppable(id, nullptr)) stop_fade(s, seconds);
  });
}

void pause_ids(const Match& m, int flag) {
  each_match(m, false, [flag](int id) {
    if (ZqvSndSlot* s = zqvSndLookup(id, nullptr)) pause_sound(s, flag);
  });
}

void fade_ids(const Match& m, int target, float seconds) {
  each_match(m, false, [target, seconds](int id) {
    if (ZqvSndSlot* s = zqvSndLookup(id, nullptr)) zqvSndFadeTo(s, target, seconds);
  });
}

}  // namespace

// Declares the name in the calling function, which is why it is not wrapped in a block of its own.
// The caller must be variadic and name its format parameter "format". Longer results are cut to
// fit kZqvSndNameChars including the terminator, and the shortened name is then what gets matched.
#define ZQV_FORMAT_NAME(last)          \
  char name[kZqvSndNameChars];         \
  va_list args;                        \
  va_start(args, last);                \
  vsnprintf(name, sizeof name, format, args); \
  va_end(args)

extern "C" {

void zqvSndStop(int id, int release) {
  if (ZqvSndSlot* s = stoppable(id, "Stop")) stop_sound(s, release);
}

void zqvSndStopFade(int id, float seconds) {
  if (ZqvSndSlot* s = stoppable(id, "StopFade")) stop_fade(s, seconds);
}

// The released bit in the state word makes a second call do nothing.
void zqvSndRelease(int id) {
  ZqvSndSlot* s = zqvSndLookup(id, "Release");
  if (s == nullptr || (s->link.state & kZqvSndReleased) != 0) return;
  zqvPspLock();
  s->events[kZqvSndWritten][0] = static_cast<uint8_t>(s->events[kZqvSndWritten][0] | kZqvSndRelease);
  s->link.state |= kZqvSndReleased;
  zqvPspUnlock();
}

void zqvSndPause(int id, int flag) {
  if (ZqvSndSlot* s = zqvSndLookup(id, "Pause")) pause_sound(s, flag);
}

// Clears just the lock bit and leaves the other play flags alone.
void zqvSndCancelLock(int id) {
  if (ZqvSndSlot* s = zqvSndLookup(id, "CancelLock")) s->play_flags = static_cast<uint8_t>(s->play_flags & ~kZqvSndLock);
}

void zqvSndStopRes(int resource, int release) { stop_ids({kByResource, resource, nullptr}, release); }
void zqvSndStopName(const char* name, int release) { stop_ids({kByName, 0, name}, release); }
// Wildcards may come from the format or from its arguments, since matching sees only the finished
// text.
void zqvSndStopNameFormat(int release, const char* format, ...) {
  ZQV_FORMAT_NAME(format);
  zqvSndStopName(name, release);
}
void zqvSndStopCategory(int category, int release) { stop_ids({kByCategory, category, nullptr}, release); }
void zqvSndStopAll(int release) { stop_ids({kAll, 0, nullptr}, release); }

// Zero or negative seconds stop the matching sounds without a fade.
void zqvSndStopResFade(int resource, float seconds) { stop_fade_ids({kByResource, resource, nullptr}, seconds); }
void zqvSndStopNameFade(const char* name, float seconds) { stop_fade_ids({kByName, 0, name}, seconds); }
void zqvSndStopCategoryFade(int category, float seconds) { stop_fade_ids({kByCategory, category, nullptr}, seconds); }
void zqvSndStopAllFade(float seconds) { stop_fade_ids({kAll, 0, nullptr}, seconds); }

void zqvSndPauseRes(int resource, int flag) { pause_ids({kByResource, resource, nullptr}, flag); }
void zqvSndPauseName(const char* name, int flag) { pause_ids({kByName, 0, name}, flag); }
void zqvSndPauseNameFormat(int flag, const char* format, ...) {
  ZQV_FORMAT_NAME(format);
  zqvSndPauseName(name, flag);
}
void zqvSndPauseCategory(int category, int flag) { pause_ids({kByCategory, category, nullptr}, flag); }
void zqvSndPauseAll(int flag) { pause_ids({kAll, 0, nullptr}, flag); }

// Fading to level 0 this way makes the sounds silent but sets no stop mark, unlike the stop fades
// above.
void zqvSndDoFadeRes(int resource, int level, float seconds) {
  fade_ids({kByResource, resource, nullptr}, zqvSndFromLevel(level), seconds);
}
void zqvSndDoFadeName(const char* name, int level, float seconds) {
  fade_ids({kByName, 0, name}, zqvSndFromLevel(level), seconds);
}
void zqvSndDoFadeNameFormat(int level, float seconds, const char* format, ...) {
  ZQV_FORMAT_NAME(format);
  zqvSndDoFadeName(name, level, seconds);
}
void zqvSndDoFadeCategory(int category, int level, float seconds) {
  fade_ids({kByCategory, category, nullptr}, zqvSndFromLevel(level), seconds);
}
void zqvSndDoFadeAll(int level, float seconds) { fade_ids({kAll, 0, nullptr}, zqvSndFromLevel(level), seconds); }

// The float forms take 1.0 as full level, so 0.5 here equals level 64 in the integer forms.
void zqvSndDoFadeRes1f(int resource, float level, float seconds) {
  fade_ids({kByResource, resource, nullptr}, zqvSndFromFloat(level), seconds);
}
void zqvSndDoFadeName1f(const char* name, float level, float seconds) {
  fade_ids({kByName, 0, name}, zqvSndFromFloat(level), seconds);
}
void zqvSndDoFadeNameFormat1f(float level, float seconds, const char* format, ...) {
  ZQV_FORMAT_NAME(format);
  zqvSndDoFadeName1f(name, level, seconds);
}
void zqvSndDoFadeCategory1f(int category, float level, float seconds) {
  fade_ids({kByCategory, category, nullptr}, zqvSndFromFloat(level), seconds);
}
void zqvSndDoFadeAll1f(float level, float seconds) {
  fade_ids({kAll, 0, nullptr}, zqvSndFromFloat(level), seconds);
}

}  // extern "C"
