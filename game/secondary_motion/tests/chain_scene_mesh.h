#pragma once
// Pieces of the writer-made models the chain scenes draw.
#include <vector>

#include "kelprun/types.h"
#include "talvok/asset_writer/gmo_model_builder.h"

namespace chain_scene {

// One triangle strip of `vertices` in `material`, drawn without face culling.
talvok::asset_writer::GmoMeshSpec strip_mesh(kelprun::u32 material, kelprun::u32 vertices);

// The floats' bytes as the model file holds them.
std::vector<kelprun::u8> float_bytes(const std::vector<float>& v);

}  // namespace chain_scene
