/*
 * Rebuilds the vertex normals as sums of the cross products of their triangles' edges, not scaled
 * to unit length, so larger triangles weigh more.
 */
#include "talvok/mesh_pack/mesh_pack_mesh.h"

#include <algorithm>

namespace talvok {

void mesh_normals_from_faces(MeshPackMesh& mesh) {
  mesh.normals.assign(mesh.positions.size(), 0.0f);
  const std::size_t vertices = mesh.vertex_count();
  for (std::size_t t = 0; t + 3 <= mesh.indices.size(); t += 3) {
    const kelprun::u32 a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    // A triangle with an index past the last vertex adds nothing.
    if (a >= vertices || b >= vertices || c >= vertices) continue;
    const float* pa = &mesh.positions[a * 3];
    const float* pb = &mesh.positions[b * 3];
    const float* pc = &mesh.positions[c * 3];
    const float e1[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    const float e2[3] = {pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
    // Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1); the opposite winding gives (0,0,-1).
    const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    for (const kelprun::u32 v : {a, b, c})
      for (int k = 0; k < 3; ++k) mesh.normals[v * 3 + k] += n[k];
  }
}

}  // namespace talvok
