// The start of a booted 2D scene: graphics with a black clear, the render state, the main heap,
// the frame's default view, the texture slots and the 2D queue without start-up packs (the
// scenes' discs hold none); and a pack image held in memory banked and opened.
#pragma once

#include <stdint.h>

void Scene2dStart(uint8_t* heap, uint32_t heap_bytes);
// The pack image banked under `name` and opened; false when either fails.
bool Scene2dOpenPack(const char* name, uint8_t* pack, uint32_t size);
