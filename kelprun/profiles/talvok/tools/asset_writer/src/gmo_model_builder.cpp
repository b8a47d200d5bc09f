/*
 * Translates a model description into a tree of GMO chunks and hands it to the chunk writer. Each
 * helper gathers the children of one kind of object, wraps them with a type and a name, and
 * returns the chunk by value; the tree is serialised once it is complete. Optional fields yield a
 * chunk only when set. References between objects are copied as given, without a check against the
 * rest of the model.
 */
#include "talvok/asset_writer/gmo_model_builder.h"

#include "talvok/asset_writer/byte_writer.h"

namespace talvok::asset_writer {

namespace {

// The values stay below 0x8000, the bit that marks a short chunk. kExtra and kTransform each have
// two uses, told apart by the parent chunk and by the first data word.
enum ChunkType : u16 {
  kRoot = 0x02, kModel = 0x03, kBone = 0x04, kPart = 0x05, kMesh = 0x06, kArray = 0x07,
  kMaterial = 0x08, kLayer = 0x09, kTexture = 0x0A, kMotion = 0x0B, kCurve = 0x0C,
  kFileName = 0x12, kImage = 0x13, kBoundingBox = 0x14, kTransform = 0x15, kExtra = 0x16,
  kParent = 0x41, kVisibility = 0x42, kMorphWeights = 0x43, kBlendBones = 0x44,
  kBlendMatrices = 0x45, kPivot = 0x46, kMatrix = 0x47, kTranslation = 0x48, kAnglesZyx = 0x49,
  kAnglesYxz = 0x4A, kQuaternion = 0x4B, kScale1 = 0x4C, kScale2 = 0x4D, kDrawPart = 0x4E,
  kMorphIndex = 0x4F, kMeshMaterial = 0x61, kBlendSubset = 0x62, kPatchDivisions = 0x63,
  kGroupLow = 0x6B, kGroupHigh = 0x6C, kStateOverride = 0x81, kDiffuse = 0x82,
  kSpecular = 0x83, kEmission = 0x84, kAmbient = 0x85, kReflection = 0x86, kValueA = 0x87,
  kValueB = 0x88, kLayerTexture = 0x91, kPreset = 0x92, kBlend = 0x94, kWrap = 0x97,
  kLayerUv = 0x98, kProjectionMode = 0x99, kProjectionMatrix = 0x9A, kFrameRange = 0xB1,
  kFrameRate = 0xB2, kChannel = 0xB3, kMotionValue = 0xB4, kScale3 = 0xE1, kDrawLate = 0xE2,
};

constexpr u32 kTransformOffset = 0x180;
constexpr u32 kTransformUv = 3;

template <std::size_t N>
std::vector<float> as_floats(const std::array<float, N>& values) {
  return std::vector<float>(values.begin(), values.end());
}

// A count then the values' words.
GmoChunk counted(u16 type, const std::vector<u32>& words, u32 count) {
  std::vector<u32> data{count};
  data.insert(data.end(), words.begin(), words.end());
  return gmo_words(type, data);
}

// For data that need not be whole words. The short form stores no data end, so only the padded
// size can be read back; contents that need an exact length must carry it, as the image chunk
// does.
GmoChunk bytes_chunk(u16 type, const std::vector<u8>& data) {
  GmoChunk chunk;
  chunk.type = type;
  chunk.short_form = true;
  chunk.data = data;
  return chunk;
}

GmoChunk parent(u16 type, const std::string& name, std::vector<GmoChunk> children) {
  GmoChunk chunk;
  chunk.type = type;
  chunk.name = name;
  chunk.children = std::move(children);
  return chunk;
}

void add_overrides(std::vector<GmoChunk>& out, const std::vector<GmoStateOverride>& overrides) {
  for (const GmoStateOverride& o : overrides) out.push_back(gmo_words(kStateOverride, {o.bit, o.value}));
}

// Each transform field has its own chunk type and several may be set at once: a matrix, a
// translation and both angle orders would all be written, with no choice made between them.
GmoChunk bone_chunk(const GmoBoneSpec& bone) {
  std::vector<GmoChunk> c;
  // Asks whether a parent is set, not whether it is nonzero, so a parent of 0 still gets its
  // chunk.
  if (bone.parent) c.push_back(gmo_words(kParent, {*bone.parent}));
  if (bone.visibility) c.push_back(gmo_words(kVisibility, {*bone.visibility}));
  if (!bone.morph_weights.empty()) {
    std::vector<u32> bits;
    for (const float w : bone.morph_weights) bits.push_back(gmo_float_bits(w));
    c.push_back(counted(kMorphWeights, bits, static_cast<u32>(bits.size())));
  }
  if (!bone.blend_bones.empty()) {
    c.push_back(counted(kBlendBones, bone.blend_bones, static_cast<u32>(bone.blend_bones.size())));
  }
  if (!bone.blend_matrices.empty()) {
    std::vector<u32> bits;
    for (const Mat4& m : bone.blend_matrices) {
      for (const float v : m) bits.push_back(gmo_float_bits(v));
    }
    c.push_back(counted(kBlendMatrices, bits, static_cast<u32>(bone.blend_matrices.size())));
  }
  if (bone.pivot) c.push_back(gmo_floats(kPivot, as_floats(*bone.pivot)));
  if (bone.matrix) c.push_back(gmo_floats(kMatrix, as_floats(*bone.matrix)));
  if (bone.translation) c.push_back(gmo_floats(kTranslation, as_floats(*bone.translation)));
  if (bone.angles_zyx) c.push_back(gmo_floats(kAnglesZyx, as_floats(*bone.angles_zyx)));
  if (bone.angles_yxz) c.push_back(gmo_floats(kAnglesYxz, as_floats(*bone.angles_yxz)));
  if (bone.quaternion) c.push_back(gmo_floats(kQuaternion, as_floats(*bone.quaternion)));
  if (bone.scale) {
    // Kinds 0 and 1 share a chunk type. The mask keeps the index inside the table, so a kind of 5
    // acts as 1.
    static const u16 kScaleTypes[] = {kScale1, kScale1, kScale2, kScale3};
    c.push_back(gmo_floats(kScaleTypes[bone.scale_kind & 3], as_floats(*bone.scale)));
  }
  for (const u32 p : bone.draw_parts) c.push_back(gmo_words(kDrawPart, {p}));
  if (bone.morph_index) c.push_back(gmo_floats(kMorphIndex, {*bone.morph_index}));
  if (bone.draw_late) c.push_back(gmo_words(kDrawLate, {0, *bone.draw_late}));
  return parent(kBone, bone.name, std::move(c));
}

// The spec picks the chunk type through its kind. Both counts are written as given, not derived
// from the indices, so they agree with the index list only if the caller makes them.
GmoChunk draw_chunk(const GmoDrawSpec& draw) {
  ByteWriter out;
  for (const u32 word : {draw.array, draw.primitive, draw.count_a, draw.count_b}) out.u32_(word);
  // An odd number of 16-bit indices ends off a word boundary: 3 make 16 + 6 = 22 data bytes, and
  // the chunk writer adds 2 of padding.
  for (const u16 index : draw.indices) out.u16_(index);
  return bytes_chunk(draw.kind, out.take());
}

GmoChunk mesh_chunk(const GmoMeshSpec& mesh, std::size_t index) {
  std::vector<GmoChunk> c;
  if (mesh.material) c.push_back(gmo_words(kMeshMaterial, {*mesh.material}));
  if (!mesh.blend_subset.empty()) {
    c.push_back(counted(kBlendSubset, mesh.blend_subset, static_cast<u32>(mesh.blend_subset.size())));
  }
  if (mesh.patch_divisions) c.push_back(gmo_floats(kPatchDivisions, as_floats(*mesh.patch_divisions)));
  if (!mesh.bounding_points.empty()) {
    std::vector<u32> bits;
    for (const Vec3& p : mesh.bounding_points) {
      for (const float v : p) bits.push_back(gmo_float_bits(v));
    }
    // Under a mesh this type holds a point count and the points' floats; under the model it holds
    // the caller's words with no count added.
    c.push_back(counted(kExtra, bits, static_cast<u32>(mesh.bounding_points.size())));
  }
  if (mesh.group_low) c.push_back(gmo_words(kGroupLow, {*mesh.group_low}));
  if (mesh.group_high) c.push_back(gmo_words(kGroupHigh, {(*mesh.group_high)[0], (*mesh.group_high)[1]}));
  add_overrides(c, mesh.overrides);
  for (const GmoDrawSpec& draw : mesh.draws) c.push_back(draw_chunk(draw));
  return parent(kMesh, "mesh" + std::to_string(index), std::move(c));
}

// Vertex bytes start 16 bytes into the data and are copied as they are, so they must already be
// encoded for the format. The data is set after parent(), which fills in only type, name and
// children.
GmoChunk array_chunk(const GmoArraySpec& array, std::size_t index) {
  ByteWriter out;
  out.u32_(array.format);
  out.zeros(12);
  out.bytes(array.vertices);
  GmoChunk chunk = parent(kArray, "array" + std::to_string(index), {});
  chunk.data = out.take();
  return chunk;
}

GmoChunk part_chunk(const GmoPartSpec& part) {
  std::vector<GmoChunk> c;
  for (std::size_t i = 0; i < part.arrays.size(); ++i) c.push_back(array_chunk(part.arrays[i], i));
  for (std::size_t i = 0; i < part.meshes.size(); ++i) c.push_back(mesh_chunk(part.meshes[i], i));
  return parent(kPart, part.name, std::move(c));
}

// Floats win when set, and the packed word is then left out. The power goes last in both forms, as
// a float's bits: 2.0 after a packed colour is the word 0x40000000.
GmoChunk colour_chunk(u16 type, const GmoColour& colour, std::optional<float> power = std::nullopt) {
  if (colour.floats) {
    std::vector<float> values = as_floats(*colour.floats);
    if (power) values.push_back(*power);
    return gmo_floats(type, values);
  }
  std::vector<u32> words{colour.packed};
  if (power) words.push_back(gmo_float_bits(*power));
  return gmo_words(type, words);
}

GmoChunk layer_chunk(const GmoLayerSpec& layer, std::size_t index) {
  std::vector<GmoChunk> c;
  if (layer.texture) c.push_back(gmo_words(kLayerTexture, {*layer.texture}));
  if (layer.preset) c.push_back(gmo_words(kPreset, {*layer.preset}));
  if (layer.blend) c.push_back(gmo_words(kBlend, {(*layer.blend)[0], (*layer.blend)[1], (*layer.blend)[2]}));
  if (layer.wrap) c.push_back(gmo_words(kWrap, {(*layer.wrap)[0], (*layer.wrap)[1]}));
  if (layer.uv_transform) c.push_back(gmo_floats(kLayerUv, as_floats(*layer.uv_transform)));
  if (layer.projection_mode) c.push_back(gmo_words(kProjectionMode, {*layer.projection_mode}));
  if (layer.projection_matrix) c.push_back(gmo_floats(kProjectionMatrix, as_floats(*layer.projection_matrix)));
  return parent(kLayer, "layer" + std::to_string(index), std::move(c));
}

GmoChunk material_chunk(const GmoMaterialSpec& material, std::size_t index) {
  std::vector<GmoChunk> c;
  add_overrides(c, material.overrides);
  if (material.diffuse) c.push_back(colour_chunk(kDiffuse, *material.diffuse));
  // The power travels inside the specular chunk, so it is dropped when no specular colour is set.
  if (material.specular) c.push_back(colour_chunk(kSpecular, *material.specular, material.specular_power));
  if (material.emission) c.push_back(colour_chunk(kEmission, *material.emission));
  if (material.ambient) c.push_back(colour_chunk(kAmbient, *material.ambient));
  if (material.reflection) c.push_back(gmo_floats(kReflection, {*material.reflection}));
  if (material.value_a) c.push_back(gmo_floats(kValueA, {*material.value_a}));
  if (material.value_b) c.push_back(gmo_floats(kValueB, {*material.value_b}));
  for (std::size_t i = 0; i < material.layers.size(); ++i) c.push_back(layer_chunk(material.layers[i], i));
  return parent(kMaterial, "material" + std::to_string(index), std::move(c));
}

GmoChunk texture_chunk(const GmoTextureSpec& texture, std::size_t index) {
  std::vector<GmoChunk> c;
  if (texture.file_name) {
    std::vector<u8> name(texture.file_name->begin(), texture.file_name->end());
    // The terminator must be part of the data: chunk padding adds no zero when the length is
    // already a multiple of 4.
    name.push_back(0);
    c.push_back(bytes_chunk(kFileName, name));
  }
  if (!texture.image.empty()) {
    ByteWriter out;
    // The exact length is needed because the short chunk's size includes padding: 5 image bytes
    // make 9 data bytes, in a chunk padded from 17 to 20.
    out.u32_(static_cast<u32>(texture.image.size()));
    out.bytes(texture.image);
    c.push_back(bytes_chunk(kImage, out.take()));
  }
  return parent(kTexture, "texture" + std::to_string(index), std::move(c));
}

// Channels and curves arrive already encoded and are stored byte for byte, the channels ahead of
// the curves.
GmoChunk motion_chunk(const GmoMotionSpec& motion, std::size_t index) {
  std::vector<GmoChunk> c;
  if (motion.frame_range) c.push_back(gmo_words(kFrameRange, {(*motion.frame_range)[0], (*motion.frame_range)[1]}));
  if (motion.frame_rate) c.push_back(gmo_words(kFrameRate, {*motion.frame_rate}));
  if (motion.value) c.push_back(gmo_words(kMotionValue, {*motion.value}));
  for (const std::vector<u8>& channel : motion.channels) c.push_back(bytes_chunk(kChannel, channel));
  for (const std::vector<u8>& curve : motion.curves) c.push_back(bytes_chunk(kCurve, curve));
  return parent(kMotion, "motion" + std::to_string(index), std::move(c));
}

}  // namespace

// An object's place in the spec's vector is its place among the chunks of its type. Inserting a
// bone or texture therefore shifts the later ones, and numbers elsewhere that refer to them are
// not adjusted.
GmoChunk gmo_model_chunk(const GmoModelSpec& model) {
  std::vector<GmoChunk> c;
  if (model.bounding_box) c.push_back(gmo_floats(kBoundingBox, as_floats(*model.bounding_box)));
  if (model.vertex_offset) {
    std::vector<u32> words{kTransformOffset};
    for (const float v : *model.vertex_offset) words.push_back(gmo_float_bits(v));
    c.push_back(gmo_words(kTransform, words));
  }
  if (model.uv_transform) {
    std::vector<u32> words{kTransformUv};
    for (const float v : *model.uv_transform) words.push_back(gmo_float_bits(v));
    c.push_back(gmo_words(kTransform, words));
  }
  if (model.extra) c.push_back(gmo_words(kExtra, *model.extra));
  for (const GmoBoneSpec& bone : model.bones) c.push_back(bone_chunk(bone));
  for (const GmoPartSpec& part : model.parts) c.push_back(part_chunk(part));
  for (std::size_t i = 0; i < model.materials.size(); ++i) c.push_back(material_chunk(model.materials[i], i));
  for (std::size_t i = 0; i < model.textures.size(); ++i) c.push_back(texture_chunk(model.textures[i], i));
  for (std::size_t i = 0; i < model.motions.size(); ++i) c.push_back(motion_chunk(model.motions[i], i));
  return parent(kModel, model.name, std::move(c));
}

// The root holds exactly one model; write_gmo puts the 16-byte file header in front.
std::vector<u8> write_gmo_model(const GmoModelSpec& model) {
  return write_gmo(parent(kRoot, "root", {gmo_model_chunk(model)}));
}

}  // namespace talvok::asset_writer
