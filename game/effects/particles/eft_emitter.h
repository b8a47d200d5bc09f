// Particle emitters: points, lines, rings, cones, boxes and spheres that produce particles
// at a rate for a lifetime, each configured by one definition of a bound data set; and the
// shared reference frames that emitters create and their particles borrow. Both come from
// fixed pools; live emitters form one singly linked list walked once per emission step.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

struct EftpsParfunc;
struct EftpsEmitter;
struct EftpsFrame;

enum EftEmitterFlagBits : uint32_t {
  kEmitterOrbitParticles = 0x4,  // added to the flags of orbit particles
  kEmitterGroupFlagged = 0x10,
  kEmitterStartFull = 0x100,
  kEmitterPaused = 0x800,
  kEmitterIgnoreFollowAxes = 0x30000
};

enum EftEmitterRuleBits : uint32_t {
  kRuleHidden = 0x1,
  kRuleOwnFrameForChildren = 0x2,
  kRuleHiddenToo = 0x4,
  kRuleChildDirection = 0x8,
  kRuleHiddenInBattleFlag = 0x10,
  kRuleOwnerHitStop = 0x20,
  kRuleIgnoreBattlePause = 0x40,
  kRuleOwnerActionFlag = 0x80,
  kRuleOwnerShown = 0x100,
  kRuleOwnerStops = 0x200,
  kRuleNeverHeld = 0x400,
  kRuleFixedWidth = 0x800,
  kRuleFixedLength = 0x1000,
  kRuleFollowFrame = 0x2000,
  kRuleStopOnTeamFlag = 0x4000,
  kRuleNoFollowAxes = 0x8000,
  kRuleFollowTranslationOnly = 0x10000,
  kRuleFollowRotationOnly = 0x20000,
  kRuleStopOnAction = 0x40000,
  kRuleHiddenInView = 0x80000
};

// An emitter's per-frame and on-free operations (the view test of the effect commands).
struct EftpsEmitterOps {
  uint32_t reserved;
  int32_t (*step)(EftpsEmitter* emitter);
  int32_t (*on_free)(EftpsEmitter* emitter);
  void* work;
};

enum { kEmitterShapeParams = 15 };

struct EftpsEmitter {
  EftpsEmitter* next;
  uint32_t flags;
  float rate;  // negative: steady
  float accumulator;
  const SdkMat4* follow;
  uint16_t kind;
  uint16_t id;
  uint16_t particle_life;
  int32_t particle_count;
  SdkVec3 position;
  SdkVec3 local_offset;
  SdkVec3 direction;  // its length is the particle speed
  SdkMat4 local;
  float life;  // 0 endless, -1 stopping
  uint32_t rules;
  const uint8_t* program;
  uint8_t slot;
  uint8_t list;
  uint8_t group;
  uint8_t definition;
  float gravity;
  float drag;
  float size;
  float radius;  // negative: fixed
  float spread;  // radians; negative: even azimuth steps
  int16_t draw_order;
  float time_scale;
  float visibility_radius;
  EftpsFrame* frame;
  const EftpsParfunc* parfuncs;
  EftpsEmitterOps* ops;
  const FighterObject* owner;
  int32_t owner_action;
  float shape[kEmitterShapeParams];
};
static_assert(sizeof(EftpsEmitter) == 260);

struct EftpsFrame {
  EftpsFrame* next;
  const EftpsEmitter* owner;
  SdkVec3 translation;
  SdkVec3 rotation;  // radians about X, Y, Z
  SdkVec3 scale;
  SdkMat4 matrix;
  void (*release_hook)(EftpsFrame* frame);
  uint16_t holders;
  uint16_t id;
  uint8_t mode;   // 0 rebuild on a new stamp, 1 once then 2, 2 never
  uint8_t stamp;
  uint8_t face_camera;
};
static_assert(sizeof(EftpsFrame) == 120);

// Live counts and their maximums, kept for diagnostics.
struct EftpsCounts {
  int32_t particles, particles_max;
  int32_t emitters, emitters_max;
  int32_t frames, frames_max;
};

extern EftpsCounts GameEftCounts;

void EftpsEmitterPoolInit(uint32_t count);
void EftpsEmitterPoolTerm(void);
int32_t EftpsFramePoolInit(uint32_t count);
void EftpsFramePoolTerm(void);
EftpsEmitter* EftpsEmitterLive(void);

uint16_t EftpsNextId(void);

EftpsEmitter* EftpsEmitterCreate(uint32_t list, uint32_t slot, uint32_t definition);
EftpsEmitter* EftpsEmitterCreateFollow(uint32_t list, uint32_t slot, uint32_t definition, const SdkMat4* matrix);
// Frees or stops the emitter; returns the node after which a walk of the live list goes on.
EftpsEmitter* EftpsEmitterFree(EftpsEmitter* emitter, EftpsEmitter* previous);
void EftpsEmitterKill(EftpsEmitter* emitter);
void EftpsEmitterKillById(uint16_t id, int with_particles);
void EftpsEmitterKillAll(void);
void EftpsEmitterFreeParticles(EftpsEmitter* emitter);

void EftpsEmitterFollowUpdate(EftpsEmitter* emitter);
int EftpsEmitterHeld(const EftpsEmitter* emitter);
float EftpsEmitterStep(const EftpsEmitter* emitter);
void EftpsEmit(EftpsEmitter* emitter);
void EftpsEmitAll(uint32_t mask);

EftpsFrame* EftpsEmitterFrame(EftpsEmitter* emitter, uint8_t mode);
int32_t EftpsEmitterAttachFrame(EftpsEmitter* emitter, EftpsFrame* frame);
int32_t EftpsEmitterDetachFrame(EftpsEmitter* emitter);
// One holder more or less; the last one gives the frame back (its hook first).
int32_t EftpsFrameHold(EftpsFrame* frame);
int32_t EftpsFrameLetGo(EftpsFrame* frame);

SDK_EXTERN_C_END
