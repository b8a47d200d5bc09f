/*
 * Runs the particle system from one task and holds the time scale that timed tasks change and
 * restore. EftManagerStart builds the pools before the task that uses them, and EftManagerTerm
 * deletes the task before taking them down. Each running step updates and emits, a draw message
 * picks a pass, and a kill-all frees particles and stops emitters. GameEffects.manager is tested
 * for null because the task may have failed to start or been stopped.
 */
#include "effects/system/eft_manager.h"

#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/particles/eft_draw.h"
#include "effects/particles/eft_emitter.h"
#include "effects/particles/eft_parfuncs.h"
#include "effects/particles/eft_particle.h"
#include "effects/system/effect_system.h"
#include "effects/system/eft_kills.h"
#include "shared/pause_state.h"

extern PauseState GamePause;

namespace {

constexpr uint32_t kDrawBits = 0x1F0;
constexpr uint32_t kDrawEnabled = 0x20;
constexpr uint32_t kEndTimeScales = 1016;
constexpr int32_t kTimeScaleList = 18;
constexpr uint32_t kKilledSlotsLast = 100;

EftManager* manager() { return static_cast<EftManager*>(GameEffects.manager); }

// The pass of a draw message: the first of bits 0x10, 0x20, 0x40, 0x80 (0x100 alone is 0).
int32_t pass_of(uint32_t message) {
  // With 0x60 both 0x20 and 0x40 are set and the lower one wins, giving pass 1.
  for (int32_t pass = 0; pass < 4; ++pass) {
    if ((message & (0x10u << pass)) != 0) return pass;
  }
  return 0;
}

bool kill_code(uint32_t message, uint32_t code) {
  return (message & kTaskMsgKill) != 0 && GameSysWork.kill_code == code;
}

void restore_and_end(EftTimeScaleWork* w) {
  // The manager can stop while a change is still counting, and then there is no scale to put back.
  // The old scale is read before TaskDelete gives up the work.
  if (manager() != nullptr) manager()->time_scale = w->previous;
  TaskDelete(w);
  --GameEffects.time_scale_tasks;
}

template <typename Match>
void free_particles_where(Match match) {
  for (uint32_t n = 0; n < kParticleLists; ++n) {
    EftpsNode* head = EftpsParticleList(n);
    for (EftpsNode* node = head->next; node != head;) {
      // Taken before the free, after which the node's links can't be relied on. The list is
      // circular, so the walk ends on coming back to head.
      EftpsNode* next = node->next;
      if (match(node->self)) EftpsParticleFree(node->self);
      node = next;
    }
  }
}

}  // namespace

