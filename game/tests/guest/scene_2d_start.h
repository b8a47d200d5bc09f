// The start of a booted 2D scene: graphics with a black clear and the render state (once per
// run), then the scene's world: the main heap (4 MiB of its own, so scenes run one after
// another share it), the frame's default view, the texture slots and
// the 2D queue without start-up packs (the scenes' discs hold none); a pack image held in
// memory banked and opened; and the disc's scene pack read into memory.
#pragma once

#include <stdint.h>

void Scene2dGraphics(void);
void Scene2dWorld(void);
// Both of the above.
void Scene2dStart(void);
// The maths tables (sines and the like) on a system heap of their own.
void Scene2dMathTables(void);
// The 2D queue drawn as the frame (back, middle, front between the frame's start and its
// flush), the GE waited for and the queue emptied.
void Scene2dDrawFrame(void);
// Rows [from_y, from_y + rows) of the drawn 5551 frame copied by the GE to row `to_y` of the
// 5551 buffer at video-memory offset `to_offset` (512 pixels a line), so that one picture can
// hold bands of several frames; the GE waited for, the draw buffer as it was.
void Scene2dCopyRows(int from_y, int rows, uint32_t to_offset, int to_y);
// The pack image banked under `name` and opened; false when either fails. The bank holds
// 256 KiB, or `bank_bytes`.
bool Scene2dOpenPack(const char* name, uint8_t* pack, uint32_t size);
bool Scene2dOpenPackIn(const char* name, uint8_t* pack, uint32_t size, uint32_t bank_bytes);
// Reads the disc's "data/scene.fpk" into `pack`: its bytes, or -1 when there is none that
// fits in `capacity`.
int Scene2dReadDiscPack(uint8_t* pack, uint32_t capacity);
// The same for the file at `path` on the disc.
int Scene2dReadDiscFile(const char* path, uint8_t* buffer, uint32_t capacity);
