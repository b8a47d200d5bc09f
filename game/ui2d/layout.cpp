/*
 * Creates layouts, runs their parts each frame and gives scripts the setters for a part's fields.
 * A layout is one heap block, the header followed by its part array. An update makes the layout
 * current, then for each live part steps the tracks and kind handler, builds the matrix, draws,
 * and counts down the lifetime. Most setters mark the part changed, which also makes it live,
 * while resetting a part clears its flags and so takes it out of the update.
 */
#include "ui2d/layout.h"

#include "core/base/heap.h"
#include "sdk/string.h"
#include "ui2d/layout_kinds.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/tex_packs.h"

// The layout being updated or updated last; kind handlers find sibling parts through it. It stays
// set after LytUpdateParts returns.
Layout* LytCurrent;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
// The live bit is included, so changing a reset part through a setter that uses this brings it
// back into the update.
constexpr uint32_t kChanged = kLytChanged | kLytLive;
constexpr uint32_t kAnchorBits = 0x3C;
constexpr uint32_t kFlipBits = 0x3;

void changed(LayoutPart* part) { part->flags |= kChanged; }

void identity(float* m) {
  // Indexes 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix.
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// The lifetime's decrement, a probe site (LytPartLifeDecrement): the part in s6 and the new
// count in v1 before it is stored, so that a probe can change the count that is kept. One copy
// only, since the label names one instruction.
__attribute__((noinline, noclone)) int32_t life_decrement(LayoutPart* part) {
  register LayoutPart* s6 asm("s6") = part;
  register int32_t v1 asm("v1") = part->life;
  asm volatile(".globl LytPartLifeDecrement\nLytPartLifeDecrement:\n\taddiu %0, %0, -1" : "+r"(v1) : "r"(s6));
  s6->life = v1;
  return v1;
}

bool valid_index(const Layout* layout, int32_t index) {
  // The sign is tested before the cast, since a negative index would turn into a large unsigned
  // one.
  return layout != nullptr && index >= 0 && static_cast<uint32_t>(index) < layout->count;
}

// A parent outside the layout (bone, matrix, model word): its word in the kind data, the
// link itself 0.
void link_outside(LayoutPart* part, uint32_t word, uint32_t mode) {
  // The outside parent's word takes the place of the kind data, so a part cannot keep both:
  // whichever is set later wins.
  part->kind_data = word;
  part->link_mode = mode;
  part->link = 0;
  changed(part);
}

}  // namespace

extern "C" {

Layout* LytCreate(uint32_t count) {
  // The size is computed in 64 bits and refused when it does not fit the heap's 32-bit argument; a
  // wrapped size would give a block too small for the parts.
  const uint64_t bytes = sizeof(Layout) + uint64_t{sizeof(LayoutPart)} * count;
  if (bytes > UINT32_MAX) return nullptr;
  auto* layout = static_cast<Layout*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(bytes)));
  if (layout == nullptr) return nullptr;
  memset(layout, 0, static_cast<uint32_t>(bytes));
  // The parts start right behind the header in the same block, so freeing the layout frees them as
  // well.
  layout->parts = reinterpret_cast<LayoutPart*>(layout + 1);
  layout->count = count;
  // Zeroed memory is not a valid empty part: link, life, image, scale and colour have other
  // defaults.
  LytResetParts(layout);
  return layout;
}

void LytFreeBlock(void* block) {
  if (block == nullptr) return;
  if (block == LytCurrent) LytCurrent = nullptr;  // no update reads a freed layout
  HeapFree(&MainHeap, block);
}

void LytResetParts(Layout* layout) {
  if (layout == nullptr) return;
  for (uint32_t i = 0; i < layout->count; ++i) LytPartInit(&layout->parts[i]);
}

LayoutPart* LytGetPart(Layout* layout, int32_t index) {
  return valid_index(layout, index) ? &layout->parts[index] : nullptr;
}

void LytCopyPart(Layout* layout, int32_t destination, int32_t source) { LytCopyParts(layout, destination, source, 1); }

// Copies all of the range or nothing. Room is checked by subtracting from the count, which cannot
// overflow: in a layout of 10, four parts to index 7 exceed the 3 left and are refused. memmove
// allows the ranges to overlap.
void LytCopyParts(Layout* layout, int32_t destination, int32_t source, int32_t count) {
  if (count <= 0 || !valid_index(layout, destination) || !valid_index(layout, source)) return;
  const uint32_t n = static_cast<uint32_t>(count);
  if (n > layout->count - static_cast<uint32_t>(destination) || n > layout->count - static_cast<uint32_t>(source)) return;
  memmove(&layout->parts[destination], &layout->parts[source], n * sizeof(LayoutPart));
}

