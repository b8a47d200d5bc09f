// Fuzzed GLB bytes: the reader ends on every input, and a mesh it accepts has whole triangles,
// every index inside its vertices and every list the length its vertex count gives.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "talvok/mesh_pack/glb_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvok::MeshPackMesh mesh;
  std::string error;
  if (!talvok::read_glb_bytes(std::string_view(reinterpret_cast<const char*>(data), size), mesh, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::size_t vertices = mesh.vertex_count();
  if (mesh.indices.size() % 3 != 0 || mesh.normals.size() != vertices * 3 || mesh.texcoords.size() != vertices * 2)
    std::abort();
  if (!mesh.joints.empty() && (mesh.joints.size() != vertices * 4 || mesh.weights.size() != vertices * 4)) std::abort();
  for (const kelprun::u32 index : mesh.indices)
    if (index >= vertices) std::abort();
  return 0;
}
