/*
 * Draw2dText stores the text's place and pointers in a command, and the two handlers later pass
 * them to the matching text renderer. Neither the string nor the options block is copied, so both
 * must stay valid until the pass has run.
 */
#include "ui2d/draw2d_text.h"

#include "ui2d/draw2d_handlers.h"
#include "ui2d/text_render.h"

namespace {

const Draw2dTextCommand& text_of(const Draw2dCommand* command) {
  return *reinterpret_cast<const Draw2dTextCommand*>(command);
}

}  // namespace

extern "C" {

void Draw2dText(const char* text, uint32_t colour, int32_t mode, int32_t limit, int32_t layer, int32_t size,
                int32_t* options, float x, float y) {
  const bool scaled = mode == kDraw2dTextScaled;
  // A text of kind 7 ends before the size field, at 40 bytes instead of 44, so its handler must
  // not read size.
  const uint32_t bytes = scaled ? sizeof(Draw2dTextCommand) : __builtin_offsetof(Draw2dTextCommand, size);
  auto* c = reinterpret_cast<Draw2dTextCommand*>(
      Draw2dQueue(layer, scaled ? kDraw2dKindTextScaled : kDraw2dKindText, bytes));
  if (c == nullptr) return;
  c->x = x;
  c->y = y;
  c->colour = colour;
  c->text = text;
  c->mode = mode;
  c->limit = limit;
  c->layer = layer;
  c->options = options;
  if (scaled) c->size = size;
}

void Draw2dDoText(const Draw2dCommand* command) {
  const Draw2dTextCommand& c = text_of(command);
  // Fractions are cut towards zero: 10.9 becomes 10.
  const auto x = static_cast<int32_t>(c.x), y = static_cast<int32_t>(c.y);
  if (c.mode == kDraw2dTextLine) {
    TextDrawLine(c.text, x, y, c.colour, c.layer);
  } else {
    TextDrawLaidOut(c.text, c.limit, x, y, c.colour, c.layer, c.options);
  }
}

void Draw2dDoTextScaled(const Draw2dCommand* command) {
  const Draw2dTextCommand& c = text_of(command);
  TextDrawScaled(c.text, static_cast<int32_t>(c.x), static_cast<int32_t>(c.y), c.colour, c.layer, c.size);
}

}  // extern "C"
