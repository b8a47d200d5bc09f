// The zqv sound layer: one record per sound id, the owner that a port or a sequence plays for,
// and the operations that play, stop, fade, pause and level sounds singly or by selection.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sound/zqv/zqvsys.h"

// Declares the record that stands for one sound and the calls that act on it by id, by selection
// or for the whole layer. A play call returns an id from 0 up or a negative result, and the later
// calls take that id. Changes pass through three copies of the parameters and events, written,
// latched and applied, so a new value does not have to take effect at the moment it is set. What
// differs between waves, notes, sequences and streams sits behind a table of operations indexed by
// kind.
SDK_EXTERN_C_BEGIN

enum { kZqvSndWritten = 0, kZqvSndLatched = 1, kZqvSndApplied = 2 };
// Play flag bits.
enum { kZqvSndLock = 0x1, kZqvSndMirror = 0x4, kZqvSndCentre = 0x8, kZqvSndWholeLoop = 0x10, kZqvSndNoLoop = 0x20,
       kZqvSndToVoices = 0x40 };
// Sound kinds.
enum { kZqvSndWave, kZqvSndNote, kZqvSndSeq, kZqvSndWaveStream, kZqvSndSeqStream, kZqvSndKinds };
// State word bits (bit 0 in use).
enum {
  // Set when a slot is filled. zqvSndStopNow clears the whole word, and an id whose slot lacks
  // this bit finds no record.
  kZqvSndInUse = 0x1,
  kZqvSndSounding = 0x2,
  kZqvSndPaused = 0x4,
  kZqvSndReleased = 0x8,
  kZqvSndEnded = 0x10,
  kZqvSndFromPort = 0x20,
  kZqvSndBackEnd6 = 0x40,
  kZqvSndLoopPassed = 0x100
};
// Event and request bits.
enum { kZqvSndStart = 0x1, kZqvSndStop = 0x2, kZqvSndPause = 0x4, kZqvSndRelease = 0x8, kZqvSndStopRelease = 0x10 };
// Play results other than an id.
enum { kZqvSndNoSlot = -1, kZqvSndMissing = -2, kZqvSndLimited = -3, kZqvSndBadChannels = -4 };

// The records live in one array and are reused. Apart from the link, a record is wiped at each
// play, so nothing carries over from the slot's previous sound.
struct ZqvSndSlot {
  // Must stay first: lists of links are cast straight back to slots, and the wipe begins right
  // behind it.
  ZqvSlotLink link;
  uint8_t kind;
  // The low eight bits of the flags given to the play call, after the name's attribute has had its
  // say.
  uint8_t play_flags;
  // The resource held while the sound plays, or -1 for a stream.
  int16_t resource;
  // With resource and entry this identifies what is playing. Name limits compare the three, and so
  // do the SESQ commands that end a sequence.
  int32_t index;
  int32_t entry;
  // Zero means no group; the limit then counts repeats of the same request.
  uint8_t group;
  uint8_t reserved;
  int8_t priority_offset;
  int16_t category;
  // A buffer to give back when the sound stops, or -1 for none.
  int16_t stream_buffer;
  // Left and right are in 4.12, so the starting 4096 is 1.0.
  int16_t volume_left;
  int16_t volume_right;
  // Starts at 128. With tuning mode on, a named sound of a resource takes its value from that
  // resource instead.
  int16_t tuning;
  int16_t fade_level;
  int16_t fade_target;
  int16_t fade_start;
  float fade_elapsed;
  float fade_duration;
  float pan;
  ZqvParamBlock params[3];  // written, latched, applied
  uint8_t events[3][2];     // {events, requests}: written, latched, applied
  // Points to the kind's row of ZqvSndKinds. It is untyped because that struct is declared further
  // down, so users cast it back.
  const void* kind_ops;
  // Not owned by the slot. It points to a string literal for streams, or to the resource's copy,
  // which is why the resource must stay held while the name is in use.
  const char* name;
  // The back end's handle, or -1 while there is none. Stop and release operations run just for
  // values from 0 up.
  int32_t handle;
  uint32_t reserved_words[3];
  // Copied from the resource at play, with -1 in all four when there is none to copy.
  int16_t banks[4];
  // Private to this sound and zeroed at play. SESQ lists reach them as registers 32 to 39, and
  // child units of the same sound share them.
  int32_t registers[8];
  ZqvCallback marker_callback;
  // One entry per channel, each starting at 128. The size matches the limit of 16 channels for a
  // wave stream.
  uint8_t channel_volumes[16];
  uint8_t msg_marker_low;
  uint8_t msg_marker_high;
  uint8_t ctrl_marker_low;
  uint8_t ctrl_marker_high;
  uint8_t waiting;
  // Non-zero while the sound fades out to stop. Such a sound fails zqvSndLookup although its slot
  // is still in use.
  int8_t stop_fade_stage;
  // The id of another sound, or -1 for none. Zero is a valid id, so it cannot mean none.
  int16_t sync_master;
  int32_t sync_signals;
  float since_signal;
  float time_carry[3];
  int32_t start_position;
  uint32_t reserved_word;
  int64_t play_position;
};

