// A sound's registers, banks, markers, stream buffer, sync master, positions and times, and
// the library's global registers.
#include "sound/zqv/zqvbmg.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvres.h"
#include "sound/zqv/zqvsnd_state.h"

namespace {

// Reads and writes the per-sound data that surrounds playback, looking the slot up by id on each
// call and returning a neutral value when there is none. Stream buffers are created and owned
// through the slot, and the write and size calls work on whichever buffer is attached. Marker
// scanning walks the play position through loops and posts a callback for each marker passed.
// Position and time queries combine the stored start and play positions with a rate that depends
// on the sound's kind. Global registers belong to the library and need no sound.
bool bad_register(int reg, int count) {
  if (reg >= 0 && reg < count) return false;
  ZQV_ERROR(kZqvSndSource, "out of range regster (%d)\n", reg);
  return true;
}

// A marker range pair: both given, or the "none" pair.
int set_range(int id, const char* operation, int low, int high, int none, bool controllers) {
  ZqvSndSlot* s = zqvSndLookup(id, operation);
  if (s == nullptr) return 0;
  // One negative end discards both: low 5 with high -1 stores the "none" value twice.
  const bool given = low >= 0 && high >= 0;
  const uint8_t lo = static_cast<uint8_t>(given ? low : none);
  const uint8_t hi = static_cast<uint8_t>(given ? high : none);
  if (controllers) {
    s->ctrl_marker_low = lo;
    s->ctrl_marker_high = hi;
  } else {
    s->msg_marker_low = lo;
    s->msg_marker_high = hi;
  }
  return 1;
}

// The caller's number picks the end: 0 and 1 for messages, 2 and 3 for controllers. An unset pair
// reads back as its "none" value, so -1 only means an unknown sound.
int get_range(int id, const char* operation, int which) {
  const ZqvSndSlot* s = zqvSndLookup(id, operation);
  if (s == nullptr) return -1;
  const uint8_t values[4] = {s->msg_marker_low, s->msg_marker_high, s->ctrl_marker_low, s->ctrl_marker_high};
  return values[which];
}

// The rate a sound's times count in: the wave's, the stream's or 44100; 0 from data gives 0.
double rate_of(const ZqvSndSlot* s) {
  // A wave that cannot be found also gives 0, which zqvSndGetPlayTotalTime turns into a time of 0.
  if (s->kind == kZqvSndWave) {
    const ZqvWaveRecord* w = zqvResFindWave(s->resource, s->index, nullptr);
    return w != nullptr ? static_cast<double>(w->rate) : 0.0;
  }
  // For a streamed wave the entry field holds the sample rate.
  if (s->kind == kZqvSndWaveStream) return static_cast<double>(s->entry);
  return 44100.0;
}

}  // namespace

