// The ATRAC3 slots from the caller's side: their start and end, a slot's start for a voice,
// the setters and queries, and the mix of their rings into the output blocks.
#include "sound/zqv/zqvpsp_at3.h"

#include "sdk/atrac.h"
#include "sdk/string.h"
#include "sdk/sync.h"
#include "sdk/thread.h"
#include "sound/zqv/zqvbmg.h"
#include "sound/zqv/zqvpsp_freq.h"
#include "sound/zqv/zqvpsp_state.h"
#include "sound/zqv/zqvsys.h"

namespace {

// Control calls only fill in or flag a slot; the slot's own thread does the decoding and the
// teardown, and zqvPspAt3Mix drains the ring. A start writes the playback fields of an idle slot,
// marks it active and signals its request semaphore, which lets the thread run. From then on both
// sides share the PCM ring: the thread adds to ring_filled and the mix subtracts, each under the
// buffer semaphore. A stop just raises a flag, so the slot stays active until its thread has let
// go of what it held. Init builds the table that a start searches, and Term ends the threads
// before freeing it.
constexpr char kSource[] = "zqvpsp.cpp";
// Pitch is a step in 1/4096 source frames per output frame: 0x1000 is one to one, 0x2000 reads
// twice as fast.
constexpr int kUnityPitch = 0x1000;

// The linear copy of ring frames and the resampled block.
int16_t linear[kZqvAt3RingBytes / 2];
int16_t resampled[kZqvAt3RingBytes / 2];

struct Rate {
  int16_t kbps;
  bool plus;
};
// The bit rate alone picks the codec, so a number may stand here just once: 64 selects ATRAC3plus,
// 66 plain ATRAC3.
constexpr Rate kRates[] = {{52, false},  {66, false},  {105, false}, {132, false}, {32, true},
                           {48, true},   {64, true},   {96, true},   {128, true},  {160, true},
                           {192, true},  {256, true},  {320, true},  {352, true}};

int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// Also serves a half-built slot, since ids that were not created are still -1 and are skipped. A
// started thread must have ended first, as the kernel does not delete a running one.
void delete_slot_objects(ZqvAt3Slot& slot) {
  if (slot.thread >= 0) sceKernelDeleteThread(slot.thread);
  if (slot.request_semaphore >= 0) sceKernelDeleteSema(slot.request_semaphore);
  if (slot.buffer_semaphore >= 0) sceKernelDeleteSema(slot.buffer_semaphore);
  slot.thread = slot.request_semaphore = slot.buffer_semaphore = -1;
}

// On false, what was created so far is left in place and the caller has to pass the slot to
// delete_slot_objects.
bool make_slot(ZqvAt3Slot& slot, int id) {
  slot.id = id;
  slot.run = 1;
  slot.atrac_id = -1;
  slot.descriptor = slot.thread = slot.request_semaphore = slot.buffer_semaphore = -1;
  // Starts at 0, so the new thread sleeps until a start signals it; the maximum of 1 makes it a
  // gate and not a count of requests.
  slot.request_semaphore = sceKernelCreateSema("zqv-psp-at3-reqsema", 0, 0, 1, nullptr);
  if (slot.request_semaphore < 0) {
    ZQV_ERROR(kSource, "failed to create AT3 req-sema\n");
    return false;
  }
  // Starts at 1 and serves as the lock around changes of ring_filled.
  slot.buffer_semaphore = sceKernelCreateSema("zqv-psp-at3-bufsema", 0, 1, 1, nullptr);
  if (slot.buffer_semaphore < 0) {
    ZQV_ERROR(kSource, "failed to create AT3 buf-sema\n");
    return false;
  }
  slot.thread = sceKernelCreateThread("zqv-psp-at3-th", zqvPspAt3DecodeThread, ZqvPsp.at3_priority,
                                      ZqvPsp.at3_stack, 0, nullptr);
  if (slot.thread < 0) {
    ZQV_ERROR(kSource, "failed to create AT3 thread\n");
    return false;
  }
  // The kernel copies the argument bytes to the new thread's stack, so the address of a local
  // pointer will do; the thread dereferences twice to reach the slot.
  ZqvAt3Slot* argument = &slot;
  if (sceKernelStartThread(slot.thread, sizeof argument, &argument) < 0) {
    ZQV_ERROR(kSource, "failed to start AT3 thread\n");
    return false;
  }
  slot.created = 1;
  return true;
}

// Ends a slot's thread and gives back what its playback held.
void end_slot(ZqvAt3Slot& slot) {
  if (slot.thread < 0) return;
  // Cleared before the signal, because the thread tests run right after it wakes.
  slot.run = 0;
  sceKernelSignalSema(slot.request_semaphore, 1);
  sceKernelWaitThreadEnd(slot.thread, nullptr);
  if (slot.atrac_id >= 0) {
    sceAtracReleaseAtracID(slot.atrac_id);
    --ZqvPsp.at3_live[slot.codec == ATRAC_CODEC_AT3 ? 0 : 1];
  }
  // The cancel returns once the file worker has dropped this slot's requests, which point into the
  // slot, so the table can be freed afterwards. The worker must still be running here, as the
  // close waits for it too.
  zqvFreqCancel(slot.id);
  if (slot.descriptor >= 0) zqvFreqRequestClose(slot.id, static_cast<const char*>(slot.source), slot.descriptor);
  slot.stream_pending = 0;
  delete_slot_objects(slot);
}

void free_table() {
  zqvMemFree(ZqvPsp.at3_table);
  ZqvPsp.at3_table = nullptr;
  ZqvPsp.at3_count = 0;
  if (ZqvPsp.at3_semaphore >= 0) sceKernelDeleteSema(ZqvPsp.at3_semaphore);
  ZqvPsp.at3_semaphore = -1;
}

// A slot with a stop pending counts as unknown, so the setters leave it alone until a new start
// clears the flag.
ZqvAt3Slot* valid(int id) {
  if (ZqvPsp.at3_table == nullptr || id < 0 || id >= ZqvPsp.at3_count) return nullptr;
  ZqvAt3Slot* slot = &ZqvPsp.at3_table[id];
  return slot->stop != 0 ? nullptr : slot;
}

int16_t saturate(int value) { return static_cast<int16_t>(clamp(value, -32768, 32767)); }

// The frames the slot plays from: the ring itself when it holds the block unwrapped at unity
// pitch, else a linear copy padded with silence.
const int16_t* source_frames(const ZqvAt3Slot& slot, int needed) {
  const int ring_frames = slot.ring_size / 4;
  const int filled = slot.ring_filled / 4;
  const int read = slot.ring_read / 4;
  const auto* ring = reinterpret_cast<const int16_t*>(slot.ring);
  // The direct pointer works only while the frames do not cross the ring's end: with 2048 ring
  // frames and read at 1900, 148 frames still fit and 149 need the copy.
  if (slot.pitch == kUnityPitch && filled >= needed && read + needed <= ring_frames) return ring + 2 * read;
  const int copied = needed < filled ? needed : filled;
  for (int n = 0; n < copied; ++n) {
    const int at = (read + n) % ring_frames;
    linear[2 * n] = ring[2 * at];
    linear[2 * n + 1] = ring[2 * at + 1];
  }
  memset(linear + 2 * copied, 0, static_cast<size_t>(needed - copied) * 4);
  return linear;
}

}  // namespace

