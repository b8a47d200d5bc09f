// Particles: textured quads that move, fade and change under a small program from their
// definition. A fixed pool feeds 16 particle lists (intrusive, each with a sentinel whose
// first word is 1); emitters, effect commands and other particles' programs create them and
// the manager task updates every list once per simulation step.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

struct EftpsBatch;
struct EftpsEmitter;
struct EftpsFrame;
struct EftpsParticle;

enum { kParticleLists = 16, kAttachPoints = 8, kEftParticleCount = 880 };

enum EftParticleStateBits : uint32_t {
  kStateGravity = 0x1,
  kStateRibbon = 0x1,  // of a trail particle
  kStateDrag = 0x2,
  kStateOrbit = 0x4,
  kStateProgramMark = 0x8,
  kStateGroupFlagged = 0x10,
  kStateWhite = 0x80,
  kStateMark9 = 0x200,
  kStateCellValid = 0x400,
  kStatePaused = 0x800,
  kStateAttachShift = 12,
  kStateAttach = 0x8000,
  kStateMirrorU = 0x40000,
  kStateMirrorV = 0x80000,
  kStateStretch = 0x100000,
  kStateTurn = 0x200000,
  kStateTrail = 0x10000000,
  kStateMark29 = 0x20000000
};

enum EftParticleRuleBits : uint32_t {
  kParticleOwnFrame = 0x1,
  kParticleFixedWidth = 0x80,
  kParticleFixedLength = 0x100
};

// A list node: the particle itself, then its links (a sentinel's first word is 1).
struct EftpsNode {
  EftpsParticle* self;
  EftpsNode* prev;
  EftpsNode* next;
};

typedef int32_t (*EftpsParticleFn)(EftpsParticle* particle);

struct EftRgba {
  uint8_t r, g, b, a;
};

struct EftpsParticle {
  EftpsNode node;
  uint32_t rules;
  uint32_t state;
  int32_t repeat_count;
  int32_t list;
  uint8_t slot;
  uint8_t group;
  uint8_t cell;
  uint8_t user_byte;
  float size_fade;     // frames left
  float colour1_fade;  // total frames
  float colour2_fade;
  const uint8_t* program;
  uint16_t pc;
  uint16_t loop_mark;
  uint16_t repeat_mark;
  uint16_t id;
  uint8_t user[3];  // bytes 1 and 2: pair C
  uint8_t attach_base;
  EftRgba colour1;
  EftRgba colour2;
  float wait;  // 0: the program is idle
  float life;  // 0: endless
  SdkVec4 velocity;  // orbit particles: azimuth, radius fraction, height
  SdkVec4 position;
  float time_scale;
  float gravity;  // orbit particles: tilt angle 1
  float drag;     // orbit particles: tilt angle 2
  float size;     // half the quad
  float rotation;
  float climb;
  float pair_c_fade, pair_a_fade, pair_b_fade;  // total frames
  float rotation_fade;                          // frames left
  float size_target, rotation_target;
  float colour1_left, colour2_left, pair_a_left, pair_b_left;
  EftRgba colour1_target;
  EftRgba colour2_target;
  float pair_c_left;
  uint8_t pair_c_target[2];
  uint8_t pair_a[2], pair_b[2], pair_a_target[2], pair_b_target[2];
  float tail_alpha;
  EftpsBatch* batch;
  EftpsEmitter* emitter;
  EftpsFrame* frame;
  void* function_work;
  EftpsParticleFn per_frame;
  const FighterObject* owner;
};
static_assert(sizeof(EftpsParticle) == 224);

struct EftpsSpawnRequest {
  EftpsParticle* parent;  // linked before it, else at the list's tail
  EftpsEmitter* emitter;
  int32_t list;
  uint32_t slot;
  uint32_t definition;
  uint32_t flags;
  uint32_t group;
  const uint8_t* program;
  int32_t life;
  SdkVec3 position;
  SdkVec3 velocity;
  float size, gravity, drag;
  int32_t flagged;
  int32_t first_update;
};

struct EftAttachPoint {
  uint32_t owned;  // the matrix block is the point's own
  int32_t holders;
  SdkMat4* matrix;
};

extern EftAttachPoint GameEftAttach[kAttachPoints];

int32_t EftpsParticlePoolInit(uint32_t count);
void EftpsParticlePoolTerm(void);
int32_t EftpsParticleSystemInit(uint32_t count);
void EftpsParticleSystemTerm(void);
EftpsNode* EftpsParticleList(uint32_t n);
inline bool EftpsIsSentinel(const EftpsNode* node) {
  return reinterpret_cast<uintptr_t>(node->self) == 1;
}

EftpsParticle* EftpsSpawnParticle(const EftpsSpawnRequest* request);
EftpsParticle* EftpsSpawnFromDefinition(EftpsParticle* parent, int32_t list, uint32_t slot, uint32_t definition,
                                        int32_t first_update);
EftpsNode* EftpsUpdateParticle(EftpsParticle* particle);
void EftpsUpdateAll(uint32_t mask);
// An orbit particle's motion along its orbit in its last step: the chord from the azimuth one
// step back at the same radius and height (zero without an emitter).
void EftpsOrbitTangent(const EftpsParticle* particle, SdkVec3* out);
void EftpsParticleFree(EftpsParticle* particle);
EftpsNode* EftpsParticleRelease(EftpsParticle* particle);
void EftpsFreeAllParticles(void);
int32_t EftpsParticleAttachFrame(EftpsParticle* particle, EftpsFrame* frame);
int32_t EftpsParticleDetachFrame(EftpsParticle* particle);
// The particle's step: its own, its emitter's and the effect time scale.
float EftpsParticleStep(const EftpsParticle* particle);
// Whether play holds the particle this step.
int EftpsParticleHeld(const EftpsParticle* particle);
// Runs the program from pc until a wait or the particle's end (life -1).
void EftpsRunProgram(EftpsParticle* particle, float dt);

SDK_EXTERN_C_END
