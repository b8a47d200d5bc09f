// Bones (chunk 0x0004): parent, visibility, morph and blend data, pose and draw parts.
#include "render3d/gmo/gmo_maths.h"
#include "render3d/gmo/gmo_objects.h"
#include "render3d/gmo/gmo_slots.h"
#include "sdk/string.h"

namespace {

// Child types as gmo_chunk_view leaves them, with the top bit of the type word removed. Codes that
// also occur in GmoBoneChannel have the same values there, so the two lists have to stay in step.
enum BoneChunk : uint32_t {
  kParent = 0x41, kVisibility = 0x42, kMorphWeights = 0x43, kBlendBones = 0x44,
  kBlendMatrices = 0x45, kPivot = 0x46, kMatrix = 0x47, kTranslation = 0x48, kAnglesZyx = 0x49,
  kAnglesYxz = 0x4A, kQuaternion = 0x4B, kScale1 = 0x4C, kScale2 = 0x4D, kDrawPart = 0x4E,
  kMorphIndex = 0x4F, kScale3 = 0xE1, kDrawLate = 0xE2,
};

constexpr uint32_t kMatrixBytes = 64;
constexpr uint32_t kScaleFlags = kGmoBoneScale1 | kGmoBoneScale2 | kGmoBoneScale3;

// A float beyond the chunk's data reads as 0, because gmo_word returns 0 there: an 8-byte
// translation chunk gives x and y from the file and z = 0.
void read_floats(const GmoChunkView& chunk, float* out, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) out[i] = gmo_float(chunk, i);
}

// Angles in radians as a quaternion; `yxz` picks that order, else ZYX.
void angles_quaternion(const GmoChunkView& chunk, bool yxz, float* q) {
  float angles[3];
  read_floats(chunk, angles, 3);
  GmoQuatFromAngles(q, angles, yxz ? 1 : 0);
}

// Expects zeroed memory: rotation[3] = 1 makes an identity quaternion because the other three
// parts are already 0.
void defaults(GmoBone* bone) {
  bone->refs = 1;
  bone->parent = -1;
  bone->colour = 0xFFFFFFFF;
  bone->rotation[3] = 1.0f;
  for (int i = 0; i < 3; ++i) bone->scale[i] = bone->pending_scale[i] = 1.0f;
  gmo_identity(bone->local);
  gmo_identity(bone->world);
}

// The three scale chunks fill the same field, so the old scale flag is cleared first and the last
// such chunk decides both the values and the kind.
void set_scale(GmoBone* bone, const GmoChunkView& chunk, uint32_t flag) {
  read_floats(chunk, bone->scale, 3);
  bone->flags = (bone->flags & ~kScaleFlags) | flag;
}

// The chunk's counted words, at most `keep`, into a new slot-0 array; false when out of memory.
template <typename T>
bool counted_array(const GmoChunkView& chunk, uint32_t keep, T** out, int32_t* count) {
  // The count in the file is cut to what the data holds: with 20 bytes of data and a count word of
  // 10, (20 - 4) / 4 leaves 4 entries.
  uint32_t n = gmo_bounded_count(chunk, gmo_word(chunk, 0), 4);
  if (n > keep) n = keep;
  // A repeated chunk replaces the earlier array. Pointer and count are cleared together, so a
  // failed allocation leaves an empty array and not a count without data.
  gmo_free(kGmoSlotRecords, *out);
  *out = nullptr;
  *count = 0;
  if (n == 0) return true;
  *out = static_cast<T*>(gmo_alloc(kGmoSlotRecords, 4 * n));
  if (*out == nullptr) return false;
  memcpy(*out, chunk.data + 4, 4 * n);
  *count = static_cast<int32_t>(n);
  return true;
}

// One 64-byte matrix per blend bone: from the 0x45 data while it has them, else identity.
bool blend_matrices(GmoBone* bone, const GmoChunkView* given) {
  const uint32_t n = static_cast<uint32_t>(bone->blend_bone_count);
  bone->blend_matrices = static_cast<float*>(gmo_alloc(kGmoSlotRecords, kMatrixBytes * n));
  if (bone->blend_matrices == nullptr) return false;
  // Bones beyond the file's matrices get identity: with 3 blend bones, a count word of 3 and 136
  // bytes of data, (136 - 4) / 64 gives 2 matrices from the file and one identity.
  const uint32_t from_file = given != nullptr ? gmo_bounded_count(*given, gmo_word(*given, 0), kMatrixBytes) : 0;
  for (uint32_t i = 0; i < n; ++i) {
    float* matrix = bone->blend_matrices + 16 * i;
    if (i < from_file) {
      memcpy(matrix, given->data + 4 + kMatrixBytes * i, kMatrixBytes);
    } else {
      gmo_identity(matrix);
    }
  }
  bone->blend_matrix_count = static_cast<int32_t>(n);
  return true;
}

