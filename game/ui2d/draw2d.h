// The 2D draw queue: a per-frame command buffer whose commands are linked into layer lists
// (back lists for layers -1 to -L, scene lists for 0x100 to 0x100 + L - 1, front lists for 0
// to L - 1), drawn in three passes and emptied at the frame's end.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The handler index of a command; the kinds not listed are never queued.
enum Draw2dKind : uint8_t {
  kDraw2dKindSprite = 1,
  kDraw2dKindPolyTex = 2,
  kDraw2dKindQuad3d = 3,
  kDraw2dKindPoly = 4,
  kDraw2dKindText = 7,
  kDraw2dKindTextScaled = 8,
  kDraw2dKindTextBox = 12,
  kDraw2dKindCapture = 26,
};

enum : int32_t { kDraw2dSceneLayer = 0x100 };

// Every command begins so; its fields follow.
struct Draw2dCommand {
  uint8_t kind;
  uint8_t reserved[3];
  Draw2dCommand* next;
};
static_assert(sizeof(Draw2dCommand) == 8);

struct Draw2dLayer {
  Draw2dCommand* first;
  Draw2dCommand* last;
  uint32_t count;
};
static_assert(sizeof(Draw2dLayer) == 12);

struct Draw2dState {
  uint8_t set_up;
  uint8_t* buffer;
  uint32_t capacity;  // 0 when the buffer could not be had
  uint32_t used;
  uint32_t layer_count;  // L
  Draw2dLayer* front;    // L lists
  Draw2dLayer* scene;    // L lists
  Draw2dLayer* back;     // L + 1 lists, by the layer's absolute value
  uint32_t startup_packs;
};

extern Draw2dState GameDraw2d;

// The triangle batch that scripts allocate: n entries of 144 bytes from the main heap and 6 n
// slots recorded; nothing fills or draws it.
enum : uint32_t { kDraw2dBatchEntryBytes = 144, kDraw2dBatchSlotsPerEntry = 6 };
struct Draw2dBatch {
  uint8_t* entries;
  uint32_t slots;
};
extern Draw2dBatch GameDraw2dBatch;

// Mode 0 takes the lists from the heap's bottom and loads the start-up packs, mode 1 from its
// top without packs, any other mode nothing. 1 set up, 0 when the buffer or the lists do not
// fit (nothing is queued then), -1 when set up already.
int Draw2dInit(uint32_t buffer_bytes, uint32_t layer_count, uint32_t mode);
// Releases every texture slot, the lists and the buffer when set up, and the triangle batch.
void Draw2dTerm(void);
// A batch of n entries in place of the one there is; none when n is 0 or the heap has no room.
void Draw2dPoolNew(uint32_t n);
void Draw2dPoolFree(void);
// `bytes` rounded up to 16 from the buffer's end, or null when they do not fit.
void* Draw2dAlloc(uint32_t bytes);
// Appends the command to its layer's list; 0 for a layer outside the three ranges.
int Draw2dLink(int32_t layer, Draw2dCommand* command);
// A command of `bytes` bytes (header included) of the kind on the layer; null when the layer
// does not exist or the buffer is full.
Draw2dCommand* Draw2dQueue(int32_t layer, uint8_t kind, uint32_t bytes);
// Empties the buffer and every list.
void Draw2dReset(void);
// One pass each: the back lists (-1 first), the scene lists, the front lists (0 first).
void Draw2dFlushBack(void);
void Draw2dFlush(void);
void Draw2dFlushFront(void);

SDK_EXTERN_C_END
