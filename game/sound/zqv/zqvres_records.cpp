// The resources' records: waves (and the built-in noise waves), region sets, sequences,
// envelopes, configuration texts and wave markers, and positions and times within a wave.
#include "sdk/string.h"
#include "sound/zqv/zqvres.h"

namespace {

// The one record every built-in noise wave resolves to; its clock is set at each lookup.
ZqvWaveRecord noise_wave;

uint32_t word_at(const uint8_t* at) {
  uint32_t value;
  memcpy(&value, at, sizeof value);
  return value;
}

// Ids -1000 to -936 give built-in noise for any resource, with param1 running from 0 to 64; they
// share one record, so a returned pointer shows the values of the latest noise lookup. Other ids
// index the 56-byte records after the 8-byte chunk header: wave 2 lies at wave + 120.
const ZqvWaveRecord* wave_of(const ZqvResSlot* s, int wave) {
  if (wave >= kZqvNoiseFirst && wave <= kZqvNoiseLast) {
    noise_wave = {};
    noise_wave.format = 2;
    noise_wave.channels = 1;
    noise_wave.rate = 44100;
    noise_wave.left = 4096;
    noise_wave.right = 4096;
    noise_wave.loop_start = -1;
    noise_wave.loop_end = -1;
    noise_wave.param1 = static_cast<uint32_t>(wave - kZqvNoiseFirst);
    return &noise_wave;
  }
  if (s->wave == nullptr || wave < 0 || wave >= s->wave_count) return nullptr;
  return reinterpret_cast<const ZqvWaveRecord*>(s->wave + 8) + wave;
}

// The wave's marker entry {count, offset}, its count limited to the markers inside the image.
const ZqvMarker* markers_of(const ZqvResSlot* s, int wave, int* count) {
  *count = 0;
  if (s->wmrk == nullptr || wave < 0 || wave >= s->wave_count || wave >= s->wmrk_count) return nullptr;
  const uint8_t* entry = s->wmrk + 8 + 8 * wave;
  const int32_t stated = static_cast<int32_t>(word_at(entry));
  if (stated <= 0) return nullptr;
  const uint8_t* array = zqvResRecordAt(s, word_at(entry + 4), static_cast<uint32_t>(stated) * sizeof(ZqvMarker));
  // The 32-bit product above can wrap: 0x15555556 markers of 12 bytes come out as 8 bytes and
  // could pass the record check. Comparing the count with size / 12 rejects such counts.
  if (array == nullptr || static_cast<uint32_t>(stated) > s->size / sizeof(ZqvMarker)) return nullptr;
  *count = stated;
  return reinterpret_cast<const ZqvMarker*>(array);
}

// The loop a wave plays with the play flags: 0x10 loops the whole wave, 0x20 no loop.
void loop_of(const ZqvWaveRecord* w, int play_flags, int64_t* start, int64_t* end) {
  *start = w->loop_start;
  *end = w->loop_end;
  if ((play_flags & kZqvPlayWholeLoop) != 0) {
    *start = 0;
    *end = w->end;
  }
  // Tested last, so no-loop wins when both flags are set.
  if ((play_flags & kZqvPlayNoLoop) != 0) *start = -1;
}

// Maps a running count of played samples to a position in the wave. With a loop from 100 to 300
// and loop_count 2, the loop part is heard three times in all: sample 350 gives 100 + 250 % 200 =
// 150, and sample 750, past 300 + 2 * 200, gives 750 - 400 = 350 in the tail.
int64_t sample_pos(const ZqvWaveRecord* w, int64_t samples, int play_flags) {
  int64_t start, end;
  loop_of(w, play_flags, &start, &end);
  // An empty or reversed loop counts as none, which also keeps the remainder below from dividing
  // by zero. Without a loop the position stops at the wave's end.
  if (start < 0 || start >= end) return samples < w->end ? samples : w->end;
  if (samples < end) return samples;
  const int64_t length = end - start;
  const int64_t repetitions = w->loop_count;
  // A negative repetition count loops without end, as 0 does.
  if (repetitions <= 0 || samples < end + repetitions * length) return start + (samples - start) % length;
  return samples - repetitions * length;
}

}  // namespace

