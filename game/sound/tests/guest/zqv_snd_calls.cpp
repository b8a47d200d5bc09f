// Guest entry points of the sound layer's tests: the update and the float operations with
// their floats as bits, a sound's record and parameter words, and a marker walk over a
// test's markers.
#include <stdint.h>

#include "guest_test.h"
#include "sdk/string.h"
#include "sound/zqv/zqvconf.h"
#include "sound/zqv/zqvport.h"
#include "sound/zqv/zqvres.h"
#include "sound/zqv/zqvsnd_state.h"
#include "sound/zqv/zqvvo.h"

extern "C" {

void zqv_test_callback(int32_t sound, int32_t value);

// Copies the bit pattern instead of converting the number, so 0x3F800000 becomes 1.0f. memcpy does
// this without reading an integer through a float pointer, which the aliasing rules forbid.
static float bits_float(uint32_t bits) {
  float value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

// The reverse of bits_float: 1.0f gives 0x3F800000, so a caller can compare a result exactly, down
// to the last bit.
static uint32_t float_bits(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The time is a float's bit pattern, not a count: half a second is 0x3F000000, while a plain 1
// would be a fraction close to zero.
void zqv_snd_update(uint32_t seconds) { zqvSysUpdate(bits_float(seconds)); }
void zqv_snd_stop_fade(int id, uint32_t seconds) { zqvSndStopFade(id, bits_float(seconds)); }
int zqv_snd_do_fade(int id, int level, uint32_t seconds) { return zqvSndDoFade(id, level, bits_float(seconds)); }
void zqv_snd_stop_all_fade(uint32_t seconds) { zqvSndStopAllFade(bits_float(seconds)); }
void zqv_snd_fade_all(int level, uint32_t seconds) { zqvSndDoFadeAll(level, bits_float(seconds)); }
int zqv_snd_set_pan(int id, uint32_t pan) { return zqvSndSetPr2Pan(id, bits_float(pan)); }
int zqv_snd_set_volume_1f(int id, uint32_t left, uint32_t right) {
  return zqvSndSetVolume1f(id, bits_float(left), bits_float(right));
}
int zqv_snd_set_pitch(int id, uint32_t ratio) { return zqvSndSetPitch(id, bits_float(ratio)); }
uint32_t zqv_snd_fade_pos(int id) { return float_bits(zqvSndGetFadePos(id)); }
// The cast comes before the bits are taken, so the word has the float layout even if the call
// returns another arithmetic type.
uint32_t zqv_snd_total_time(int id) { return float_bits(static_cast<float>(zqvSndGetPlayTotalTime(id))); }

// The slot record of an id (whatever its state), null outside the table.
ZqvSndSlot* zqv_snd_record(int id) { return id >= 0 && id < ZqvSnd.slot_count ? &ZqvSnd.slots[id] : nullptr; }

// Word n of a stage's parameter block.
int zqv_snd_param(int id, int stage, int n) { return zqv_snd_record(id)->params[stage].words[n]; }

// Fields of a record: 0 volume left, 1 right, 2 tuning, 3 fade level, 4 category, 5 play
// flags, 6 back-end handle, 7 stop-fade stage, 8 group.
int zqv_snd_field(int id, int which) {
  // The id has to lie inside the slot table, since all nine fields are read from the record before
  // which is looked at.
  const ZqvSndSlot* s = zqv_snd_record(id);
  // The order of this list is the meaning of which, so a new field goes at the end, with the array
  // size and the limit below raised together.
  const int fields[9] = {s->volume_left, s->volume_right, s->tuning, s->fade_level, s->category,
                         s->play_flags, s->handle, s->stop_fade_stage, s->group};
  // An index outside 0 to 8 gives 0, which a caller can't tell from a field that holds 0.
  return which >= 0 && which < 9 ? fields[which] : 0;
}

// The master pair (0 left, 1 right) and a category's left, right, lowest and highest id.
int zqv_snd_master(int which) { return which == 0 ? ZqvSnd.master_left : ZqvSnd.master_right; }
// Both arguments index directly, so category has to be a valid entry and which has to be 0 to 3;
// 2, for example, gives the lowest id.
int zqv_snd_category(int category, int which) {
  const ZqvSndCategory& c = ZqvSnd.categories[category];
  const int fields[4] = {c.left, c.right, c.lowest, c.highest};
  return fields[which];
}

// Writes the position straight into the record, so a test can place a sound at a sample count
// without running updates up to it.
void zqv_snd_set_played(int id, int32_t samples) { zqv_snd_record(id)->play_position = samples; }

// Ends every unit of the sound's port, as a wave that has played out leaves it.
void zqv_snd_port_done(int id) {
  const int32_t stop_all[1] = {kZqvEvStopAll};
  // The record's handle is taken as a port number here, so the sound has to be one played on a
  // port; for a sequence sound the same field indexes the sequence slots.
  zqvPortCommand(zqv_snd_record(id)->handle, stop_all);
}

void zqv_snd_use_test_callback(int id) { zqvSndSetMarkerCallback(id, zqv_test_callback); }

// Markers at the given positions, walked for the sound; the state word the walk leaves.
ZqvMarker zqv_snd_markers[8];
uint32_t zqv_snd_scan_state;
// The caller fills zqv_snd_markers first, and count may not pass its 8 entries. The walk's own
// result is returned, while its state word stays in zqv_snd_scan_state until the next scan.
int32_t zqv_snd_scan(int id, int32_t loop_start, int32_t loop_end, int count, int32_t position, int32_t advance) {
  // Cleared before each walk, so bits left by an earlier scan can't show up in this one's state.
  zqv_snd_scan_state = 0;
  return zqvSndScanMarkers(id, loop_start, loop_end, zqv_snd_markers, count, position, advance, &zqv_snd_scan_state);
}

// Taking an address makes the linker keep a function even when nothing calls it, and the result
// then lists where each entry is. The words follow the table's order, so an entry put in the
// middle shifts the place of those after it.
void zqv_snd_keep(void) {
  // Functions need reinterpret_cast to become void*, as static_cast doesn't convert function
  // pointers; the marker array and the state word are objects, so static_cast does for them.
  void* const entries[] = {
    reinterpret_cast<void*>(zqv_snd_update), reinterpret_cast<void*>(zqv_snd_stop_fade),
    reinterpret_cast<void*>(zqv_snd_do_fade), reinterpret_cast<void*>(zqv_snd_stop_all_fade),
    reinterpret_cast<void*>(zqv_snd_fade_all), reinterpret_cast<void*>(zqv_snd_set_pan),
    reinterpret_cast<void*>(zqv_snd_set_volume_1f), reinterpret_cast<void*>(zqv_snd_set_pitch),
    reinterpret_cast<void*>(zqv_snd_fade_pos), reinterpret_cast<void*>(zqv_snd_total_time),
    reinterpret_cast<void*>(zqv_snd_record), reinterpret_cast<void*>(zqv_snd_param), reinterpret_cast<void*>(zqv_snd_field),
    reinterpret_cast<void*>(zqv_snd_master), reinterpret_cast<void*>(zqv_snd_category),
    reinterpret_cast<void*>(zqvConfCommand), reinterpret_cast<void*>(zqvConfRunResource),
    reinterpret_cast<void*>(zqvConfRunName), reinterpret_cast<void*>(zqvGetDebugFlag),
    reinterpret_cast<void*>(zqvVoGetCategoryFirst), reinterpret_cast<void*>(zqvVoGetCategoryLast),
    reinterpret_cast<void*>(zqv_snd_set_played), reinterpret_cast<void*>(zqv_snd_port_done),
    reinterpret_cast<void*>(zqv_snd_use_test_callback), reinterpret_cast<void*>(zqv_snd_scan),
    static_cast<void*>(zqv_snd_markers), static_cast<void*>(&zqv_snd_scan_state),
    reinterpret_cast<void*>(zqvSndPlayWave), reinterpret_cast<void*>(zqvSndPlayNote),
    reinterpret_cast<void*>(zqvSndPlaySeq), reinterpret_cast<void*>(zqvSndPlayWaveStream),
    reinterpret_cast<void*>(zqvSndPlaySeqStream), reinterpret_cast<void*>(zqvSndPlayName),
    reinterpret_cast<void*>(zqvSndStop), reinterpret_cast<void*>(zqvSndRelease),
    reinterpret_cast<void*>(zqvSndPause), reinterpret_cast<void*>(zqvSndCancelLock),
    reinterpret_cast<void*>(zqvSndStopName), reinterpret_cast<void*>(zqvSndStopRes),
    reinterpret_cast<void*>(zqvSndStopCategory), reinterpret_cast<void*>(zqvSndPauseAll),
    reinterpret_cast<void*>(zqvSndSetVolume), reinterpret_cast<void*>(zqvSndSetVolumeLevel),
    reinterpret_cast<void*>(zqvSndSetMasterVolume), reinterpret_cast<void*>(zqvSndSetMasterLevel),
    reinterpret_cast<void*>(zqvSndSetCategoryVolume), reinterpret_cast<void*>(zqvSndSetCategoryRange),
    reinterpret_cast<void*>(zqvSndGetCategoryRangeLo), reinterpret_cast<void*>(zqvSndGetCategoryRangeHi),
    reinterpret_cast<void*>(zqvSndGetFadeLevel), reinterpret_cast<void*>(zqvSndSetCategory),
    reinterpret_cast<void*>(zqvSndGetCategory), reinterpret_cast<void*>(zqvSndSetReg),
    reinterpret_cast<void*>(zqvSndGetReg), reinterpret_cast<void*>(zqvSndSetGlobalReg),
    reinterpret_cast<void*>(zqvSndGetGlobalReg), reinterpret_cast<void*>(zqvSndSetBank),
    reinterpret_cast<void*>(zqvSndGetBank), reinterpret_cast<void*>(zqvSndSetChannelVolume),
    reinterpret_cast<void*>(zqvSndGetChannelVolume), reinterpret_cast<void*>(zqvSndGetState),
    reinterpret_cast<void*>(zqvSndGetFreeSlotCount), reinterpret_cast<void*>(zqvSndGetUsedIds),
    reinterpret_cast<void*>(zqvSndGetPlayTotalPos), reinterpret_cast<void*>(zqvSndSetMidiCtrlMarkerRange),
    reinterpret_cast<void*>(zqvSndGetMidiCtrlMarkerRangeLo), reinterpret_cast<void*>(zqvSndSetMidiMsgMarkerRange),
    reinterpret_cast<void*>(zqvSndGetMidiMsgMarkerRangeHi), reinterpret_cast<void*>(zqvSndSetStrBuf),
    reinterpret_cast<void*>(zqvSndGetStrFreeSize), reinterpret_cast<void*>(zqvSndSetSyncMaster),
    reinterpret_cast<void*>(zqvSndGetSyncMaster), reinterpret_cast<void*>(zqvSndSetTuningMode),
    reinterpret_cast<void*>(zqvSndGetName), reinterpret_cast<void*>(zqvSndGetPlayInfo),
    reinterpret_cast<void*>(zqvSndSetDry), reinterpret_cast<void*>(zqvSndSetWet),
  };
  for (void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