// The eight operations of a kind; a null row does nothing. Start returns 0 when it could not
// take a back end.
struct ZqvSndKindOps {
  int (*start)(ZqvSndSlot* sound);
  // Called when the slot is about to be freed. The caller resets the handle to -1 afterwards.
  void (*stop)(ZqvSndSlot* sound);
  void (*step)(ZqvSndSlot* sound);
  void (*update)(ZqvSndSlot* sound);
  void (*pause)(ZqvSndSlot* sound, int flag);
  void (*sync)(ZqvSndSlot* sound, int flag);
  // On a releasing stop this runs with flag 1 before stop, while the handle is still valid. A null
  // entry is skipped.
  void (*release)(ZqvSndSlot* sound, int flag);
  void (*geometry)(const ZqvSndSlot* sound, int32_t* alignment, int32_t* block_bytes);
};
// Rows follow the order of the sound kinds, so a new kind needs its row at the same place.
extern const ZqvSndKindOps ZqvSndKinds[kZqvSndKinds];

// Layer.
int zqvSndInit(const char* text);
void zqvSndTerm(void);
int zqvSndGetSlotCount(void);
int zqvSndGetFreeSlotCount(void);
// Leaves out sounds that are stopping, so the count can be lower than the number of slots in use.
int zqvSndGetUsedIds(int32_t* out);
// The live sound record of an id, or null (with the warning when `operation` is given); a
// sound asked to stop or fading out to stop is not live.
ZqvSndSlot* zqvSndLookup(int id, const char* operation);
// The record of a slot in use (state bit 0), stopping or not; null otherwise.
ZqvSndSlot* zqvSndInUse(int id);

// Play.
int zqvSndPlayWave(int resource, int wave, uint32_t flags);
// As with the other play calls, test for a negative result and not for zero, because 0 is the id
// of the first slot.
int zqvSndPlayWaveStream(int format, int channels, int rate, uint32_t flags);
int zqvSndPlayNote(int resource, int set, int note, uint32_t flags);
int zqvSndPlaySeq(int resource, int set, int number, uint32_t flags);
// No resource is involved, so nothing is looked up or held; format and division are stored in the
// slot as index and entry.
int zqvSndPlaySeqStream(int format, int division, uint32_t flags);
// A negative resource looks the name up in all resources. Names of entries that are not sounds
// give kZqvSndMissing.
int zqvSndPlayName(int resource, const char* name, uint32_t flags);
// The flags stand between the format and its values, hence the attribute's 2 and 4: the format is
// the second argument and the values start at the fourth.
int zqvSndPlayNameFormat(int resource, const char* format, uint32_t flags, ...)
    __attribute__((format(printf, 2, 4)));

// Stop, release, pause, by one id.
void zqvSndStop(int id, int release);
void zqvSndStopFade(int id, float seconds);
void zqvSndRelease(int id);
void zqvSndPause(int id, int flag);
void zqvSndCancelLock(int id);

