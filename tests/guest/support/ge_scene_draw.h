/* A primitive of the GE scene programs: the vertices are copied into the list's data and drawn
   with the given vertex type. */
#ifndef GE_SCENE_DRAW_H
#define GE_SCENE_DRAW_H

#include "sdk/ge.h"
#include "sdk/ge_list.h"

static inline void ge_scene_draw(GeListWriter* w, unsigned primitive, unsigned type, const void* vertices,
                                 unsigned count, unsigned bytes) {
  void* copy = ge_list_data(w, bytes);
  const unsigned char* from = (const unsigned char*)vertices;
  unsigned char* to = (unsigned char*)copy;
  for (unsigned i = 0; i < bytes; ++i) to[i] = from[i];
  ge_list_command(w, GE_CMD_VERTEX_TYPE, type);
  ge_list_address(w, GE_CMD_VERTEX_ADDRESS, ge_address(copy));
  ge_list_command(w, GE_CMD_PRIMITIVE, (primitive << 16) | count);
}

#endif
