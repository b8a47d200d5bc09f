#include "ui2d/draw2d.h"

#include "core/base/heap.h"
#include "sdk/fatal.h"
#include "sdk/string.h"
#include "ui2d/draw2d_state.h"

Draw2dState GameDraw2d;

namespace {

constexpr uint32_t kCommandAlignment = 16;

}  // namespace

extern "C" {

void Draw2dInit(uint32_t buffer_bytes, uint32_t layer_count, uint32_t flags) {
  Draw2dState& state = GameDraw2d;
  state.buffer = static_cast<uint8_t*>(HeapAlloc(&MainHeap, buffer_bytes));
  state.layers = static_cast<Draw2dLayer*>(HeapAlloc(&MainHeap, layer_count * sizeof(Draw2dLayer)));
  if (state.buffer == nullptr || state.layers == nullptr)
    sdk_fatal_message("no memory for the 2D queue");
  state.buffer_bytes = buffer_bytes;
  state.layer_count = layer_count;
  state.flags = flags;
  state.frames_begun = state.frames_ended = 0;
  state.set_up = 1;
  Draw2dReset();
}

void Draw2dReset(void) {
  Draw2dState& state = GameDraw2d;
  if (state.set_up == 0) return;
  memset(state.layers, 0, state.layer_count * sizeof(Draw2dLayer));
  state.used = 0;
}

Draw2dCommand* Draw2dQueue(uint32_t layer, Draw2dDrawer draw, uint32_t bytes) {
  Draw2dState& state = GameDraw2d;
  if (state.set_up == 0 || layer >= state.layer_count) return nullptr;
  const uint64_t size = (uint64_t{bytes} + sizeof(Draw2dCommand) + kCommandAlignment - 1) /
                        kCommandAlignment * kCommandAlignment;
  if (size > state.buffer_bytes - state.used) return nullptr;
  Draw2dCommand* command = reinterpret_cast<Draw2dCommand*>(state.buffer + state.used);
  state.used += static_cast<uint32_t>(size);
  command->next = nullptr;
  command->draw = draw;
  command->bytes = bytes;
  Draw2dLayer& list = state.layers[layer];
  if (list.last != nullptr) {
    list.last->next = command;
  } else {
    list.first = command;
  }
  list.last = command;
  return command;
}

void Draw2dFlush(void) {
  Draw2dState& state = GameDraw2d;
  if (state.set_up == 0 || state.used == 0) return;  // nothing queued: no state to set
  Draw2dPassBegin();
  for (uint32_t layer = 0; layer < state.layer_count; ++layer) {
    for (const Draw2dCommand* command = state.layers[layer].first; command != nullptr;
         command = command->next) {
      command->draw(command);
    }
  }
  Draw2dPassEnd();
}

void Draw2dFrameBegin(void) { ++GameDraw2d.frames_begun; }

void Draw2dFrameEnd(void) { ++GameDraw2d.frames_ended; }

void Draw2dTerm(void) {
  Draw2dState& state = GameDraw2d;
  if (state.set_up == 0) return;
  HeapFree(&MainHeap, state.buffer);
  HeapFree(&MainHeap, state.layers);
  memset(&state, 0, sizeof state);
}

}  // extern "C"
