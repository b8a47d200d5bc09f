// The model-instance scenes that the golden pictures show: instances of the models in a pack
// of "figure.gmo" and "block.gmo", placed, turned and drawn by the case, under the ambient
// colour and one light, through a view the case sets up, with shadows in their case.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum InstanceSceneCase : uint32_t {
  kInstancePlaced,
  kInstanceNoCull,
  kInstanceFlat,
  kInstanceShadows,
  kInstanceRolledView,
  kInstanceFogged,
  kInstanceSceneCases
};

// Heaps, tables, tasks, the file layer with the pack banked and opened, the model system and
// the shadow pool, afresh; 0 when the pack did not open.
int instance_scene_world(const void* pack, uint32_t size);
// The height of the scenes' front light (TestSceneLights).
inline constexpr float kInstanceSceneLight = -0.3f;
// The graphics set up once, as the game's start-up does.
void instance_scene_graphics(void);
// One case's frame drawn into the draw buffer on a fresh world (heaps, tables, tasks, the pack
// banked and opened, instances, lights and view); its instances destroyed after. 0 when the
// pack did not open.
int instance_scene_draw(const void* pack, uint32_t size, uint32_t which);

// Reads the disc's scene pack into `pack`: its bytes, or -1 when the disc has no pack that
// fits in `capacity`.
int instance_scene_read_pack(uint8_t* pack, uint32_t capacity);

SDK_EXTERN_C_END
