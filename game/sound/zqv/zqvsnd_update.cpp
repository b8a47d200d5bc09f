// The sound layer's part of the library's update: the flush moves what the game wrote to the
// latched stage; the tick's first pass applies it and runs starts, stops, releases, pauses
// and sync waits; its second pass reads the back ends' status and ends finished sounds.
#include "sdk/thread.h"
#include "sound/zqv/zqvbmg.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvsnd_state.h"

namespace {

const ZqvSndKindOps* ops_of(const ZqvSndSlot* s) { return static_cast<const ZqvSndKindOps*>(s->kind_ops); }

template <typename F>
void each_used(F f) {
  for (ZqvSlotLink* link = ZqvSnd.used.next, *next; link != &ZqvSnd.used; link = next) {
    next = link->next;
    f(reinterpret_cast<ZqvSndSlot*>(link));
  }
}

// Moves one stage's block, events, requests and time carry into the next and clears it.
void move_stage(ZqvSndSlot* s, int from) {
  zqvParamCopyChanged(&s->params[from + 1], &s->params[from]);
  s->params[from].words[0] = 0;
  s->events[from + 1][0] = static_cast<uint8_t>(s->events[from + 1][0] | s->events[from][0]);
  s->events[from][0] = 0;
  s->events[from + 1][1] = s->events[from][1];
  s->time_carry[from + 1] += s->time_carry[from];
  s->time_carry[from] = 0.0f;
}

// A start whose back end could not be had ends the sound at once: it keeps no slot for ever.
void start(ZqvSndSlot* s) {
  const ZqvSndKindOps* ops = ops_of(s);
  if (ops->start == nullptr || ops->start(s) == 0) {
    s->handle = -1;
    s->link.state |= kZqvSndEnded;
  }
}

void check_master(ZqvSndSlot* s, float seconds) {
  const ZqvSndSlot* master = zqvSndLookup(s->sync_master, nullptr);
  const bool sounding = master != nullptr && (master->link.state & kZqvSndSounding) != 0;
  const uint8_t waiting = sounding ? 0 : 1;
  if (waiting == s->waiting) return;
  if (waiting == 0) s->time_carry[kZqvSndApplied] += seconds;
  s->waiting = waiting;
  if (s->handle >= 0 && ops_of(s)->sync != nullptr) ops_of(s)->sync(s, waiting);
  if (waiting != 0) s->link.state &= ~(kZqvSndSounding | kZqvSndBackEnd6);
}

void run_events(ZqvSndSlot* s, float seconds) {
  const uint8_t events = s->events[kZqvSndApplied][0];
  const uint8_t requests = s->events[kZqvSndApplied][1];
  if ((requests & kZqvSndStart) == 0) return;
  if ((events & kZqvSndStart) != 0) start(s);
  if ((events & kZqvSndStop) != 0) {
    zqvSndStopNow(s, (requests & kZqvSndStopRelease) != 0 ? 1 : 0);
    return;
  }
  if (s->handle < 0) return;
  const ZqvSndKindOps* ops = ops_of(s);
  if ((events & kZqvSndRelease) != 0 && ops->release != nullptr) ops->release(s, 0);
  if ((events & kZqvSndPause) != 0 && ops->pause != nullptr) ops->pause(s, (requests & kZqvSndPause) != 0 ? 1 : 0);
  if (s->sync_master >= 0) check_master(s, seconds);
}

void run_status(ZqvSndSlot* s, float seconds) {
  if (s->handle >= 0 && ops_of(s)->update != nullptr) {
    zqvPspLock();
    ops_of(s)->update(s);
    zqvPspUnlock();
  }
  if ((s->link.state & kZqvSndLoopPassed) != 0) {
    ++s->sync_signals;
    s->since_signal = 0.0f;
  }
  const ZqvSndSlot* master = s->sync_master >= 0 ? zqvSndLookup(s->sync_master, nullptr) : nullptr;
  if (master != nullptr && s->sync_signals < master->sync_signals) s->since_signal += seconds;
  s->params[kZqvSndApplied].words[0] = 0;
  s->events[kZqvSndApplied][0] = 0;
  s->time_carry[kZqvSndApplied] = 0.0f;
  if (s->stop_fade_stage == 2 || ((s->link.state & kZqvSndEnded) != 0 && (s->play_flags & kZqvSndLock) == 0)) {
    zqvSndStopNow(s, 0);
    return;
  }
  if (s->stop_fade_stage == 1 && s->fade_duration <= 0.0f) s->stop_fade_stage = 2;
}

}  // namespace

extern "C" {

void zqvSndFlush(void) {
  if (ZqvSnd.slots == nullptr) return;
  zqvPspLock();
  each_used([](ZqvSndSlot* s) { move_stage(s, kZqvSndWritten); });
  zqvPspUnlock();
}

void zqvSndAdvanceFades(float seconds) {
  each_used([seconds](ZqvSndSlot* s) {
    if (s->fade_duration <= 0.0f) return;
    if ((s->link.state & kZqvSndPaused) != 0 && s->stop_fade_stage == 0) return;
    s->fade_elapsed += seconds;
    float t = s->fade_elapsed / s->fade_duration;
    if (s->fade_elapsed >= s->fade_duration) {
      s->fade_elapsed = s->fade_duration = 0.0f;
      t = 1.0f;
    }
    s->fade_level = static_cast<int16_t>(s->fade_start + static_cast<int>(t * static_cast<float>(s->fade_target - s->fade_start)));
    zqvSndComputeLevels(s);
  });
}

void zqvSndTickEvents(float seconds) {
  if (ZqvSnd.slots == nullptr) return;
  zqvSndAdvanceFades(seconds);
  zqvPspLock();
  each_used([](ZqvSndSlot* s) { move_stage(s, kZqvSndLatched); });
  zqvPspUnlock();
  each_used([seconds](ZqvSndSlot* s) { run_events(s, seconds); });
}

void zqvSndTickStatus(float seconds) {
  if (ZqvSnd.slots == nullptr) return;
  each_used([seconds](ZqvSndSlot* s) { run_status(s, seconds); });
}

}  // extern "C"
