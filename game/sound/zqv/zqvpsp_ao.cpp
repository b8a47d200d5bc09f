// The audio-out slots of the back end: open, write, pause, volume and close from the game's
// threads; the mix into each output block from the output thread.
#include "sdk/string.h"
#include "sdk/sync.h"
#include "sdk/thread.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvpsp_ao.h"

namespace {

// Plays the game's PCM through a fixed set of ring buffers. A slot moves from the free list to the
// open list when opened; game threads then fill its ring while the output thread drains it one
// block at a time. One semaphore guards the lists and ring counters, and an event flag raised
// after each mix wakes threads waiting for space or for the ring to empty. Calls that change a
// slot also hold a use count under the library lock, which a close waits on before it frees
// anything.
constexpr char kSource[] = "zqvpsp.cpp";

// Both lists are circular with their heads in this record, so a list is empty when its head's next
// points back to the head. A null slot array means the layer is not started.
struct AoState {
  int32_t count;
  ZqvAoSlot* slots;
  ZqvSlotLink free;
  ZqvSlotLink open;
  SceUID semaphore;
  SceUID event;
};

AoState ao = {0, nullptr, {}, {}, -1, -1};

uint32_t frame_bytes(const ZqvAoSlot* s) { return s->channels == 2 ? 4u : 2u; }
// Ids 32 apart share a bit, such as 0 and 32, so a wake-up proves nothing by itself and waiters
// test their condition again in a loop.
uint32_t event_bit(int id) { return 1u << (static_cast<uint32_t>(id) & 31u); }

// A null operation name makes a failed lookup silent, for callers to whom a closed slot is no
// error.
ZqvAoSlot* lookup(int id, const char* operation) {
  if (ao.slots != nullptr && id >= 0 && id < ao.count && (ao.slots[id].link.state & 1) != 0)
    return &ao.slots[id];
  if (operation != nullptr) ZQV_ERROR(kSource, "zqvAo%s unknown ID (%d)\n", operation, id);
  return nullptr;
}

// A use reference that keeps the slot from closing under a running call.
bool add_user(ZqvAoSlot* s) {
  // The test and the count happen under one lock, so a call is either counted before zqvAoClose
  // starts waiting or refused.
  zqvPspLock();
  const bool ok = s->closing == 0;
  if (ok) ++s->users;
  zqvPspUnlock();
  return ok;
}

void release_user(ZqvAoSlot* s) {
  zqvPspLock();
  if (s->users > 0) --s->users;
  zqvPspUnlock();
}

int16_t saturate(int value) {
  return static_cast<int16_t>(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

// Also clears up a half-finished start: ids still at -1 are passed over.
void delete_objects() {
  if (ao.event >= 0) sceKernelDeleteEventFlag(ao.event);
  if (ao.semaphore >= 0) sceKernelDeleteSema(ao.semaphore);
  zqvMemFree(ao.slots);
  ao = {0, nullptr, {}, {}, -1, -1};
}

}  // namespace

extern "C" {

int zqvAoInit(const char* text) {
  ao = {0, nullptr, {}, {}, -1, -1};
  zqvConfGetInt(text, "zqv-ao-nslot", &ao.count, 2);
  if (ao.count < 0) ao.count = 0;
  ao.slots = static_cast<ZqvAoSlot*>(zqvMemAllocArray(static_cast<uint32_t>(ao.count), sizeof(ZqvAoSlot), 1));
  if (ao.slots == nullptr) {
    ao.count = 0;
    return 0;
  }
  zqvSlotListMake(&ao.free);
  zqvSlotListMake(&ao.open);
  zqvSlotListInit(&ao.free, ao.slots, ao.count, sizeof(ZqvAoSlot));
  ao.semaphore = sceKernelCreateSema("zqv-ao-sema", 0, 1, 1, nullptr);
  // If the semaphore fails, the event flag is not tried and stays -1, so the one test below covers
  // both. Several threads may wait on the flag at once, each for its own slot's bit.
  ao.event = ao.semaphore >= 0 ? sceKernelCreateEventFlag("zqv-ao-evf", EVF_MULTIPLE_WAITERS, 0, nullptr) : -1;
  if (ao.event < 0) {
    ZQV_ERROR(kSource, "failed to create AO sema\n");
    delete_objects();
    return 0;
  }
  return 1;
}

void zqvAoTerm(void) {
  if (ao.slots == nullptr) return;
  // Closes without playing out what is left. The rings owned by slots must be freed before the
  // slot array that points to them.
  zqvAoCloseAll(0);
  delete_objects();
}

// A negative id takes the first free slot; any other id claims exactly that slot. Returns the
// slot's id, or -1. With null memory the ring is allocated here; otherwise the caller's buffer
// must stay valid until the close.
int zqvAoOpen(int id, int channels, void* memory, int size) {
  if (channels != 1 && channels != 2) {
    ZQV_ERROR(kSource, "unsupported channel number (%d)\n", channels);
    return -1;
  }
  sceKernelWaitSema(ao.semaphore, 1, nullptr);
  ZqvAoSlot* s = nullptr;
  if (id >= 0) {
    if (id >= ao.count) ZQV_ERROR(kSource, "out of range AO slot ID (%d)\n", id);
    else if ((ao.slots[id].link.state & 1) != 0) ZQV_ERROR(kSource, "already used AO slot ID (%d)\n", id);
    else s = &ao.slots[id];
  } else if (ao.slots != nullptr && ao.free.next != &ao.free) {
    // This cast holds only while the link is the first member of ZqvAoSlot.
    s = reinterpret_cast<ZqvAoSlot*>(ao.free.next);
  } else {
    ZQV_ERROR(kSource, "empty AO slot\n");
  }
  // Stays null for a caller's buffer, so the close never frees memory it did not allocate.
  void* owned = nullptr;
  if (s != nullptr && memory == nullptr) {
    owned = zqvMemAlloc(static_cast<uint32_t>(size > 0 ? size : 0), 1);
    if (owned == nullptr) {
      ZQV_ERROR(kSource, "can't alllocate AO buffer (%d)\n", size);
      s = nullptr;
    }
    memory = owned;
  }
  if (s == nullptr) {
    sceKernelSignalSema(ao.semaphore, 1);
    return -1;
  }
  s->link.state = 1;
  s->channels = static_cast<uint8_t>(channels);
  s->terminated = 0;
  s->paused = 0;
  s->volume_left = s->volume_right = 4096;
  s->owned = owned;
  s->ring = static_cast<uint8_t*>(memory);
  // Rounded down to whole stereo frames: 1003 bytes give a ring of 1000.
  s->ring_size = static_cast<uint32_t>(size > 0 ? size : 0) & ~3u;
  s->stored = s->write_offset = s->read_offset = 0;
  s->played = 0;
  s->closing = 0;
  s->users = 0;
  // The slot joins the open list only after its fields are set, all under the semaphore the mixer
  // takes, so the mixer never meets a half-filled slot.
  zqvSlotUnlink(&s->link);
  zqvSlotAppend(&ao.open, &s->link);
  sceKernelSignalSema(ao.semaphore, 1);
  return s->link.index;
}

void zqvAoClose(int id, int wait) {
  ZqvAoSlot* s = lookup(id, nullptr);
  if (s == nullptr) return;
  // From here add_user turns new calls away, and the loop below outlasts those already counted.
  zqvPspLock();
  s->closing = 1;
  zqvPspUnlock();
  while (s->users > 0) sceKernelDelayThread(10000);
  // A paused slot does not drain, so it is not waited for. An unterminated ring holding less than
  // a block does not drain either; call zqvAoWriteTerm before a waiting close.
  while (wait != 0 && s->paused == 0 && s->stored > 0)
    sceKernelWaitEventFlag(ao.event, event_bit(id), EVF_WAIT_OR | EVF_CLEAR_PATTERN, nullptr, nullptr);
  // Holding the semaphore keeps the mixer off the ring while it is freed and the slot changes
  // lists.
  sceKernelWaitSema(ao.semaphore, 1, nullptr);
  zqvMemFree(s->owned);
  // The index is the slot's id and must survive the clearing, which also drops the open bit so
  // that lookups fail.
  const int32_t index = s->link.index;
  zqvSlotUnlink(&s->link);
  memset(s, 0, sizeof *s);
  s->link.index = index;
  zqvSlotAppend(&ao.free, &s->link);
  sceKernelSignalSema(ao.semaphore, 1);
}

void zqvAoCloseAll(int wait) {
  for (int id = 0; id < ao.count; ++id)
    if (lookup(id, nullptr) != nullptr) zqvAoClose(id, wait);
}

// Returns the bytes taken, or -1. Without wait it takes what fits: 1000 bytes offered to 600 free
// return 600. With wait it takes all or refuses, since more than the ring's size could never fit.
int zqvAoWrite(int id, const void* data, int bytes, int wait) {
  ZqvAoSlot* s = lookup(id, "Write");
  if (s == nullptr || !add_user(s)) return -1;
  int result = -1;
  if (s->terminated != 0) {
    ZQV_ERROR(kSource, "already set terminate flags (%d)\n", id);
  } else if (wait != 0 && bytes > static_cast<int>(s->ring_size)) {
    ZQV_ERROR(kSource, "over flow AO data size (%d<%d)\n", static_cast<int>(s->ring_size), bytes);
  } else {
    while (wait != 0 && static_cast<int>(s->ring_size - s->stored) < bytes)
      sceKernelWaitEventFlag(ao.event, event_bit(id), EVF_WAIT_OR | EVF_CLEAR_PATTERN, nullptr, nullptr);
    uint32_t count = bytes > 0 ? static_cast<uint32_t>(bytes) : 0;
    if (count > s->ring_size - s->stored) count = s->ring_size - s->stored;
    const auto* source = static_cast<const uint8_t*>(data);
    uint32_t done = 0;
    // Runs at most twice, the second time after the wrap: 1500 bytes at offset 3000 of a 4000-byte
    // ring go as 1000 at 3000, then 500 at 0.
    while (done < count) {
      uint32_t piece = s->ring_size - s->write_offset;
      if (piece > count - done) piece = count - done;
      // The copy comes before the stored count is raised, so the mixer cannot reach bytes not yet
      // written. Null data leaves the ring bytes as they are but still counts them.
      if (source != nullptr) memcpy(s->ring + s->write_offset, source + done, piece);
      sceKernelWaitSema(ao.semaphore, 1, nullptr);
      s->stored += piece;
      s->write_offset = (s->write_offset + piece) % s->ring_size;
      sceKernelSignalSema(ao.semaphore, 1);
      done += piece;
    }
    result = static_cast<int>(count);
  }
  release_user(s);
  return result;
}

void zqvAoWriteTerm(int id) {
  ZqvAoSlot* s = lookup(id, "WriteTerm");
  if (s == nullptr || !add_user(s)) return;
  // Later writes are refused, and the mixer may now play a last block that is not full.
  s->terminated = 1;
  release_user(s);
}

int zqvAoGetFreeSize(int id) {
  const ZqvAoSlot* s = lookup(id, "GetFreeSize");
  return s != nullptr ? static_cast<int>(s->ring_size - s->stored) : -1;
}

int zqvAoGetLeftSize(int id) {
  const ZqvAoSlot* s = lookup(id, "GetLeftSize");
  return s != nullptr ? static_cast<int>(s->stored) : -1;
}

int64_t zqvAoGetPlaySamples(int id) {
  const ZqvAoSlot* s = lookup(id, "GetPlaySamples");
  if (s == nullptr) return -1;
  // The 64-bit count takes two loads on this 32-bit processor; the semaphore keeps the mixer from
  // changing it between them.
  sceKernelWaitSema(ao.semaphore, 1, nullptr);
  const int64_t played = static_cast<int64_t>(s->played);
  sceKernelSignalSema(ao.semaphore, 1);
  return played;
}

void zqvAoPause(int id, int flag) {
  ZqvAoSlot* s = lookup(id, "Pause");
  if (s == nullptr || !add_user(s)) return;
  s->paused = flag;
  release_user(s);
}

int zqvAoIsPause(int id) {
  const ZqvAoSlot* s = lookup(id, "IsPause");
  return s != nullptr ? s->paused : 0;
}

void zqvAoSetVolume(int id, int left, int right) {
  ZqvAoSlot* s = lookup(id, "SetVolume");
  if (s == nullptr || !add_user(s)) return;
  // Maps 0..128 to 4.12, so 64 gives 2048, half volume, and 128 gives 4096, unchanged.
  s->volume_left = static_cast<int16_t>((left < 0 ? 0 : left > 128 ? 128 : left) * 32);
  s->volume_right = static_cast<int16_t>((right < 0 ? 0 : right > 128 ? 128 : right) * 32);
  release_user(s);
}

void zqvAoSetVolume1f(int id, float left, float right) {
  ZqvAoSlot* s = lookup(id, "SetVolume1f");
  if (s == nullptr || !add_user(s)) return;
  s->volume_left = static_cast<int16_t>((left < 0.0f ? 0.0f : left > 1.0f ? 1.0f : left) * 4096.0f);
  s->volume_right = static_cast<int16_t>((right < 0.0f ? 0.0f : right > 1.0f ? 1.0f : right) * 4096.0f);
  release_user(s);
}

int zqvPspAoMix(int16_t* block, int samples, int untouched) {
  if (ao.slots == nullptr || ao.open.next == &ao.open) return untouched;
  uint32_t woken = 0;
  sceKernelWaitSema(ao.semaphore, 1, nullptr);
  for (ZqvSlotLink* link = ao.open.next; link != &ao.open; link = link->next) {
    auto* s = reinterpret_cast<ZqvAoSlot*>(link);
    // Set for paused and starved slots too, so a close waiting on a slot that has just been paused
    // wakes and gives up.
    woken |= event_bit(s->link.index);
    if (s->paused != 0) continue;
    const uint32_t bytes_per_frame = frame_bytes(s);
    const uint32_t frames_held = s->stored / bytes_per_frame;
    uint32_t frames;
    if (s->terminated != 0) {
      // Rounds up so a broken last frame still leaves the ring: 10 stereo bytes make 3 frames.
      const uint32_t rounded = (s->stored + bytes_per_frame - 1) / bytes_per_frame;
      frames = rounded < static_cast<uint32_t>(samples) ? rounded : static_cast<uint32_t>(samples);
    } else if (frames_held >= static_cast<uint32_t>(samples)) {
      frames = static_cast<uint32_t>(samples);
    } else {
      // Too little data for a whole block stays in the ring until more arrives; 256 stereo frames
      // need 1024 bytes.
      continue;
    }
    const bool unity = s->volume_left == 4096 && s->volume_right == 4096;
    uint32_t offset = s->read_offset;
    for (uint32_t i = 0; i < frames; ++i) {
      int left = static_cast<int16_t>(s->ring[offset] | (s->ring[(offset + 1) % s->ring_size] << 8));
      int right = left;
      if (s->channels == 2)
        right = static_cast<int16_t>(s->ring[(offset + 2) % s->ring_size] |
                                     (s->ring[(offset + 3) % s->ring_size] << 8));
      offset = (offset + bytes_per_frame) % s->ring_size;
      if (!unity) {
        left = (left * s->volume_left) >> 12;
        right = (right * s->volume_right) >> 12;
      }
      // Volume never exceeds 4096, so a single slot fits 16 bits as it is; only sums need
      // saturation.
      if (untouched != 0) {
        block[2 * i] = static_cast<int16_t>(left);
        block[2 * i + 1] = static_cast<int16_t>(right);
      } else {
        block[2 * i] = saturate(block[2 * i] + left);
        block[2 * i + 1] = saturate(block[2 * i + 1] + right);
      }
    }
    // The first slot to write must silence the rest of the block, which holds nothing valid yet:
    // 100 frames of 256 leave 624 bytes to clear.
    if (frames < static_cast<uint32_t>(samples) && untouched != 0)
      memset(block + 2 * frames, 0, (static_cast<uint32_t>(samples) - frames) * 4);
    // Capped because of the rounding above: 3 frames are 12 bytes, but only 10 were stored, and
    // the unsigned count must not pass below zero.
    const uint32_t consumed = frames * bytes_per_frame < s->stored ? frames * bytes_per_frame : s->stored;
    s->stored -= consumed;
    s->played += frames;
    if (frames > 0) s->read_offset = offset;
    untouched = 0;
  }
  sceKernelSignalSema(ao.semaphore, 1);
  // Raised after the semaphore is given back, so a woken writer does not at once block on it.
  if (woken != 0) sceKernelSetEventFlag(ao.event, woken);
  return untouched;
}

}  // extern "C"