bool apply(GmoBone* bone, const GmoChunkView& c, GmoChunkView* matrices, bool* have_matrices) {
  switch (c.type) {
    case kParent: bone->parent = static_cast<int32_t>(gmo_word(c, 0)); break;
    case kVisibility: bone->visibility = gmo_word(c, 0); bone->flags |= kGmoBoneVisibility; break;
    case kMorphWeights:
      // Weights and index exclude each other: each clears the other's flag, so the later chunk in
      // the file wins.
      bone->flags = (bone->flags | kGmoBoneMorphWeights) & ~kGmoBoneMorphIndex;
      return counted_array(c, kGmoMaxMorphWeights, &bone->morph_weights, &bone->morph_count);
    case kBlendBones:
      bone->flags |= kGmoBoneBlend;
      return counted_array(c, 0xFFFFFFFF, &bone->blend_bones, &bone->blend_bone_count);
    // Kept as a view until all children are read, since the number of matrices follows from the
    // blend bones, which may come later in the file.
    case kBlendMatrices: *matrices = c; *have_matrices = true; break;
    case kPivot: read_floats(c, bone->pivot, 3); bone->flags |= kGmoBonePivot; break;
    case kMatrix: read_floats(c, bone->local, 16); bone->flags |= kGmoBoneMatrix; break;
    case kTranslation: read_floats(c, bone->translation, 3); bone->flags |= kGmoBoneTranslation; break;
    case kAnglesZyx:
    case kAnglesYxz: angles_quaternion(c, c.type == kAnglesYxz, bone->rotation); bone->flags |= kGmoBoneRotation; break;
    case kQuaternion: read_floats(c, bone->rotation, 4); bone->flags |= kGmoBoneRotation; break;
    case kScale1: set_scale(bone, c, kGmoBoneScale1); break;
    case kScale2: set_scale(bone, c, kGmoBoneScale2); break;
    case kScale3: set_scale(bone, c, kGmoBoneScale3); break;
    // The index stays in range because gmo_load_bone sized the array by counting these same
    // children.
    case kDrawPart: bone->draw_parts[bone->draw_part_count++] = gmo_word(c, 0); break;
    case kMorphIndex:
      bone->morph_index = gmo_float(c, 0);
      bone->flags = (bone->flags | kGmoBoneMorphIndex) & ~kGmoBoneMorphWeights;
      break;
    case kDrawLate:
      // The second word is taken when the first is 0; otherwise draw_late keeps its value.
      if (gmo_word(c, 0) == 0) bone->draw_late = gmo_word(c, 1);
      break;
    default: break;
  }
  return true;
}

// A slot-0 copy of `count` floats, null for none; false when out of memory.
bool copy_floats(const float* from, uint32_t count, float** out) {
  *out = nullptr;
  if (from == nullptr || count == 0) return true;
  *out = static_cast<float*>(gmo_alloc(kGmoSlotRecords, 4 * count));
  if (*out == nullptr) return false;
  memcpy(*out, from, 4 * count);
  return true;
}

// The loaded state kept for later resets: the rest pose, its morph weights and the blend
// offset matrices that skinning multiplies the bones by (the bone's own array becomes the
// skinning matrices).
bool make_rest(GmoBone* bone) {
  auto* rest = static_cast<GmoBone*>(gmo_alloc_zero(sizeof(GmoBone)));
  if (rest == nullptr) return false;
  memcpy(rest, bone, sizeof *rest);
  // The link, rest and list pointers that memcpy brought along belong to the bone, so the rest
  // state gets empty ones and a reference count of its own.
  rest->link = GmoLink{};
  rest->rest = nullptr;
  rest->refs = 1;
  rest->draw_parts = nullptr;
  rest->blend_bones = nullptr;
  rest->draw_part_count = rest->blend_bone_count = 0;
  bone->rest = rest;
  return copy_floats(bone->morph_weights, static_cast<uint32_t>(bone->morph_count), &rest->morph_weights) &&
         copy_floats(bone->blend_matrices, 16u * static_cast<uint32_t>(bone->blend_matrix_count),
                     &rest->blend_matrices);
}

}  // namespace

GmoBone* gmo_load_bone(const GmoChunkView& chunk) {
  auto* bone = static_cast<GmoBone*>(gmo_alloc_zero(sizeof(GmoBone)));
  if (bone == nullptr) return nullptr;
  defaults(bone);
  // Counted ahead of the real walk to size draw_parts. The count is -1 for a malformed child,
  // which fails the load before the array is allocated.
  const int draw_parts = gmo_count_children(chunk, kDrawPart);
  bool ok = draw_parts >= 0 && gmo_alloc_pointers(&bone->draw_parts, draw_parts);
  GmoChunkView matrices{};
  bool have_matrices = false;
  GmoChildWalk walk = gmo_children(chunk);
  GmoChunkView child;
  while (ok && gmo_next_child(&walk, &child)) ok = apply(bone, child, &matrices, &have_matrices);
  ok = ok && !walk.bad;
  if (ok) {
    bone->flags |= kGmoBoneLocalStale;
    // Without a visibility chunk, a bone with draw parts shows them through a mask of all ones,
    // and a bone without any gets 0, which makes draw_bone return at once.
    if ((bone->flags & kGmoBoneVisibility) == 0) bone->visibility = draw_parts > 0 ? 0xFFFFFFFF : 0;
    if (bone->blend_bone_count > 0) ok = blend_matrices(bone, have_matrices ? &matrices : nullptr);
  }
  // Made last, so that the rest state holds the visibility, flags and blend matrices as finished
  // above.
  if (ok) ok = make_rest(bone);
  if (!ok) {
    gmo_release_bone(bone);
    return nullptr;
  }
  return bone;
}
