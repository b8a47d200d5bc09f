// The sound-effect player beside the zqv library: the SDK sound player started and stopped
// around movies, the "sndp thread" rendering its output to the wave library's channel 1, the
// sound-effect bank table (".phd", ".pbd" and a ".pef" with its "PPEF" block) and the sound
// request queue of 64 records with the operations that fill and adjust them.
#pragma once

#include <stdint.h>

#include "files/res_cache.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum {
  kSndRequests = 64,
  kSndSeBanks = 143,
  kSndEffectBlockBytes = 44,
  kSndRenderSamples = 256,
  kSndOutputChannel = 1,  // the wave library's channel that the "sndp thread" writes to
  kSndBankLoaded = 0x1,
  kSndBankKept = 0x2,
  kSndBankKindKept = 2
};

struct SndRequest {
  uint16_t kind;
  int16_t state;  // 0 free, 1 created without pan, 2 with pan
  int16_t sound_id;
  uint16_t stream_pan;  // low byte the stream, high byte the pan
  int16_t level;
  int16_t pan;
  int16_t volume;
  int16_t extra_word;
  uint16_t extra_byte;
};
static_assert(sizeof(SndRequest) == 18);

struct SndSeBank {
  uint32_t flags;
  uint32_t total_size;
  int32_t player_bank;
  int32_t number;
  uint8_t area[8];
  ResEntry* header;
  ResEntry* body;
  uint8_t effect[kSndEffectBlockBytes];
};

struct SndPlayer {
  uint8_t sound_on;
  int32_t running;
  SceUID thread;
  SceUID sema;  // -1 when not created
  int16_t buffers[2][kSndRenderSamples * 2];
};

extern SndPlayer GameSndPlayer;
extern SndRequest SndRequests[kSndRequests];
extern SndSeBank SndSeBanks[kSndSeBanks];

void SndPlayerStart(void);
void SndPlayerStop(void);
int SndPlayerThread(SceSize size, void* argument);
void SndPlayerResume(void);
void SndPlayerSetStopped(void);
int SndPlayerIsRunning(void);

int SndLoadSeBank(int n, int kind);
int SndUnloadSeBank(int n);
void SndReloadSeBanks(void);

int SndReqCreate(int kind, int sound_id, int stream, int extra_word, int extra_byte, float level,
                 float pan);
SndRequest* SndReqSetVolume(SndRequest* record, float v);
SndRequest* SndReqSetPan(SndRequest* record, float p);
SndRequest* SndReqSetPanFromPoint(SndRequest* record, const SdkVec3* point, float limit);
SndRequest* SndReqApplyLevel(SndRequest* record, float v);
float SndKindLevel(float v, int kind);
void SndReqClearAll(void);
void SndReqStopAll(int keep_kind5);
void SndReqStopBank(int kind, int bank);

SDK_EXTERN_C_END
