// The zqv resources: loaded sound-data images ("ZQVD", tagged chunks) opened as numbered
// resources whose waves, regions, sequences, envelopes, markers, names, configuration texts
// and tuning tables the other layers look up by id. Every offset and size read from an image
// is checked against the image's size: a record that lies outside is missing.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvsys.h"

SDK_EXTERN_C_BEGIN

enum { kZqvResHeaderBytes = 16, kZqvResPathChars = 256 };
enum { kZqvNoiseFirst = -1000, kZqvNoiseLast = -936 };
// Request kinds of the names.
enum { kZqvReqWave = 0, kZqvReqNote = 1, kZqvReqSequence = 2, kZqvReqConf = 18 };
// Play flags the wave positions read.
enum { kZqvPlayWholeLoop = 0x10, kZqvPlayNoLoop = 0x20 };

struct ZqvWaveRecord {
  uint32_t flags;  // bit 0 separate mono blocks, bit 2 markers
  uint32_t name;
  int8_t format;
  int8_t channels;
  int8_t loop_count;  // 0 (or negative) without end, n > 0 repetitions
  uint8_t reserved;
  uint32_t rate;
  uint32_t param1;
  uint32_t param2;
  int16_t left;
  int16_t right;
  int32_t start;
  int32_t end;
  int32_t loop_start;  // -1 no loop
  int32_t loop_end;
  uint32_t data_size;
  uint32_t data_offset;
  uint32_t data_offset2;
};
static_assert(sizeof(ZqvWaveRecord) == 56, "wave record");

// Region flag bits.
enum { kZqvRgnLevelMode = 1, kZqvRgnNoKeyTrack = 2, kZqvRgnNoise = 4 };
struct ZqvRgnRecord {
  uint32_t flags;
  uint32_t name;
  uint32_t size;
  int8_t priority;
  uint8_t group;
  uint8_t group_mode;
  uint8_t group_limit;
  uint8_t unused16[8];
  int8_t low_note;
  int8_t high_note;
  uint8_t unused26[2];
  uint8_t root_note;
  int8_t fine_tune;
  int16_t pitch_scale;
  int16_t volume;
  int16_t pan;
  int16_t dry;
  int16_t effect;
  uint32_t envelope1;
  uint32_t envelope2;
  uint8_t curve;
  uint8_t unit_byte;
  uint8_t bend_down;
  uint8_t bend_up;
  uint32_t wave;
};
static_assert(sizeof(ZqvRgnRecord) == 56, "region record");

struct ZqvMarker {
  uint32_t name;
  int32_t position;
  int32_t value;
};
static_assert(sizeof(ZqvMarker) == 12, "marker");

struct ZqvSeqRecord {
  uint32_t flags;  // bit 0 loops
  uint32_t name;
  int16_t format;  // 0 SESQ, 1 MIDI
  int16_t division;
  uint32_t unused;
  uint32_t length;
};
static_assert(sizeof(ZqvSeqRecord) == 20, "sequence header");

struct ZqvNameEntry {
  uint32_t code;  // kind in bits 28-31
  uint32_t name;
};

struct ZqvTuneTable {
  uint32_t unused0;
  uint32_t owner;
  uint32_t kind;
  int32_t fallback;
  uint32_t unused16;
  int32_t count;
  uint32_t names;
  uint32_t values;
};
static_assert(sizeof(ZqvTuneTable) == 32, "tuning table");

// A resolved tuning table; `size` is its image's size, which bounds the names it reads.
struct ZqvTuneIndex {
  const uint8_t* base;
  int32_t fallback;
  int32_t count;
  const uint32_t* names;
  const uint8_t* values;
  uint32_t size;
};

// A resource's body: the wave source the voices read (kind 0 none, memory or a file, the file
// offset, the memory block or the path), and the path itself.
struct ZqvResBody {
  ZqvWaveSource source;
  char path[kZqvResPathChars];
};

struct ZqvResSlot {
  ZqvSlotLink link;
  uint8_t closing;
  int16_t category;
  const uint8_t* image;
  uint32_t size;  // the image's length: every record read lies below it
  const char* name;
  const uint8_t* rgnd;
  int32_t rgnd_count;
  const uint8_t* wave;
  const uint8_t* wmrk;
  const uint8_t* wsur;
  int32_t wave_count;
  int32_t wmrk_count;
  const uint8_t* seqd;
  int32_t seqd_count;
  const uint8_t* names;
  int32_t name_count;
  uint32_t names_own_attrs;
  const uint8_t* names_shared;
  const uint8_t* names_end;
  const uint8_t* adsr;
  int32_t adsr_count;
  const uint8_t* buss;
  int32_t buss_count;
  const uint8_t* busp;
  int32_t busp_count;
  const uint8_t* conf;
  int32_t conf_count;
  const uint8_t* tune;
  int32_t tune_count;
  ZqvTuneIndex own_tune;
  ZqvResBody body;
  int32_t references;
  int16_t banks[4];
  uint32_t user_data;
};

struct ZqvWaveInfo {
  int32_t format;
  int32_t channels;
  int32_t rate;
  int32_t length;
  int32_t loop_start;
  int32_t param1;
  int32_t param2;
  int32_t data_offset;
  int32_t data_size;
};

