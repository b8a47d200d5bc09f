#pragma once
// Character 22's costume scene (chain_costume_scene.cpp), for the program the test runs in
// process and for the one TalvokNative shows.
#include <stdint.h>

extern "C" {

// The display and the renderer, once before the scene.
void chain_costume_graphics(void);
// The scene of the model `file` after `frames` frames, the driver on unless `driver` is 0,
// drawn into the frame: 1, or 0 when the model or the set-up failed.
int chain_costume_draw(const uint8_t* file, uint32_t size, uint32_t frames, uint32_t driver);

}  // extern "C"
