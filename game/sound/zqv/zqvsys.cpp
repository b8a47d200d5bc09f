// The library's frame: start-up and shut-down of every layer in order, the per-frame flush
// and tick, the library-wide settings and the callback queues.
#include "sdk/thread.h"
#include "sound/zqv/zqvbmg.h"
#include "sound/zqv/zqvconf.h"
#include "sound/zqv/zqvport.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvres.h"
#include "sound/zqv/zqvseq.h"
#include "sound/zqv/zqvsnd.h"
#include "sound/zqv/zqvsys.h"

namespace {

// Starts, runs and stops the library's layers through the ZqvLayers table. zqvSysInit makes the
// two mutexes and the callback queues before it starts the layers, and a failure at any of these
// steps undoes the start and returns 0. Each frame, zqvSysFlush passes on what the game wrote and
// zqvSysTick advances the layers with it. zqvCbPost either calls back at once or queues the call
// for the drains inside the flush. All of this shares one library record, which a failed start and
// a shut-down both reset to zero.
constexpr char kSource[] = "zqvsys.cpp";

struct LibraryState {
  uint32_t initialised;
  uint32_t terminating;
  int32_t main_thread;
  // 0 runs callbacks inside zqvCbPost; other values queue them for zqvSysFlush.
  int32_t sync_mode;
  // 0 to 2 once set; zqvSysInit puts -1 here so that its first zqvSetOutputMode counts as a
  // change.
  int32_t output_mode;
  // One block: two queue headers, then the entries of queue 0, then those of queue 1.
  uint8_t* queue_buffer;
  // Kept as configured, so it can be zero or negative; zqvCbPost then finds the queue full at once
  // and never reaches its modulo.
  int32_t queue_entries;
  ZqvMutex* flush_mutex;
  ZqvMutex* tick_mutex;
};

LibraryState library;

ZqvCbQueue* queue(int n) { return reinterpret_cast<ZqvCbQueue*>(library.queue_buffer) + n; }

// Shuts every layer down, last started first (each is safe on a layer that never started).
void stop_layers() {
  for (int layer = kZqvLayerCount - 1; layer >= 0; --layer)
    if (ZqvLayers.stop[layer] != nullptr) ZqvLayers.stop[layer]();
}

// Also runs on the failure paths of zqvSysInit, where the buffer can still be null. Callers clear
// the record afterwards, so no freed pointer stays in it.
void release_frame() {
  zqvPspMutexDelete(library.tick_mutex);
  zqvPspMutexDelete(library.flush_mutex);
  zqvMemFree(library.queue_buffer);
}

}  // namespace

namespace {

int sound_live(int32_t id) { return zqvSndInUse(id) != nullptr ? 1 : 0; }

int sound_play_flags(int32_t id) {
  const ZqvSndSlot* s = zqvSndInUse(id);
  return s != nullptr ? s->play_flags : 0;
}

void stop_all_sounds() { zqvSndStopAll(0); }
void stop_resource_sounds(int32_t resource) { zqvSndStopRes(resource, 0); }
void retune_sounds() { zqvSndRefreshLevels(1); }

// Fits zqvConfTableInit, which takes no text, to the signature of the start row.
int start_conf_table(const char*) { return zqvConfTableInit(); }

}  // namespace

// This library's layers.
ZqvLayerTable ZqvLayers = {
    .start = {zqvPspInit, zqvBmgInit, zqvResInit, zqvPortInit, zqvSeqInit, zqvSndInit, start_conf_table},
    .stop = {zqvPspTerm, zqvBmgTerm, zqvResTerm, zqvPortTerm, zqvSeqTerm, zqvSndTerm, zqvConfTableTerm},
    .sound_flush = zqvSndFlush,
    .sound_tick = zqvSndTickEvents,
    .sequence_tick = zqvSeqTick,
    .port_tick = zqvPortTick,
    .back_end_tick = zqvPspUpdate,
    .sound_post_tick = zqvSndTickStatus,
    .sound_live = sound_live,
    .sound_play_flags = sound_play_flags,
    .mark_channel_volumes = zqvSndMarkChannelVolumes,
    .stop_all_sounds = stop_all_sounds,
    .close_all_resources = zqvResCloseAll,
    .sound_stop_resource = stop_resource_sounds,
    .sound_retune = retune_sounds,
    .sound_tune_mode = zqvSndSetTuningMode,
    .wait_at3_idle = zqvPspWaitAt3Idle,
};