void LytUpdateParts(Layout* layout, SeqContext* context, uint32_t paused, uint32_t step, uint32_t, uint32_t) {
  if (layout == nullptr) return;
  LytCurrent = layout;
  // The count is read again each time: a kind handler may change it.
  for (uint32_t i = 0; LytCurrent == layout && i < layout->count; ++i) {
    LayoutPart* part = &layout->parts[i];
    if ((part->flags & kLytLive) != 0) LytPartUpdate(part, context, static_cast<int32_t>(i), step, paused);
  }
}

// Updates one part with another layout current and then restores the old one, so it can run from
// inside a layout's own update without ending that loop.
void LytPartUpdateIn(Layout* layout, SeqContext* context, LayoutPart* part, int32_t index, uint32_t step,
                     uint32_t paused) {
  Layout* const saved = LytCurrent;
  LytCurrent = layout;
  LytPartUpdate(part, context, index, step, paused);
  LytCurrent = saved;
}

// Motion and the kind step come before the matrix so that the frame is drawn with this frame's
// values. A paused part skips them but is still built and drawn, unless its flag lets it advance
// during a pause.
void LytPartUpdate(LayoutPart* part, SeqContext* context, int32_t, uint32_t step, uint32_t paused) {
  const bool advance = (part->flags & kLytAdvanceWhilePaused) != 0 || paused == 0;
  if (advance) {
    const int32_t s = static_cast<int32_t>(step);
    if ((part->flags & kLytPosTracks) != 0) LytPosUpdate(part, s);
    if ((part->flags & kLytScaleTracks) != 0) LytScaleUpdate(part, s);
    if ((part->flags & kLytRotTracks) != 0) LytRotUpdate(part, s);
    if ((part->flags & kLytOscTracks) != 0) LytOscUpdate(part, s);
    LytColorUpdate(part, s);
    if ((part->kind_word & kLytKindActive) != 0) LytKindStep(part, context, s);
    LytPartOrbit(part);
  }
  LytPartBuildMatrix(part);
  // Leaving here also skips the lifetime, so a part that is not drawn does not age.
  if ((part->flags & kLytNotDrawn) != 0) return;
  LytPartDraw(part, context);
  if (!advance) return;
  // The count drops by one per drawn, advancing update, whatever the step. A life of 3 is drawn
  // three times and then reset; 0 or a negative life never expires.
  if (part->life > 0 && life_decrement(part) == 0) LytPartInit(part);
}

void LytPartRefresh(LayoutPart* part) { LytPartBuildMatrix(part); }

// A real entry (never inlined): its first instruction is a probe site with the part in a0.
__attribute__((noinline)) void LytPartInit(LayoutPart* part) {
  // Clearing everything first also drops the live flag; the fields whose default is not zero
  // follow.
  memset(part, 0, sizeof *part);
  part->image = kTexNoImage;
  part->link = -1;
  part->life = -1;
  for (LayoutScaleTrack& track : part->scale) track.current = 100.0f;
  for (LayoutColorTrack& track : part->color) track.current = kWhite;
}

void LytPartResetCmd(LayoutPart* part) { LytPartInit(part); }

void LytPartSetup(LayoutPart* part, int32_t image, uint32_t draw_mode, int32_t layer, uint32_t flags) {
  // The reset must come first, as it would wipe the values set below.
  LytPartInit(part);
  part->image = image;
  part->draw_mode = draw_mode;
  part->layer = layer;
  LytPartSetUV(part, 0.0f, 0.0f, 1.0f, 1.0f);
  part->width = part->height = -1.0f;
  // The reset leaves the matrix all zero, so an identity is put in for use before the first build.
  identity(part->matrix);
  for (LayoutRotTrack& track : part->rot) track.mode |= kLytRotated;
  part->flags |= kChanged | flags;
}

void LytPartSetImage(LayoutPart* part, int32_t image) {
  part->image = image;
  changed(part);
}

int32_t LytPartGetImage(const LayoutPart* part) { return part->image; }

void LytPartSetLayer(LayoutPart* part, int32_t layer) {
  part->layer = layer;
  changed(part);
}

void LytPartSetDrawMode(LayoutPart* part, uint32_t mode) {
  part->draw_mode = mode;
  changed(part);
}

void LytPartSetSize(LayoutPart* part, float width, float height) {
  part->width = width;
  part->height = height;
  changed(part);
}

void LytPartSetUV(LayoutPart* part, float u0, float v0, float u1, float v1) {
  // The corners go top left, bottom left, top right, bottom right, which is not the order around
  // the rectangle.
  const float uv[8] = {u0, v0, u0, v1, u1, v0, u1, v1};
  memcpy(part->uv, uv, sizeof uv);
  changed(part);
}