extern "C" {

int zqvPspAt3Init(int slots, int at3_ids, int at3plus_ids) {
  ZqvPspState& s = ZqvPsp;
  if (at3_ids != 2 && at3plus_ids != 2) {
    const int result = sceAtracReinit(at3_ids, at3plus_ids);
    if (result < 0) {
      ZQV_ERROR(kSource, "failed to reinit ATRAC3 (%d,%d,%d)\n", result, at3_ids, at3plus_ids);
      return 0;
    }
    ZQV_INFO(" reinit ATRAC3 slot (ATRAC3:%d,ATRAC3plus:%d)\n", at3_ids, at3plus_ids);
  }
  s.at3_limits[0] = at3_ids;
  s.at3_limits[1] = at3plus_ids;
  s.at3_live[0] = s.at3_live[1] = 0;
  // Set to -1 up front so that the one test below catches a failed allocation as well as a failed
  // semaphore.
  s.at3_semaphore = -1;
  const int count = slots > 0 ? slots : 0;
  s.at3_table = static_cast<ZqvAt3Slot*>(zqvMemAllocArray(static_cast<uint32_t>(count > 0 ? count : 1), sizeof(ZqvAt3Slot), 1));
  if (s.at3_table != nullptr) s.at3_semaphore = sceKernelCreateSema("zqv-psp-at3-slotsema", 0, 1, 1, nullptr);
  if (s.at3_semaphore < 0) {
    ZQV_ERROR(kSource, "failed to create AT3 slot-sema\n");
    free_table();
    return 0;
  }
  s.at3_count = count;
  for (int n = 0; n < count; ++n) {
    if (make_slot(s.at3_table[n], n)) continue;
    // The failed slot has no running thread, so only its objects go. The slots before it have idle
    // threads, which are woken with run at 0 and waited for; nothing has played yet, so end_slot's
    // playback cleanup is not needed.
    delete_slot_objects(s.at3_table[n]);
    for (int made = 0; made < n; ++made) {
      ZqvAt3Slot& slot = s.at3_table[made];
      slot.run = 0;
      sceKernelSignalSema(slot.request_semaphore, 1);
      sceKernelWaitThreadEnd(slot.thread, nullptr);
      delete_slot_objects(slot);
    }
    free_table();
    return 0;
  }
  s.at3_initialised = 1;
  return 1;
}

void zqvPspAt3Term(void) {
  ZqvPspState& s = ZqvPsp;
  if (s.at3_initialised == 0) return;
  for (int n = 0; n < s.at3_count; ++n) end_slot(s.at3_table[n]);
  free_table();
  s.at3_initialised = 0;
}

int zqvAt3StartMemory(int owner, int bitrate, int channels, const void* data, int size,
                      int loops, int start) {
  return zqvAt3Start(owner, kZqvAt3Memory, bitrate, channels, data, 0, size, loops, -1, start);
}

int zqvAt3StartFile(int owner, int bitrate, int channels, const char* path, int offset,
                    int size, int loops, int stream_buffer, int start) {
  return zqvAt3Start(owner, kZqvAt3File, bitrate, channels, path, offset, size, loops,
                     stream_buffer, start);
}

int zqvAt3Start(int owner, int kind, int bitrate, int channels, const void* source,
                int offset, int size, int loops, int stream_buffer, int start) {
  const Rate* rate = nullptr;
  for (const Rate& r : kRates)
    if (r.kbps == bitrate) rate = &r;
  if (rate == nullptr) {
    ZQV_ERROR(kSource, "unsupported AT3 rate (%d)\n", bitrate);
    return -1;
  }
  ZqvAt3Slot* slot = nullptr;
  for (int n = 0; n < ZqvPsp.at3_count && slot == nullptr; ++n)
    if (ZqvPsp.at3_table[n].active == 0) slot = &ZqvPsp.at3_table[n];
  if (slot == nullptr) {
    ZQV_ERROR(kSource, "empty psp-at3 slot\n");
    return -1;
  }
  ZqvAt3Slot& s = *slot;
  s.owner = owner;
  s.owner_flags = ZqvLayers.sound_play_flags != nullptr ? ZqvLayers.sound_play_flags(owner) : 0;
  s.source = source;
  s.offset = offset;
  s.size = size;
  s.codec = rate->plus ? ATRAC_CODEC_AT3PLUS : ATRAC_CODEC_AT3;
  s.bitrate = static_cast<uint16_t>(bitrate);
  s.channels = static_cast<uint8_t>(channels);
  s.source_kind = static_cast<uint8_t>(kind);
  s.loops = static_cast<int8_t>(loops);
  // 4096 is full volume, because the mix shifts the product right by 12.
  s.volume_left = s.volume_right = 4096;
  s.descriptor = -1;
  s.file_length = 0;
  s.atrac_id = -1;
  s.source_failed = 0;
  s.sounding = 0;
  s.stop = 0;
  s.paused = 0;
  s.ended = 0;
  s.decoding = 0;
  s.stream_pending = 0;
  s.stream_buffer = stream_buffer;
  // A caller's buffer is locked here and freed by the slot's thread in tear_down; a negative id
  // selects the slot's own area.
  if (stream_buffer >= 0) {
    zqvBmgLock(stream_buffer);
    zqvBmgAlignBuf(stream_buffer, 64, 64);
    s.stream = static_cast<uint8_t*>(zqvBmgGetBuf(stream_buffer));
    s.stream_size = zqvBmgGetSize(stream_buffer);
  } else {
    // Rounds up to a multiple of 64: an area whose address ends in hex 10 is used from 40, 48
    // bytes in. The 64 spare bytes of the area make sure that the full stream size still fits.
    s.stream = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(s.stream_area) + 63) & ~uintptr_t{63});
    s.stream_size = kZqvAt3StreamBytes;
  }
  // A stereo 16-bit frame takes 4 bytes, so this is 4096 frames for ATRAC3plus and 2048 for
  // ATRAC3.
  s.ring_size = rate->plus ? kZqvAt3RingBytes : kZqvAt3RingBytes / 2;
  s.ring_write = 0;
  s.ring_read = 0;
  s.ring_filled = 0;
  s.pending_bytes = 0;
  s.played = 0;
  s.pitch = kUnityPitch;
  s.fraction = 0;
  s.start = start;
  // Comes after the other fields, since the mix looks at a slot as soon as it is active and the
  // thread reads the fields once it is signalled.
  s.active = 1;
  sceKernelSignalSema(s.request_semaphore, 1);
  return s.id;
}

