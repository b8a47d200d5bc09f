// The SAS side of the back end: the core's start, the voices' change handshake (commits at
// the tick, applied by the output thread before it renders), the render itself and the
// effect settings.
#include "sdk/sas.h"
#include "sdk/sync.h"
#include "sound/zqv/zqvpsp_state.h"
#include "sound/zqv/zqvsys.h"

namespace {

// Carries voice changes to the SAS core in two steps, and renders. Commands leave values and mask
// bits in a voice's pending set; zqvPspSasCommit moves them to the applied set, and zqvPspSasMix,
// on the output thread, sends those to the core before rendering the next grain. Both steps hold
// the attribute semaphore. The generation counter lets a committer find out when its changes have
// been taken in. Effect settings bypass this and go to the core directly.
constexpr char kSource[] = "zqvpsp.cpp";
constexpr unsigned kDefaultAdsr1 = 0x80FF, kDefaultAdsr2 = 0x9FC3, kShortRelease2 = 0x9FE6;
constexpr int kUnity = 0x1000;

ZqvSasVoice* sas_voice(int voice) {
  return ZqvPsp.sas_voices != nullptr && voice >= 0 && voice < ZqvPsp.sas_count ? &ZqvPsp.sas_voices[voice] : nullptr;
}

int value(const ZqvSasVoice& v, int bit) { return v.applied[bit - 1]; }

void unpause(int voice, ZqvSasVoice& v) {
  sasSetPause(voice, 0);
  v.paused = 0;
}

void key_on(int voice, ZqvSasVoice& v, int command) {
  if (v.paused != 0) unpause(voice, v);
  if (v.keyed != 0) sasSetKeyOff(voice);
  if (command == kZqvKeyNoise) {
    sasSetNoise(voice, value(v, 4));
  } else {
    // The address travels as a signed word; going through uint32_t keeps a high address from being
    // sign-extended where pointers are wider.
    sasSetVoice(voice, reinterpret_cast<const void*>(static_cast<uintptr_t>(static_cast<uint32_t>(value(v, 2)))),
                value(v, 3), 1);
  }
  if (sasSetKeyOn(voice) < 0) {
    sasSetKeyOff(voice);
    sasSetKeyOn(voice);
  }
  v.keyed = 1;
}

void key_off(int voice, ZqvSasVoice& v, int command, uint32_t& mask) {
  // A key off overrides a pause from the same commit: mask 0x22 becomes 0x02, so apply() skips its
  // pause step.
  mask &= ~uint32_t{kZqvSasPause};
  if (v.paused != 0) {
    // Unpausing lets the voice run again, so it is silenced first and nothing is heard before the
    // key off.
    sasSetVolume(voice, 0, 0, 0, 0);
    unpause(voice, v);
    sasSetKeyOff(voice);
    v.keyed = 0;
  } else if (command == kZqvKeyRelease) {
    // keyed stays set while the envelope's release sounds; zqvPspSasMix clears it once the core
    // reports the voice ended.
    sasSetKeyOff(voice);
  } else {
    sasSetSimpleADSR(voice, kDefaultAdsr1, kShortRelease2);
    sasSetKeyOff(voice);
    v.keyed = 0;
  }
}

// One voice's applied changes sent in the order the core needs: envelope, volumes, pitch,
// key, pause.
void apply(int voice, ZqvSasVoice& v) {
  uint32_t mask = v.apply_mask;
  v.apply_mask = 0;
  if ((mask & kZqvSasEnvelope) != 0) {
    // Two zero words stand for the default envelope, which is what a sampled key on posts.
    const bool defaults = value(v, 11) == 0 && value(v, 12) == 0;
    sasSetSimpleADSR(voice, defaults ? kDefaultAdsr1 : static_cast<unsigned>(value(v, 11)),
                     defaults ? kDefaultAdsr2 : static_cast<unsigned>(value(v, 12)));
  }
  if ((mask & kZqvSasVolumes) != 0)
    sasSetVolume(voice, value(v, 6), value(v, 7), value(v, 8), value(v, 9));
  if ((mask & kZqvSasPitch) != 0) sasSetPitch(voice, value(v, 10));
  if ((mask & kZqvSasKey) != 0) {
    const int command = value(v, 1);
    if (command == kZqvKeySampled || command == kZqvKeyNoise) {
      key_on(voice, v, command);
    } else if (command == kZqvKeyRelease || command == kZqvKeyQuickStop) {
      key_off(voice, v, command, mask);
    }
  }
  // Comes after the key, as key_on() lifts a pause: a start and a pause in one commit leave the
  // voice started but held.
  if ((mask & kZqvSasPause) != 0 && value(v, 5) != v.paused) {
    sasSetPause(voice, value(v, 5));
    v.paused = static_cast<uint8_t>(value(v, 5));
  }
}

void send_effect_volumes() { sasRevEVOL(ZqvPsp.effect_left, ZqvPsp.effect_right); }

void send_effect_params() { sasRevParam(ZqvPsp.effect_delay, ZqvPsp.effect_feedback); }

int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

extern "C" {

int zqvPspSasInit(int voices, int grain) {
  ZqvPspState& s = ZqvPsp;
  const int result = sasInit(grain);
  if (result < 0) {
    ZQV_ERROR(kSource, "failed to initialize SAS (%X)\n", result);
    return 0;
  }
  sasRevVON(1, 0);
  sasRevEVOL(0, 0);
  s.sas_voices = static_cast<ZqvSasVoice*>(zqvMemAllocArray(static_cast<uint32_t>(voices), sizeof(ZqvSasVoice), 1));
  s.sas_semaphore = s.sas_voices != nullptr ? sceKernelCreateSema("zqv-psp-sas-attrsema", 0, 1, 1, nullptr) : -1;
  if (s.sas_semaphore < 0) {
    ZQV_ERROR(kSource, "failed to create SAS attr-sema\n");
    zqvMemFree(s.sas_voices);
    s.sas_voices = nullptr;
    s.sas_semaphore = -1;
    sasExit();
    return 0;
  }
  // Set last, since sas_voice() and the voice code test it before touching the table.
  s.sas_count = voices;
  return 1;
}

void zqvPspSasTerm(void) {
  ZqvPspState& s = ZqvPsp;
  if (s.sas_semaphore < 0) return;
  sceKernelDeleteSema(s.sas_semaphore);
  sasExit();
  zqvMemFree(s.sas_voices);
  s.sas_semaphore = -1;
  s.sas_voices = nullptr;
  s.sas_count = 0;
}

uint32_t zqvPspSasCommit(void) {
  ZqvPspState& s = ZqvPsp;
  sceKernelWaitSema(s.sas_semaphore, 1, nullptr);
  for (int i = 0; i < s.sas_count; ++i) {
    ZqvSasVoice& v = s.sas_voices[i];
    if (v.pending_mask == 0) continue;
    for (int bit = 1; bit <= 12; ++bit)
      if ((v.pending_mask >> bit & 1) != 0) v.applied[bit - 1] = v.pending[bit - 1];
    // Added to the mask, not stored over it, because two commits can come before one mix. Pitch
    // (0x400) and then pause (0x20) leave 0x420, and both are sent.
    v.apply_mask |= v.pending_mask;
    v.pending_mask = 0;
  }
  const uint32_t generation = s.generation;
  sceKernelSignalSema(s.sas_semaphore, 1);
  return generation;
}

void zqvPspSasMix(int16_t* block, int untouched) {
  ZqvPspState& s = ZqvPsp;
  sceKernelWaitSema(s.sas_semaphore, 1, nullptr);
  for (int i = 0; i < s.sas_count; ++i)
    if (s.sas_voices[i].apply_mask != 0) apply(i, s.sas_voices[i]);
  // If a commit returned 7, the next mix sets mixed_generation to 7 and generation to 8, so a
  // committer's changes are in once mixed_generation has reached its number.
  s.mixed_generation = s.generation;
  s.generation = s.generation + 1;
  // Released before the render so that a commit needn't wait for it.
  sceKernelSignalSema(s.sas_semaphore, 1);
  if (untouched != 0) {
    const int result = sasCore(block);
    if (result < 0) ZQV_ERROR(kSource, "SAS : Core (%X)\n", result);
  } else {
    const int result = sasCoreWithMix(block, kUnity, kUnity);
    if (result < 0) ZQV_ERROR(kSource, "SAS : Core with Mix (%X)\n", result);
  }
  const uint32_t ended = static_cast<uint32_t>(sasGetEndFlag());
  for (int i = 0; i < s.sas_count && i < 32; ++i)
    if ((ended >> i & 1) != 0) s.sas_voices[i].keyed = 0;
}

int zqvPspSasKeyed(int voice) {
  const ZqvSasVoice* v = sas_voice(voice);
  return v != nullptr ? v->keyed : 0;
}

int zqvPspSasPaused(int voice) {
  const ZqvSasVoice* v = sas_voice(voice);
  return v != nullptr ? v->paused : 0;
}

void zqvPspSetEffectType(int, int type) {
  if (type == 0) {
    sasRevVON(1, 0);
    sasRevEVOL(0, 0);
  } else if (type > 0 && type < 10) {
    // Types 1 to 9 map to the core's 0 to 8. The stored volumes and parameters are sent again
    // because type 0 sets the core's volumes to zero.
    sasRevType(type - 1);
    sasRevVON(1, 1);
    send_effect_volumes();
    send_effect_params();
  }
}

void zqvPspSetEffectDepth(int, int left, int right) {
  // Depth 128 becomes 4096, the core's full volume; 64 becomes 2048.
  ZqvPsp.effect_left = clamp(left, 0, 128) * 32;
  ZqvPsp.effect_right = clamp(right, 0, 128) * 32;
  send_effect_volumes();
}

void zqvPspSetEffectParam(int, int which, int value) {
  if (which != 0 && which != 1) return;
  (which == 0 ? ZqvPsp.effect_delay : ZqvPsp.effect_feedback) = clamp(value, 0, 127);
  send_effect_params();
}

}  // extern "C"
