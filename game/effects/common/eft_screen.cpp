/*
 * Maps world points to texture coordinates on the displayed picture, and binds that picture as the
 * texture to draw with. Binding sets a scale of 1 and an offset of 0, so the computed coordinates
 * reach the texture unchanged.
 */
#include "effects/common/eft_screen.h"

#include "effects/system/effect_system.h"
#include "render3d/shadow/rend_cache.h"
#include "render3d/view/view_camera.h"
#include "sdk/gu.h"

namespace {

constexpr float kPictureSide = 512.0f;
constexpr float kHighestU = 0.95f;
constexpr int kPictureRows = 512;
constexpr int kModulate = 0, kColourOnly = 0, kClamp = 1;

}  // namespace

extern "C" {

void ProjectToScreenTex(float* u, float* v, const SdkVec3* point) {
  float screen[2];
  ViewPointToScreen(screen, point);
  *u = screen[0] / kPictureSide;
  // A point at screen x 500 gives 0.977 and is lowered to 0.95.
  if (*u > kHighestU) *u = kHighestU;
  *v = screen[1] / kPictureSide;
}

void EftBindScreenTexture(void) {
  const EffectFrameBuffer& shown = GameEffectFrameBuffer;
  gu_tex_scale(1.0f, 1.0f);
  gu_tex_offset(0.0f, 0.0f);
  gu_enable(GU_TEXTURE_2D);
  gu_tex_mode(shown.format, 0, 0);
  RendSetTexFunc(kModulate, kColourOnly);
  RendSetTexWrap(kClamp, kClamp);
  gu_tex_image(reinterpret_cast<const void*>(static_cast<uintptr_t>(shown.address)), shown.width, kPictureRows,
               shown.width);
}

}  // extern "C"
