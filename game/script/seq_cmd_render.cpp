// Groups 30, 32 and 33: the render state (blend and depth modes, a debug draw entry, the
// frame's clear colour), the fog and the light slots, and the current view and camera.
#include "core/platform/platform.h"
#include "render3d/light/scene_lights.h"
#include "render3d/model/mdl_debug_prims.h"
#include "render3d/shadow/rend_cache.h"
#include "render3d/view/battle_camera.h"
#include "render3d/view/fog_state.h"
#include "render3d/view/view_camera.h"
#include "script/seq_commands.h"

namespace {

constexpr uint32_t kClearAlpha = 0xC0000000u;
constexpr uint32_t kGreyBytes = 0x10101;
constexpr int kDrawEntryWords = 5;

// A fog operand that holds a pair of floats (near and far, or from and to).
struct Pair {
  float first, second;
};
Pair pair_at(const uint32_t* operand) { return {SeqFloat(operand), SeqFloat(operand + 1)}; }

template <void (*fn)(int32_t)>
uint32_t* byte2_mode(const SeqCmd& cmd) {
  fn(SeqByte2(cmd.pc));
  return cmd.pc + 1;
}
uint32_t* one_ignored(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  return SeqOp1(cmd, &op);
}
uint32_t* draw_entry(const SeqCmd& cmd) {
  const SeqOperands<kDrawEntryWords> in(cmd);
  uint32_t words[kDrawEntryWords];
  for (int i = 0; i < kDrawEntryWords; ++i) words[i] = *in.op[i];
  DbgPrimWords(words);
  return in.next;
}
uint32_t* clear_grey(const SeqCmd& cmd) {
  const uint32_t grey = cmd.pc[1] & 0xFF;
  SysSetClearColorRaw(kClearAlpha + grey * kGreyBytes);
  return cmd.pc + 2;
}

constexpr SeqSubRow kRenderRows[] = {
    {0, 0, byte2_mode<RendSetBlendMode>}, {1, 0, one_ignored},  {2, 0, byte2_mode<RendSetDepthMode>},
    {3, 0, draw_entry},                   {9, 0, clear_grey},
};
constexpr SeqSubTable kRenderTable = SeqSubTableOf(kRenderRows);

template <void (*fn)()>
uint32_t* plain(const SeqCmd& cmd) {
  fn();
  return cmd.pc + 1;
}
uint32_t* light_enable(const SeqCmd& cmd) {
  uint32_t* slot = nullptr;
  uint32_t* next = SeqOp1(cmd, &slot);
  LightSlotEnable(SeqInt(slot));
  return next;
}
uint32_t* light_colour(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  const uint32_t colour = *in.op[1];
  LightSetColor(SeqInt(in.op[0]), colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return in.next;
}
uint32_t* light_direction(const SeqCmd& cmd) {
  const SeqOperands<3> in(cmd);
  LightSetDirection(SeqInt(in.op[0]), static_cast<float>(SeqInt(in.op[1])), SeqFloat(in.op[2]));
  return in.next;
}
// Colour A; B is read and not used; C the near and far pair.
uint32_t* fog_default(const SeqCmd& cmd) {
  const SeqOperands<3> in(cmd);
  const Pair range = pair_at(in.op[2]);
  FogSetDefault(*in.op[0], range.first, range.second);
  return in.next;
}
// Colour to A, frames B, C unused, colour from D, the near pair E and the far pair F (each
// from, to).
uint32_t* fog_start(const SeqCmd& cmd) {
  const SeqOperands<6> in(cmd);
  const Pair near_z = pair_at(in.op[4]), far_z = pair_at(in.op[5]);
  FogStart(SeqInt(in.op[1]), *in.op[3], *in.op[0], near_z.first, near_z.second, far_z.first, far_z.second);
  return in.next;
}
// Colour A, frames B, C unused, the near and far pair D.
template <void (*fn)(int32_t, uint32_t, float, float)>
uint32_t* fog_to(const SeqCmd& cmd) {
  const SeqOperands<4> in(cmd);
  const Pair range = pair_at(in.op[3]);
  fn(SeqInt(in.op[1]), *in.op[0], range.first, range.second);
  return in.next;
}
uint32_t* fog_apply(const SeqCmd& cmd) {
  uint32_t* frames = nullptr;
  uint32_t* next = SeqOp1(cmd, &frames);
  FogApply(SeqInt(frames));
  return next;
}

constexpr SeqSubRow kLightRows[] = {
    {1, 0, plain<LightFadeTick>}, {4, 0, light_enable},       {5, 0, light_colour},
    {6, 0, light_direction},      {20, 0, plain<FogStep>},    {21, 0, plain<FogEmit>},
    {22, 0, fog_default},         {23, 0, fog_start},         {24, 0, fog_to<FogFadeTo>},
    {25, 0, fog_to<FogSet>},      {26, 0, fog_apply},
};
constexpr SeqSubTable kLightTable = SeqSubTableOf(kLightRows);

uint32_t* current_view(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, SeqWordOf(ViewGetCurrent()));
  return cmd.pc + 1;
}
// The current camera's view data; 0 without a camera.
uint32_t* camera_view(const SeqCmd& cmd) {
  BattleCamera* camera = BattleCameraCurrent();
  SeqSetResult(cmd.thread, camera != nullptr ? SeqWordOf(&camera->view) : 0);
  return cmd.pc + 1;
}
// Point A on the screen into B; without a camera B stays as it is.
uint32_t* point_to_screen(const SeqCmd& cmd) {
  const SeqOperands<2> in(cmd);
  if (BattleCameraCurrent() == nullptr) {
    SeqSetResult(cmd.thread, 0);
    return in.next;
  }
  ViewPointToScreen(reinterpret_cast<float*>(*in.op[1]), SeqVec(in.op[0]));
  return in.next;
}

constexpr SeqSubRow kViewRows[] = {
    {0, 0, current_view}, {1, 0, camera_view}, {2, 0, point_to_screen},
};
constexpr SeqSubTable kViewTable = SeqSubTableOf(kViewRows);

}  // namespace

extern "C" uint32_t* SeqGroupRender(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kRenderTable, context, thread, pc);
}
extern "C" uint32_t* SeqGroupLights(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kLightTable, context, thread, pc);
}
extern "C" uint32_t* SeqGroupView(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kViewTable, context, thread, pc);
}
