/*
 * A pass runs between Draw2dPassBegin and Draw2dPassEnd, and in between the handlers call
 * Draw2dApplyMode before they draw. GameDraw2dPass remembers the last mode, so a run of commands
 * with the same mode costs no state changes. There is a single slot for the saved states, so
 * passes must not nest.
 */
#include "ui2d/draw2d_state.h"

#include "sdk/gu.h"
#include "ui2d/tex_packs.h"

namespace {

// The low byte holds the flip bits, which change UVs and not GE state: 0x2101 after 0x2100 counts
// as the same mode.
constexpr uint32_t kModeStateMask = ~0xFFu;
constexpr uint32_t kBlendBits = kDraw2dAdditive | kDraw2dSubtractive | kDraw2dBlend4 | kDraw2dPlainBlend;
constexpr uint32_t kWhite = 0xFFFFFF;

struct Draw2dPassState {
  bool mode_applied;
  uint32_t mode;          // the last applied mode, low byte cleared
  uint32_t saved_states;  // the enabled states before the pass
};
Draw2dPassState GameDraw2dPass;

// 1 source alpha over the destination, 2 additive, 3 subtractive, 4 a subtraction with the
// factors one minus the source colour and one minus the source alpha; blending on.
void blend_mode(int mode) {
  switch (mode) {
    case 1: gu_blend(GU_BLEND_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0); break;
    // A fixed factor of all ones keeps the destination whole: a source of 100 at half alpha over
    // 200 gives 250 here and 150 in the subtractive case.
    case 2: gu_blend(GU_BLEND_ADD, GU_SRC_ALPHA, GU_FIX, 0, kWhite); break;
    case 3: gu_blend(GU_BLEND_REVERSE_SUBTRACT, GU_SRC_ALPHA, GU_FIX, 0, kWhite); break;
    default: gu_blend(GU_BLEND_SUBTRACT, GU_ONE_MINUS_SRC_COLOR, GU_ONE_MINUS_SRC_ALPHA, 0, 0); break;
  }
  gu_enable(GU_BLEND);
}

void forget(void) {
  // The old mode value stays behind but is ignored while this is false, so the next mode is
  // applied in full.
  GameDraw2dPass.mode_applied = false;
  TexBindForget();
}

}  // namespace

extern "C" {

void Draw2dPassBegin(void) {
  GameDraw2dPass.saved_states = gu_enabled_states();
  static const int kOff[] = {GU_TEXTURE_2D, GU_CULL_FACE, GU_FOG, GU_DEPTH_TEST, GU_LIGHTING, GU_COLOR_TEST};
  for (const int state : kOff) gu_disable(state);
  gu_enable(GU_ALPHA_TEST);
  gu_shade_model(GU_FLAT);
  gu_tex_func(GU_TFX_MODULATE, GU_TCC_RGB);
  blend_mode(1);
  forget();
}

void Draw2dPassEnd(void) {
  // The saved word covers only what is switched on or off, so the wrap is set by hand; the blend
  // function, shading and texture function stay as the pass left them.
  gu_tex_wrap(GU_REPEAT, GU_REPEAT);
  forget();
  gu_set_enabled_states(GameDraw2dPass.saved_states);
}

void Draw2dApplyMode(uint32_t mode) {
  Draw2dPassState& pass = GameDraw2dPass;
  const uint32_t m = mode & kModeStateMask;
  if (pass.mode_applied && m == pass.mode) return;
  const uint32_t before = pass.mode_applied ? pass.mode : 0;
  const uint32_t fresh = pass.mode_applied ? m & ~pass.mode : m;
  if (m == 0) {
    gu_tex_func(GU_TFX_MODULATE, GU_TCC_RGB);
    gu_shade_model(GU_FLAT);
    gu_tex_wrap(GU_CLAMP, GU_CLAMP);
    blend_mode(1);
  }
  if ((fresh & kDraw2dAdditive) != 0) blend_mode(2);
  if ((fresh & kDraw2dInverse) != 0) {
    blend_mode(1);
    gu_blend(GU_BLEND_ADD, GU_ONE_MINUS_SRC_COLOR, GU_FIX, 0, 0);
  }
  if ((fresh & kDraw2dSubtractive) != 0) blend_mode(3);
  if ((fresh & kDraw2dBlend4) != 0) blend_mode(4);
  if ((fresh & kDraw2dPlainBlend) != 0) blend_mode(1);
  if ((m & kBlendBits) == 0) blend_mode(1);
  if ((fresh & kDraw2dDecal) != 0) {
    gu_tex_func(GU_TFX_DECAL, GU_TCC_RGBA);
    gu_shade_model(GU_SMOOTH);
  } else if ((before & kDraw2dDecal) != 0 && (m & kDraw2dDecal) == 0) {
    gu_tex_func(GU_TFX_MODULATE, GU_TCC_RGB);
    gu_shade_model(GU_FLAT);
  }
  // Set from the whole mode, not just its new bits; the first match wins, so the V and U bits
  // together repeat only in v.
  if ((m & kDraw2dWrapRepeat) != 0) {
    gu_tex_wrap(GU_REPEAT, GU_REPEAT);
  } else if ((m & kDraw2dWrapRepeatV) != 0) {
    gu_tex_wrap(GU_CLAMP, GU_REPEAT);
  } else if ((m & kDraw2dWrapRepeatU) != 0) {
    gu_tex_wrap(GU_REPEAT, GU_CLAMP);
  } else {
    gu_tex_wrap(GU_CLAMP, GU_CLAMP);
  }
  pass.mode_applied = true;
  pass.mode = m;
}

}  // extern "C"
