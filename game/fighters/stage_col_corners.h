// A triangle's corners (three, four for a quad) from its mesh's vertex list.
#pragma once

#include "fighters/col_format.h"

namespace stgcol {

inline int corner_count(const ColTriangle& t) { return (t.flags & kColTriQuad) != 0 ? 4 : 3; }

inline int corners(const ColTriangle& t, SdkVec3 out[4]) {
  const auto* v = static_cast<const SdkVec3*>(t.mesh->vertex_list->data);
  const int n = corner_count(t);
  for (int k = 0; k < n; ++k) out[k] = v[t.vertices[k]];
  return n;
}

}  // namespace stgcol
