// Command 32 and its fading-light rows: the point light of slot 3 fading in, holding and fading
// out at a model node (fixed there or following it), at a position, or carried by the camera,
// and its reset. Offsets, range and attenuation are words in hundredths; the colour word
// holds red, green and blue from the low byte up.
#include "effects/commands/eft_cmd_cells.h"
#include "effects/script/eft_operands.h"
#include "render3d/light/scene_lights.h"
#include "render3d/model/model_instance.h"
#include "render3d/view/view_camera.h"
#include "core/base/math_utils.h"

namespace {

constexpr uint32_t kFadeLightBits = 0x650;

// Slot 3 on and the light's flag bits.
void enable(FadingLight* light) {
  LightSlotEnable(kLightPointSlot);
  light->flags |= kFadeLightBits;
}

// Fade-in, hold, fade-out, range, attenuation, colour and curve: the ten words from `w` on.
void set_up(FadingLight* light, const uint32_t* w) {
  LightFadeStart(light, static_cast<int32_t>(w[0]), static_cast<int32_t>(w[1]), static_cast<int32_t>(w[2]));
  LightFadeSetRange(light, EftCmdHundredths(w[3]), EftCmdHundredths(w[4]));
  LightFadeSetAtten(light, EftCmdHundredths(w[5]), EftCmdHundredths(w[6]), EftCmdHundredths(w[7]));
  LightFadeSetColor(light, static_cast<int32_t>(w[8] & 0xFF), static_cast<int32_t>((w[8] >> 8) & 0xFF),
                    static_cast<int32_t>((w[8] >> 16) & 0xFF));
  LightFadeSetCurve(light, static_cast<int32_t>(w[9]));
}

uint32_t* reset(void* context, void* thread, uint32_t* pc, int caller) {
  uint32_t* a = nullptr;
  uint32_t* next = EftCmdOperand(context, thread, &a, pc, caller);
  if (*a != 0) LightFadeReset(reinterpret_cast<FadingLight*>(EftAddress(*a)));
  return next;
}

// At node w0 of model A, offset w1-w3: fixed there (sub-code 13) or following it (14).
uint32_t* at_node(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  uint32_t* a = nullptr;
  uint32_t* w = EftCmdOperand(context, thread, &a, pc, caller);
  auto* model = reinterpret_cast<ModelInstance*>(EftAddress(*a));
  FadingLight* light = LightFadeGet();
  const auto* node = model != nullptr ? reinterpret_cast<const SdkMat4*>(MdlNodeWorldMatrix(model, static_cast<int32_t>(w[0])))
                                      : nullptr;
  if (node == nullptr) {
    EftCmdSetResults(thread, 0, caller);
    return w + 14;
  }
  const SdkVec3 offset = EftCmdOffset(w + 1);
  LightFadeReset(light);
  if (sub == 14) {
    enable(light);
    LightFadeAttach(light, node, &offset);
  } else {
    SdkVec3 position;
    MtxTransformPoint(&position, node, &offset);
    enable(light);
    LightFadeSetPos(light, &position);
  }
  set_up(light, w + 4);
  EftCmdSetResults(thread, EftWordOf(light), caller);
  return w + 14;
}

// Only when the light exists: at position A (51), or its reset (50, the head word alone).
uint32_t* at_position(void* context, void* thread, uint32_t* pc, int caller) {
  uint32_t* a = nullptr;
  uint32_t* w = EftCmdOperand(context, thread, &a, pc, caller);
  FadingLight* light = LightFadeGet();
  if (light != nullptr) {
    const auto* position = reinterpret_cast<const SdkVec3*>(a);
    enable(light);
    LightFadeSetPos(light, position);
    LightSetPosition(kLightPointSlot, position);
    set_up(light, w);
  }
  EftCmdSetResults(thread, EftWordOf(light), caller);
  return w + 10;
}

// Carried by the camera: attached with the offset w0-w2 to the current view's matrix.
uint32_t* on_camera(void* context, void* thread, uint32_t* pc, int caller) {
  uint32_t* a = nullptr;
  uint32_t* w = EftCmdOperand(context, thread, &a, pc, caller);
  FadingLight* light = LightFadeGet();
  ViewCamera* view = ViewGetCurrent();
  if (view == nullptr) {
    EftCmdSetResults(thread, 0, caller);
    return w + 13;
  }
  const SdkVec3 offset = EftCmdOffset(w);
  LightFadeReset(light);
  enable(light);
  LightFadeAttach(light, ViewMatrix(view), &offset);
  set_up(light, w + 3);
  EftCmdSetResults(thread, EftWordOf(light), caller);
  return w + 13;
}

}  // namespace

extern "C" uint32_t* EftCmdFighter(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  switch (sub) {
    case 12: return reset(context, thread, pc, caller);
    case 13:
    case 14: return at_node(context, thread, pc, sub, caller);
    case 50:
      if (FadingLight* light = LightFadeGet()) LightFadeReset(light);
      return pc + 1;
    case 51: return at_position(context, thread, pc, caller);
    case 52: return on_camera(context, thread, pc, caller);
    default: return eft_cmd::fighter_rows(context, thread, pc, sub, caller);
  }
}
