/*
 * Queues 2D draw commands in per-layer linked lists and runs them in three passes: back, scene and
 * front. Draw2dInit allocates one block of lists and one linear command buffer; Draw2dQueue takes
 * a command from the buffer and links it to its layer, and the flush functions hand each command
 * to the handler for its kind. Flushing leaves the lists as they are, so Draw2dReset has to empty
 * them before the next set of commands. Without a buffer, queueing and flushing do nothing.
 */
#include "ui2d/draw2d.h"

#include "core/base/heap.h"
#include "render3d/shadow/rend_cache.h"
#include "sdk/string.h"
#include "ui2d/draw2d_handlers.h"
#include "ui2d/draw2d_state.h"
#include "ui2d/tex_packs.h"
#include "ui2d/txt_manager.h"
#include "ui2d/ui2d_script.h"

Draw2dState GameDraw2d;
Draw2dBatch GameDraw2dBatch;

namespace {

constexpr uint32_t kCommandAlignment = 16;

enum Draw2dMode : uint32_t { kListsFromBottom = 0, kListsFromTop = 1 };

typedef void (*Draw2dHandler)(const Draw2dCommand* command);

// The handler table by kind byte; null for the kinds never queued.
Draw2dHandler handler_of(uint8_t kind) {
  switch (kind) {
    case kDraw2dKindSprite: return Draw2dDoSprite;
    case kDraw2dKindPolyTex: return Draw2dDoPolyTex;
    case kDraw2dKindQuad3d: return Draw2dDoQuad3d;
    case kDraw2dKindPoly: return Draw2dDoPoly;
    case kDraw2dKindText: return Draw2dDoText;
    case kDraw2dKindTextScaled: return Draw2dDoTextScaled;
    case kDraw2dKindCapture: return Draw2dDoCapture;
    case kDraw2dKindTextBox: return Draw2dDoTextBox;
    default: return nullptr;
  }
}

// The back part has one list more because its layers count from 1. With 8 layers there are 25
// lists: front 0 to 7, scene 8 to 15 and back 16 to 24, where 16 stays empty.
uint32_t list_bytes(uint32_t layers) { return (3 * layers + 1) * sizeof(Draw2dLayer); }

// The list of the layer, or null outside -L..-1, 0..L-1 and 0x100..0x100+L-1.
Draw2dLayer* list_of(int32_t layer) {
  Draw2dState& s = GameDraw2d;
  const int64_t count = s.layer_count;
  // Negated in 64 bits, as the lowest 32-bit value has no positive counterpart. Layer -1 is
  // back[1].
  if (layer < 0) return -int64_t{layer} <= count ? &s.back[-int64_t{layer}] : nullptr;
  // The scene bit is tested before the front range, so layer 0x101 is scene list 1 however many
  // layers there are.
  if ((layer & kDraw2dSceneLayer) != 0) {
    const int64_t index = layer & ~kDraw2dSceneLayer;
    return index < count ? &s.scene[index] : nullptr;
  }
  return layer < count ? &s.front[layer] : nullptr;
}

void run_lists(const Draw2dLayer* lists, uint32_t first, uint32_t end) {
  bool queued = false;
  for (uint32_t i = first; i < end && !queued; ++i) queued = lists[i].count != 0;
  if (!queued) return;  // an empty pass sets no state
  Draw2dPassBegin();
  for (uint32_t i = first; i < end; ++i) {
    // Commands of a layer run in the order they were linked, and the lists in rising index.
    for (const Draw2dCommand* command = lists[i].first; command != nullptr; command = command->next) {
      const Draw2dHandler handler = handler_of(command->kind);
      if (handler != nullptr) handler(command);
    }
  }
  Draw2dPassEnd();
  RendFlushState();
}

// The lists and the buffer; 1 when set up, 0 when the buffer does not fit (capacity 0).
int set_up_queue(Draw2dState& s, uint32_t buffer_bytes, uint32_t layer_count, uint32_t mode) {
  if (mode != kListsFromBottom && mode != kListsFromTop) return 1;  // allocates nothing
  const uint64_t lists = uint64_t{3} * layer_count + 1;
  // Checked in 64 bits first, because list_bytes returns only 32 and a wrapped size would allocate
  // too little.
  const bool fits = lists * sizeof(Draw2dLayer) <= UINT32_MAX;
  void* block = nullptr;
  if (fits) {
    block = mode == kListsFromBottom ? HeapAlloc(&MainHeap, list_bytes(layer_count))
                                     : HeapAllocTop(&MainHeap, list_bytes(layer_count));
  }
  s.buffer = block != nullptr ? static_cast<uint8_t*>(HeapAlloc(&MainHeap, buffer_bytes)) : nullptr;
  if (s.buffer == nullptr) {
    // s.front is not set yet, so freeing the block here leaves no pointer to it for Draw2dTerm.
    if (block != nullptr) HeapFree(&MainHeap, block);
    s.layer_count = 0;
    return 0;  // capacity 0: every command is dropped
  }
  s.capacity = buffer_bytes;
  s.front = static_cast<Draw2dLayer*>(block);
  s.scene = s.front + layer_count;
  s.back = s.scene + layer_count;
  // The heap block is not cleared before this point. The reset needs the buffer, the front pointer
  // and the layer count, so it comes after all three.
  Draw2dReset();
  if (mode == kListsFromBottom) s.startup_packs = TexLoadStartupPacks();
  return 1;
}

}  // namespace

