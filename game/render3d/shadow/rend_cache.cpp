/*
 * Holds a pending and a committed copy of nineteen render state words in GameSysWork and turns
 * pending words into GU calls. The state setters go through record, which stores the words, marks
 * the group dirty and issues it; RendFlushState later walks the dirty bits, issues those groups
 * again and copies pending over committed. RendRecordFrameDefaults starts the cycle by filling
 * both copies without calling a GU setter, so it belongs where the GU already holds those values.
 */
#include "render3d/shadow/rend_cache.h"

#include "core/base/sys_work.h"
#include "sdk/gu.h"
#include "sdk/string.h"

namespace {

// The frame begin's state, word by word.
constexpr uint32_t kFrameDefaults[kRendWords] = {GU_CW, GU_SMOOTH, GU_GREATER, 0, 0xFF, GU_GEQUAL,
                                                 GU_BLEND_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0,
                                                 GU_LINEAR_MIPMAP_LINEAR, GU_LINEAR, GU_TFX_MODULATE,
                                                 GU_TCC_RGBA, GU_REPEAT, GU_REPEAT, 4, 0};

struct BlendMode {
  uint32_t words[5];
};
// The row index is the mode. The words of a row follow the kRendBlend group: equation, source
// factor, destination factor, source fix, destination fix.
constexpr BlendMode kBlendModes[] = {
    {{0, 2, 10, 0, 0}},                    // any other mode
    {{0, 2, 3, 0, 0}},                     // 1: source alpha over the destination
    {{0, 2, 10, 0xFFFFFFFF, 0xFFFFFFFF}},  // 2: additive
    {{2, 2, 10, 0xFFFFFFFF, 0xFFFFFFFF}},  // 3: reverse subtract
    {{1, 1, 3, 0, 0}},                     // 4
};

uint32_t* pending() { return GameSysWork.rend_pending; }
int word(uint32_t index) { return static_cast<int>(pending()[index]); }

// Takes exactly one dirty bit: a mask of several bits matches no case and issues nothing. The
// arguments come from the pending words, so these must be written before the call.
void issue(uint32_t dirty) {
  const uint32_t* w = pending();
  switch (dirty) {
    case kRendFrontFaceDirty: gu_front_face(word(kRendFrontFace)); break;
    case kRendShadeDirty: gu_shade_model(word(kRendShadeWord)); break;
    case kRendAlphaDirty: gu_alpha_func(word(kRendAlpha), word(kRendAlpha + 1), word(kRendAlpha + 2)); break;
    case kRendDepthDirty: gu_depth_func(word(kRendDepthFunc)); break;
    case kRendBlendDirty:
      gu_blend(word(kRendBlend), word(kRendBlend + 1), word(kRendBlend + 2), w[kRendBlend + 3], w[kRendBlend + 4]);
      break;
    case kRendFilterDirty: gu_tex_filter(word(kRendTexFilter), word(kRendTexFilter + 1)); break;
    case kRendTexFuncDirty: gu_tex_func(word(kRendTexFunc), word(kRendTexFunc + 1)); break;
    case kRendWrapDirty: gu_tex_wrap(word(kRendTexWrap), word(kRendTexWrap + 1)); break;
    // One pending word supplies both divisions.
    case kRendPatchDirty: gu_patch_divide(word(kRendPatch), word(kRendPatch)); break;
    default: break;
  }
}

// The dirty bit stays set after the issue, so the next flush sends the group again.
void record(uint32_t first, const uint32_t* values, uint32_t count, uint32_t dirty) {
  memcpy(pending() + first, values, count * sizeof(uint32_t));
  GameSysWork.rend_dirty |= dirty;
  issue(dirty);
}

}  // namespace

extern "C" {

void RendRecordFrameDefaults(void) {
  memcpy(GameSysWork.rend_committed, kFrameDefaults, sizeof kFrameDefaults);
  memcpy(GameSysWork.rend_pending, kFrameDefaults, sizeof kFrameDefaults);
  // RendFlushState puts these enabled states back, so states enabled later are not part of the
  // mask.
  GameSysWork.rend_enable_mask = gu_enabled_states();
  GameSysWork.rend_dirty = 0;
}

void RendSetDepthFunc(int32_t function) {
  const uint32_t value = static_cast<uint32_t>(function);
  record(kRendDepthFunc, &value, 1, kRendDepthDirty);
}

// Modes 1 and 3 test depth, 0 and 2 do not; 1 and 2 pass a depth mask of 0, 0 and 3 a mask of 1.
// Another mode changes just the depth function. Test and mask bypass the cached words, so a flush
// does not issue the mask again.
void RendSetDepthMode(int32_t mode) {
  RendSetDepthFunc(GU_GEQUAL);
  switch (mode) {
    case 3: gu_enable(GU_DEPTH_TEST), gu_depth_mask(1); break;
    case 2: gu_disable(GU_DEPTH_TEST), gu_depth_mask(0); break;
    case 1: gu_enable(GU_DEPTH_TEST), gu_depth_mask(0); break;
    case 0: gu_disable(GU_DEPTH_TEST), gu_depth_mask(1); break;
    default: break;
  }
}

void RendSetBlend(int32_t equation, int32_t source, int32_t destination, uint32_t source_fix, uint32_t destination_fix) {
  const uint32_t values[5] = {static_cast<uint32_t>(equation), static_cast<uint32_t>(source),
                              static_cast<uint32_t>(destination), source_fix, destination_fix};
  record(kRendBlend, values, 5, kRendBlendDirty);
}

void RendSetBlendMode(int32_t mode) {
  const BlendMode& m = kBlendModes[mode >= 1 && mode <= 4 ? mode : 0];
  record(kRendBlend, m.words, 5, kRendBlendDirty);
  // Enabled directly on the GU: rend_enable_mask does not learn of it.
  gu_enable(GU_BLEND);
}

void RendSetTexWrap(int32_t u, int32_t v) {
  const uint32_t values[2] = {static_cast<uint32_t>(u), static_cast<uint32_t>(v)};
  record(kRendTexWrap, values, 2, kRendWrapDirty);
}

void RendSetTexFunc(int32_t function, int32_t component) {
  const uint32_t values[2] = {static_cast<uint32_t>(function), static_cast<uint32_t>(component)};
  record(kRendTexFunc, values, 2, kRendTexFuncDirty);
}

void RendFlushState(void) {
  gu_set_enabled_states(GameSysWork.rend_enable_mask);
  // Goes through the nine bits from lowest to highest. With rend_dirty at 0x18, for example, the
  // depth function is issued first, then the blend group.
  for (uint32_t bit = kRendFrontFaceDirty; bit <= kRendPatchDirty; bit <<= 1) {
    if ((GameSysWork.rend_dirty & bit) != 0) issue(bit);
  }
  GameSysWork.rend_dirty = 0;
  memcpy(GameSysWork.rend_committed, GameSysWork.rend_pending, sizeof GameSysWork.rend_pending);
}

}  // extern "C"