struct ZqvMarkerInfo {
  const char* name;
  int32_t position;
  int32_t value;
};

enum { kZqvAttrText, kZqvAttrCategory, kZqvAttrLimit, kZqvAttrGroup, kZqvAttrKept, kZqvAttrFlag };
struct ZqvNameAttr {
  uint32_t present;  // bit n: code 4 + n seen
  const char* text;
  int32_t values[5];  // codes 5 to 9
};
static_assert(sizeof(ZqvNameAttr) == 28, "name attributes");

// Layer start and stop.
int zqvResInit(const char* text);
void zqvResTerm(void);

// Image tools.
ZqvResSlot* zqvResLookup(int id, const char* operation);
const void* zqvResCheckImage(const void* image);
const uint8_t* zqvResFindChunk(const void* image, uint32_t length, const char* tag,
                               uint32_t* size_out);
int zqvResListOpen(ZqvResSlot** out);
// The open resource after `after` in order of opening (the first for null), null at the end.
ZqvResSlot* zqvResNextOpen(const ZqvResSlot* after);
// The record of `length` bytes at `offset` of the resource's image (4-byte aligned), or null
// when it is not wholly inside; a text at `offset` ending before `limit`, or null.
const uint8_t* zqvResRecordAt(const ZqvResSlot* slot, uint32_t offset, uint32_t length);
const char* zqvResTextAt(const ZqvResSlot* slot, uint32_t offset, const uint8_t* limit);

int zqvResOpen(const void* image, uint32_t size);
int zqvResAttachBody(int id, const void* memory);
int zqvResAttachBodyFile(int id, const char* path, int32_t file_offset);
void zqvResClose(int id);
void zqvResCloseAll(void);
const void* zqvResGetHeader(int id);
const void* zqvResGetBody(int id, int* is_file);
const char* zqvResGetResName(int id);
int zqvResSetBank(int id, int bank, int value);
int zqvResGetBank(int id, int bank);
int16_t* zqvResGetBankPtr(int id);
uint32_t zqvResSetUserData(int id, uint32_t word);
uint32_t zqvResGetUserData(int id);
int zqvResFindName(const char* name);
int zqvResFindNameFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
const ZqvWaveRecord* zqvResFindWave(int id, int wave, const ZqvResBody** body_out);
const ZqvRgnRecord* zqvResFindRgn(int id, int set, int* count_out);
// The region after `region` in its set, or null when it would leave the image.
const ZqvRgnRecord* zqvResNextRgn(int id, const ZqvRgnRecord* region);
const ZqvSeqRecord* zqvResFindSeq(int id, int set, int number);
uint32_t zqvResFindAdsr(int id, int index);
const char* zqvResFindConf(int id, int index);
const void* zqvResOfsToData(int id, uint32_t offset);
int zqvResUseBegin(int id);
void zqvResUseEnd(int id);
int zqvResSyncUse(int id, int wait);
int zqvResGetRefCount(int id);
int zqvResIsClosing(int id);

// Names.
const char* zqvResReqToName(int id, int kind, int index, int entry);
int zqvResNameToReq(int id, const char* name, int* kind, int* index, int* entry);
int zqvResNameToReqAll(const char* name, int* id, int* kind, int* index, int* entry);
int zqvResCanPlay(int id, int kind);
int zqvResPlayName(int id, const char** out);
int zqvResConfName(int id, const char** out);
int zqvResGetNameAttr(int id, const char* name, ZqvNameAttr* out);
const char* zqvResGetNameText(int id, const char* name);
int zqvResGetNameCategory(int id, const char* name);
int zqvResGetNameFlag(int id, const char* name);
int zqvResGetTune(int id, const char* name);

// Waves, sequences, markers.
int zqvResGetWaveCount(int id);
int zqvResIsWaveLoop(int id, int wave);
int zqvResGetWaveInfo(int id, int wave, ZqvWaveInfo* out);
int zqvResGetSeqCount(int id, int set);
int zqvResIsSeqLoop(int id, int set, int number);
int zqvResSetCategory(int id, int category);
int zqvResGetCategory(int id);
int zqvResGetWaveMarkerCount(int id, int wave);
int zqvResGetWaveMarkerInfo(int id, int wave, int marker, ZqvMarkerInfo* out);
const ZqvMarker* zqvResGetWaveMarkerTop(int id, int wave, int* count_out);
int64_t zqvResWaveSamplePos(int id, int wave, int64_t samples, int play_flags);
int64_t zqvResWaveTimeToPos(int id, int wave, int map, int play_flags, float seconds);
double zqvResWavePosToTime(int id, int wave, int64_t samples, int map, int play_flags);

// Image headers and the table.
int zqvResGetHeaderSize(const void* image);
int zqvResGetBodySize(const void* image);
const void* zqvResGetInlineBody(const void* image);
int zqvResGetSlotCount(void);
int zqvResGetFreeSlotCount(void);
int zqvResGetUsedIds(int32_t* out);

// The tuning bookkeeping (zqvres_tune.cpp) the open and close steps run under the lock.
void zqvResTuneOpened(ZqvResSlot* slot);
void zqvResTuneClosed(ZqvResSlot* slot);
void zqvResTuneReset(void);

SDK_EXTERN_C_END
