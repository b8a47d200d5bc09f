/* Where the raster scene program draws each picture, for the program and its test. */
#ifndef RASTER_SCENES_H
#define RASTER_SCENES_H

#define RASTER_FORMATS 4
#define RASTER_SCENES 15
#define RASTER_SCENE_SIZE 64

/* Byte offset in video memory of a scene's 64 x 64 picture (stride 64). */
static inline unsigned raster_scene_offset(int format, int scene) {
  return (unsigned)(format * RASTER_SCENES + scene) * RASTER_SCENE_SIZE * RASTER_SCENE_SIZE * 4u;
}

#endif
