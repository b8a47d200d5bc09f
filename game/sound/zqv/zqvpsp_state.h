// The PSP back end's state, shared by its parts: the output threads, the SAS voices and
// their change handshake, the ATRAC3 settings and what was last sent to each back end.
#pragma once

#include <stdint.h>

#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvpsp_at3.h"
#include "sound/zqv/zqvvo.h"

enum { kZqvOutputSingle = 0, kZqvOutputSasOnly = 1, kZqvOutputOthers = 2 };
enum { kZqvOutModeWave = 0, kZqvOutModeSimple = 1 };

struct ZqvPcmOutput {
  int32_t active;
  int32_t kind;
  int32_t priority;
  int32_t thread;  // -1 when none
  int32_t block;   // stereo samples
  int32_t channel;
  int32_t wait_vblank;
  int32_t delay;
  void* buffer;     // block x 8 + 64 bytes
  int16_t* halves;  // the buffer from its first 64-byte boundary: two blocks
};
static_assert(sizeof(ZqvPcmOutput) == 40, "ZqvPcmOutput");

// Change bits of a SAS voice; bit n goes with value n (1..12).
enum {
  kZqvSasKey = 0x2,
  kZqvSasAddress = 0x4,
  kZqvSasSize = 0x8,
  kZqvSasNoise = 0x10,
  kZqvSasPause = 0x20,
  kZqvSasVolumes = 0x3c0,
  kZqvSasPitch = 0x400,
  kZqvSasEnvelope = 0x1800
};
enum { kZqvKeySampled = 0, kZqvKeyNoise = 1, kZqvKeyRelease = 2, kZqvKeyQuickStop = 3 };

struct ZqvSasVoice {
  uint8_t keyed;
  uint8_t paused;
  uint32_t pending_mask;
  int32_t pending[12];  // value n at n - 1
  uint32_t apply_mask;
  int32_t applied[12];
};

enum { kZqvMirrorSas = 0, kZqvMirrorAt3 = 1, kZqvMirrorPitch = 4 };

struct ZqvPspState {
  int32_t initialised;
  int32_t out_mode;
  int32_t lock_kind;
  ZqvPcmOutput outputs[2];
  int32_t output_count;
  volatile int32_t mixing;
  int32_t pcm_stack;
  int32_t pcm_priority;
  int32_t pcm_channels[2];
  int32_t pcm_dual;
  int32_t pcm_delay;
  ZqvPcmCallback pcm_callback;
  ZqvVoice* voices;
  int32_t voice_count;
  // Per back end (SAS, ATRAC3) and channel: four volumes and the pitch last sent.
  int16_t mirror[2][32][5];
  int32_t at3_use;
  int32_t sas_use;
  int32_t sse_use;
  int32_t at3_ids;
  int32_t at3plus_ids;
  int32_t at3_slots;
  int32_t at3_priority;
  int32_t at3_stack;
  int32_t at3_read_threshold;
  int32_t sas_slots;
  int32_t grain;
  int32_t sas_semaphore;
  ZqvSasVoice* sas_voices;
  int32_t sas_count;
  int32_t effect_left;
  int32_t effect_right;
  int32_t effect_delay;
  int32_t effect_feedback;
  // The ATRAC3 slots: the table, the id limits and live ids per codec (ATRAC3, ATRAC3plus)
  // under the slot semaphore, and the PCM tap.
  int32_t at3_initialised;
  ZqvAt3Slot* at3_table;
  int32_t at3_count;
  int32_t at3_semaphore;
  int32_t at3_limits[2];
  int32_t at3_live[2];
  ZqvAt3Callback at3_callback;
  // The handshake: the counter, the generation the output last mixed, the last commit's.
  volatile uint32_t generation;
  volatile uint32_t mixed_generation;
  uint32_t commit_generation;
};

extern ZqvPspState ZqvPsp;

SDK_EXTERN_C_BEGIN

int zqvPspPcmStart(ZqvPcmOutput* output, int kind, int priority, int channel, int block,
                   int wait_vblank, int delay);
void zqvPspPcmStop(ZqvPcmOutput* output);
// One block of an output thread: the sources mixed into half `half` and played.
void zqvPspPcmBlock(ZqvPcmOutput* output, int half);

int zqvPspSasInit(int voices, int grain);
void zqvPspSasTerm(void);
// Under the attribute semaphore: pending changes become applied; the current generation.
uint32_t zqvPspSasCommit(void);
// Applies the changes and renders the grain into the block (stored or added).
void zqvPspSasMix(int16_t* block, int untouched);
// The SAS key state and paused state of a SAS voice (0 outside the table).
int zqvPspSasKeyed(int voice);
int zqvPspSasPaused(int voice);


// A slot's decode thread.
int zqvPspAt3DecodeThread(SceSize args, void* argument);

// The file requests.
int zqvPspFreqInit(const char* text, int entries);
void zqvPspFreqTerm(void);

SDK_EXTERN_C_END
