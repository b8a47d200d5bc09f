// The effect manager task (task list 19): two particle sub-steps a frame, the particle
// passes on the battle scene's draw messages and the end of every particle on a kill-all;
// the effect time scale and its timed changes; the stop and pause controls by data slot.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct EftpsEmitter;

struct EftManager {
  int32_t state;  // 0 or 1 running, 240 or 241 ending
  float time_scale;
};

struct EftTimeScaleWork {
  int32_t state;  // 1 counting, -1 ending
  int32_t frames_left;
  float scale;
  float previous;
};

enum { kEftManagerList = 19, kEftManagerKind = 5, kEftEmitters = 125, kEftFrames = 125 };

void EftManagerStart(uint32_t particles, uint32_t emitters, uint32_t frames);
void EftManagerStop(void);
void EftManagerTerm(void);
int EftManagerTask(void* work, uint32_t message);
// The manager's time scale, 1.0 without a manager.
float EftTimeScale(void);
void EftTimeScaleStart(int32_t frames, float scale);
int EftTimeScaleTask(void* work, uint32_t message);

void EftpsStopEmitter(EftpsEmitter* emitter);
void EftpsStopEmittersInSlots(uint32_t lo, uint32_t hi);
void EftpsStopEmittersOf(uint32_t slot, uint32_t definition);
void EftpsFreeParticlesInSlots(uint32_t lo, uint32_t hi);
void EftpsFreeParticlesOf(uint32_t slot, uint32_t group);
void EftpsSetEmitterRules(uint32_t slot, uint32_t definition, uint32_t set, uint32_t clear);
void EftpsEmitterPause(EftpsEmitter* emitter);
void EftpsEmitterResume(EftpsEmitter* emitter);

SDK_EXTERN_C_END
