/* The audio, SAS and time calls the audio test programs import (audio_imports.csv). */
#ifndef AUDIO_CALLS_H
#define AUDIO_CALLS_H

int sceAudioChReserve(int channel, int samples, int format);
int sceAudioOutput2Reserve(int samples);
int sceAudioOutputBlocking(int channel, int volume, void* buffer);
int sceAudioOutputPannedBlocking(int channel, int left, int right, void* buffer);
int sceAudioOutput2OutputBlocking(int volume, void* buffer);

int __sceSasInit(void* core, int grain, int voices, int output_mode, int sample_rate);
int __sceSasGetEndFlag(void* core);
int __sceSasSetVoice(void* core, int voice, const void* vag, int size, int loop);
int __sceSasSetVolume(void* core, int voice, int left, int right, int effect_left,
                      int effect_right);
int __sceSasSetPitch(void* core, int voice, int pitch);
int __sceSasSetSimpleADSR(void* core, int voice, unsigned word1, unsigned word2);
int __sceSasSetKeyOn(void* core, int voice);
int __sceSasSetKeyOff(void* core, int voice);
int __sceSasGetEnvelopeHeight(void* core, int voice);
int __sceSasCore(void* core, void* output);

int sceAtracGetAtracID(int codec);
int sceAtracSetData(int id, void* buffer, unsigned size);
int sceAtracSetDataAndGetID(void* buffer, unsigned size);
int sceAtracGetStreamDataInfo(int id, unsigned char** write, unsigned* writable, unsigned* offset);
int sceAtracAddStreamData(int id, unsigned bytes);
int sceAtracDecodeData(int id, short* output, int* samples, int* finish, int* remain);
int sceAtracReleaseAtracID(int id);
/* The host test's file reader: `bytes` bytes of its file `file` from `offset` to `to`; the
   bytes copied. */
unsigned atrac_test_read(unsigned file, void* to, unsigned offset, unsigned bytes);

int sceKernelDelayThread(unsigned microseconds);
unsigned sceKernelGetSystemTimeLow(void);

/* A call's record in the result buffer: what it was, its result and the time after it. */
#define LOG_CALL(id, call)                 \
  do {                                     \
    const int logged_result = (call);      \
    result_put(id);                        \
    result_put((unsigned)logged_result);   \
    result_put(sceKernelGetSystemTimeLow()); \
  } while (0)

#endif
