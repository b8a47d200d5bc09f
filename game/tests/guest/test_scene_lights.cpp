/*
 * Every call starts again from LightInit, then gives each slot its values before enabling it.
 */
#include "tests/guest/test_scene_lights.h"

#include "render3d/light/scene_lights.h"

void TestSceneLights(float front_y) {
  LightInit();
  LightSetColor(0, 60, 60, 60);
  LightSlotEnable(0);
  const SdkVec3 front = {0.0f, front_y, -1.0f};
  LightSetColor(1, 190, 190, 190);
  LightSetPosition(1, &front);
  LightSlotEnable(1);
}