extern "C" {

int zqvSysInit(const char* text) {
  if (library.initialised != 0) {
    ZQV_ERROR(kSource, "system already initialized\n");
    return 0;
  }
  ZQV_INFO("=== ZQV system initialize ... ===\n");
  library = {};
  // Cleared before the first allocation, so the total printed at the end covers this start-up
  // alone.
  zqvMemClearTotal();
  library.flush_mutex = zqvPspMutexCreate("zqv-flush-mutex");
  // The second mutex is tried only when the first exists, so the one null test below covers both.
  library.tick_mutex = library.flush_mutex != nullptr ? zqvPspMutexCreate("zqv-tick-mutex") : nullptr;
  if (library.tick_mutex == nullptr) {
    ZQV_ERROR(kSource, "failed to create mutex\n");
    release_frame();
    library = {};
    return 0;
  }
  library.main_thread = sceKernelGetThreadId();
  library.output_mode = -1;
  zqvConfGetInt(text, "zqv-sync-mode", &library.sync_mode, 0);
  zqvConfGetInt(text, "zqv-cb-nunit", &library.queue_entries, 32);
  const int entries = library.queue_entries > 0 ? library.queue_entries : 0;
  // The two headers take the room of two entries: one array of entries + 1 pairs.
  static_assert(sizeof(ZqvCbQueue) == sizeof(ZqvCbEntry), "a header is an entry's size");
  // With the default 32 entries this asks for 33 * 32 = 1056 bytes: 32 for the headers and 2 * 512
  // for the entries. Queue 1's entries then begin at byte 32 + 512 = 544.
  library.queue_buffer = static_cast<uint8_t*>(zqvMemAllocArray(static_cast<uint32_t>(entries) + 1, 2 * sizeof(ZqvCbEntry), 1));
  if (library.queue_buffer == nullptr) {
    ZQV_ERROR(kSource, "failed to allocate callback queue buffer\n");
    release_frame();
    library = {};
    return 0;
  }
  auto* first_entry = reinterpret_cast<ZqvCbEntry*>(library.queue_buffer + 2 * sizeof(ZqvCbQueue));
  for (int n = 0; n < 2; ++n) *queue(n) = {first_entry + n * entries, 0, 0, 0};
  for (int layer = 0; layer < kZqvLayerCount; ++layer) {
    // A start returns nonzero on success. On a failure stop_layers runs over the whole table,
    // including the layers not reached yet.
    if (ZqvLayers.start[layer] == nullptr || ZqvLayers.start[layer](text) != 0) continue;
    stop_layers();
    release_frame();
    library = {};
    return 0;
  }
  zqvSetOutputMode(1);
  library.initialised = 1;
  ZQV_INFO(" memory (%d[byte])\n", static_cast<int>(zqvMemTotal()));
  ZQV_INFO("=== ... ZQV system initialize ===\n");
  return 1;
}

void zqvSysTerm(void) {
  if (library.initialised == 0) {
    ZQV_ERROR(kSource, "system not initialized\n");
    return;
  }
  // Set before any sound stops, so callbacks and layers that ask zqvSysIsTerminating during the
  // shut-down get 1.
  library.terminating = 1;
  ZQV_INFO("=== ZQV system terminate ... ===\n");
  if (ZqvLayers.stop_all_sounds != nullptr) ZqvLayers.stop_all_sounds();
  // One flush and one tick carry pending sound requests from the written stage to the applied one
  // and drain the queues while the layers still run. The zero step advances no fade.
  zqvSysUpdate(0.0f);
  if (ZqvLayers.close_all_resources != nullptr) ZqvLayers.close_all_resources();
  // Must come before stop_layers, which takes the back end down.
  if (ZqvLayers.wait_at3_idle != nullptr) ZqvLayers.wait_at3_idle();
  stop_layers();
  release_frame();
  library = {};
  ZQV_INFO("=== ... ZQV system terminate ===\n");
}

void zqvSysUpdate(float seconds) {
  zqvSysFlush();
  zqvSysTick(seconds);
}

void zqvSysFlush(void) {
  // Queue 0 drains before the sound flush, so what its callbacks write to sounds goes out in this
  // flush; writes from queue 1's callbacks wait for the next. Both drains run outside the flush
  // mutex.
  if (library.queue_buffer != nullptr) zqvCbDrain(0);
  zqvPspMutexLock(library.flush_mutex);
  if (ZqvLayers.sound_flush != nullptr) ZqvLayers.sound_flush();
  zqvPspMutexUnlock(library.flush_mutex);
  if (library.queue_buffer != nullptr) zqvCbDrain(1);
}

void zqvSysTick(float seconds) {
  zqvPspMutexLock(library.tick_mutex);
  // Limits the step to 0..1 second: 2.5 becomes 1.0 and -0.1 becomes 0.
  const float step = seconds < 0.0f ? 0.0f : seconds > 1.0f ? 1.0f : seconds;
  if (ZqvLayers.sound_tick != nullptr) ZqvLayers.sound_tick(step);
  if (ZqvLayers.sequence_tick != nullptr) ZqvLayers.sequence_tick(step);
  if (ZqvLayers.port_tick != nullptr) ZqvLayers.port_tick(step);
  if (ZqvLayers.back_end_tick != nullptr) ZqvLayers.back_end_tick();
  // Goes last because it ends finished sounds and clears the applied stage that sound_tick filled.
  if (ZqvLayers.sound_post_tick != nullptr) ZqvLayers.sound_post_tick(step);
  zqvPspMutexUnlock(library.tick_mutex);
}

int zqvSysIsTerminating(void) { return static_cast<int>(library.terminating); }

int zqvGetMainThread(void) { return library.main_thread; }

int zqvGetSyncMode(void) { return library.sync_mode; }

// Returns the previous mode, or -1 for a mode out of range, which changes nothing. Channel volumes
// are marked only on a real change.
int zqvSetOutputMode(int mode) {
  if (mode < 0 || mode > 2) {
    ZQV_ERROR(kSource, "unknown output mode (%d)\n", mode);
    return -1;
  }
  const int previous = library.output_mode;
  library.output_mode = mode;
  if (mode != previous && ZqvLayers.mark_channel_volumes != nullptr) ZqvLayers.mark_channel_volumes();
  return previous;
}

int zqvGetOutputMode(void) { return library.output_mode; }

void zqvCbPost(int n, uint32_t cancel, ZqvCallback function, int32_t sound_id, int32_t value) {
  const ZqvCbEntry entry = {cancel, function, sound_id, value};
  if (library.sync_mode == 0) {
    zqvCbInvoke(&entry);
    return;
  }
  ZqvCbQueue* q = queue(n);
  // A full queue drops the new callback and keeps the waiting ones.
  if (q->count >= library.queue_entries) {
    ZQV_ERROR(kSource, "overflow callback\n");
    return;
  }
  q->entries[q->write] = entry;
  zqvPspLock();
  ++q->count;
  q->write = (q->write + 1) % library.queue_entries;
  zqvPspUnlock();
}

void zqvCbDrain(int n) {
  ZqvCbQueue* q = queue(n);
  while (q->count > 0) {
    // The entry is counted until its callback returns, so a post from inside the callback cannot
    // reuse its place. Such a post to the same queue runs in this same drain.
    zqvCbInvoke(&q->entries[q->read]);
    zqvPspLock();
    --q->count;
    q->read = (q->read + 1) % library.queue_entries;
    zqvPspUnlock();
  }
}

void zqvCbInvoke(const ZqvCbEntry* entry) {
  if (entry->cancel != 0 || entry->function == nullptr) return;
  // Checked at the call, not at the post: a sound that ended while its entry waited gets no
  // callback.
  if (ZqvLayers.sound_live == nullptr || ZqvLayers.sound_live(entry->sound_id) == 0) return;
  entry->function(entry->sound_id, entry->value);
}

}  // extern "C"
