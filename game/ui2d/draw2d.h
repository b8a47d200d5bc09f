// The 2D module's frame: a per-frame command buffer and the layer lists of the 2D draw
// queue, emptied every frame and run in layer order.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// A queued command: its drawer and the bytes behind this header.
struct Draw2dCommand;
typedef void (*Draw2dDrawer)(const Draw2dCommand* command);
struct Draw2dCommand {
  Draw2dCommand* next;
  Draw2dDrawer draw;
  uint32_t bytes;
};

struct Draw2dLayer {
  Draw2dCommand* first;
  Draw2dCommand* last;
};

struct Draw2dState {
  uint8_t set_up;
  uint8_t* buffer;
  uint32_t buffer_bytes;
  uint32_t used;
  Draw2dLayer* layers;
  uint32_t layer_count;
  uint32_t flags;
  uint32_t frames_begun;
  uint32_t frames_ended;
};

extern Draw2dState GameDraw2d;

// The command buffer and the layer lists from the main heap; a failed allocation stops.
void Draw2dInit(uint32_t buffer_bytes, uint32_t layer_count, uint32_t flags);
// Empties every layer's list and the command buffer.
void Draw2dReset(void);
// Runs the queued commands of every layer in order, in the 2D state (draw2d_state.h).
void Draw2dFlush(void);
void Draw2dFrameBegin(void);
void Draw2dFrameEnd(void);
// Frees the buffer and the lists when the module was set up.
void Draw2dTerm(void);
// Queues a command of `bytes` bytes behind its header on `layer`; null when the buffer is
// full or there is no such layer.
Draw2dCommand* Draw2dQueue(uint32_t layer, Draw2dDrawer draw, uint32_t bytes);

SDK_EXTERN_C_END
