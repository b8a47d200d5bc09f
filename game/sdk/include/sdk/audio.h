/* Audio channels and the simple-audio output (sceAudio), served by the host through import
   stubs. Samples are interleaved signed 16-bit; volumes run to 0x8000. */
#ifndef SDK_AUDIO_H
#define SDK_AUDIO_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { AUDIO_FORMAT_STEREO = 0, AUDIO_FORMAT_MONO = 0x10 };
enum { AUDIO_VOLUME_MAX = 0x8000 };

/* Channel -1 takes the first free one; the channel number or a negative error. */
int sceAudioChReserve(int channel, int samples, int format);
int sceAudioChRelease(int channel);
int sceAudioSetChannelDataLen(int channel, int samples);
int sceAudioOutputPannedBlocking(int channel, int left, int right, void* buffer);
/* Samples the channel has still to play. */
int sceAudioGetChannelRestLength(int channel);
int sceAudioOutput2Reserve(int samples);
int sceAudioOutput2Release(void);
/* A null buffer waits until the queued block has played. */
int sceAudioOutput2OutputBlocking(int volume, void* buffer);

SDK_EXTERN_C_END

#endif
