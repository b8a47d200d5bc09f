// Guest entry points of the resource tests: the 64-bit and floating-point operations through
// words, and a sound layer's resource stop that lets go of a test's hold.
#include <stdint.h>

#include "guest_test.h"
#include "sdk/string.h"
#include "sound/zqv/zqvres.h"
#include "sound/zqv/zqvsys.h"

extern "C" {

// The last position or time an operation gave.
int64_t zqv_res_position;
// Operations leave their results in these two variables instead of returning them. The position
// calls and the time-to-position call write only zqv_res_position, while zqv_res_pos_to_time
// writes only this one, so each keeps its value until its own kind of call runs again.
double zqv_res_seconds;
// The sound layer's calls as the resources made them: resource stops (and the reference count
// each found), retunes and the last tuning mode.
int32_t zqv_res_stops, zqv_res_stop_refs, zqv_res_retunes, zqv_res_tune_mode = -1;
// Holds the stop lets go of (one zqvResUseEnd each).
int32_t zqv_res_held;

void zqv_res_sample_pos(int id, int wave, uint32_t low, int32_t high, int flags) {
  // The low word must stay unsigned: it is widened with zeros, so the OR leaves the high word
  // intact. High 1 and low 0x80000000 give 0x180000000; a signed low would be sign-extended and
  // fill the upper half with ones.
  zqv_res_position = zqvResWaveSamplePos(id, wave, static_cast<int64_t>(high) << 32 | low, flags);
}

void zqv_res_time_to_pos(int id, int wave, int map, int flags, uint32_t seconds_bits) {
  float seconds;
  // Copies the bit pattern without converting the number: 0x3F800000 becomes 1.0f, where a cast
  // would give 1065353216.0f.
  memcpy(&seconds, &seconds_bits, sizeof seconds);
  zqv_res_position = zqvResWaveTimeToPos(id, wave, map, flags, seconds);
}

void zqv_res_pos_to_time(int id, int wave, uint32_t samples, int map, int flags) {
  zqv_res_seconds = zqvResWavePosToTime(id, wave, samples, map, flags);
}

// The reference count is read before any hold is let go, so it still includes the test's own
// holds. The loop then counts zqv_res_held down to 0, so with 2 held it makes two zqvResUseEnd
// calls, and a later stop releases nothing unless the test sets the count again.
void zqv_res_test_stop(int32_t id) {
  ++zqv_res_stops;
  zqv_res_stop_refs = zqvResGetRefCount(id);
  for (; zqv_res_held > 0; --zqv_res_held) zqvResUseEnd(id);
}

void zqv_res_test_retune(void) { ++zqv_res_retunes; }

// Keeps only the last mode; a value still at -1 shows that no call came through, provided no mode
// passed is itself -1.
void zqv_res_test_tune_mode(int on) { zqv_res_tune_mode = on; }

// Puts the recording rows in the layer table.
void zqv_res_hook_sounds(void) {
  // The counters above move only for calls made through the table after this has run. The previous
  // entries are overwritten and not kept.
  ZqvLayers.sound_stop_resource = zqv_res_test_stop;
  ZqvLayers.sound_retune = zqv_res_test_retune;
  ZqvLayers.sound_tune_mode = zqv_res_test_tune_mode;
}

// Reads every record of an open resource through the lookups, as the fuzzer asks: waves and
// their markers and positions, region sets region by region, sequences, envelopes,
// configuration texts, and every name through each name operation. The sum of what was read.
uint32_t zqv_res_walk(int id) {
  // Unsigned, so large totals and negative results cast to uint32_t simply wrap modulo 2^32.
  uint32_t sum = 0;
  const int waves = zqvResGetWaveCount(id);
  for (int w = 0; w < waves; ++w) {
    ZqvWaveInfo info;
    sum += static_cast<uint32_t>(zqvResGetWaveInfo(id, w, &info)) + static_cast<uint32_t>(info.length);
    const int markers = zqvResGetWaveMarkerCount(id, w);
    // The cap of 64 bounds the work when a fuzzed image claims a huge marker count.
    for (int m = 0; m < markers && m < 64; ++m) {
      ZqvMarkerInfo marker;
      // The marker's name is looked at only after the lookup reports success, and a marker may
      // have no name.
      if (zqvResGetWaveMarkerInfo(id, w, m, &marker) != 0 && marker.name != nullptr) sum += strlen(marker.name);
    }
    sum += static_cast<uint32_t>(zqvResWaveSamplePos(id, w, 123456789, 0));
    sum += static_cast<uint32_t>(zqvResWaveSamplePos(id, w, 987654321, kZqvPlayWholeLoop));
    sum += static_cast<uint32_t>(zqvResWavePosToTime(id, w, 1000, 1, 0));
    const char* name = zqvResReqToName(id, kZqvReqWave, w, 0);
    if (name != nullptr) sum += strlen(name);
  }
  // With -1 the count serves as the number of sets; with a set index, as the number of sequences
  // in that set.
  for (int set = 0; set < zqvResGetSeqCount(id, -1); ++set) {
    const int count = zqvResGetSeqCount(id, set);
    for (int n = 0; n < count && n < 256; ++n) {
      const ZqvSeqRecord* sequence = zqvResFindSeq(id, set, n);
      if (sequence != nullptr) sum += sequence->length;
      const char* name = zqvResReqToName(id, kZqvReqSequence, set, n);
      if (name != nullptr) sum += strlen(name);
    }
  }
  // A null slot skips the region loop altogether, as its condition tests the slot before reading
  // rgn_count.
  const ZqvResSlot* slot = zqvResLookup(id, nullptr);
  for (int set = 0; slot != nullptr && set < slot->rgnd_count && set < 4096; ++set) {
    int count = 0;
    const ZqvRgnRecord* region = zqvResFindRgn(id, set, &count);
    // The step to the next region also runs after the last one: with a count of 1 zqvResNextRgn is
    // called once and its result is dropped because n has reached the count. A null region ends
    // the set early.
    for (int n = 0; region != nullptr && n < count && n < 256; ++n, region = zqvResNextRgn(id, region))
      sum += region->wave;
    const char* name = zqvResReqToName(id, kZqvReqNote, set, 60);
    if (name != nullptr) sum += strlen(name);
  }
  // No count is asked for here; the first index without a configuration text ends the loop.
  // Envelopes are looked up by the same index, so they are read only as far as the texts go.
  for (int n = 0; n < 4096; ++n) {
    const char* conf = zqvResFindConf(id, n);
    if (conf == nullptr) break;
    sum += strlen(conf) + zqvResFindAdsr(id, n);
  }
  // Static because 4096 pointers take 16 KB at four bytes each, a lot for a thread's stack. This
  // also means two walks must not run at once.
  static const char* names[4096];
  const int named = zqvResPlayName(id, nullptr);
  // The first call passes null to get just the count. The array is handed over only if every name
  // fits: 4096 names fill it exactly, 4097 make this call pass null again.
  const int count = zqvResPlayName(id, named <= 4096 ? names : nullptr);
  for (int n = 0; n < count && n < 4096; ++n) {
    if (names[n] == nullptr) continue;
    int kind, index, entry;
    sum += static_cast<uint32_t>(zqvResNameToReq(id, names[n], &kind, &index, &entry)) + static_cast<uint32_t>(index);
    ZqvNameAttr attr;
    sum += static_cast<uint32_t>(zqvResGetNameAttr(id, names[n], &attr)) + attr.present;
    // Bit 0 of present tells whether the text is there, so the pointer is not followed without it.
    if ((attr.present & 1) != 0) sum += strlen(attr.text);
    sum += static_cast<uint32_t>(zqvResGetTune(id, names[n]));
  }
  sum += static_cast<uint32_t>(zqvResConfName(id, nullptr));
  return sum;
}

void zqv_res_keep(void) {
  // Taking the addresses here references functions that nothing else in the program may call,
  // which keeps them in the linked image. The addresses are reported in array order, so inserting
  // an entry shifts the position of those after it: zqvResOpen comes out first, zqvResClose
  // second.
  void* const entries[] = {
    reinterpret_cast<void*>(zqvResOpen), reinterpret_cast<void*>(zqvResClose),
    reinterpret_cast<void*>(zqvResAttachBody), reinterpret_cast<void*>(zqvResAttachBodyFile),
    reinterpret_cast<void*>(zqvResGetHeader), reinterpret_cast<void*>(zqvResGetBody),
    reinterpret_cast<void*>(zqvResGetResName), reinterpret_cast<void*>(zqvResSetBank),
    reinterpret_cast<void*>(zqvResGetBank), reinterpret_cast<void*>(zqvResGetBankPtr),
    reinterpret_cast<void*>(zqvResSetUserData), reinterpret_cast<void*>(zqvResGetUserData),
    reinterpret_cast<void*>(zqvResFindName), reinterpret_cast<void*>(zqvResFindWave),
    reinterpret_cast<void*>(zqvResFindRgn), reinterpret_cast<void*>(zqvResNextRgn),
    reinterpret_cast<void*>(zqvResFindSeq), reinterpret_cast<void*>(zqvResFindAdsr),
    reinterpret_cast<void*>(zqvResFindConf), reinterpret_cast<void*>(zqvResOfsToData),
    reinterpret_cast<void*>(zqvResUseBegin), reinterpret_cast<void*>(zqvResUseEnd),
    reinterpret_cast<void*>(zqvResSyncUse), reinterpret_cast<void*>(zqvResGetRefCount),
    reinterpret_cast<void*>(zqvResIsClosing), reinterpret_cast<void*>(zqvResReqToName),
    reinterpret_cast<void*>(zqvResNameToReq), reinterpret_cast<void*>(zqvResNameToReqAll),
    reinterpret_cast<void*>(zqvResCanPlay), reinterpret_cast<void*>(zqvResPlayName),
    reinterpret_cast<void*>(zqvResConfName), reinterpret_cast<void*>(zqvResGetNameAttr),
    reinterpret_cast<void*>(zqvResGetNameText), reinterpret_cast<void*>(zqvResGetNameCategory),
    reinterpret_cast<void*>(zqvResGetNameFlag), reinterpret_cast<void*>(zqvResGetTune),
    reinterpret_cast<void*>(zqvResGetWaveCount), reinterpret_cast<void*>(zqvResIsWaveLoop),
    reinterpret_cast<void*>(zqvResGetWaveInfo), reinterpret_cast<void*>(zqvResGetSeqCount),
    reinterpret_cast<void*>(zqvResIsSeqLoop), reinterpret_cast<void*>(zqvResSetCategory),
    reinterpret_cast<void*>(zqvResGetCategory), reinterpret_cast<void*>(zqvResGetWaveMarkerCount),
    reinterpret_cast<void*>(zqvResGetWaveMarkerInfo), reinterpret_cast<void*>(zqvResGetWaveMarkerTop),
    reinterpret_cast<void*>(zqvResGetHeaderSize), reinterpret_cast<void*>(zqvResGetBodySize),
    reinterpret_cast<void*>(zqvResGetInlineBody), reinterpret_cast<void*>(zqvResGetSlotCount),
    reinterpret_cast<void*>(zqvResGetFreeSlotCount), reinterpret_cast<void*>(zqvResGetUsedIds),
    reinterpret_cast<void*>(zqvResFindChunk), reinterpret_cast<void*>(zqv_res_sample_pos),
    reinterpret_cast<void*>(zqv_res_time_to_pos), reinterpret_cast<void*>(zqv_res_pos_to_time),
    reinterpret_cast<void*>(zqv_res_hook_sounds), static_cast<void*>(&zqv_res_position),
    static_cast<void*>(&zqv_res_seconds), static_cast<void*>(&zqv_res_held),
    reinterpret_cast<void*>(zqv_res_walk),
  };
  for (void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
