// The game's four streams: stream 0 the music through the "bgm play thread", streams 1 to 3 one
// per team for streamed voices on the wave library's channels. No stream is ever made to play:
// the thread is created and deleted with the sound player but never started, no record is
// given an event flag and no wave channel a data source, so every test of an active or playing
// stream answers no. The game wrappers over the table, the random music pick and the queries
// built on them follow; the wrappers do nothing while sound is off.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kBgmStreams = 4,
  kBgmStreamActive = 4,   // status flag of an active stream; also its event flag's stop bit
  kBgmStreamPlaying = 4,  // status word: started on its wave channel
  kBgmStreamFlag2 = 2,    // status word bit that nothing sets
  kBgmWaitBit = 2,        // the stream's event flag bit that holds the stream-0 thread
  kBgmReadBytes = 131072,
  kBgmSecondBytes = 51200,
  kBgmPickTracks = 17,
  kBgmFirstTrack = 5
};

struct BgmFade {
  uint8_t pending;
  float volume;
  float start_volume;
  float seconds;
  float elapsed;
  float target;
};

struct BgmStream {
  uint32_t status;  // kBgmStreamActive: active
  int32_t track;    // -1 after a stop
  const char* file;
  void* buffer;
  uint32_t buffer_bytes;
  void* second;
  uint32_t second_bytes;
  int32_t channel;  // the wave library's channel: 0, 1, 2, 2
  SceUID thread;    // stream 0 only: the "bgm play thread"
  SceUID event_flag;  // 0: none (nothing stores one)
  BgmFade fade;
};

// The words kept beside each record.
struct BgmStreamWords {
  SceUID wait_flags[kBgmStreams];  // "waitFlag0" to "waitFlag3"
  int32_t volume[kBgmStreams];     // 0 to 127, both sides
  int32_t loops[kBgmStreams];
  int32_t decode_position[kBgmStreams];
  uint32_t status[kBgmStreams];    // kBgmStreamPlaying, kBgmStreamFlag2
};

extern BgmStream BgmStreams[kBgmStreams];
extern BgmStreamWords BgmStreamSide;
// The 17 tracks' used marks (5, 6, ..., 21 in order).
extern uint8_t BgmPickUsed[kBgmPickTracks];

// A stream number outside 0-3 names no stream: every operation below does nothing for it and
// answers as for a stream that is not active.

// Clears the records, creates the "bgm play thread" (not started), gives stream 0 its buffers
// (main-heap blocks) and the streams their channels, creates "waitFlag0" to "waitFlag3".
void BgmStart(void);
// Ends and deletes the thread, deletes the four flags, gives stream 0's buffers back to the
// main heap and marks the sound player stopped.
void BgmTerm(void);
int BgmIsStreamActive(int n);
void BgmStopStream(int n);
// 1 when the stream's wave channel starts; the wave library refuses every start here.
int BgmStreamPlay(int n);
int BgmStreamIsPlaying(int n);
int BgmStreamFlag2(int n);
int BgmStreamLoops(int n);
void BgmStreamSignal(int n);
BgmStream* BgmStreamRecord(int n);
void BgmStreamFade(int n, float target, float seconds);
int BgmStreamFadePending(int n);
void BgmSetWaitBit(int n);
void BgmClearWaitBit(int n);
void BgmStopOnExit(void);

// Game wrappers.
int SndStreamTrack(int n);
// 1 when the stream is active; otherwise the first request record naming the stream decides
// alone (1 while it is created, 0 once freed); 0 when none names it.
int SndStreamBusy(int n);
int SndStreamFade(int n, float target, float seconds);
int SndStreamStop(int n);
// Streams 1 to 3, and stream 0 first when `all` is not 0.
int SndStreamStopAll(int all);

// Track pick.
int BgmPickTrack(void);
void BgmResetPicks(void);
int BgmTrackIsNotPicked(void);
int BgmMusicIdle(void);

SDK_EXTERN_C_END
