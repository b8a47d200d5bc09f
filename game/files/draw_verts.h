// Vertex arrays drawn with the GU library's draw-array call, and the shade-model setter of the
// render-state cache (render3d/shadow/rend_cache.h), which live with the texture dictionaries.
#pragma once

#include <stdint.h>

#include "render3d/shadow/rend_cache.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Format 0-5: 16-bit or float positions with a 32-bit colour, 16-bit or float texture
// coordinates added from 2 on; any other format stops the game.
void DrawVerts(const void* vertices, int format, int primitive, int count);
void DrawVertsTex(const void* vertices, int primitive, int count);    // format 5
void DrawVertsColor(const void* vertices, int primitive, int count);  // format 1
void DrawSetShadeModel(int mode);

SDK_EXTERN_C_END
