// Kinds that move over frames: the scrolling UV window (18), the afterimage ring and its trail
// (36) and the flip-book (44). Their words live in the part's user ints and floats.
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "ui2d/draw2d_state.h"
#include "ui2d/layout.h"
#include "ui2d/layout_kinds.h"
#include "ui2d/layout_quad.h"
#include "ui2d/tex_packs.h"

namespace {

constexpr int32_t kRingParts = 32;

// Kind 18's words, from user float 16 on.
struct UvWindow {
  int32_t duration;
  int32_t counter;
  uint32_t start;  // package-data offsets of UvRect records
  uint32_t end;
};
static_assert(sizeof(UvWindow) == 16);

// A rectangle of an image in texels.
struct UvRect {
  int32_t image;
  float x, y, width, height;
};
static_assert(sizeof(UvRect) == 20);

// The flip-book's header, at the address in user int 1.
struct FlipBook {
  int32_t target;
  int32_t count;
  int32_t frames_per_image;
  int32_t mode;  // 0 stays on the last image, any other wraps
};
static_assert(sizeof(FlipBook) == 16);

UvWindow* uv_window(LayoutPart* part) { return reinterpret_cast<UvWindow*>(&part->user_float[16]); }

template <typename T>
T* address_of(int32_t word) {
  return reinterpret_cast<T*>(static_cast<uintptr_t>(static_cast<uint32_t>(word)));
}

// The window's rectangle, `t` of the way from `a` to `b`, as the part's size and UVs.
void put_window(LayoutPart* part, const UvRect& a, const UvRect& b, float t) {
  const float x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
  const float w = a.width + (b.width - a.width) * t, h = a.height + (b.height - a.height) * t;
  part->image = b.image;
  part->width = w;
  part->height = h;
  const TexImage* image = TexFindImage(b.image);
  const float iw = image != nullptr && image->width > 0.0f ? image->width : 1.0f;
  const float ih = image != nullptr && image->height > 0.0f ? image->height : 1.0f;
  const float u0 = x / iw, v0 = y / ih, u1 = (x + w) / iw, v1 = (y + h) / ih;
  const float uv[8] = {u0, v0, u0, v1, u1, v0, u1, v1};
  memcpy(part->uv, uv, sizeof uv);
}

// The ring's base part, when all 32 parts of the ring lie in the current layout.
LayoutPart* ring_base(const LayoutPart* part) {
  const int32_t base = part->user_int[0];
  if (LytCurrent == nullptr || base < 0 || int64_t{base} + kRingParts > LytCurrent->count) return nullptr;
  return LytGetPart(LytCurrent, base);
}

}  // namespace

extern "C" {

void LytKindUvWindowStep(LayoutPart* part, SeqContext* context, int32_t) {
  UvWindow* w = uv_window(part);
  part->flags |= kLytLive;
  if (context == nullptr) return;
  const auto* start = reinterpret_cast<const UvRect*>(PkgDataPtr(context, w->start));
  const auto* end = reinterpret_cast<const UvRect*>(PkgDataPtr(context, w->end));
  if (w->counter < w->duration) {
    put_window(part, *start, *end, static_cast<float>(w->counter) / static_cast<float>(w->duration));
    ++w->counter;
  } else {
    put_window(part, *end, *end, 0.0f);
  }
}

// The window repeats its texture: the rectangle may run past the image.
int LytKindUvWindow(LayoutPart* part, SeqContext*) {
  uint32_t colours[kLytCorners];
  LytPartColours(part, colours);
  LytPartQueueQuad(part, part->matrix, colours, part->draw_mode | kDraw2dWrapRepeat);
  return 0;
}

// The base part keeps the ring's next index (user int 0) and its filled count (user int 1).
void LytKindRingStep(LayoutPart* part, SeqContext*, int32_t) {
  LayoutPart* base = ring_base(part);
  if (base == nullptr) return;
  const int32_t index = base->user_int[0] & (kRingParts - 1);
  memcpy(base[index].matrix, part->matrix, sizeof part->matrix);
  base->user_int[0] = (index + 1) & (kRingParts - 1);
  const int32_t count = base->user_int[1] + 1;
  base->user_int[1] = count < part->user_int[1] ? count : part->user_int[1];
}

// The previous n matrices, newest first, fading out.
int LytKindTrail(LayoutPart* part, SeqContext*) {
  const LayoutPart* base = ring_base(part);
  const int32_t length = part->user_int[1];
  if (base == nullptr || length <= 0) return 0;
  const float alpha = static_cast<float>(part->color[0].current >> 24) / 255.0f;
  const int32_t fade = 255 / length;
  for (int32_t i = 1; i <= length; ++i) {
    const LayoutPart& at = base[(base->user_int[0] - i) & (kRingParts - 1)];
    const auto a = static_cast<uint32_t>(alpha * static_cast<float>(255 - fade * i));
    const uint32_t colour = 0x00FFFFFFu | (a & 0xFF) << 24;
    const uint32_t colours[kLytCorners] = {colour, colour, colour, colour};
    LytPartQueueQuad(part, at.matrix, colours, part->draw_mode);
  }
  return 0;
}

// A header without images, or a target outside the current layout, changes nothing.
void LytKindFlipBookStep(LayoutPart* part, SeqContext*, int32_t) {
  const FlipBook* book = address_of<const FlipBook>(part->user_int[1]);
  const int32_t* images = address_of<const int32_t>(part->user_int[2]);
  if (book == nullptr || images == nullptr || book->count <= 0) return;
  LayoutPart* target = LytGetPart(LytCurrent, book->target);
  if (target == nullptr) return;
  int32_t& countdown = part->user_int[3];
  int32_t& frame = part->user_int[4];
  if (--countdown <= 0) {
    countdown = book->frames_per_image;
    ++frame;
    if (frame >= book->count) frame = book->mode == 0 ? book->count - 1 : 0;
  }
  if (frame < 0 || frame >= book->count) frame = 0;
  target->image = images[frame];
}

}  // extern "C"
