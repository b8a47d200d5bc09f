/* The wave library: four hardware audio channels reserved together (one of 448 samples, then
   three of 256 that are its output channels 0 to 2), written block by block. */
#ifndef SDK_WAVE_H
#define SDK_WAVE_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { WAVE_CHANNELS = 3 };
enum { WAVE_ERROR_CHANNEL = (int)0x80000102, WAVE_ERROR_NO_SOURCE = (int)0x80000103,
       WAVE_ERROR_STATE = (int)0x80000104 };

/* Reserves the channels: 0, or the reserve's error with nothing left reserved. */
int sceWaveInit(void);
/* Releases the channels. */
int sceWaveExit(void);
int sceWaveAudioSetSample(int channel, int samples);
/* Volumes 0..0x8000, used by the start of a channel with a data source. */
int sceWaveAudioSetVolume(int channel, int left, int right);
/* 0 stereo, 1 mono; takes effect at the next length set. */
int sceWaveAudioSetFormat(int channel, int format);
/* Writes one block of the channel's length at the given volumes, waiting until the channel
   takes it; a null buffer waits until what is queued has played. */
int sceWaveAudioWriteBlocking(int channel, int left, int right, void* buffer);
/* Samples the channel has still to play, or the error. */
int sceWaveAudioGetRestLength(int channel);
/* Starts a channel from its data source; no channel has one here, so this refuses. */
int sceWaveAudioStart(int channel);

SDK_EXTERN_C_END

#endif