extern "C" {

// Banks run from 0 to 3. The id is looked up first, so the bank number is judged only for a sound
// that exists.
int zqvSndSetBank(int id, int bank, int resource) {
  ZqvSndSlot* s = zqvSndLookup(id, "SetBank");
  if (s == nullptr || bad_register(bank, 4)) return 0;
  s->banks[bank] = static_cast<int16_t>(resource);
  return 1;
}

int zqvSndGetBank(int id, int bank) {
  const ZqvSndSlot* s = zqvSndLookup(id, "GetBank");
  if (s == nullptr || bad_register(bank, 4)) return -1;
  return s->banks[bank];
}

int zqvSndSetReg(int id, int reg, int value) {
  ZqvSndSlot* s = zqvSndLookup(id, "SetReg");
  if (s == nullptr || bad_register(reg, 8)) return 0;
  s->registers[reg] = value;
  return 1;
}

// An unknown sound reads as 0 and a bad register as -1, and a register may hold either value
// itself.
int zqvSndGetReg(int id, int reg) {
  const ZqvSndSlot* s = zqvSndLookup(id, "GetReg");
  if (s == nullptr) return 0;
  if (bad_register(reg, 8)) return -1;
  return s->registers[reg];
}

int zqvSndSetGlobalReg(int reg, int value) {
  if (reg < 0 || reg >= kZqvGlobalRegs) {
    ZQV_ERROR(kZqvSndSource, "out of range reg (%d)\n", reg);
    return 0;
  }
  ZqvSnd.global_regs[reg] = value;
  return 1;
}

// A bad register reads as 0, unlike the per-sound registers.
int zqvSndGetGlobalReg(int reg) {
  if (reg < 0 || reg >= kZqvGlobalRegs) {
    ZQV_ERROR(kZqvSndSource, "out of range reg (%d)\n", reg);
    return 0;
  }
  return ZqvSnd.global_regs[reg];
}

// Hands back the callback it replaces so that a caller can restore it later; null means there was
// none or the sound is unknown.
ZqvCallback zqvSndSetMarkerCallback(int id, ZqvCallback function) {
  ZqvSndSlot* s = zqvSndLookup(id, "SetMarkerCallback");
  if (s == nullptr) return nullptr;
  const ZqvCallback previous = s->marker_callback;
  s->marker_callback = function;
  return previous;
}

ZqvCallback zqvSndGetMarkerCallback(int id) {
  const ZqvSndSlot* s = zqvSndLookup(id, "GetMarkerCallback");
  return s != nullptr ? s->marker_callback : nullptr;
}

// The callback is handed to zqvCbPost with the sound's id and the marker number, not called
// directly from here. Without a callback the marker is dropped.
void zqvSndPostMarker(int id, int32_t marker) {
  const ZqvSndSlot* s = zqvSndLookup(id, nullptr);
  if (s != nullptr && s->marker_callback != nullptr) zqvCbPost(0, 0, s->marker_callback, id, marker);
}

// A cleared message range is stored as 0 and 0, while a cleared controller range is 255 and 255.
int zqvSndSetMidiMsgMarkerRange(int id, int low, int high) {
  return set_range(id, "SetMidiMsgMarkerRange", low, high, 0, false);
}
int zqvSndGetMidiMsgMarkerRangeLo(int id) { return get_range(id, "GetMidiMsgMarkerRangeLo", 0); }
int zqvSndGetMidiMsgMarkerRangeHi(int id) { return get_range(id, "GetMidiMsgMarkerRangeHi", 1); }
int zqvSndSetMidiCtrlMarkerRange(int id, int low, int high) {
  return set_range(id, "SetMidiCtrlMarkerRange", low, high, 255, true);
}
int zqvSndGetMidiCtrlMarkerRangeLo(int id) { return get_range(id, "GetMidiCtrlMarkerRangeLo", 2); }
int zqvSndGetMidiCtrlMarkerRangeHi(int id) { return get_range(id, "GetMidiCtrlMarkerRangeHi", 3); }

// The advance is walked in pieces that end at the loop end; a piece that reaches it goes on
// from the loop start. A loop of no length is no loop, so the walk always moves on.
int32_t zqvSndScanMarkers(int id, int32_t loop_start, int32_t loop_end, const ZqvMarker* markers, int count,
                          int32_t position, int32_t advance, uint32_t* state) {
  // With a loop from 100 to 200, position 180 and advance 50, the first piece covers 180 to 199
  // and jumps back to 100. The second covers 100 to 129, and 130 is returned.
  const bool loops = !(loop_start == 0 && loop_end == 0) && loop_end > loop_start;
  while (advance > 0) {
    int32_t piece = advance;
    // Only a position before the loop end is cut short; one already at or past it runs straight
    // on.
    if (loops && position < loop_end && position + piece >= loop_end) piece = loop_end - position;
    // The window includes its start but not its end, so scans that follow on from each other do
    // not post a marker twice. A marker exactly on the loop end is not posted by a pass that jumps
    // back.
    for (int n = 0; markers != nullptr && n < count; ++n)
      if (markers[n].position >= position && markers[n].position < position + piece) zqvSndPostMarker(id, n);
    position += piece;
    advance -= piece;
    if (loops && position == loop_end) {
      position = loop_start;
      // The bit is only ever raised here; clearing it is up to the caller.
      if (state != nullptr) *state |= kZqvSndLoopPassed;
    }
  }
  return position;
}

// The old buffer is freed and the slot set to -1 before anything else, so a failed creation leaves
// the sound without a buffer, not with a stale number. A size of zero or less just detaches the
// buffer and counts as success.
int zqvSndSetStrBufCB(int id, void* memory, int32_t size, void (*release)(void* memory, int32_t size)) {
  ZqvSndSlot* s = zqvSndLookup(id, "SetStrBufCB");
  if (s == nullptr) return 0;
  if (s->stream_buffer >= 0) zqvBmgFree(s->stream_buffer);
  s->stream_buffer = -1;
  if (size <= 0) return 1;
  const int buffer = zqvBmgCreate(memory, size, release);
  if (buffer < 0) return 0;
  const ZqvSndKindOps* ops = static_cast<const ZqvSndKindOps*>(s->kind_ops);
  // Kinds without a geometry operation, such as notes and sequences, skip the alignment step. It
  // is done before the buffer number is stored in the slot.
  if (ops->geometry != nullptr) {
    int32_t alignment = 0, block = 0;
    ops->geometry(s, &alignment, &block);
    zqvBmgAlignBuf(buffer, alignment, block);
  }
  s->stream_buffer = static_cast<int16_t>(buffer);
  return 1;
}

int zqvSndSetStrBuf(int id, void* memory, int32_t size) { return zqvSndSetStrBufCB(id, memory, size, nullptr); }

// The callback is registered on the buffer and not kept in the slot, so a buffer must be attached
// first. zqvSndSetStrBufCB does not carry it over to a replacement. The threshold comes before the
// user value in the inner call, the reverse of the order here.
int zqvSndSetStrLowBufCB(int id, void (*callback)(int32_t, int32_t), int32_t user, int32_t threshold) {
  ZqvSndSlot* s = zqvSndLookup(id, "SetStrLowBufCB");
  if (s == nullptr || s->stream_buffer < 0) return 0;
  zqvBmgSetLowBufCallback(s->stream_buffer, callback, id, threshold, user);
  return 1;
}

// Returns what zqvBmgWrite reports, or 0 when there is no sound or no buffer, so a caller can keep
// count of what was taken.
int32_t zqvSndWriteStrData(int id, const void* data, int32_t bytes) {
  const ZqvSndSlot* s = zqvSndLookup(id, "WriteStrData");
  return s != nullptr && s->stream_buffer >= 0 ? zqvBmgWrite(s->stream_buffer, data, bytes) : 0;
}

int zqvSndWriteStrTerm(int id) {
  const ZqvSndSlot* s = zqvSndLookup(id, "WriteStrTerm");
  if (s == nullptr || s->stream_buffer < 0) return 0;
  zqvBmgWriteTerm(s->stream_buffer);
  return 1;
}

// -1 means an unknown sound, while 0 means a full buffer or none attached.
int32_t zqvSndGetStrFreeSize(int id) {
  const ZqvSndSlot* s = zqvSndLookup(id, "GetStrFreeSize");
  if (s == nullptr) return -1;
  return s->stream_buffer >= 0 ? zqvBmgGetFree(s->stream_buffer) : 0;
}

int32_t zqvSndGetStrLeftSize(int id) {
  const ZqvSndSlot* s = zqvSndLookup(id, "GetStrLeftSize");
  if (s == nullptr) return -1;
  return s->stream_buffer >= 0 ? zqvBmgGetLeft(s->stream_buffer) : 0;
}

int zqvSndSetSyncMaster(int id, int master) {
  ZqvSndSlot* s = zqvSndLookup(id, "SetSyncMaster");
  if (s == nullptr) return 0;
  s->sync_master = static_cast<int16_t>(master);
  return 1;
}

int zqvSndGetSyncMaster(int id) {
  const ZqvSndSlot* s = zqvSndLookup(id, "GetSyncMaster");
  return s != nullptr ? s->sync_master : -1;
}

int zqvSndGetSyncSignalCount(int id) {
  const ZqvSndSlot* s = zqvSndLookup(id, "GetSyncSignalCount");
  return s != nullptr ? s->sync_signals : 0;
}

int zqvSndGetSyncSignal(int id) { return zqvSndGetSyncSignalCount(id); }

// Applies to plain waves; other kinds are ignored without a message. The position is handed over
// when the port is opened, so it has to be set before the sound starts.
void zqvSndSetPlayStartPos(int id, int64_t samples) {
  ZqvSndSlot* s = zqvSndLookup(id, "SetPlayStartPos");
  if (s == nullptr || s->kind != kZqvSndWave) return;
  s->start_position = static_cast<int32_t>(zqvResWaveSamplePos(s->resource, s->index, samples, s->play_flags));
}

void zqvSndSetPlayStartTime(int id, float seconds) {
  ZqvSndSlot* s = zqvSndLookup(id, "SetPlayStartTime");
  if (s == nullptr || s->kind != kZqvSndWave) return;
  s->start_position = static_cast<int32_t>(zqvResWaveTimeToPos(s->resource, s->index, 1, s->play_flags, seconds));
}

// The stored position is the one last read by update_port, so it is only as fresh as that update.
// Waves pass it through zqvResWaveSamplePos, streamed waves return it raw, and other kinds give 0.
int64_t zqvSndGetPlayCurPos(int id) {
  const ZqvSndSlot* s = zqvSndLookup(id, "GetPlayCurPos");
  if (s == nullptr) return 0;
  if (s->kind == kZqvSndWave) return zqvResWaveSamplePos(s->resource, s->index, s->play_position, s->play_flags);
  return s->kind == kZqvSndWaveStream ? s->play_position : 0;
}

float zqvSndGetPlayCurTime(int id) {
  const ZqvSndSlot* s = zqvSndLookup(id, "GetPlayCurTime");
  if (s == nullptr) return 0.0f;
  if (s->kind == kZqvSndWave)
    return static_cast<float>(zqvResWavePosToTime(s->resource, s->index, s->play_position, 1, s->play_flags));
  // A streamed wave with no positive rate gives 0, which avoids dividing by zero.
  if (s->kind != kZqvSndWaveStream || s->entry <= 0) return 0.0f;
  // Divided as doubles before narrowing to float, so long streams lose less precision: 22050 at a
  // rate of 44100 gives 0.5.
  return static_cast<float>(static_cast<double>(s->play_position) / s->entry);
}

// The distance from the start position, without the wave lookup that zqvSndGetPlayCurPos applies.
int64_t zqvSndGetPlayTotalPos(int id) {
  const ZqvSndSlot* s = zqvSndLookup(id, "GetPlayTotalPos");
  return s != nullptr ? s->play_position - s->start_position : 0;
}

// From position 44100 to 88200 at a rate of 44100 is 1.0 second.
double zqvSndGetPlayTotalTime(int id) {
  const ZqvSndSlot* s = zqvSndLookup(id, "GetPlayTotalTime");
  if (s == nullptr) return 0.0;
  const double rate = rate_of(s);
  return rate > 0.0 ? static_cast<double>(s->play_position - s->start_position) / rate : 0.0;
}

// Any output pointer may be null when the caller does not need that value. For an unknown id none
// of them is written.
int zqvSndGetPlayInfo(int id, int* kind, int* resource, int* index, int* entry, int* flags) {
  const ZqvSndSlot* s = zqvSndLookup(id, "GetPlayInfo");
  if (s == nullptr) return 0;
  if (kind != nullptr) *kind = s->kind;
  if (resource != nullptr) *resource = s->resource;
  if (index != nullptr) *index = s->index;
  if (entry != nullptr) *entry = s->entry;
  if (flags != nullptr) *flags = s->play_flags;
  return 1;
}

// Returns the name held by the slot, not a copy.
const char* zqvSndGetName(int id) {
  const ZqvSndSlot* s = zqvSndLookup(id, "GetName");
  return s != nullptr ? s->name : nullptr;
}

// An unknown id reads as 0, with no bits set.
uint32_t zqvSndGetState(int id) {
  const ZqvSndSlot* s = zqvSndLookup(id, nullptr);
  return s != nullptr ? s->link.state : 0;
}

}  // extern "C"
