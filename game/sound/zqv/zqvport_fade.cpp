// Parameter fades: a parameter moved from its value to a target over a time, on a port's or a
// unit's fade list; the targets limited to each parameter's range.
#include "sound/zqv/zqvport_state.h"
#include "sound/zqv/zqvpsp.h"

namespace {

constexpr char kSource[] = "zqvport.cpp";
// Values of parameters 2..12 that are not present.
constexpr int16_t kDefaults[kZqvParamLast + 1] = {0, 0, 4096, 4096, 4096, 0, 4096, 4096, 0, 4096, 4096, 0, 4096};

int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// A target within its parameter's range; a pan wraps around the turn.
int limit(int index, int value) {
  switch (index) {
    case 2: case 3: case 8: case 12: return clamp(value, -4096, 4096);
    case 4: case 6: case 7: return clamp(value, 0, 4096);
    case 5: return ((value + 4096) & 0x1fff) - 4096;
    case 9: case 10: return clamp(value, 1, 0x4000);
    case 11: return clamp(value, -0x1800, 0x1800);
    default: return value;
  }
}

void end_fade(ZqvPortFade* fade) {
  zqvParamSet(fade->block, fade->index, fade->target);
  zqvPspLock();
  zqvSlotUnlink(&fade->link);
  zqvSlotAppend(&ZqvPorts.free_fades, &fade->link);
  zqvPspUnlock();
}

}  // namespace

extern "C" {

int zqvParamValue(const ZqvParamBlock* block, int index) {
  if (index < kZqvParamFirst || index > kZqvParamLast) return 0;
  return (block->words[1] & (1 << index)) != 0 ? block->words[index] : kDefaults[index];
}

void zqvUnitParamsInit(ZqvUnitParams* params) {
  *params = {};
  for (int16_t* lfo : params->lfo) {
    lfo[kZqvLfoRate] = 4096;
    lfo[kZqvLfoPeriod] = 1000;
  }
}

void zqvPortFadeStart(ZqvSlotLink* list, ZqvParamBlock* block, int index, int value,
                      int milliseconds, int relative) {
  // Only the block's own parameters have present and changed bits to carry a fade.
  if (index < kZqvParamFirst || index > kZqvParamLast) return;
  for (ZqvSlotLink* link = list->next; link != list; link = link->next) {
    auto* fade = reinterpret_cast<ZqvPortFade*>(link);
    if (fade->block != block || fade->index != index) continue;
    end_fade(fade);
    break;
  }
  const int current = zqvParamValue(block, index);
  const int target = limit(index, relative != 0 ? current + value : value);
  if (target == current) return;
  if (milliseconds <= 0) {
    zqvParamSet(block, index, target);
    return;
  }
  ZqvSlotLink* link = zqvSlotTakeFirst(&ZqvPorts.free_fades);
  if (link == nullptr) {
    ZQV_WARNING(kSource, "empty port fade\n");
    return;
  }
  auto* fade = reinterpret_cast<ZqvPortFade*>(link);
  fade->block = block;
  fade->index = static_cast<int16_t>(index);
  fade->target = static_cast<int16_t>(target);
  fade->start = static_cast<int16_t>(current);
  fade->elapsed = 0.0f;
  fade->duration = static_cast<float>(milliseconds) * 0.001f;
  fade->rate = 1.0f / fade->duration;
  zqvPspLock();
  zqvSlotAppend(list, &fade->link);
  zqvPspUnlock();
}

void zqvPortFadeAdvance(ZqvSlotLink* list, float seconds) {
  for (ZqvSlotLink* link = list->next; link != list;) {
    auto* fade = reinterpret_cast<ZqvPortFade*>(link);
    link = link->next;
    fade->elapsed += seconds;
    if (fade->elapsed >= fade->duration) {
      end_fade(fade);
      continue;
    }
    const float moved = static_cast<float>(fade->target - fade->start) * fade->elapsed * fade->rate;
    zqvParamSet(fade->block, fade->index, static_cast<int>(static_cast<float>(fade->start) + moved));
  }
}

void zqvPortFadeEndAll(ZqvSlotLink* list) {
  while (list->next != list) end_fade(reinterpret_cast<ZqvPortFade*>(list->next));
}

}  // extern "C"