extern "C" {

void EftManagerStart(uint32_t particles, uint32_t emitters, uint32_t frames) {
  EftpsParticleSystemInit(particles);
  EftpsEmitterPoolInit(emitters);
  EftpsFramePoolInit(frames);
  EftpsRegisterParfuncs();
  GameEffects.trail_pool = TaskPoolCreate(kEftTrailRecords, sizeof(EftpsTrail));
  EftManager* m = static_cast<EftManager*>(TaskCreate(kEftManagerList, EftManagerTask, sizeof(EftManager)));
  GameEffects.manager = m;
  if (m == nullptr) return;
  TaskSetKind(m, kEftManagerKind);
  m->state = 0;
  m->time_scale = 1.0f;
}

void EftManagerStop(void) {
  if (manager() != nullptr) TaskDelete(manager());
  GameEffects.manager = nullptr;
}

void EftManagerTerm(void) {
  EftManagerStop();
  EftpsFreeAllParticles();
  EftpsEmitterKillAll();
  EftpsParticleSystemTerm();
  EftpsEmitterPoolTerm();
  EftpsFramePoolTerm();
  if (GameEffects.trail_pool != nullptr) HeapFree(&MainHeap, GameEffects.trail_pool);
  GameEffects.trail_pool = nullptr;
}

int EftManagerTask(void* work, uint32_t message) {
  EftManager* m = static_cast<EftManager*>(work);
  if (message == kTaskStep) {
    if (m->state == kTaskEnding || m->state == kTaskDeleteNow) {
      // The task deletes itself here; clearing the pointer makes EftTimeScale answer 1.0 again.
      EftManagerStop();
    } else if (m->state == kTaskStarting || m->state == kTaskRunning) {
      for (int sub = 0; sub < 2; ++sub) {
        EftpsUpdateAll(0);
        EftpsEmitAll(0);
      }
    }
    return 0;
  }
  if ((message & kDrawBits) != 0) {
    if ((GameSysWork.draw_enable & kDrawEnabled) == 0) return 0;
    EftpsDrawPass(pass_of(message));
  }
  if (!kill_code(message, kKillAll)) return 0;
  // Both ends count: slots 0 to 100 are hit, and 101 upwards are left alone.
  EftpsFreeParticlesInSlots(0, kKilledSlotsLast);
  EftpsStopEmittersInSlots(0, kKilledSlotsLast);
  return 1;
}

float EftTimeScale(void) { return manager() != nullptr ? manager()->time_scale : 1.0f; }

void EftTimeScaleStart(int32_t frames, float scale) {
  EftManager* m = manager();
  if (m == nullptr) return;
  EftTimeScaleWork* w =
      static_cast<EftTimeScaleWork*>(TaskCreate(kTimeScaleList, EftTimeScaleTask, sizeof(EftTimeScaleWork)));
  if (w == nullptr) return;
  *w = {1, frames, scale, m->time_scale};
  ++GameEffects.time_scale_tasks;
  // Overwritten only after the work has kept the old value as previous.
  m->time_scale = scale;
}

int EftTimeScaleTask(void* work, uint32_t message) {
  EftTimeScaleWork* w = static_cast<EftTimeScaleWork*>(work);
  if (message != kTaskStep) {
    if (!kill_code(message, kKillAll) && !kill_code(message, kEndTimeScales)) return 0;
    // Only marked here; the next step restores the scale and deletes the task.
    w->state = -1;
    return 1;
  }
  if (w->state == -1) {
    restore_and_end(w);
  } else if (w->state == 1) {
    // Steps during a pause don't count. With 3 frames the count goes 2, 1, 0 and the old scale
    // returns in the third unpaused step.
    if (GamePause.value == 0) --w->frames_left;
    if (w->frames_left == 0) restore_and_end(w);
  }
  return 0;
}

// Unlinks nothing, so the loops below can go on to e->next; the emitter stays on the live list
// with rate 0 and life -1, no longer paused.
void EftpsStopEmitter(EftpsEmitter* e) {
  e->rate = 0.0f;
  e->life = -1.0f;
  e->flags &= ~kEmitterPaused;
}

void EftpsStopEmittersInSlots(uint32_t lo, uint32_t hi) {
  for (EftpsEmitter* e = EftpsEmitterLive(); e != nullptr; e = e->next) {
    if (lo <= e->slot && e->slot <= hi) EftpsStopEmitter(e);
  }
}

void EftpsStopEmittersOf(uint32_t slot, uint32_t definition) {
  for (EftpsEmitter* e = EftpsEmitterLive(); e != nullptr; e = e->next) {
    if (e->slot == slot && e->definition == definition) EftpsStopEmitter(e);
  }
}

void EftpsFreeParticlesInSlots(uint32_t lo, uint32_t hi) {
  free_particles_where([lo, hi](const EftpsParticle* p) { return lo <= p->slot && p->slot <= hi; });
}

void EftpsFreeParticlesOf(uint32_t slot, uint32_t group) {
  free_particles_where([slot, group](const EftpsParticle* p) { return p->slot == slot && p->group == group; });
}

void EftpsSetEmitterRules(uint32_t slot, uint32_t definition, uint32_t set, uint32_t clear) {
  for (EftpsEmitter* e = EftpsEmitterLive(); e != nullptr; e = e->next) {
    if (e->slot != slot || e->definition != definition) continue;
    // Set runs before clear, so a bit in both ends up clear: rules 0x1 with set 0x6 and clear 0x2
    // becomes 0x7, then 0x5.
    e->rules |= set;
    e->rules &= ~clear;
  }
}

void EftpsEmitterPause(EftpsEmitter* e) { e->flags |= kEmitterPaused; }

void EftpsEmitterResume(EftpsEmitter* e) { e->flags &= ~kEmitterPaused; }

}  // extern "C"
