/*
 * Runs a fixed pool of ring buffers in which an id is an index into the slot array. A buffer takes
 * its memory from the caller, from an allocation of its own, or from the end of a parent's ring.
 * Writers fill at the head and commit, readers take from the tail and consume, and the fill count
 * tells a full ring from an empty one when head and tail meet. References keep a buffer alive: the
 * last free returns its slot to the free list, then drops the reference it held on its parent.
 * zqvBmgInit has to succeed first.
 */
#include "sound/zqv/zqvbmg.h"

#include "sdk/string.h"
#include "sound/zqv/zqvpsp.h"

namespace {

constexpr char kSource[] = "zqvbmg.cpp";

// The two links are heads of circular lists, so a list is empty when next points back at its own
// head. A null slots pointer means the layer is down, and lookup then rejects every id.
struct BmgState {
  uint32_t initialised;
  ZqvSlotLink used;
  ZqvSlotLink free;
  ZqvBmgSlot* slots;
  int32_t count;
};

BmgState bmg;

// The slot rule: a known id of a slot in use; an operation name makes a miss a warning.
ZqvBmgSlot* lookup(int id, const char* operation) {
  if (bmg.slots != nullptr && id >= 0 && id < bmg.count && (bmg.slots[id].link.state & 1) != 0)
    return &bmg.slots[id];
  if (operation != nullptr) ZQV_WARNING(kSource, "zqvBmg%s unknown ID (%d)\n", operation, id);
  return nullptr;
}

int32_t positive(int32_t value) { return value > 0 ? value : 0; }
int32_t smaller(int32_t a, int32_t b) { return a < b ? a : b; }
// An offset of the ring taken modulo its size; an empty ring has only offset 0.
int32_t ring_offset(const ZqvBmgSlot* s, int32_t offset) {
  if (s->size <= 0) return 0;
  // The remainder keeps the sign of the offset: with size 100, offset -30 gives -30, which becomes
  // 70.
  const int32_t wrapped = offset % s->size;
  return wrapped < 0 ? wrapped + s->size : wrapped;
}

int32_t free_bytes(const ZqvBmgSlot* s) { return positive(s->size - s->fill); }
// Bytes writable in one piece from the head, stopping at the ring's end or at the tail. With size
// 100, head 80 and fill 50, 50 bytes are free but only 20 come before the wrap.
int32_t linear_free(const ZqvBmgSlot* s) { return smaller(positive(s->size - s->head), free_bytes(s)); }
int32_t linear_left(const ZqvBmgSlot* s) { return smaller(positive(s->size - s->tail), s->fill); }
int32_t linear_left_at(const ZqvBmgSlot* s, int32_t k) {
  return smaller(s->size - ring_offset(s, s->tail + k), s->fill - k);
}

// Returns how much was accepted. As n is at most the ring size, one subtraction is enough to wrap:
// size 100, head 90, n 30 gives 120, then 20.
int32_t commit(ZqvBmgSlot* s, int32_t n) {
  n = n < 0 ? 0 : smaller(n, free_bytes(s));
  if (n > 0) {
    zqvPspLock();
    s->head += n;
    if (s->head >= s->size) s->head -= s->size;
    s->fill += n;
    zqvPspUnlock();
  }
  return n;
}

void low_buffer_check(ZqvBmgSlot* s) {
  // A non-zero in_callback stops recursion when the callback itself consumes from this buffer. The
  // threshold is inclusive, so 0 fires on an empty ring.
  if (s->in_callback > 0 || s->low_callback == nullptr || s->fill > s->low_threshold) return;
  zqvPspLock();
  ++s->in_callback;
  zqvPspUnlock();
  // Called with the lock released; only the nesting counter is changed under it.
  s->low_callback(s->low_argument, s->low_value);
  zqvPspLock();
  --s->in_callback;
  zqvPspUnlock();
}

int32_t consume(ZqvBmgSlot* s, int32_t n) {
  n = n < 0 ? 0 : smaller(n, s->fill);
  if (n > 0) {
    zqvPspLock();
    s->tail += n;
    if (s->tail >= s->size) s->tail -= s->size;
    s->fill -= n;
    zqvPspUnlock();
  }
  // Runs even when nothing was consumed, so zqvBmgDecBuf with 0 can still trigger the callback.
  low_buffer_check(s);
  return n;
}

// Works from the raw region, not the current start, so repeated calls do not add up. Base 0x1004,
// raw size 1000, alignment 64 and granularity 256 give start 0x1040, 940 bytes left and a size of
// 768. Head, tail and fill are not adjusted, so align before the first write.
void align(ZqvBmgSlot* s, int32_t alignment, int32_t granularity) {
  uintptr_t start = reinterpret_cast<uintptr_t>(s->raw_base);
  if (alignment > 0) {
    const uintptr_t a = static_cast<uintptr_t>(alignment);
    start = (start + a - 1) / a * a;
  }
  int32_t size = static_cast<int32_t>(reinterpret_cast<uintptr_t>(s->raw_base) + s->raw_size - start);
  if (granularity > 0 && size > 0) size -= size % granularity;
  s->start = reinterpret_cast<uint8_t*>(start);
  s->size = positive(size);  // an alignment past the region's end leaves an empty ring
  s->start_alignment = alignment;
  s->size_granularity = granularity;
}

// For a slot that create has unlinked from the free list but not yet put on the used list, so
// there is nothing to unlink here.
void give_back(ZqvBmgSlot* s) {
  zqvPspLock();
  zqvSlotAppend(&bmg.free, &s->link);
  zqvPspUnlock();
}

int create(int parent_id, void* memory, int32_t size, ZqvBmgReleaseFunc release) {
  // Rejects an oversized request before a slot is taken. An unknown parent passes here and is
  // reported by zqvBmgLock below.
  if (parent_id >= 0) {
    const ZqvBmgSlot* parent = lookup(parent_id, nullptr);
    if (parent != nullptr && parent->size < size) {
      ZQV_ERROR(kSource, "failed to allocate stream buffer\n");
      return -1;
    }
  }
  zqvPspLock();
  ZqvSlotLink* link = bmg.free.next;
  const bool found = bmg.slots != nullptr && link != &bmg.free;
  if (found) zqvSlotUnlink(link);
  zqvPspUnlock();
  if (!found) {
    ZQV_WARNING(kSource, "empty buffer slot (%X,%d)\n",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(memory)), size);
    return -1;
  }
  // The cast relies on link being the first member of ZqvBmgSlot.
  auto* s = reinterpret_cast<ZqvBmgSlot*>(link);
  void* owned = nullptr;
  if (parent_id < 0) {
    if (memory == nullptr) {
      owned = zqvMemAlloc(static_cast<uint32_t>(positive(size)), 0);
      if (owned == nullptr) {
        ZQV_WARNING(kSource, "can't allocate buffer (%d)\n", size);
        give_back(s);
        return -1;
      }
      memory = owned;
    }
  } else {
    // The sub buffer keeps this reference on its parent for its whole life; release_walk drops it,
    // and so does the failure path below.
    if (zqvBmgLock(parent_id) == 0) {
      give_back(s);
      return -1;
    }
    ZqvBmgSlot* parent = &bmg.slots[parent_id];
    const bool used = parent->fill > 0;
    if (used || parent->size < size) {
      if (used) ZQV_ERROR(kSource, "sub buffer was already used\n");
      else ZQV_ERROR(kSource, "can't allocate sub buffer (%d)\n", size);
      zqvBmgFree(parent_id);
      give_back(s);
      return -1;
    }
    // The sub buffer is cut from the end: an unaligned parent of 1000 bytes giving up 200 keeps
    // 800, and the sub buffer begins at its offset 800. A later one is cut below that.
    parent->raw_size -= size;
    parent->size -= size;
    memory = parent->start + parent->size;
    if (parent->start_alignment != 0 || parent->size_granularity != 0)
      align(parent, parent->start_alignment, parent->size_granularity);
  }
  // Clearing the slot would wipe its index, which is the id handed to callers.
  const int32_t index = s->link.index;
  *s = {};
  s->link.index = index;
  s->references = 1;
  s->parent = static_cast<int16_t>(parent_id < 0 ? -1 : parent_id);
  s->owned = owned;
  s->raw_base = static_cast<uint8_t*>(memory);
  s->start = s->raw_base;
  // raw_size shrinks when sub buffers are cut off, while creation_size keeps the original figure
  // for the release callback.
  s->raw_size = s->creation_size = s->size = size;
  s->release = release;
  s->low_argument = -1;
  s->low_threshold = -1;
  // From here lookup accepts the id, so the fields above are filled in first.
  s->link.state = 1;
  zqvPspLock();
  zqvSlotAppend(&bmg.used, &s->link);
  zqvPspUnlock();
  return index;
}

