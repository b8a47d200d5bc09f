#pragma once
#include <optional>
#include <span>

#include "kelprun/types.h"
#include "talvok/gpu/vertex_transform.h"

namespace talvok {

// How much of a stage draw faces the camera: over its triangles, taken from the triangle list
// when given, else by the primitive type (3 list, 4 strip, 5 fan; any other gives 0), the share
// of the weight |n| / |G|^2 of the triangles whose normal n lies within 0.97 of the direction
// G to their centre. Positions are the vertices' camera-relative haze coordinates; triangles
// reaching past the vertices or the count are left out. 0 when no triangle weighs anything.
float facing_area_ratio(std::span<const ClipVertex> vertices, kelprun::i32 primitive_type, std::size_t count,
                        std::optional<std::span<const kelprun::u32>> triangles);

}  // namespace talvok
