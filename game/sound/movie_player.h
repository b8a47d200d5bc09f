// The movie player: a PMF movie full screen through the MPEG library, with a read, a display
// and a sound thread of its own; the main thread runs the decode loop and lets START skip.
#pragma once

#include <stdint.h>

#include "files/file_handle.h"
#include "sdk/mpeg.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kMovieRingPackets = 2560,
  kMoviePutPackets = 32,
  kMoviePictures = 4,
  kMovieAudioBuffers = 4,
  kMovieStampEntries = 6,
  kMovieWidth = 480,
  kMovieHeight = 272,
  kMoviePathBytes = 256,
  kMovieConvertBytes = 524288,
  kMovieAudioStep = 0x1053,
  kMoviePixelMode = 3
};

// "controlFlag" values.
enum : uint32_t {
  kMovieShow = 0x1,
  kMovieSoundMayStart = 0x2,
  kMovieAllRead = 0x4,
  kMovieStreamEnd = 0x8,
  kMovieDisplayDone = 0x10,
  kMovieSoundDone = 0x20,
  kMovieReadError = 0xC00,
  kMovieReadErrorStop = 0x800,
  kMovieStopAll = 0xFF
};

// "waitFlag" values the vertical-blank handler sets.
enum : uint32_t { kMovieBlankDisplay = 0x1, kMovieBlankDecode = 0x2 };

enum MovieReadState : int32_t { kMovieReading = 1, kMovieReadFailed = 2, kMovieReadStopped = 3 };

struct MovieFlags {
  SceUID control;  // "controlFlag"
  SceUID wait;     // "waitFlag"
  int32_t handler_installed;
};

struct MovieReadObject {
  uint32_t total;  // stream bytes
  uint32_t put;    // bytes put so far
  int32_t state;
  MpegRingbuffer* ring;
  MovieFlags* flags;
};

struct MoviePictureQueue {
  SceUID lock;           // "lock_sema"
  SceUID delay;          // "display_delay_flag"
  void* pictures[kMoviePictures];
  void* list[kMoviePictures];  // the pictures in showing order
  uint32_t* convert;     // the colour-conversion buffer
  int32_t write;
  int32_t read;
  int32_t count;
  int32_t capacity;
  int32_t pixel_mode;
  int32_t scale_mode;
  int32_t sync;          // 1 show, 2 drop, 4 hold
  int32_t gu_started;
  MovieFlags* flags;
  SceMpeg* mpeg;
};

struct MovieStamps {
  int64_t stamps[kMovieStampEntries];
  int32_t write;
  int32_t read;
  int32_t count;
  int64_t last;
};

struct MovieAudioQueue {
  SceUID lock;  // "sound_lockSema"
  void* buffers[kMovieAudioBuffers];
  int64_t stamps[kMovieAudioBuffers];
  int32_t write;
  int32_t read;
  int32_t count;
  int32_t buffer_bytes;
  int32_t capacity;
  int32_t wave_started;
  MovieFlags* flags;
  int32_t left;
  int32_t right;
  int64_t last;
  void* outputs[2];
};

struct MovieContext {
  void* mpeg_memory;
  void* ring_memory;
  void* atrac_es;
  char path[kMoviePathBytes];
  MpegRingbuffer ring;
  SceMpeg mpeg;
  int32_t mpeg_created;
  int32_t ring_constructed;
  int32_t mpeg_initialised;
  MpegStream* avc_stream;
  MpegStream* atrac_stream;
  void* avc_es;
  MpegAccessUnit avc_unit;
  MpegAccessUnit atrac_unit;
  FileHandle file;
  int32_t file_open;
  uint32_t stream_size;
  uint32_t stream_offset;
  int32_t atrac_es_size;
  int32_t atrac_output_size;
  int32_t saved_priority;
  SceUID threads[3];  // display, read, sound
  MovieReadObject* read;
  MoviePictureQueue* pictures;
  MovieStamps* stamps;
  MovieAudioQueue* audio;
  MovieFlags* flags;
  int32_t picture_step;  // 90 kHz units a picture lasts
  uint32_t play_flags;
};

// Plays movie `number` (file number x 1000). Mode 0 puts the game's display aside around it;
// flags bit 0 forbids the skip, value 8 leaves the sound player stopped afterwards.
void MoviePlay(int number, int mode, uint32_t flags);
// 0, or a negative value with everything it took given back.
int MovieOpen(MovieContext* context);
// 0 at the stream's end, 1 after a skip, negative after a decoder or read error.
int MovieRun(MovieContext* context);
void MovieClose(MovieContext* context);
int MovieReadThread(SceSize args, void* argp);
int MovieDisplayThread(SceSize args, void* argp);
int MovieSoundThread(SceSize args, void* argp);
int MovieReadCallback(void* data, int packets, void* file);
// The decode loop on the main thread; MovieRun's result.
int MovieDecodeLoop(MovieContext* context);

// The bits of an event flag as they are.
uint32_t MovieFlagBits(SceUID flag);
// Waits for `bits` of "waitFlag", clearing them.
void MovieWaitBlank(MovieFlags* flags, uint32_t bits);

SDK_EXTERN_C_END