extern "C" {

// *body_out is written only when the wave is found. The id must resolve to a resource even for a
// noise wave, which then comes with that resource's body.
const ZqvWaveRecord* zqvResFindWave(int id, int wave, const ZqvResBody** body_out) {
  const ZqvResSlot* s = zqvResLookup(id, "FindWave");
  if (s == nullptr) return nullptr;
  const ZqvWaveRecord* record = wave_of(s, wave);
  if (record != nullptr && body_out != nullptr) *body_out = &s->body;
  return record;
}

const ZqvRgnRecord* zqvResFindRgn(int id, int set, int* count_out) {
  const ZqvResSlot* s = zqvResLookup(id, "FindRgn");
  if (count_out != nullptr) *count_out = 0;
  if (s == nullptr || s->rgnd == nullptr || set < 0 || set >= s->rgnd_count) return nullptr;
  const uint8_t* entry = s->rgnd + 8 + 8 * set;
  const int32_t count = static_cast<int32_t>(word_at(entry));
  // Only the first region is checked here and the stated count is passed on as it is, so a walk
  // with zqvResNextRgn must stop at null as well as at the count.
  const uint8_t* first = count > 0 ? zqvResRecordAt(s, word_at(entry + 4), sizeof(ZqvRgnRecord)) : nullptr;
  if (first == nullptr) return nullptr;
  if (count_out != nullptr) *count_out = count;
  return reinterpret_cast<const ZqvRgnRecord*>(first);
}

const ZqvRgnRecord* zqvResNextRgn(int id, const ZqvRgnRecord* region) {
  const ZqvResSlot* s = zqvResLookup(id, "NextRgn");
  if (s == nullptr || region == nullptr) return nullptr;
  // Regions are chained by their own size field, so a record may be longer than 56 bytes. The
  // 64-bit sum keeps a huge size from wrapping back into the image, and a zero size ends the walk
  // instead of returning the same region again.
  const uint64_t at = static_cast<uint64_t>(reinterpret_cast<const uint8_t*>(region) - s->image) + region->size;
  if (region->size == 0 || at >= s->size) return nullptr;
  return reinterpret_cast<const ZqvRgnRecord*>(zqvResRecordAt(s, static_cast<uint32_t>(at), sizeof(ZqvRgnRecord)));
}

const ZqvSeqRecord* zqvResFindSeq(int id, int set, int number) {
  const ZqvResSlot* s = zqvResLookup(id, "FindSeq");
  if (s == nullptr || s->seqd == nullptr || set < 0 || set >= s->seqd_count || number < 0) return nullptr;
  // The set's word in the chunk leads to its head, which holds the count at byte 4 and a list of
  // record offsets from byte 8, so the offset of sequence 3 is at head + 20. Both kinds of offset
  // count from the start of the image.
  const uint8_t* head = zqvResRecordAt(s, word_at(s->seqd + 8 + 4 * set), 8);
  if (head == nullptr) return nullptr;
  const int32_t count = static_cast<int32_t>(word_at(head + 4));
  if (number >= count) return nullptr;
  const uint64_t slot = static_cast<uint64_t>(head - s->image) + 8 + 4 * static_cast<uint64_t>(number);
  if (slot + 4 > s->size) return nullptr;
  const uint32_t offset = word_at(s->image + slot);
  const uint8_t* record = zqvResRecordAt(s, offset, sizeof(ZqvSeqRecord));
  if (record == nullptr) return nullptr;
  const auto* sequence = reinterpret_cast<const ZqvSeqRecord*>(record);
  // The event data must lie inside the image as well.
  if (static_cast<uint64_t>(offset) + sizeof(ZqvSeqRecord) + sequence->length > s->size) return nullptr;
  return sequence;
}

uint32_t zqvResFindAdsr(int id, int index) {
  const ZqvResSlot* s = zqvResLookup(id, "FindAdsr");
  if (s == nullptr || s->adsr == nullptr || index < 0 || index >= s->adsr_count) return 0;
  return word_at(s->adsr + 8 + 4 * index);
}

const char* zqvResFindConf(int id, int index) {
  const ZqvResSlot* s = zqvResLookup(id, "FindConf");
  if (s == nullptr || s->conf == nullptr || index < 0 || index >= s->conf_count) return nullptr;
  // Entries are 8 bytes with the text offset in the second word, so that of entry 1 is at conf +
  // 20. Null means no such entry; an entry without a readable text gives the empty text.
  const uint32_t offset = word_at(s->conf + 8 + 8 * index + 4);
  if (offset == 0) return "";
  const char* text = zqvResTextAt(s, offset, nullptr);
  return text != nullptr ? text : "";
}

int zqvResGetWaveCount(int id) {
  const ZqvResSlot* s = zqvResLookup(id, "GetWaveCount");
  return s != nullptr ? s->wave_count : 0;
}

int zqvResIsWaveLoop(int id, int wave) {
  const ZqvResSlot* s = zqvResLookup(id, "IsWaveLoop");
  const ZqvWaveRecord* w = s != nullptr ? wave_of(s, wave) : nullptr;
  return w != nullptr && w->loop_start >= 0 ? 1 : 0;
}

int zqvResGetWaveInfo(int id, int wave, ZqvWaveInfo* out) {
  const ZqvResSlot* s = zqvResLookup(id, "GetWaveInfo");
  const ZqvWaveRecord* w = s != nullptr ? wave_of(s, wave) : nullptr;
  if (w == nullptr) return 0;
  if (out == nullptr) return 1;
  const bool loops = w->loop_start >= 0;
  out->format = w->format;
  out->channels = w->channels;
  out->rate = static_cast<int32_t>(w->rate);
  // Positions are given relative to the wave's start, and a looped wave ends at its loop end. With
  // start 100, a loop from 300 to 900 and end 1000, length is 800 and loop_start 200.
  out->length = (loops ? w->loop_end : w->end) - w->start;
  out->loop_start = loops ? w->loop_start - w->start : -1;
  out->param1 = static_cast<int32_t>(w->param1);
  out->param2 = static_cast<int32_t>(w->param2);
  out->data_offset = static_cast<int32_t>(w->data_offset);
  // Formats 4 and 6 report data_size as stored; for the others it is multiplied by the channels,
  // so 1000 bytes with 2 channels become 2000.
  const bool as_stored = w->format == 4 || w->format == 6;
  out->data_size = static_cast<int32_t>(as_stored ? w->data_size : w->data_size * static_cast<uint32_t>(w->channels));
  return 1;
}

// A negative set asks for the number of sets instead of the sequences in one. A negative stored
// count reads as 0.
int zqvResGetSeqCount(int id, int set) {
  const ZqvResSlot* s = zqvResLookup(id, "GetSeqCount");
  if (s == nullptr) return 0;
  if (set < 0) return s->seqd_count;
  if (s->seqd == nullptr || set >= s->seqd_count) return 0;
  const uint8_t* head = zqvResRecordAt(s, word_at(s->seqd + 8 + 4 * set), 8);
  const int32_t count = head != nullptr ? static_cast<int32_t>(word_at(head + 4)) : 0;
  return count > 0 ? count : 0;
}

int zqvResIsSeqLoop(int id, int set, int number) {
  const ZqvSeqRecord* sequence = zqvResFindSeq(id, set, number);
  return sequence != nullptr ? static_cast<int>(sequence->flags & 1) : 0;
}

int zqvResGetWaveMarkerCount(int id, int wave) {
  const ZqvResSlot* s = zqvResLookup(id, "GetWaveMarkerCount");
  int count = 0;
  if (s != nullptr) markers_of(s, wave, &count);
  return count;
}

int zqvResGetWaveMarkerInfo(int id, int wave, int marker, ZqvMarkerInfo* out) {
  const ZqvResSlot* s = zqvResLookup(id, "GetWaveMarkerInfo");
  int count = 0;
  const ZqvMarker* markers = s != nullptr ? markers_of(s, wave, &count) : nullptr;
  if (markers == nullptr || marker < 0 || marker >= count) return 0;
  if (out == nullptr) return 1;
  out->name = markers[marker].name != 0 ? zqvResTextAt(s, markers[marker].name, nullptr) : nullptr;
  out->position = markers[marker].position;
  out->value = markers[marker].value;
  return 1;
}

// The markers are returned in place, inside the image. *count_out is set to 0 when there are none,
// so it can be read even after a null result.
const ZqvMarker* zqvResGetWaveMarkerTop(int id, int wave, int* count_out) {
  const ZqvResSlot* s = zqvResLookup(id, "GetWaveMarkerTop");
  int count = 0;
  const ZqvMarker* markers = s != nullptr ? markers_of(s, wave, &count) : nullptr;
  if (count_out != nullptr) *count_out = count;
  return markers;
}

int64_t zqvResWaveSamplePos(int id, int wave, int64_t samples, int play_flags) {
  const ZqvResSlot* s = zqvResLookup(id, "WaveSamplePos");
  const ZqvWaveRecord* w = s != nullptr ? wave_of(s, wave) : nullptr;
  return w != nullptr ? sample_pos(w, samples, play_flags) : -1;
}

// With `map` 0 the result is the plain running sample count, which can lie past the wave's end;
// otherwise sample_pos folds the loops into it. The product is taken in double and its fraction
// cut off: 44100 Hz for 0.5 s gives 22050.
int64_t zqvResWaveTimeToPos(int id, int wave, int map, int play_flags, float seconds) {
  const ZqvResSlot* s = zqvResLookup(id, "WaveTimeToPos");
  const ZqvWaveRecord* w = s != nullptr ? wave_of(s, wave) : nullptr;
  if (w == nullptr) return -1;
  const int64_t samples = static_cast<int64_t>(static_cast<double>(w->rate) * seconds);
  return map != 0 ? sample_pos(w, samples, play_flags) : samples;
}

// With `map` set, the time is that of the place in the wave, not the time played, so repeated
// passes of a loop give the same times again. A missing wave gives -1.0.
double zqvResWavePosToTime(int id, int wave, int64_t samples, int map, int play_flags) {
  const ZqvResSlot* s = zqvResLookup(id, "WavePosToTime");
  const ZqvWaveRecord* w = s != nullptr ? wave_of(s, wave) : nullptr;
  if (w == nullptr) return -1.0;
  if (w->rate == 0) return 0.0;  // a wave without a rate has no time
  const int64_t mapped = map != 0 ? sample_pos(w, samples, play_flags) : samples;
  return static_cast<double>(mapped) / static_cast<double>(w->rate);
}

}  // extern "C"
