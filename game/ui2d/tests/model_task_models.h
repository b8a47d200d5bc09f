// The models the model tasks' tests bind parts to: materials 0 and 2 show "skin", 1 "glass",
// 3 has no layer; bone i hangs from bone i - 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "talvok/asset_writer/gmo_model_builder.h"

namespace model_task_models {

namespace aw = talvok::asset_writer;

inline aw::GmoModelSpec chain_of_bones(std::uint32_t bones) {
  aw::GmoModelSpec m;
  for (std::uint32_t i = 0; i < bones; ++i) {
    aw::GmoBoneSpec b;
    b.name = "bone" + std::to_string(i);
    if (i > 0) b.parent = i - 1;
    m.bones.push_back(b);
  }
  for (const std::optional<std::uint32_t> texture :
       {std::optional<std::uint32_t>(0), std::optional<std::uint32_t>(1), std::optional<std::uint32_t>(0),
        std::optional<std::uint32_t>()}) {
    aw::GmoMaterialSpec material;
    if (texture) {
      aw::GmoLayerSpec layer;
      layer.texture = texture;
      material.layers.push_back(layer);
    }
    m.materials.push_back(material);
  }
  m.textures = {{std::string("skin"), {}}, {std::string("glass"), {}}};
  return m;
}

// Three bones; bone 1 draws part 0 (meshes of materials 1 "glass" and 2 "skin"), bone 2 part 1
// (material 0, "skin"); bone 0 draws nothing.
inline aw::GmoModelSpec drawn_three_bones() {
  aw::GmoModelSpec m = chain_of_bones(3);
  m.bones[1].draw_parts = {0};
  m.bones[2].draw_parts = {1};
  aw::GmoPartSpec first, second;
  first.name = "part0";
  second.name = "part1";
  for (const std::uint32_t material : {1u, 2u}) {
    aw::GmoMeshSpec mesh;
    mesh.material = material;
    first.meshes.push_back(mesh);
  }
  aw::GmoMeshSpec mesh;
  mesh.material = 0;
  second.meshes.push_back(mesh);
  m.parts = {first, second};
  return m;
}

}  // namespace model_task_models
