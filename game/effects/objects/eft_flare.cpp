/*
 * Keeps the flare in a main heap block behind one file-level pointer; the setters change that
 * block and do nothing while the pointer is null. EftFlareDraw hands it to draw with the current
 * view, which rejects a light out of sight, lays the line of sprites from the target, eye and
 * light, and gives each sprite an alpha and a quad. A new flare has no texture, so
 * EftFlareSetTexture must find one before sprites appear.
 */
#include "effects/objects/eft_flare.h"

#include "core/base/heap.h"
#include "effects/objects/eft_object.h"
#include "effects/system/eft_res_sets.h"
#include "files/draw_verts.h"
#include "render3d/shadow/rend_cache.h"
#include "render3d/view/view_camera.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/math.h"
#include "sdk/string.h"
#include "shared/ge_commands.h"

namespace {

// The flare's constants: the default distances, then the drawing's factors c12 to c31.
constexpr float EftFlareConst[32] = {
    -0.17f, -0.13f, -0.1f,  -0.03f, -0.06f, 0.0f,   0.04f,  0.085f, 0.16f,      0.28f,   0.45f,  0.5f,
    2.702702760696411f, 0.7f, 0.4f, 1.2f, -0.1775f, 0.07692299783229828f, -3.063f, 3.1725f, 0.1666f, 0.01f,
    0.9f, 0.9079899787902832f, 0.2f, 0.8f, 0.025f, 0.8333f, 0.1666666567325592f, 2.6f, 0.074074f, 0.004166f};
constexpr const float* c = EftFlareConst;

constexpr float kWidth = 480.0f, kHeight = 272.0f, kCentreX = 240.0f, kCentreY = 136.0f;
constexpr int kAdditive = 2;

EftFlare* flare;

struct Vertex {
  float u, v;
  uint32_t colour;
  SdkVec3 p;
};

SdkVec3 xyz(const SdkVec4& v) { return {v.x, v.y, v.z}; }
SdkVec3 add(const SdkVec3& a, const SdkVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
SdkVec3 sub(const SdkVec3& a, const SdkVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
SdkVec3 times(const SdkVec3& a, float k) { return {a.x * k, a.y * k, a.z * k}; }
float unit(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }
float sixth(float v) { return v * v * v * v * v * v; }

// The light's and the camera's factors a and c by the flare's type.
void type_factors(const EftFlare* f, float target_distance, float eye_distance, float* a, float* cf) {
  *a = *cf = 0.5f;
  // Type 2 raises a from 0 at distance 14 to 1 at about 15.2, so 14.6 gives about 0.5. Type 1
  // spreads the rise over 108.5 to 122 and raises cf as the eye's distance goes from 2.6 to 8.6.
  if (f->type == 2) {
    *a = unit((target_distance - 14.0f) * c[27]);
    *cf = 0.0f;
  } else if (f->type == 1) {
    *a = unit((target_distance - 108.5f) * c[30]);
    *cf = unit((eye_distance - c[29]) * c[28]);
  }
}

// Sprites 4 and 7 strengthen with a while 5 and 9 weaken; 1, 2 and 8 fade as l passes 0.7 and are
// gone at 0.95; the rest take d as it is.
float sprite_alpha(int i, float d, float a, float cf, float l) {
  float x = d;
  if (i == 4 || i == 7) x *= a;
  if (i == 5 || i == 9) x *= 1.0f - a;
  if (i == 1 || i == 2 || i == 8) {
    if (l > c[13]) {
      const float fade = (l - c[13]) * 4.0f;
      x *= 1.0f - (fade < 0.0f ? 0.0f : fade > 1.0f ? 1.0f : fade);
    }
    if (cf < c[14]) {
      const float grow = cf * c[12];
      x *= grow < 0.0f ? 0.0f : grow > 1.0f ? 1.0f : grow;
    }
  }
  return x;
}

void draw_sprite(const EftFlare* f, int i, const SdkVec3& centre, const SdkVec3& right, const SdkVec3& up, float alpha) {
  Vertex* v = static_cast<Vertex*>(ge_list_data(gu_list(), 4 * sizeof(Vertex)));
  if (v == nullptr) return;
  const int32_t n = f->cells[i];
  const float u0 = static_cast<float>(n % 2) * 0.5f, v0 = 0.5f * static_cast<float>(n / 2);
  const float extent = f->size * f->scales[i];
  const SdkVec3 r = times(right, extent), t = times(up, extent);
  // d is negative when the light's centre is past a side edge, and converting a negative float to
  // unsigned is undefined, so such an alpha becomes 0.
  const uint32_t colour = (alpha > 0.0f ? static_cast<uint32_t>(255.0f * alpha) : 0u) << 24 | (f->colour & 0xFFFFFF);
  v[0] = {u0, v0, colour, sub(add(centre, t), r)};
  v[1] = {u0 + 0.5f, v0, colour, add(add(centre, r), t)};
  v[2] = {u0, v0 + 0.5f, colour, sub(sub(centre, r), t)};
  v[3] = {u0 + 0.5f, v0 + 0.5f, colour, sub(add(centre, r), t)};
  DrawVertsTex(v, GE_PRIM_TRIANGLE_STRIP, 4);
}

void draw(const EftFlare* f, const ViewCamera* view) {
  const SdkVec3 eye = view->eye, target = view->target, light = xyz(f->position);
  const SdkMat4* m = ViewMatrix(const_cast<ViewCamera*>(view));
  const SdkVec3 right = xyz(m->rows[0]), up = xyz(m->rows[1]);
  SdkVec4 k;
  EftDirTo(&target, &eye, &k);
  const SdkVec3 back = xyz(k), to_eye = sub(eye, light);
  // Negative when the light lies behind the eye, where its projection would mean nothing.
  if (sdk_vec3_dot(&back, &to_eye) < 0.0f) return;
  float s[2], side[2];
  ViewPointToScreen(s, &light);
  SdkVec3 beside = light;
  // A second point, one size away along world x, measures the flare's half width h in pixels. The
  // light may lie up to h past a side edge; the top and bottom edges have no such margin.
  beside.x += s[0] > kCentreX ? -f->size : f->size;
  ViewPointToScreen(side, &beside);
  const float h = fabsf(side[0] - s[0]);
  if (s[0] - h > kWidth || s[0] + h < 0.0f || s[1] > kHeight || s[1] < 0.0f) return;
  SdkVec4 q;
  EftDirTo(&light, &target, &q);
  float a, cf;
  type_factors(f, q.w, k.w, &a, &cf);
  // Fades over the 40 pixels next to each side edge: x = 20 and x = 460 both give 0.5.
  float d = s[0] > 440.0f ? 1.0f - c[26] * (s[0] - 440.0f) : s[0] < 40.0f ? c[26] * s[0] : 1.0f;
  gu_set_enabled_states(0);
  RendSetBlendMode(kAdditive);
  if (f->texture == nullptr) return;
  gu_enable(GU_TEXTURE_2D);
  ImgBindTexture(*f->texture);
  SdkVec4 g = {kCentreX - s[0], kCentreY - s[1], 0.0f, 0.0f};
  EftDirLength(&g);
  // l runs from 0 at a side edge to about 1 in the middle; b is then about 0.54 at the edge, 1.35
  // at l = 0.9 and 1 in the middle.
  const float l = (s[0] < kCentreX ? s[0] : kWidth - s[0]) * c[31];
  const float b = l > c[23] ? 2.0f - sixth(l) : 2.0f - sixth(c[23]) - c[22] * (1.0f - l);
  const SdkVec3 lean = add(times(right, b * g.x), times(up, (1.0f - c[24] * l) * g.y));
  const SdkVec3 start = add(target, times(lean, c[21] + 0.5f * k.w));
  SdkVec4 u;
  EftDirTo(&start, &light, &u);
  // Uses cf before the type 2 block replaces it, so type 2 gets 0.8 here and a cf of 0.5 gives
  // 0.9.
  d *= c[25] + c[24] * cf;
  if (f->type == 2) {
    cf = unit((k.w - c[29]) * c[20]);
    // The target's x, against a limit that shifts with the light's distance, gives a brightness
    // that is 0 at both ends: lx 0.25 gives 0.3 and 0.75 gives 0.6.
    const float lx = unit((target.x - (c[19] + c[18] * c[17] * (q.w - 29.0f))) * c[16]);
    const float mx = (lx > 0.5f ? 2.0f * (1.0f - lx) : lx) * c[15];
    d *= mx < 1.0f ? mx : 1.0f;
  }
  // With a and cf at 0.5 and the light in the middle these are about 1, 1 and 2.25, so distance
  // -0.17 becomes about -0.38, on the side of start away from the light. Sprites 10 and 11 stay
  // unscaled.
  const float f1 = 0.8f + c[14] * a * (c[25] + c[14] * a), f2 = 1.0f + c[14] * (1.0f - l), f3 = 1.5f + 1.5f * cf;
  for (int i = 0; i < kEftFlareSprites; ++i) {
    const float along = i < 10 ? f1 * f2 * f->distances[i] * f3 : f->distances[i];
    draw_sprite(f, i, add(start, times(xyz(u), along)), right, up, sprite_alpha(i, d, a, cf, l));
  }
}

// Truncates, so 0.5 gives 127; a value above 1 wraps instead of clamping, 1.1 giving 24.
uint32_t byte_of(float v) { return static_cast<uint32_t>(v * 255.0f) & 0xFF; }

}  // namespace

extern "C" {

EftFlare* EftFlareCurrent(void) { return flare; }

void EftFlareCreate(int32_t type, float x, float y, float z, float size, float red, float green, float blue) {
  EftFlareDestroy();
  EftFlare* f = static_cast<EftFlare*>(HeapAlloc(&MainHeap, sizeof(EftFlare)));
  if (f == nullptr) return;
  memset(f, 0, sizeof *f);
  for (int i = 0; i < kEftFlareSprites; ++i) {
    f->distances[i] = EftFlareConst[i];
    f->scales[i] = 1.0f;
    f->cells[i] = 1;
  }
  f->position = {x, y, z, 1.0f};
  f->colour = byte_of(red) | byte_of(green) << 8 | byte_of(blue) << 16 | 0xFF000000u;
  f->size = size * c[21];
  f->type = type;
  flare = f;
}

void EftFlareDestroy(void) {
  if (flare == nullptr) return;
  HeapFree(&MainHeap, flare);
  flare = nullptr;
}

void EftFlareSetCells(const int32_t* cells) {
  if (flare == nullptr) return;
  for (int i = 0; i < kEftFlareSprites; ++i) flare->cells[i] = cells[i];
}

void EftFlareSetDistances(const float* distances) {
  if (flare == nullptr || distances == nullptr) return;
  for (int i = 0; i < kEftFlareSprites; ++i) flare->distances[i] = distances[i];
}

// Multiplies into the present scales, so calls compound: 2 and then 0.5 returns to 1.
void EftFlareScale(const float* factors) {
  if (flare == nullptr) return;
  for (int i = 0; i < kEftFlareSprites; ++i) flare->scales[i] *= factors[i];
}

void EftFlareSetTexture(int32_t id, uint32_t dictionary, int32_t entry) {
  if (flare == nullptr) return;
  const TexDictItem* item = EftResTexEntry(id, dictionary, entry);
  // Points at the dictionary item's own texture field, so the item must outlive its use by the
  // flare. An entry not found clears the texture, which stops the drawing.
  flare->texture = item != nullptr ? &item->texture : nullptr;
}

void EftFlareDraw(void) {
  ViewCamera* view = ViewGetCurrent();
  if (flare == nullptr || view == nullptr) return;
  draw(flare, view);
  RendFlushState();
}

void EftDirLength(SdkVec4* v) {
  const float squared = v->x * v->x + v->y * v->y + v->z * v->z;
  v->w = sqrtf(squared);
  if (squared > 0.0f) {
    v->x /= v->w;
    v->y /= v->w;
    v->z /= v->w;
  }
}

void EftDirTo(const SdkVec3* from, const SdkVec3* to, SdkVec4* out) {
  *out = {to->x - from->x, to->y - from->y, to->z - from->z, 0.0f};
  EftDirLength(out);
}

}  // extern "C"