ZqvAt3Slot* zqvAt3Lookup(int id, const char* operation) {
  ZqvAt3Slot* slot = valid(id);
  if (slot == nullptr && operation != nullptr) ZQV_ERROR(kSource, "AT3 : '%s' unknown ID (%d)\n", operation, id);
  return slot;
}

// The thread sees the flag on a later pass, gives back the decoder and the file, and only then
// clears active.
void zqvAt3Stop(int id) {
  if (ZqvAt3Slot* slot = zqvAt3Lookup(id, "Stop")) slot->stop = 1;
}

void zqvAt3StopAll(void) {
  for (int n = 0; n < ZqvPsp.at3_count; ++n)
    if (ZqvAt3Slot* slot = valid(n)) slot->stop = 1;
}

void zqvAt3SetVolume(int id, int left, int right) {
  ZqvAt3Slot* slot = zqvAt3Lookup(id, "SetVolume");
  if (slot == nullptr) return;
  // Bit 0x80 of the owner's flags, read once at the start, raises the volume by 5794/4096, about
  // 1.41: 2000 becomes 2829, and from 2896 on the clamp holds it at 4096.
  if ((slot->owner_flags & 0x80) != 0) {
    left = left * 5794 >> 12;
    right = right * 5794 >> 12;
  }
  slot->volume_left = static_cast<int16_t>(clamp(left, -4096, 4096));
  slot->volume_right = static_cast<int16_t>(clamp(right, -4096, 4096));
}

