/*
 * Turns a text part into one Draw2dText call, with place, size and colour read from the matrix and
 * tracks, so the matrix must be built beforehand.
 */
#include "ui2d/layout_text_part.h"

#include "script/seq_vm.h"
#include "ui2d/draw2d_text.h"
#include "ui2d/layout_part.h"

namespace {

constexpr int32_t kLaidOut = 1;
constexpr int kLimitInt = 1;

}  // namespace

extern "C" {

// Package-data sources need the running script; without one nothing is queued.
void LytTextPartDraw(LayoutPart* part, SeqContext* context) {
  const uint32_t source = part->kind_word;
  const char* text = nullptr;
  int32_t mode = kDraw2dTextLine;
  int32_t* options = nullptr;
  if ((source & kLytTextAddress) != 0) {
    text = reinterpret_cast<const char*>(static_cast<uintptr_t>(part->kind_data));
    mode = kLaidOut;
    // Only an address source passes the user ints as options; their entry 1 is the limit for every
    // source.
    options = part->user_int;
  } else if (context != nullptr) {
    text = reinterpret_cast<const char*>(PkgDataPtr(context, part->kind_data));
    if ((source & kLytTextPackage) != 0) mode = kLaidOut;
    else if ((source & kLytTextScaled) != 0) mode = kDraw2dTextScaled;
  }
  if (text == nullptr) return;
  // The horizontal scale alone sets the size, cut to a whole number: 87.5 gives 87.
  const auto size = static_cast<int32_t>(part->scale[0].current);
  Draw2dText(text, part->color[0].current, mode, part->user_int[kLimitInt], part->layer, size, options,
             part->matrix[12], part->matrix[13]);
}

}  // extern "C"