extern "C" {

int Draw2dInit(uint32_t buffer_bytes, uint32_t layer_count, uint32_t mode) {
  Draw2dState& s = GameDraw2d;
  // A second call changes nothing until Draw2dTerm has run.
  if (s.set_up != 0) return -1;
  memset(&s, 0, sizeof s);
  s.set_up = 1;
  // Set before the queue is made, since Draw2dReset reads it to size its clear.
  s.layer_count = layer_count;
  const int result = set_up_queue(s, buffer_bytes, layer_count, mode);
  Ui2dScriptInit();
  return result;
}

void Draw2dTerm(void) {
  // Freed ahead of the set-up test, so the pool goes even when the queue was never set up.
  Draw2dPoolFree();
  Draw2dState& s = GameDraw2d;
  if (s.set_up == 0) return;
  Ui2dScriptTerm();
  TxtStop();
  for (uint32_t i = 0; i < kTexPackSlots; ++i) TexReleaseSlot(i);
  // The scene and back lists lie in the same block, so this one call frees all three.
  if (s.front != nullptr) HeapFree(&MainHeap, s.front);
  if (s.buffer != nullptr) HeapFree(&MainHeap, s.buffer);
  memset(&s, 0, sizeof s);
}

void Draw2dPoolNew(uint32_t n) {
  Draw2dPoolFree();
  const uint64_t bytes = uint64_t{n} * kDraw2dBatchEntryBytes;
  if (n == 0 || bytes > UINT32_MAX) return;
  GameDraw2dBatch.entries = static_cast<uint8_t*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(bytes)));
  // The slot count stays 0 when the allocation fails, as the old pool was cleared first.
  if (GameDraw2dBatch.entries != nullptr) GameDraw2dBatch.slots = kDraw2dBatchSlotsPerEntry * n;
}

void Draw2dPoolFree(void) {
  if (GameDraw2dBatch.entries != nullptr) HeapFree(&MainHeap, GameDraw2dBatch.entries);
  GameDraw2dBatch = {};
}

void* Draw2dAlloc(uint32_t bytes) {
  Draw2dState& s = GameDraw2d;
  // Rounds up to 16 bytes: 20 becomes 32. The 64-bit sum keeps a size near the 32-bit limit from
  // wrapping to a small one.
  const uint64_t size = (uint64_t{bytes} + kCommandAlignment - 1) / kCommandAlignment * kCommandAlignment;
  // `used` never exceeds `capacity`, so the subtraction cannot wrap.
  if (s.buffer == nullptr || size > s.capacity - s.used) return nullptr;
  void* block = s.buffer + s.used;
  s.used += static_cast<uint32_t>(size);
  return block;
}

int Draw2dLink(int32_t layer, Draw2dCommand* command) {
  Draw2dLayer* list = GameDraw2d.buffer != nullptr ? list_of(layer) : nullptr;
  if (list == nullptr) return 0;
  // Buffer memory is reused after a reset and may hold an old pointer, which would lead the list
  // astray.
  command->next = nullptr;
  if (list->last != nullptr) {
    list->last->next = command;
  } else {
    list->first = command;
  }
  list->last = command;
  ++list->count;
  return 1;
}

Draw2dCommand* Draw2dQueue(int32_t layer, uint8_t kind, uint32_t bytes) {
  // The layer is checked before allocating, so a command for a bad layer takes no buffer space and
  // the link below cannot fail.
  if (GameDraw2d.buffer == nullptr || list_of(layer) == nullptr) return nullptr;
  auto* command = static_cast<Draw2dCommand*>(Draw2dAlloc(bytes));
  if (command == nullptr) return nullptr;
  // Only the kind and the link are set here; the caller fills in the rest before the flush.
  command->kind = kind;
  Draw2dLink(layer, command);
  return command;
}

void Draw2dReset(void) {
  Draw2dState& s = GameDraw2d;
  if (s.buffer == nullptr) return;
  // The front lists start the block, so this clears the lists of all three parts. Commands
  // obtained earlier must not be used afterwards, as their space is handed out again.
  memset(s.front, 0, list_bytes(s.layer_count));
  s.used = 0;
}

void Draw2dFlushBack(void) {
  // Starts at 1 because back[0] belongs to no layer; layer -1 runs first and the most negative
  // layer last.
  if (GameDraw2d.buffer != nullptr) run_lists(GameDraw2d.back, 1, GameDraw2d.layer_count + 1);
}

void Draw2dFlush(void) {
  if (GameDraw2d.buffer != nullptr) run_lists(GameDraw2d.scene, 0, GameDraw2d.layer_count);
}

void Draw2dFlushFront(void) {
  if (GameDraw2d.buffer != nullptr) run_lists(GameDraw2d.front, 0, GameDraw2d.layer_count);
}

}  // extern "C"
