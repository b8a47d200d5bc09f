/* The graphics engine's calls (sceGe_user), served by the host through import stubs. */
#ifndef SDK_GE_H
#define SDK_GE_H

#include "sdk/types.h"
#include "shared/shared_assert.h"

SDK_EXTERN_C_BEGIN

/* A signal or finish callback: the signal's or finish's 16-bit data, the argument given with
   it, and the address just after the END that raised it (null for games built against an
   SDK before 2.00.0011). Runs as an interrupt handler: it must not wait. */
typedef void (*GeCallback)(int data, void* argument, const void* after_end);

typedef struct GeCallbackData {
  GeCallback signal_function;
  void* signal_argument;
  GeCallback finish_function;
  void* finish_argument;
} GeCallbackData;

SHARED_STATIC_ASSERT(sizeof(GeCallbackData) == 16, "the host reads four words");

/* Answers of sceGeListSync and sceGeDrawSync in mode GE_SYNC_PEEK. */
enum GeSyncState { GE_LIST_DONE = 0, GE_LIST_QUEUED = 1, GE_LIST_DRAWING = 2, GE_LIST_STALLED = 3 };
enum GeSyncMode { GE_SYNC_WAIT = 0, GE_SYNC_PEEK = 1 };

/* The address of video memory. */
void* sceGeEdramGetAddr(void);
/* Takes a callback slot: its index, or a negative error code when all 16 are taken. */
int sceGeSetCallback(const GeCallbackData* callbacks);
/* Gives a slot of sceGeSetCallback back: 0, or a negative error code for a slot not taken. */
int sceGeUnsetCallback(int slot);
/* Queues a list and runs it up to `stall` (null: no stall); the list's id, or a negative
   error code. `callback` is a slot of sceGeSetCallback or -1. `options` is not read. */
int sceGeListEnQueue(const void* list, const void* stall, int callback, const void* options);
int sceGeListUpdateStallAddr(int id, const void* stall);
int sceGeListSync(int id, int mode);
int sceGeDrawSync(int mode);

SDK_EXTERN_C_END

#endif
