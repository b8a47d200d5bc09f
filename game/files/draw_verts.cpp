#include "files/draw_verts.h"

#include "core/base/sys_work.h"
#include "sdk/fatal.h"
#include "sdk/gu.h"

namespace {

constexpr int kFormatTex = 5;
constexpr int kFormatColor = 1;

// The GE vertex types of formats 0-5 (through mode off).
constexpr uint32_t kVertexTypes[] = {0x11C, 0x19C, 0x11E, 0x19E, 0x11F, 0x19F};

}  // namespace

extern "C" {

void DrawVerts(const void* vertices, int format, int primitive, int count) {
  if (format < 0 || format >= static_cast<int>(sizeof kVertexTypes / sizeof kVertexTypes[0])) {
    sdk_fatal_message("DrawVerts: vertex format %d", format);
  }
  gu_draw_array(primitive, kVertexTypes[format], count, nullptr, vertices);
}

void DrawVertsTex(const void* vertices, int primitive, int count) { DrawVerts(vertices, kFormatTex, primitive, count); }

void DrawVertsColor(const void* vertices, int primitive, int count) {
  DrawVerts(vertices, kFormatColor, primitive, count);
}

// The pending word, not the committed one: the next flush copies the pending words over.
void DrawSetShadeModel(int mode) {
  GameSysWork.rend_pending[kRendShadeWord] = static_cast<uint32_t>(mode);
  GameSysWork.rend_dirty |= kRendShadeDirty;
  gu_shade_model(mode);
}

}  // extern "C"
