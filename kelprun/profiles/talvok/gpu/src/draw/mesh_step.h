#pragma once
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/mesh_draw.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The mesh pack's turn on a 3D draw of triangles outside clear mode: its reload request taken,
// then, while the pack is active and the draw's indices and vertex range (under 65,536
// vertices) lie in guest memory, the pack's answer. A `mesh` answer leaves the replacement in
// g.draw.mesh.replacement. Without the pack's hooks nothing happens.
MeshAnswer mesh_step(kelprun::Runtime& runtime, GpuState& g, const VertexFormat& f, u32 primitive, u32 count,
                     u32 vertices, u32 indices, const VertexPipeline& pipeline, const ScreenMapping& mapping);

}  // namespace talvok
