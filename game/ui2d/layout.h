// Script layouts: one main-heap block of keyframed 2D parts, updated and queued for drawing
// every frame. Part, axis, corner and user-word numbers outside their arrays are not checked
// by the callers: writes through them are dropped and reads give 0.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "ui2d/layout_part.h"

SDK_EXTERN_C_BEGIN

struct SeqContext;

// The layout whose parts are being updated; part links and the alpha copy read from it.
extern Layout* LytCurrent;

// 16 + 944 x count bytes, zeroed, every part reset; null when the heap has no room.
Layout* LytCreate(uint32_t count);
// Frees a layout (or any main-heap block); null is ignored.
void LytFreeBlock(void* block);
void LytResetParts(Layout* layout);
// The part's address; null outside the layout.
LayoutPart* LytGetPart(Layout* layout, int32_t index);
void LytCopyPart(Layout* layout, int32_t destination, int32_t source);
void LytCopyParts(Layout* layout, int32_t destination, int32_t source, int32_t count);
// Every live part advanced, its matrix built and queued; the hit-stop and the last word are
// not read.
void LytUpdateParts(Layout* layout, SeqContext* context, uint32_t paused, uint32_t step, uint32_t hit_stop,
                    uint32_t flags);
// One part's update with the layout current for the call.
void LytPartUpdateIn(Layout* layout, SeqContext* context, LayoutPart* part, int32_t index, uint32_t step,
                     uint32_t paused);
void LytPartUpdate(LayoutPart* part, SeqContext* context, int32_t index, uint32_t step, uint32_t paused);
// The matrix rebuilt at once.
void LytPartRefresh(LayoutPart* part);
void LytPartBuildMatrix(LayoutPart* part);
void LytPartDraw(LayoutPart* part, SeqContext* context);

// Part operations; the ones that mark the part changed also make it live.
void LytPartInit(LayoutPart* part);
void LytPartResetCmd(LayoutPart* part);
void LytPartSetup(LayoutPart* part, int32_t image, uint32_t draw_mode, int32_t layer, uint32_t flags);
void LytPartSetImage(LayoutPart* part, int32_t image);
int32_t LytPartGetImage(const LayoutPart* part);
void LytPartSetLayer(LayoutPart* part, int32_t layer);
void LytPartSetDrawMode(LayoutPart* part, uint32_t mode);
void LytPartSetSize(LayoutPart* part, float width, float height);
void LytPartSetUV(LayoutPart* part, float u0, float v0, float u1, float v1);
void LytPartSetRectPx(LayoutPart* part, float x0, float y0, float x1, float y1);
void LytPartSetAttr(LayoutPart* part, uint32_t value, uint32_t mask);
void LytPartClearAnchor(LayoutPart* part, uint32_t bits);
void LytPartClearFlip(LayoutPart* part, uint32_t bits);
void LytPartSetFlags(LayoutPart* part, uint32_t bits);
void LytPartClearFlags(LayoutPart* part, uint32_t bits);
void LytPartSetLife(LayoutPart* part, int32_t frames);
void LytPartSetKind(LayoutPart* part, int32_t kind);
void LytPartSetKindData(LayoutPart* part, int32_t kind, uint32_t word);
void LytPartSetKindDataRef(LayoutPart* part, int32_t kind, const uint32_t* address);
void LytPartClearKind(LayoutPart* part);
void LytPartLinkPart(LayoutPart* part, int32_t parent, uint32_t mode);
void LytPartLinkBone(LayoutPart* part, uint32_t model, uint32_t bone, uint32_t bits);
void LytPartLinkMatrix(LayoutPart* part, const float* matrix, uint32_t bits);
void LytPartLinkModelAux(LayoutPart* part, uint32_t word, uint32_t value, uint32_t bits);
void LytPartUnlink(LayoutPart* part);
int32_t LytPartGetLink(const LayoutPart* part);
void LytPartSetUserInt(LayoutPart* part, uint32_t n, int32_t value);
int32_t LytPartGetUserInt(const LayoutPart* part, uint32_t n);
void LytPartSetUserFloat(LayoutPart* part, uint32_t n, float value);
float LytPartGetUserFloat(const LayoutPart* part, uint32_t n);
void LytPartSetCounter(LayoutPart* part, int32_t value);
void LytPartAddCounter(LayoutPart* part, int32_t value);
void LytNoOp(void);

SDK_EXTERN_C_END