void zqvAt3SetPitch(int id, int pitch) {
  // The lower limit of 1 keeps the read position moving; 0x4000 is four times normal speed.
  if (ZqvAt3Slot* slot = zqvAt3Lookup(id, "SetPitch")) slot->pitch = static_cast<int16_t>(clamp(pitch, 1, 0x4000));
}

void zqvAt3Pause(int id, int flag) {
  if (ZqvAt3Slot* slot = zqvAt3Lookup(id, "Pause")) slot->paused = static_cast<uint8_t>(flag != 0);
}

int zqvAt3GetStatus(int id) {
  const ZqvAt3Slot* slot = valid(id);
  if (slot == nullptr || slot->active == 0) return 0;
  int status = kZqvAt3Active;
  if (slot->sounding != 0) status |= kZqvAt3Sounding;
  if (slot->paused != 0) status |= kZqvAt3Paused;
  // The end is reported once the ring has run dry, not when the decoder is done. For an unpaused
  // slot the status is 0x23 while the tail plays and 0x31 after the mix has found the ring empty.
  if (slot->ended != 0 && slot->sounding == 0) status |= kZqvAt3Ended;
  if (slot->decoding != 0) status |= kZqvAt3Decoding;
  return status;
}

int64_t zqvAt3GetPlaySamples(int id) {
  // Leaves out the stop test of valid, so the count can still be read after a stop, until the slot
  // is started again.
  return ZqvPsp.at3_table != nullptr && id >= 0 && id < ZqvPsp.at3_count ? ZqvPsp.at3_table[id].played : 0;
}

