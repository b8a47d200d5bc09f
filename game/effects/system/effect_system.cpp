#include "effects/system/effect_system.h"

#include "core/base/pin.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "effects/common/eft_rand.h"
#include "effects/objects/eft_beam.h"
#include "effects/objects/eft_emit_trail.h"
#include "effects/objects/eft_lightning.h"
#include "effects/objects/eft_ring.h"
#include "effects/objects/eft_ring_band.h"
#include "effects/objects/eft_ripple.h"
#include "effects/objects/eft_screen_wave.h"
#include "effects/objects/eft_shards.h"
#include "effects/objects/eft_shatter.h"
#include "effects/objects/eft_shock_ring.h"
#include "effects/objects/eft_spline_band.h"
#include "effects/objects/eft_strands.h"
#include "effects/objects/eft_streak.h"
#include "effects/objects/eft_swing.h"
#include "effects/objects/eft_tether.h"
#include "effects/objects/eft_tint.h"
#include "effects/objects/eft_trail_ribbon.h"
#include "effects/objects/eft_weapon_trail.h"
#include "effects/particles/eft_particle.h"
#include "effects/script/eft_animators.h"
#include "effects/script/eft_bindings.h"
#include "effects/script/eft_script.h"
#include "effects/system/eft_manager.h"
#include "sdk/system.h"

EffectSystem GameEffects;
GAME_PIN(EFT_FRAME_BUFFER) EffectFrameBuffer GameEffectFrameBuffer;

namespace {

constexpr int kEffectLists[] = {18, 19, 21};

enum PoolKind : uint8_t { kTaskPool, kItemPool };

// The pools in the order they are made, each of its user's record (the work area for a task
// pool); a size of 0 is a user not built yet, whose pool stays unmade and whose creator finds
// none.
struct PoolRow {
  PoolKind kind;
  uint16_t count;
  uint32_t record_bytes;
};

constexpr PoolRow kPools[kEftPools] = {
    {kTaskPool, 100, sizeof(EftScript)},  // effect-script instances
    {kTaskPool, 8, sizeof(EftTint)},       // screen tint
    {kTaskPool, 16, sizeof(EftRingBand)},  // ring band
    {kTaskPool, 64, sizeof(EftRing)},  // ring effect
    {kTaskPool, 50, sizeof(EftStreak) - 4},  // streak: its record starts on the header's last word
    {kTaskPool, 16, sizeof(EftSwing)},  // swing sheet
    {kTaskPool, 16, sizeof(EftLightning)},  // lightning
    {kTaskPool, 24, sizeof(EftStrands) - 4},  // node strands: its record starts on the header's last word
    {kTaskPool, 8, sizeof(EftTrail)},  // trail ribbon
    {kTaskPool, 14, sizeof(EftTether)},  // tether
    {kTaskPool, 8, sizeof(EftSplineBand)},  // spline band
    {kTaskPool, 4, sizeof(EftRipple)},     // screen ripple
    {kTaskPool, 2, sizeof(EftScreenWave)},  // screen wave
    {kTaskPool, 9, sizeof(EftEmitTrail)},  // emitter trail
    {kTaskPool, 32, sizeof(EftBeam)},  // curve beam
    {kTaskPool, 8, sizeof(EftWeaponTrail)},  // weapon trail
    {kTaskPool, 20, sizeof(EftShatter)},  // screen shatter
    {kItemPool, 400, sizeof(EftBoltPoint)},  // lightning bolt points
    {kItemPool, 120, sizeof(EftScriptThread)},  // effect-script threads
    {kItemPool, 768, sizeof(EftBinding)},      // effect-script bindings
    {kItemPool, 512, sizeof(EftBindPart)},     // effect-script parts
    {kItemPool, 512, sizeof(EftBindChannel)},  // effect-script channels
    {kItemPool, 128, sizeof(EftRingItem)},  // ring effect circles
    {kItemPool, 48, sizeof(EftSwingEdge)},  // swing sheet edges
    {kItemPool, 128, sizeof(EftBolt)},  // lightning bolts
    {kItemPool, 120, sizeof(EftStrand)},  // node strands' strands
    {kItemPool, kEftShards, sizeof(EftShard)},  // effect shards
    {kItemPool, 10, sizeof(EftSplineNode)},  // spline band nodes
    {kItemPool, 120, sizeof(SdkMat4)},  // effect-script matrices
    {kTaskPool, 30, sizeof(EftShockRing)},  // shock ring
};

}  // namespace

extern "C" {

void EftPoolsInit(void) {
  for (int i = 0; i < kEftPools; ++i) {
    const PoolRow& row = kPools[i];
    if (row.record_bytes == 0) continue;
    GameEffects.pools[i] = row.kind == kTaskPool ? TaskPoolCreate(row.count, row.record_bytes)
                                                 : HeapPoolCreate(row.count, row.record_bytes);
  }
  EftScriptPoolsInit();
  EftEmitTrailBlocksInit();
}

void EftPoolsTerm(void) {
  EftEmitTrailBlocksTerm();
  EftScriptPoolsTerm();
  for (ItemPool*& pool : GameEffects.pools) {
    if (pool != nullptr) HeapFree(&MainHeap, pool);
    pool = nullptr;
  }
}

void EftSystemInit(void) {
  if (GameEffects.started != 0) return;
  GameEffects.started = 1;
  EftPoolsInit();
  EftRandReset();
  EftManagerStart(kEftParticleCount, kEftEmitters, kEftFrames);
  EftResSetsClear();
  EftSlotsClear();
  for (int32_t& id : GameEffects.ids) id = -1;
  EftHandlesClear();
}

void EftSystemTerm(void) {
  if (GameEffects.started == 0) return;
  GameEffects.started = 0;
  EftManagerTerm();
  EftPoolsTerm();
  EftSlotsClear();
}

void EftDrawPasses(void) {
  for (int list : kEffectLists) TaskSendList(list, kTaskEffectDraw, 0);
  SysQueryFrameBuffer();
}

}  // extern "C"
