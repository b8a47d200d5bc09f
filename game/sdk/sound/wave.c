/* The wave library over the audio channels: a 448-sample channel, then three 256-sample
   channels that it hands out as its channels 0 to 2. */
#include "sdk/wave.h"

#include "sdk/audio.h"

enum { kSystemSamples = 448, kChannelSamples = 256, kHardwareChannels = WAVE_CHANNELS + 1 };

typedef struct WaveChannel {
  /* The reserved hardware channel, or negative when none is held. */
  int hardware;
  int samples;
  int format;
  int left;
  int right;
} WaveChannel;

static int system_channel = -1;
static WaveChannel channels[WAVE_CHANNELS];
static int started;

static WaveChannel* find(int channel) {
  /* Before init every number is refused, so callers report WAVE_ERROR_CHANNEL rather than a state
     error. */
  if (started == 0 || channel < 0 || channel >= WAVE_CHANNELS) return 0;
  return &channels[channel];
}

/* Also serves an init that failed halfway: channels not yet reserved are negative and are skipped.
   Setting each number to -1 afterwards keeps a later call from releasing it twice. */
static void release_all(void) {
  for (int n = 0; n < WAVE_CHANNELS; ++n) {
    if (channels[n].hardware >= 0) sceAudioChRelease(channels[n].hardware);
    channels[n].hardware = -1;
  }
  if (system_channel >= 0) sceAudioChRelease(system_channel);
  system_channel = -1;
  started = 0;
}

int sceWaveInit(void) {
  if (started != 0) return WAVE_ERROR_STATE;
  /* The static array starts as zeros, and 0 is a valid hardware channel. Without this loop, a
     failed reservation would make release_all release channel 0, which may belong to someone else. */
  for (int n = 0; n < WAVE_CHANNELS; ++n) channels[n].hardware = -1;
  system_channel = sceAudioChReserve(-1, kSystemSamples, AUDIO_FORMAT_STEREO);
  if (system_channel < 0) {
    /* Saved first, because release_all overwrites system_channel with -1. */
    const int error = system_channel;
    release_all();
    return error;
  }
  for (int n = 0; n < WAVE_CHANNELS; ++n) {
    const int hardware = sceAudioChReserve(-1, kChannelSamples, AUDIO_FORMAT_STEREO);
    if (hardware < 0) {
      release_all();
      return hardware;
    }
    channels[n] = (WaveChannel){hardware, kChannelSamples, AUDIO_FORMAT_STEREO,
                                AUDIO_VOLUME_MAX, AUDIO_VOLUME_MAX};
  }
  started = 1;
  return 0;
}

int sceWaveExit(void) {
  if (started == 0) return WAVE_ERROR_STATE;
  release_all();
  return 0;
}

int sceWaveAudioSetSample(int channel, int samples) {
  WaveChannel* wave = find(channel);
  if (wave == 0) return WAVE_ERROR_CHANNEL;
  const int result = sceAudioSetChannelDataLen(wave->hardware, samples);
  /* Remembered only on success, so that a later format change reserves the channel with the length
     it really has. */
  if (result >= 0) wave->samples = samples;
  return result;
}

int sceWaveAudioSetVolume(int channel, int left, int right) {
  WaveChannel* wave = find(channel);
  if (wave == 0) return WAVE_ERROR_CHANNEL;
  wave->left = left;
  wave->right = right;
  return 0;
}

/* A format change needs a fresh reservation of the hardware channel at that format. */
int sceWaveAudioSetFormat(int channel, int format) {
  WaveChannel* wave = find(channel);
  if (wave == 0) return WAVE_ERROR_CHANNEL;
  /* Zero means stereo; every other value means mono. */
  const int wanted = format != 0 ? AUDIO_FORMAT_MONO : AUDIO_FORMAT_STEREO;
  if (wanted == wave->format) return 0;
  /* The channel must be free before the same number can be reserved again. If the release fails,
     the stored state still holds and nothing has changed. */
  const int released = sceAudioChRelease(wave->hardware);
  if (released < 0) return released;
  const int hardware = sceAudioChReserve(wave->hardware, wave->samples, wanted);
  if (hardware < 0) {
    /* Tries to take the channel back in its old format; the caller still gets the error of the
       failed change. */
    wave->hardware = sceAudioChReserve(wave->hardware, wave->samples, wave->format);
    return hardware;
  }
  wave->format = wanted;
  return 0;
}

int sceWaveAudioWriteBlocking(int channel, int left, int right, void* buffer) {
  WaveChannel* wave = find(channel);
  if (wave == 0) return WAVE_ERROR_CHANNEL;
  /* Waits while the channel is still busy with earlier output. The buffer must hold the channel's
     current sample count: 256 stereo samples take 1024 bytes, mono ones 512. */
  return sceAudioOutputPannedBlocking(wave->hardware, left, right, buffer);
}

int sceWaveAudioGetRestLength(int channel) {
  WaveChannel* wave = find(channel);
  if (wave == 0) return WAVE_ERROR_CHANNEL;
  return sceAudioGetChannelRestLength(wave->hardware);
}

int sceWaveAudioStart(int channel) {
  if (find(channel) == 0) return WAVE_ERROR_CHANNEL;
  return WAVE_ERROR_NO_SOURCE;
}
