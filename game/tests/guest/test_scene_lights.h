// The lights of the booted 3D test scenes: a dim grey ambient light in slot 0 and a bright one
// in slot 1 shining from (0, front_y, -1).
#pragma once

void TestSceneLights(float front_y);