// Selections.
void zqvSndStopRes(int resource, int release);
void zqvSndStopName(const char* name, int release);
// The format comes last among the fixed arguments, so its values follow it directly.
void zqvSndStopNameFormat(int release, const char* format, ...) __attribute__((format(printf, 2, 3)));
void zqvSndStopCategory(int category, int release);
void zqvSndStopAll(int release);
void zqvSndStopResFade(int resource, float seconds);
void zqvSndStopNameFade(const char* name, float seconds);
void zqvSndStopCategoryFade(int category, float seconds);
void zqvSndStopAllFade(float seconds);
void zqvSndPauseRes(int resource, int flag);
void zqvSndPauseName(const char* name, int flag);
void zqvSndPauseNameFormat(int flag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void zqvSndPauseCategory(int category, int flag);
void zqvSndPauseAll(int flag);
void zqvSndDoFadeRes(int resource, int level, float seconds);
void zqvSndDoFadeName(const char* name, int level, float seconds);
void zqvSndDoFadeNameFormat(int level, float seconds, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void zqvSndDoFadeCategory(int category, int level, float seconds);
void zqvSndDoFadeAll(int level, float seconds);
void zqvSndDoFadeRes1f(int resource, float level, float seconds);
void zqvSndDoFadeName1f(const char* name, float level, float seconds);
void zqvSndDoFadeNameFormat1f(float level, float seconds, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void zqvSndDoFadeCategory1f(int category, float level, float seconds);
void zqvSndDoFadeAll1f(float level, float seconds);

// Levels (4.12, 1/128 steps, floats).
int zqvSndSetVolume(int id, int left, int right);
// The same half level is 64 here, 2048 in the 4.12 call and 0.5 in the float call.
int zqvSndSetVolumeLevel(int id, int left, int right);
int zqvSndSetVolume1f(int id, float left, float right);
void zqvSndSetMasterVolume(int left, int right);
void zqvSndSetMasterLevel(int left, int right);
void zqvSndSetMasterVolume1f(float left, float right);
int zqvSndSetCategoryVolume(int category, int left, int right);
int zqvSndSetCategoryLevel(int category, int left, int right);
int zqvSndSetCategoryVolume1f(int category, float left, float right);
// Both ends are included, and slot indexes count from 0. The range is consulted when a new sound
// takes a slot, so a narrow one also caps how many sounds of the category can play at once.
int zqvSndSetCategoryRange(int category, int lowest, int highest);
int zqvSndGetCategoryRangeLo(int category);
int zqvSndGetCategoryRangeHi(int category);
int zqvSndDoFade(int id, int level, float seconds);
int zqvSndDoFade1f(int id, float level, float seconds);
int zqvSndGetFadeLevel(int id);
float zqvSndGetFadeLevel1f(int id);
float zqvSndGetFadePos(int id);
int zqvSndSetPr2Pan(int id, float pan);
int zqvSndSetDry(int id, int level);
int zqvSndSetDry1f(int id, float level);
int zqvSndSetWet(int id, int level);
int zqvSndSetWet1f(int id, float level);
int zqvSndSetPitch(int id, float ratio);
int zqvSndSetSpeed(int id, float ratio);
int zqvSndSetChannelVolume(int id, int channel, int volume);
int zqvSndGetChannelVolume(int id, int channel);
int zqvSndSetPriorOffset(int id, int offset);
int zqvSndSetCategory(int id, int category);
int zqvSndGetCategory(int id);
// A sound has four banks, numbered 0 to 3.
int zqvSndSetBank(int id, int bank, int resource);
int zqvSndGetBank(int id, int bank);
int zqvSndSetReg(int id, int reg, int value);
int zqvSndGetReg(int id, int reg);
// Global registers are shared by all sounds, so a value set here is visible to every SESQ list
// that reads the same number.
int zqvSndSetGlobalReg(int reg, int value);
int zqvSndGetGlobalReg(int reg);
void zqvSndRefreshLevels(int retune);
void zqvSndMarkChannelVolumes(void);
// The mode is read while a slot is being filled for a new sound.
void zqvSndSetTuningMode(int flag);
// Recomputes a sound's left and right levels into its written block.
void zqvSndComputeLevels(ZqvSndSlot* sound);

// Markers.
ZqvCallback zqvSndSetMarkerCallback(int id, ZqvCallback function);
ZqvCallback zqvSndGetMarkerCallback(int id);
void zqvSndPostMarker(int id, int32_t marker);
int zqvSndSetMidiMsgMarkerRange(int id, int low, int high);
int zqvSndGetMidiMsgMarkerRangeLo(int id);
int zqvSndGetMidiMsgMarkerRangeHi(int id);
int zqvSndSetMidiCtrlMarkerRange(int id, int low, int high);
int zqvSndGetMidiCtrlMarkerRangeLo(int id);
int zqvSndGetMidiCtrlMarkerRangeHi(int id);
int32_t zqvSndScanMarkers(int id, int32_t loop_start, int32_t loop_end, const struct ZqvMarker* markers,
                          int count, int32_t position, int32_t advance, uint32_t* state);

// Streams.
int zqvSndSetStrBufCB(int id, void* memory, int32_t size, void (*release)(void* memory, int32_t size));
int zqvSndSetStrBuf(int id, void* memory, int32_t size);
int zqvSndSetStrLowBufCB(int id, void (*callback)(int32_t owner, int32_t user), int32_t user, int32_t threshold);
int32_t zqvSndWriteStrData(int id, const void* data, int32_t bytes);
int zqvSndWriteStrTerm(int id);
int32_t zqvSndGetStrFreeSize(int id);
int32_t zqvSndGetStrLeftSize(int id);

// Sync.
int zqvSndSetSyncMaster(int id, int master);
int zqvSndGetSyncMaster(int id);
int zqvSndGetSyncSignalCount(int id);
int zqvSndGetSyncSignal(int id);

// Positions and times.
void zqvSndSetPlayStartPos(int id, int64_t samples);
void zqvSndSetPlayStartTime(int id, float seconds);
// Positions have 64 bits because a signed 32-bit sample count at 48000 Hz runs out after about
// 12.4 hours.
int64_t zqvSndGetPlayCurPos(int id);
float zqvSndGetPlayCurTime(int id);
int64_t zqvSndGetPlayTotalPos(int id);
// A double, since a float near 16384 seconds can move only in steps of about 2 ms.
double zqvSndGetPlayTotalTime(int id);

// Information.
int zqvSndGetPlayInfo(int id, int* kind, int* resource, int* index, int* entry, int* flags);
const char* zqvSndGetName(int id);
uint32_t zqvSndGetState(int id);

// The update's three steps.
void zqvSndFlush(void);
void zqvSndTickEvents(float seconds);
void zqvSndTickStatus(float seconds);

SDK_EXTERN_C_END