// Pixels are divided by the image's size, so x = 64 in a 256 wide image becomes 0.25. The part's
// image must be set and found first; otherwise the old coordinates stay.
void LytPartSetRectPx(LayoutPart* part, float x0, float y0, float x1, float y1) {
  const TexImage* image = TexFindImage(part->image);
  if (image == nullptr) return;
  LytPartSetUV(part, x0 / image->width, y0 / image->height, x1 / image->width, y1 / image->height);
}

void LytPartSetAttr(LayoutPart* part, uint32_t value, uint32_t mask) {
  // Bits are only added here. Removing them takes the two clear functions below, each limited to
  // its own group: 0x3C for the anchor, 0x3 for the flip.
  part->attr |= value & mask;
  changed(part);
}

void LytPartClearAnchor(LayoutPart* part, uint32_t bits) {
  part->attr &= ~(bits & kAnchorBits);
  changed(part);
}

void LytPartClearFlip(LayoutPart* part, uint32_t bits) {
  part->attr &= ~(bits & kFlipBits);
  changed(part);
}

void LytPartSetFlags(LayoutPart* part, uint32_t bits) {
  part->flags |= bits;
  changed(part);
}

void LytPartClearFlags(LayoutPart* part, uint32_t bits) {
  // The changed and live bits are set again right after this, so this call cannot be used to clear
  // those two.
  part->flags &= ~bits;
  changed(part);
}

void LytPartSetLife(LayoutPart* part, int32_t frames) { part->life = frames; }

void LytPartSetKind(LayoutPart* part, int32_t kind) {
  part->kind = kind;
  // The whole word is replaced, dropping any other bits, whereas LytPartClearKind removes only the
  // active bit.
  part->kind_word = kLytKindActive;
  changed(part);
}

void LytPartSetKindData(LayoutPart* part, int32_t kind, uint32_t word) {
  LytPartSetKind(part, kind);
  part->kind_data = word;
}

void LytPartSetKindDataRef(LayoutPart* part, int32_t kind, const uint32_t* address) {
  // The word is read now; later changes at the address do not reach the part.
  LytPartSetKindData(part, kind, *address);
}

void LytPartClearKind(LayoutPart* part) {
  part->kind = 0;
  part->kind_word &= ~kLytKindActive;
}

void LytPartLinkPart(LayoutPart* part, int32_t parent, uint32_t mode) {
  part->link = parent;
  part->link_mode = mode;
  changed(part);
}

void LytPartLinkBone(LayoutPart* part, uint32_t model, uint32_t bone, uint32_t bits) {
  // The bone number sits in the upper half of the mode and the option bits in the lower: bone 5
  // contributes 0x50000.
  link_outside(part, model, bone << 16 | bits | kLytLinkBone);
}

void LytPartLinkMatrix(LayoutPart* part, const float* matrix, uint32_t bits) {
  // Only the matrix's address is stored, as a 32-bit word, so the matrix must stay in place while
  // the link is used.
  link_outside(part, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(matrix)), bits | kLytLinkMatrix);
}

void LytPartLinkModelAux(LayoutPart* part, uint32_t word, uint32_t value, uint32_t bits) {
  link_outside(part, word, value << 16 | bits | kLytLinkModelAux);
}

void LytPartUnlink(LayoutPart* part) {
  // The value -1 means no parent, since 0 is a valid part index. The mode and kind data keep their
  // old values.
  part->link = -1;
  changed(part);
}

int32_t LytPartGetLink(const LayoutPart* part) { return part->link; }

void LytPartSetUserInt(LayoutPart* part, uint32_t n, int32_t value) {
  // The index is unsigned, so a script's negative number becomes large and is ignored; reading
  // such an index gives 0.
  if (n < kLytUserInts) part->user_int[n] = value;
}

int32_t LytPartGetUserInt(const LayoutPart* part, uint32_t n) { return n < kLytUserInts ? part->user_int[n] : 0; }

void LytPartSetUserFloat(LayoutPart* part, uint32_t n, float value) {
  if (n < kLytUserFloats) part->user_float[n] = value;
}

float LytPartGetUserFloat(const LayoutPart* part, uint32_t n) {
  return n < kLytUserFloats ? part->user_float[n] : 0.0f;
}

void LytPartSetCounter(LayoutPart* part, int32_t value) { part->counter = value; }

void LytPartAddCounter(LayoutPart* part, int32_t value) { part->counter += value; }

void LytNoOp(void) {}

}  // extern "C"