// Drops one reference and, if it was the last, goes on to the parent. A parent with one sub buffer
// has two references: freeing the parent first leaves it alive until the sub buffer is freed too.
void release_walk(int id, const char* operation) {
  for (;;) {
    ZqvBmgSlot* s = lookup(id, operation);
    // Only the id the caller passed is worth a warning, not a parent reached later.
    operation = nullptr;
    if (s == nullptr) return;
    zqvPspLock();
    if (--s->references > 0) {
      zqvPspUnlock();
      return;
    }
    s->link.state = 0;
    // Copied out under the lock, because once the slot is on the free list another create may
    // overwrite it.
    void* owned = s->owned;
    const ZqvBmgReleaseFunc release = s->release;
    void* base = s->raw_base;
    const int32_t size = s->creation_size;
    const int parent = s->parent;
    zqvSlotUnlink(&s->link);
    zqvSlotAppend(&bmg.free, &s->link);
    zqvPspUnlock();
    if (owned != nullptr) {
      zqvMemFree(owned);
      // The callback gets a null base when the memory was allocated here, since it has just been
      // freed.
      base = nullptr;
    }
    if (release != nullptr) release(base, size);
    if (parent < 0) return;
    id = parent;
  }
}

}  // namespace

extern "C" {

int zqvBmgInit(const char* text) {
  bmg = {};
  zqvConfGetInt(text, "zqv-bmg-nslot", &bmg.count, 32);
  if (bmg.count < 0) bmg.count = 0;
  bmg.slots = static_cast<ZqvBmgSlot*>(zqvMemAllocArray(static_cast<uint32_t>(bmg.count), sizeof(ZqvBmgSlot), 1));
  // A cleared state makes later lookups and creates fail and zqvBmgTerm return at once.
  if (bmg.slots == nullptr) {
    bmg = {};
    return 0;
  }
  zqvSlotListMake(&bmg.used);
  zqvSlotListMake(&bmg.free);
  zqvSlotListInit(&bmg.free, bmg.slots, bmg.count, sizeof(ZqvBmgSlot));
  bmg.initialised = 1;
  return 1;
}

// Rereads the first used slot on each pass, because one free drops just one reference: a buffer
// with three needs three passes. Release callbacks run from here, before the slot array goes.
void zqvBmgTerm(void) {
  if (bmg.initialised == 0) return;
  while (bmg.used.next != &bmg.used) zqvBmgFree(bmg.used.next->index);
  zqvMemFree(bmg.slots);
  bmg = {};
}

// A null memory pointer makes the layer allocate size bytes itself. Returns the id, or -1 on
// failure.
int zqvBmgCreate(void* memory, int32_t size, ZqvBmgReleaseFunc release) {
  return create(-1, memory, size, release);
}

int zqvBmgCreateSub(int parent, int32_t size) {
  if (parent >= 0) return create(parent, nullptr, size, nullptr);
  zqvBmgLock(parent);  // an unknown parent: the lock's warning
  return -1;
}

// Each successful lock needs a matching zqvBmgFree.
int zqvBmgLock(int id) {
  ZqvBmgSlot* s = lookup(id, "Lock");
  if (s == nullptr) return 0;
  zqvPspLock();
  ++s->references;
  zqvPspUnlock();
  return 1;
}

void zqvBmgFree(int id) { release_walk(id, "Free"); }

void zqvBmgAlignBuf(int id, int32_t alignment, int32_t granularity) {
  if (ZqvBmgSlot* s = lookup(id, "AlignBuf")) align(s, alignment, granularity);
}

void* zqvBmgGetBuf(int id) {
  const ZqvBmgSlot* s = lookup(id, "GetBuf");
  return s != nullptr ? s->start : nullptr;
}

int32_t zqvBmgGetSize(int id) {
  const ZqvBmgSlot* s = lookup(id, "GetSize");
  return s != nullptr ? s->size : 0;
}

int32_t zqvBmgGetRefCount(int id) {
  const ZqvBmgSlot* s = lookup(id, "GetRefCount");
  return s != nullptr ? s->references : 0;
}

// For writers that put their bytes at the head themselves. Unlike zqvBmgWrite it does not set
// wrote_data.
int32_t zqvBmgIncBuf(int id, int32_t n) {
  ZqvBmgSlot* s = lookup(id, "IncBuf");
  return s != nullptr ? commit(s, n) : 0;
}

int32_t zqvBmgDecBuf(int id, int32_t n) {
  ZqvBmgSlot* s = lookup(id, "DecBuf");
  return s != nullptr ? consume(s, n) : 0;
}

void* zqvBmgGetHead(int id) {
  const ZqvBmgSlot* s = lookup(id, "GetHead");
  return s != nullptr ? s->start + s->head : nullptr;
}

void* zqvBmgGetTail(int id) {
  const ZqvBmgSlot* s = lookup(id, "GetTail");
  return s != nullptr ? s->start + s->tail : nullptr;
}

void* zqvBmgGetHeadOfs(int id, int32_t k) {
  const ZqvBmgSlot* s = lookup(id, "GetHeadOfs");
  return s != nullptr ? s->start + ring_offset(s, s->head + k) : nullptr;
}

void* zqvBmgGetTailOfs(int id, int32_t k) {
  const ZqvBmgSlot* s = lookup(id, "GetTailOfs");
  return s != nullptr ? s->start + ring_offset(s, s->tail + k) : nullptr;
}

int32_t zqvBmgGetFree(int id) {
  const ZqvBmgSlot* s = lookup(id, "GetFree");
  return s != nullptr ? free_bytes(s) : 0;
}

int32_t zqvBmgGetLinearFree(int id) {
  const ZqvBmgSlot* s = lookup(id, "GetLinearFree");
  return s != nullptr ? linear_free(s) : 0;
}

int32_t zqvBmgGetLeft(int id) {
  const ZqvBmgSlot* s = lookup(id, "GetLeft");
  return s != nullptr ? s->fill : 0;
}

int32_t zqvBmgGetLinearLeft(int id) {
  const ZqvBmgSlot* s = lookup(id, "GetLinearLeft");
  return s != nullptr ? linear_left(s) : 0;
}

// The result is not clamped at zero: with fill 30 and k 40 it is -10 or less, so treat anything
// not positive as no data.
int32_t zqvBmgGetLinearLeftAt(int id, int32_t k) {
  const ZqvBmgSlot* s = lookup(id, "GetLinearLeft");
  return s != nullptr ? linear_left_at(s, k) : 0;
}

// Takes two passes across the wrap: size 100, head 90, fill 50 and length 30 copy 10 bytes, then
// 20 at the start. Returns a short count when the ring fills up.
int32_t zqvBmgWrite(int id, const void* data, int32_t length) {
  ZqvBmgSlot* s = lookup(id, "Write");
  if (s == nullptr) return 0;
  const auto* bytes = static_cast<const uint8_t*>(data);
  int32_t copied = 0;
  while (copied < length) {
    const int32_t piece = smaller(linear_free(s), length - copied);
    if (piece <= 0) break;
    // The bytes are in place before commit raises the fill that readers go by.
    memcpy(s->start + s->head, bytes + copied, static_cast<size_t>(piece));
    commit(s, piece);
    s->wrote_data = 1;
    copied += piece;
  }
  return copied;
}

int32_t zqvBmgRead(int id, void* out, int32_t length) {
  ZqvBmgSlot* s = lookup(id, "Read");
  if (s == nullptr) return 0;
  auto* bytes = static_cast<uint8_t*>(out);
  int32_t copied = 0;
  while (copied < length) {
    const int32_t piece = smaller(linear_left(s), length - copied);
    if (piece <= 0) break;
    memcpy(bytes + copied, s->start + s->tail, static_cast<size_t>(piece));
    // May run the low-buffer callback, and if that refills the ring the next pass carries on with
    // the new data.
    consume(s, piece);
    copied += piece;
  }
  return copied;
}

// Peeks: the tail stays put and no callback runs. Size 100, tail 90, fill 30, offset 5 and length
// 20 copy 5 bytes up to the end, then 15 from the start.
int32_t zqvBmgReadAt(int id, int32_t offset, void* out, int32_t length) {
  const ZqvBmgSlot* s = lookup(id, "Read");
  if (s == nullptr) return 0;
  auto* bytes = static_cast<uint8_t*>(out);
  int32_t copied = 0;
  while (copied < length) {
    const int32_t piece = smaller(linear_left_at(s, offset + copied), length - copied);
    if (piece <= 0) break;
    memcpy(bytes + copied, s->start + ring_offset(s, s->tail + offset + copied),
           static_cast<size_t>(piece));
    copied += piece;
  }
  return copied;
}

void zqvBmgWriteTerm(int id) {
  if (ZqvBmgSlot* s = lookup(id, "WriteTerm")) s->write_terminated = 1;
}

// An unknown id also gives 0, so waiting for 1 on a freed buffer does not end.
int zqvBmgIsFinished(int id) {
  const ZqvBmgSlot* s = lookup(id, "IsFinished");
  return s != nullptr && s->write_terminated != 0 && s->fill <= 0 ? 1 : 0;
}

int zqvBmgIsWriteTerm(int id) {
  const ZqvBmgSlot* s = lookup(id, "IsWriteTerm");
  return s != nullptr ? s->write_terminated : 0;
}

int zqvBmgIsWroteData(int id) {
  const ZqvBmgSlot* s = lookup(id, "IsWroteData");
  return s != nullptr ? s->wrote_data : 0;
}

void zqvBmgSetLowBufCallback(int id, ZqvBmgLowBufFunc callback, int32_t argument,
                             int32_t threshold, int32_t value) {
  ZqvBmgSlot* s = lookup(id, "SetLowBufCallback");
  if (s == nullptr) return;
  zqvPspLock();
  s->low_callback = callback;
  s->low_argument = argument;
  s->low_threshold = threshold < 0 ? 0 : smaller(threshold, s->size);
  s->low_value = value;
  zqvPspUnlock();
  // A ring already at or below the threshold, such as a new empty one, calls back before this
  // function returns.
  low_buffer_check(s);
}

// Claims the buffer's raw region unless a flagged buffer overlaps it; the buffer itself and its
// parent do not count. Test and flag share one lock, so two overlapping claims cannot both win.
int zqvBmgPollUsing(int id) {
  ZqvBmgSlot* s = lookup(id, "PollUsing");
  if (s == nullptr) return 0;
  const uintptr_t begin = reinterpret_cast<uintptr_t>(s->raw_base);
  const uintptr_t end = begin + static_cast<uintptr_t>(positive(s->raw_size));
  int answer = 1;
  zqvPspLock();
  for (ZqvSlotLink* link = bmg.used.next; link != &bmg.used; link = link->next) {
    const auto* other = reinterpret_cast<const ZqvBmgSlot*>(link);
    if (other == s || other->link.index == s->parent || other->using_flag == 0) continue;
    const uintptr_t other_begin = reinterpret_cast<uintptr_t>(other->raw_base);
    const uintptr_t other_end = other_begin + static_cast<uintptr_t>(positive(other->raw_size));
    // The ranges are half open, so regions that merely touch do not clash.
    if (other_begin < end && begin < other_end) {
      answer = 0;
      break;
    }
  }
  if (answer != 0) s->using_flag = 1;
  zqvPspUnlock();
  return answer;
}

int zqvBmgIsUsing(int id) {
  const ZqvBmgSlot* s = lookup(id, "IsUsing");
  return s != nullptr ? s->using_flag : 0;
}

// Without slots the list heads were never set up and cannot be walked.
int zqvBmgUsedIds(int32_t* out) { return bmg.slots != nullptr ? zqvSlotListIds(&bmg.used, out) : 0; }

int zqvBmgFreeIds(int32_t* out) { return bmg.slots != nullptr ? zqvSlotListIds(&bmg.free, out) : 0; }

}  // extern "C"
