// Fuzzed OBJ text: a mesh the reader accepts has whole triangles, every index inside its
// vertices and every list the length its vertex count gives.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "talvok/mesh_pack/obj_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvok::MeshPackMesh mesh;
  std::string error;
  if (!talvok::read_obj_text(std::string_view(reinterpret_cast<const char*>(data), size), mesh, error)) return 0;
  const std::size_t vertices = mesh.vertex_count();
  if (mesh.indices.size() % 3 != 0 || mesh.normals.size() != vertices * 3 || mesh.texcoords.size() != vertices * 2)
    std::abort();
  for (const kelprun::u32 index : mesh.indices)
    if (index >= vertices) std::abort();
  return 0;
}
