#pragma once
#include <vector>

#include "native_fixture.h"

// The draw lists the native path's tests draw: the benchmark's scenes and generated lists of
// every state the native path draws, in tiles of 40 x 34 pixels.
namespace talvok::native_test {

// Scissor over the whole 480 x 272 target, nothing else set.
DrawState plain_state();
NativeCase texture_function_case();
NativeCase tests_case();
// Blend modes 1 and 2, then mode 3 over the given source factors, the destination factors and
// the equations 0 to the last.
NativeCase blend_case(const std::vector<int>& sources, const std::vector<int>& destinations = {0, 1, 2, 3, 4, 5, 10},
                      int last_equation = 4);
NativeCase addressing_case();
NativeCase clears_case();
// A 20 x 20 sprite of the 5551 colour (red or blue) at x now (main list) and at x between
// (in-between list), with a clear of the whole target first when asked; no depth buffer.
NativeCase sprite(float now, float between, kelprun::u16 colour, bool clear);
// A scene file of the benchmarks (its texels live for the run).
NativeCase scene_case(const char* file);

}  // namespace talvok::native_test
