// A decode slot's thread: it sleeps while the slot is idle; once started it takes an ATRAC
// id, gives the decoder its first data (from memory or through a file request), moves to the
// start position, then decodes ahead into the PCM ring and keeps the decoder's stream fed.
#include "sdk/atrac.h"
#include "sdk/string.h"
#include "sdk/sync.h"
#include "sdk/thread.h"
#include "sound/zqv/zqvbmg.h"
#include "sound/zqv/zqvpsp_freq.h"
#include "sound/zqv/zqvpsp_state.h"
#include "sound/zqv/zqvsys.h"

namespace {

// One loop drives each slot as a small state machine that picks its step from run, stop, ended and
// atrac_id. The request semaphore is a gate, open from a start until tear_down closes it. A slot
// without an ATRAC id tries to get one, first_fill then loads the decoder, and after that each
// decode_pass moves at most one decoded frame into the ring and tops up the stream. A decoder
// error and a normal end both go through finish and set ended, while PCM already in the ring stays
// there for the mix.
constexpr char kSource[] = "zqvpsp.cpp";
constexpr SceUInt kPoll = 10000;
// Sets the size of the PCM buffer in decode_pass: 2048 stereo frames are 8192 bytes, which the
// thread's stack has to hold.
constexpr int kLargestFrame = 2048;

int codec_index(const ZqvAt3Slot& slot) { return slot.codec == ATRAC_CODEC_AT3 ? 0 : 1; }

const char* path_of(const ZqvAt3Slot& slot) { return static_cast<const char*>(slot.source); }

// The slot threads share at3_live, so the limit test and the increment happen under one semaphore.
// When the codec's limit is reached atrac_id stays -1 and the thread tries again after a sleep.
bool acquire_id(ZqvAt3Slot& slot) {
  ZqvPspState& s = ZqvPsp;
  const int c = codec_index(slot);
  sceKernelWaitSema(s.at3_semaphore, 1, nullptr);
  if (s.at3_live[c] < s.at3_limits[c]) {
    const int id = sceAtracGetAtracID(slot.codec);
    if (id >= 0) {
      slot.atrac_id = static_cast<int8_t>(id);
      ++s.at3_live[c];
    }
  }
  sceKernelSignalSema(s.at3_semaphore, 1);
  return slot.atrac_id >= 0;
}

void release_id(ZqvAt3Slot& slot) {
  if (slot.atrac_id < 0) return;
  // The id goes back before the count drops, so that another slot does not see room for an id that
  // is still taken.
  sceAtracReleaseAtracID(slot.atrac_id);
  sceKernelWaitSema(ZqvPsp.at3_semaphore, 1, nullptr);
  --ZqvPsp.at3_live[codec_index(slot)];
  sceKernelSignalSema(ZqvPsp.at3_semaphore, 1);
  slot.atrac_id = -1;
}

// The decoder's id, the file requests and the descriptor given back.
void finish(ZqvAt3Slot& slot) {
  release_id(slot);
  zqvFreqCancel(slot.id);
  // Tested after the cancel, because an open that was still under way may have stored a descriptor
  // until then.
  if (slot.descriptor >= 0) zqvFreqRequestClose(slot.id, path_of(slot), slot.descriptor);
  slot.descriptor = -1;
  slot.stream_pending = 0;
}

// An ATRAC failure ends the playback; the slot idles until it is stopped.
bool check(ZqvAt3Slot& slot, int result, const char* message) {
  if (result >= 0) return true;
  if ((zqvGetDebugFlag() & kZqvMsgError) != 0) zqvError("***", kSource, __LINE__, message, result);
  // finish sets atrac_id to -1, so ended must be set as well; otherwise the thread would take a
  // new id and begin again.
  finish(slot);
  slot.ended = 1;
  return false;
}

// Waits for the slot's file requests (10 ms polls); false when a stop came first.
bool wait_requests(const ZqvAt3Slot& slot) {
  while (zqvFreqIsBusy(slot.id, 0) != 0) {
    if (slot.stop != 0) return false;
    sceKernelDelayThread(kPoll);
  }
  return slot.stop == 0;
}

// Fills `bytes` bytes at `to` from the source at `position`; false on a stop or a failure.
bool fetch(ZqvAt3Slot& slot, void* to, int position, int bytes) {
  if (slot.source_kind == kZqvAt3Memory) {
    memcpy(to, static_cast<const uint8_t*>(slot.source) + position, static_cast<size_t>(bytes));
    return true;
  }
  // The descriptor goes by address because the worker may replace it when it has to reopen the
  // file.
  zqvFreqRequestRead(slot.id, path_of(slot), &slot.descriptor, slot.offset + position, to, bytes, slot.file_length);
  return wait_requests(slot);
}

// The first data, the start position and the loops; false when the slot cannot go on yet.
bool first_fill(ZqvAt3Slot& slot) {
  if (slot.stream_buffer >= 0) {
    // The shared buffer may not be ready yet, so nothing is written to it before the poll
    // succeeds.
    while (zqvBmgPollUsing(slot.stream_buffer) == 0) {
      if (slot.stop != 0) return false;
      sceKernelDelayThread(kPoll);
    }
  }
  int bytes = slot.size < slot.stream_size ? slot.size : slot.stream_size;
  if (slot.source_kind == kZqvAt3File) {
    zqvFreqRequestOpen(slot.id, path_of(slot), &slot.descriptor, &slot.file_length);
    if (!wait_requests(slot)) return false;
    if (slot.descriptor < 0) {
      slot.source_failed = 1;
      slot.ended = 1;
      release_id(slot);
      return false;
    }
    if (slot.file_length < bytes) bytes = slot.file_length;
  }
  if (!fetch(slot, slot.stream, 0, bytes)) return false;
  // The bytes just written may still sit in the CPU's data cache, so they are pushed out to RAM
  // before the decoder gets the buffer.
  sceKernelDcacheWritebackInvalidateAll();
  int result = sceAtracSetData(slot.atrac_id, slot.stream, static_cast<unsigned>(bytes));
  if (result < 0) return check(slot, result, "AT3 : SetData (%X)\n");
  if (slot.start > 0) {
    int end = 0, loop_start = 0, loop_end = 0;
    sceAtracGetSoundSample(slot.atrac_id, &end, &loop_start, &loop_end);
    if (slot.start > end) slot.start = end;
    if (slot.start < 0) slot.start = 0;
    SceAtracResetInfo info = {};
    result = sceAtracGetBufferInfoForResetting(slot.atrac_id, static_cast<int>(slot.start), &info);
    if (result < 0) return check(slot, result, "AT3 : GetBufferInfoForResetting (%X)\n");
    // A jump may need bytes that are not in the stream buffer; the library names their place in
    // the source and the address to put them, and 0 means that nothing has to be loaded.
    if (info.minimum != 0) {
      if (!fetch(slot, info.write_address, static_cast<int>(info.file_offset), static_cast<int>(info.minimum))) return false;
      sceKernelDcacheWritebackInvalidateAll();
    }
    sceAtracResetPlayPosition(slot.atrac_id, static_cast<int>(slot.start), info.minimum, 0);
  }
  if (slot.loops >= 0) {
    // A negative loops leaves the decoder's setting alone, and 0 becomes -1, the library's endless
    // loop.
    result = sceAtracSetLoopNum(slot.atrac_id, slot.loops == 0 ? -1 : slot.loops);
    if (result < 0) return check(slot, result, "AT3 : SetLoopNum (%d)\n");
  }
  return true;
}

void ring_write(ZqvAt3Slot& slot, const uint8_t* data, int bytes) {
  for (int done = 0; done < bytes;) {
    // Splits the copy at the ring's end: 4096 bytes at ring_write 6144 of 8192 go in as 2048 and
    // 2048, leaving ring_write at 2048. The caller must limit bytes to the free space, or unread
    // frames would be overwritten.
    const int piece = bytes - done < slot.ring_size - slot.ring_write ? bytes - done : slot.ring_size - slot.ring_write;
    memcpy(slot.ring + slot.ring_write, data + done, static_cast<size_t>(piece));
    slot.ring_write = (slot.ring_write + piece) % slot.ring_size;
    done += piece;
  }
  // Raised after the copy, so the mix does not count frames that are not there yet.
  sceKernelWaitSema(slot.buffer_semaphore, 1, nullptr);
  slot.ring_filled = slot.ring_filled + bytes;
  sceKernelSignalSema(slot.buffer_semaphore, 1);
}

// One pass of a playing slot; true when it did something (so it goes round without a sleep).
bool decode_pass(ZqvAt3Slot& slot) {
  int next = 0, remain = 0;
  if (!check(slot, sceAtracGetNextSample(slot.atrac_id, &next), "AT3 : GetNextSample (%X)\n")) return true;
  sceAtracGetRemainFrame(slot.atrac_id, &remain);
  bool forced = false;
  if (slot.decoding == 0) {
    // The first pass fixes the refill mark as a percentage of the frames loaded: 40 frames at a
    // threshold of 50 give 20. The minimum of 1 lets a refill start before the decoder is empty.
    const int frames = static_cast<int>(static_cast<float>(remain) * (static_cast<float>(ZqvPsp.at3_read_threshold) * 0.01f));
    slot.refill_frames = frames < 1 ? 1 : frames;
    forced = true;
  }
  bool worked = false;
  // Four bytes per stereo frame. Below, remain 0 means the decoder is starved, while a negative
  // value, used when all data is loaded, still passes.
  const bool room = slot.ring_size - slot.ring_filled >= next * 4;
  if (forced || (next > 0 && room && remain != 0)) {
    alignas(64) int16_t pcm[2 * kLargestFrame];
    int samples = 0, finished = 0;
    if (!check(slot, sceAtracDecodeData(slot.atrac_id, pcm, &samples, &finished, &remain), "AT3 : DecodeData (%X)\n"))
      return true;
    const int free_bytes = slot.ring_size - slot.ring_filled;
    const int bytes = samples * 4 < free_bytes ? samples * 4 : free_bytes;
    ring_write(slot, reinterpret_cast<const uint8_t*>(pcm), bytes);
    slot.decoding = 1;
    worked = true;
    if (finished != 0) {
      finish(slot);
      slot.ended = 1;
      return true;
    }
  }
  if (slot.source_kind == kZqvAt3File && slot.stream_pending != 0) {
    // The decoder is told of the new bytes only when the whole read is done. This branch has slept
    // already, so it returns true to spare the caller's sleep.
    if (zqvFreqIsBusy(slot.id, 0) != 0) {
      sceKernelDelayThread(kPoll);
      return true;
    }
    if (!check(slot, sceAtracAddStreamData(slot.atrac_id, static_cast<unsigned>(slot.pending_bytes)), "AT3 : AddStreamData (%X)\n"))
      return true;
    slot.stream_pending = 0;
  }
  unsigned char* write = nullptr;
  unsigned writable = 0, position = 0;
  if (!check(slot, sceAtracGetStreamDataInfo(slot.atrac_id, &write, &writable, &position), "AT3 : GetStreamDataInfo (%X)\n"))
    return true;
  if (writable == 0) return worked;
  if (slot.source_kind == kZqvAt3Memory) {
    memcpy(write, static_cast<const uint8_t*>(slot.source) + position, writable);
    sceKernelDcacheWritebackInvalidateAll();
    check(slot, sceAtracAddStreamData(slot.atrac_id, writable), "AT3 : AddStreamData (%X)\n");
    return true;
  }
  // File reads wait until the decoder is down to the refill mark, which makes them fewer and
  // larger.
  if (remain > slot.refill_frames) return worked;
  zqvFreqRequestRead(slot.id, path_of(slot), &slot.descriptor, slot.offset + static_cast<int>(position), write,
                     static_cast<int>(writable), slot.file_length);
  // Keeps the slot to one read at a time; the size is kept for the AddStreamData call once the
  // read has ended.
  slot.stream_pending = 1;
  slot.pending_bytes = static_cast<int32_t>(writable);
  return true;
}

void tear_down(ZqvAt3Slot& slot) {
  // Comes before the buffer is freed, because a file request may still be writing into it.
  finish(slot);
  if (slot.stream_buffer >= 0) zqvBmgFree(slot.stream_buffer);
  slot.stream_buffer = -1;
  slot.active = 0;
  // Takes back the count that the loop returned, so the next wait sleeps until a new start.
  sceKernelWaitSema(slot.request_semaphore, 1, nullptr);
}

}  // namespace

extern "C" int zqvPspAt3DecodeThread(SceSize, void* argument) {
  ZqvAt3Slot& slot = **static_cast<ZqvAt3Slot**>(argument);
  for (;;) {
    // Taken and returned at once, so the wait passes on each round while a playback exists.
    sceKernelWaitSema(slot.request_semaphore, 1, nullptr);
    sceKernelSignalSema(slot.request_semaphore, 1);
    if (slot.run == 0) break;
    if (slot.stop != 0) {
      tear_down(slot);
    } else if (slot.ended != 0 || slot.source_failed != 0) {
      sceKernelDelayThread(kPoll);
    } else if (slot.atrac_id < 0) {
      if (!acquire_id(slot)) {
        sceKernelDelayThread(kPoll);
      } else {
        // The result is not needed: on false either stop or ended is set, and the next round acts
        // on that.
        first_fill(slot);
      }
    } else if (!decode_pass(slot)) {
      sceKernelDelayThread(kPoll);
    }
  }
  ZQV_INFO("ATRAC3 free stack (%d/%d)\n", sceKernelGetThreadStackFreeSize(0), ZqvPsp.at3_stack);
  return 0;
}