int zqvAt3FindByOwner(int owner) {
  for (int n = 0; n < ZqvPsp.at3_count; ++n)
    if (ZqvPsp.at3_table[n].active != 0 && ZqvPsp.at3_table[n].owner == owner) return n;
  return -1;
}

int zqvPspAt3Mix(int16_t* block, int samples, int untouched) {
  for (int n = 0; n < ZqvPsp.at3_count; ++n) {
    ZqvAt3Slot& slot = ZqvPsp.at3_table[n];
    if (slot.active == 0 || slot.paused != 0) continue;
    const int filled = slot.ring_filled / 4;
    if (filled == 0) {
      slot.sounding = 0;
      continue;
    }
    slot.sounding = 1;
    const int pitch = slot.pitch;
    // Interpolation also needs the frame after the last position. With fraction 0, pitch 0x1800
    // and 4 samples the last position is 4.5, so 6 frames are needed, 0 to 5. When the last
    // position is a whole frame, its neighbour is outside the count but has weight 0.
    const int needed = pitch == kUnityPitch ? samples : ((slot.fraction + (samples - 1) * pitch + 0xfff) >> 12) + 1;
    const int16_t* frames = source_frames(slot, needed);
    int consumed = samples;
    if (pitch != kUnityPitch) {
      int p = slot.fraction;
      for (int i = 0; i < samples; ++i, p += pitch) {
        const int at = p >> 12, f = p & 0xfff;
        for (int c = 0; c < 2; ++c)
          resampled[2 * i + c] = static_cast<int16_t>((frames[2 * at + c] * (4096 - f) + frames[2 * at + 2 + c] * f) >> 12);
      }
      // The part below one frame is carried into the next block to avoid a jump at the border. In
      // the example above p ends at 24576, which consumes 6 frames and leaves 0.
      slot.fraction = static_cast<uint16_t>(p & 0xfff);
      consumed = p >> 12;
      frames = resampled;
    }
    // The callback sees the frames after resampling but before the volume.
    if (ZqvPsp.at3_callback != nullptr && ZqvLayers.sound_live != nullptr && ZqvLayers.sound_live(slot.owner) != 0)
      ZqvPsp.at3_callback(slot.owner, frames, samples);
    for (int i = 0; i < samples; ++i) {
      const int left = frames[2 * i] * slot.volume_left >> 12;
      const int right = frames[2 * i + 1] * slot.volume_right >> 12;
      // The first slot overwrites the block, so it need not be cleared beforehand. Saturation
      // matters even then: -32768 at volume -4096 gives 32768, one above the 16-bit limit.
      block[2 * i] = saturate(untouched != 0 ? left : block[2 * i] + left);
      block[2 * i + 1] = saturate(untouched != 0 ? right : block[2 * i + 1] + right);
    }
    untouched = 0;
    // With silence padded in, consumed can exceed what the ring held; played and ring_read move
    // over real frames only.
    const int advance = consumed < filled ? consumed : filled;
    slot.played = slot.played + advance;
    slot.ring_read = (slot.ring_read + advance * 4) % slot.ring_size;
    // ring_filled is lowered last, since the thread may overwrite the space once it counts as
    // free. The lock is needed because the thread also reads, changes and stores this number.
    sceKernelWaitSema(slot.buffer_semaphore, 1, nullptr);
    slot.ring_filled = slot.ring_filled - advance * 4;
    sceKernelSignalSema(slot.buffer_semaphore, 1);
  }
  return untouched;
}

ZqvAt3Callback zqvPspSetAt3Callback(ZqvAt3Callback function) {
  const ZqvAt3Callback previous = ZqvPsp.at3_callback;
  ZqvPsp.at3_callback = function;
  return previous;
}

// A stopped slot counts until its thread has finished the teardown, and so does one that has ended
// but was not stopped.
int zqvPspAt3AnyActive(void) {
  for (int n = 0; n < ZqvPsp.at3_count; ++n)
    if (ZqvPsp.at3_table[n].active != 0) return 1;
  return 0;
}

int zqvPspAt3SlotCount(void) { return ZqvPsp.at3_count; }

int zqvPspAt3Thread(int slot) {
  return slot >= 0 && slot < ZqvPsp.at3_count ? ZqvPsp.at3_table[slot].thread : -1;
}

}  // extern "C"
