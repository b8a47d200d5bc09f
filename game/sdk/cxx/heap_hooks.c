/*
 * Passes allocation and release to the installed functions; a missing function or a failed
 * allocation calls sdk_fatal, and releasing null does nothing.
 */
#include "sdk/heap_hooks.h"

#include "sdk/fatal.h"

static SdkAllocate heap_allocate;
static SdkRelease heap_release;

void sdk_set_heap(SdkAllocate allocate, SdkRelease release) {
  heap_allocate = allocate;
  heap_release = release;
}

void* sdk_heap_allocate(size_t size) {
  if (!heap_allocate) sdk_fatal();
  void* block = heap_allocate(size);
  if (!block) sdk_fatal();
  return block;
}

void sdk_heap_release(void* block) {
  if (!block) return;
  if (!heap_release) sdk_fatal();
  heap_release(block);
}
