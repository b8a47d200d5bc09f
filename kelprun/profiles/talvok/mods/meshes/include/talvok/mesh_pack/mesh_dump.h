#pragma once
#include <span>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/gpu/vertex_decode.h"
#include "talvok/mesh_pack/mesh_pack.h"

namespace talvok {

// Whether the strip is to be dumped now: dumping on and no online match, the limit not reached,
// not handled before, and first seen in another frame. Writes the groups of an earlier frame.
bool note_strip_for_groups(kelprun::u64 key, kelprun::u64 frame);
// Writes the strip's OBJ (never over an existing file) and its log line, and collects it for
// its frame's group dump.
void dump_mesh(kelprun::u64 key, const MeshPackMesh& strip, const DumpInfo& info);
// The OBJ files written in the run.
kelprun::u64 mesh_dump_count();
// The strip as the dumps write it: every record of its range, the bone slots by falling weight,
// its triangles by primitive type.
void strip_as_mesh(std::span<const DecodedVertex> range, const VertexFormat& f, kelprun::u32 primitive,
                   std::span<const kelprun::u32> indices, kelprun::u32 min, MeshPackMesh& out);
// A number with a "," between every three digits from the right ("1,234,567").
std::string digit_groups(kelprun::u64 n);
// The dumped strips of the frame collected so far written as groups (mesh_groups.ini, merged
// OBJs, skin texts); the collection is empty after.
void flush_groups();

}  // namespace talvok
