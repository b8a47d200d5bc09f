/*
 * Blends weighted animation values into a model's bones and materials and turns the bones into
 * matrices. The two apply-channel functions can run several times between updates; blended groups
 * keep a running weight, and the animated word records what was touched in its low 16 bits and
 * what reached full weight in its high 16. GmoUpdate then settles that state: groups left short
 * are topped up from the rest copy through the same blending code, and the weights return to 0.
 * Rebuilding comes last, taking each bone from its parts to a local and then a world matrix.
 */
#include "render3d/gmo/gmo_animate.h"

#include "render3d/gmo/gmo_maths.h"
#include "render3d/gmo/gmo_objects.h"
#include "sdk/string.h"

namespace {

enum BoneGroup { kGroupMatrix, kGroupTranslation, kGroupRotation, kGroupScale, kGroupMorph };
enum MaterialGroup { kGroupDiffuse, kGroupSpecular, kGroupEmission, kGroupAmbient, kGroupReflection };

// Under 1, so that a sum of float weights landing just short of 1 still counts as full.
constexpr float kFullWeight = 0.99f;
constexpr uint32_t kScaleBits = kGmoBoneScale1 | kGmoBoneScale2 | kGmoBoneScale3;
constexpr uint32_t kMorphBits = kGmoBoneMorphWeights | kGmoBoneMorphIndex;
constexpr uint32_t kInheritedScale = kGmoBonePendingScale | kGmoBoneScale2 | kGmoBoneScale3;
constexpr uint32_t kValueA = 0x20, kValueB = 0x40, kLayerUvBase = 0x100;
constexpr uint32_t kRootFolded = 0x1;  // draw option: the root matrix is in the bones
const float kRestMorph[kGmoMaxMorphWeights] = {1, 0, 0, 0, 0, 0, 0, 0};

// The group's new total weight and the share t of this channel; a total of 0 keeps the value.
float share(float* total, float weight) {
  // A running weighted mean: weights 0.25 then 0.75 give t = 1, which replaces the old value, then
  // t = 0.75, which leaves a quarter of the first channel. Once the total is capped at 1, a
  // further weight of 0.5 still blends by 0.5.
  float sum = *total + weight;
  if (sum > 1.0f) sum = 1.0f;
  *total = sum;
  return sum != 0.0f ? weight / sum : 0.0f;
}

void mark_bone(GmoBone* bone, uint32_t bit, float total) {
  bone->animated |= bit;
  if (total > kFullWeight) bone->animated |= bit << 16;
}

// Room for n morph weights in the bone's own array (slot 0); false when there is none.
bool morph_room(GmoBone* bone, int32_t n) {
  if (bone->morph_weights != nullptr && bone->morph_count >= n) return true;
  auto* weights = static_cast<float*>(gmo_alloc(kGmoSlotRecords, 4 * static_cast<uint32_t>(n)));
  if (weights == nullptr) return false;
  // Old weights are carried over before their array is freed, and new places start at 0. A failed
  // allocation has already returned with the old array intact.
  for (int32_t i = 0; i < n; ++i) weights[i] = i < bone->morph_count && bone->morph_weights != nullptr ? bone->morph_weights[i] : 0.0f;
  gmo_free(kGmoSlotRecords, bone->morph_weights);
  bone->morph_weights = weights;
  bone->morph_count = n;
  return true;
}

struct ScaleChannel {
  uint32_t channel;
  uint32_t flag;
};
const ScaleChannel kScaleChannels[] = {
    {kGmoChannelScale1, kGmoBoneScale1}, {kGmoChannelScale2, kGmoBoneScale2}, {kGmoChannelScale3, kGmoBoneScale3}};

uint32_t scale_flag(uint32_t channel) {
  for (const ScaleChannel& s : kScaleChannels) {
    if (s.channel == channel) return s.flag;
  }
  return 0;
}

void blend_group(GmoBone* bone, int group, uint32_t flag, float* target, const float* values, int32_t count,
                 float weight, bool rotation) {
  const float t = share(&bone->weights[group], weight);
  if (rotation) {
    GmoQuatSlerp(target, target, values, t);
  } else {
    GmoLerp(target, target, values, t, count);
  }
  bone->flags |= flag | kGmoBoneLocalStale;
  mark_bone(bone, flag, bone->weights[group]);
}

float group_total(const GmoBone* bone, uint32_t bit) {
  switch (bit) {
    case kGmoBoneMatrix: return bone->weights[kGroupMatrix];
    case kGmoBoneTranslation: return bone->weights[kGroupTranslation];
    case kGmoBoneRotation: return bone->weights[kGroupRotation];
    case kGmoBoneMorphWeights:
    case kGmoBoneMorphIndex: return bone->weights[kGroupMorph];
    default: return bone->weights[kGroupScale];
  }
}

// The rest copy's value of each bone group, applied with the weight the frame left.
void settle_group(GmoBone* bone, const GmoBone* rest, uint32_t bit) {
  // With 0.6 already applied, 0.4 is left: the total becomes 1, t is 0.4, and the result is 60%
  // animation and 40% rest.
  const float left = 1.0f - group_total(bone, bit);
  switch (bit) {
    case kGmoBoneMatrix: GmoBoneApplyChannel(bone, kGmoChannelMatrix, rest->local, 16, left); break;
    case kGmoBoneTranslation: GmoBoneApplyChannel(bone, kGmoChannelTranslation, rest->translation, 3, left); break;
    case kGmoBoneRotation: GmoBoneApplyChannel(bone, kGmoChannelQuaternion, rest->rotation, 4, left); break;
    case kGmoBoneMorphWeights:
      if (rest->morph_weights != nullptr && rest->morph_count > 0) {
        GmoBoneApplyChannel(bone, kGmoChannelMorphWeights, rest->morph_weights, rest->morph_count, left);
      } else {
        GmoBoneApplyChannel(bone, kGmoChannelMorphWeights, kRestMorph, kGmoMaxMorphWeights, left);
      }
      break;
    case kGmoBoneMorphIndex: GmoBoneApplyChannel(bone, kGmoChannelMorphIndex, &rest->morph_index, 1, left); break;
    default: {
      // The rest pose's own scale kind comes back with its scale.
      const uint32_t kind = (rest->flags & kScaleBits) != 0 ? rest->flags & kScaleBits : bit;
      for (const ScaleChannel& s : kScaleChannels) {
        if (s.flag == kind) GmoBoneApplyChannel(bone, s.channel, rest->scale, 3, left);
      }
      break;
    }
  }
}

constexpr uint32_t kBoneGroups[] = {kGmoBoneMatrix, kGmoBoneTranslation, kGmoBoneRotation, kGmoBoneScale1,
                                    kGmoBoneScale2, kGmoBoneScale3, kGmoBoneMorphWeights, kGmoBoneMorphIndex};

void settle_bone(GmoBone* bone) {
  const uint32_t low = bone->animated & 0xFFFF;
  // For an animated word of 0x00020006, low is 0x6, the full half is 0x2 and only 0x4 is pending.
  const uint32_t pending = low & ~(bone->animated >> 16);
  const GmoBone* rest = bone->rest;
  uint32_t reached = 0;
  uint32_t final_low = low;
  if (rest != nullptr && pending != 0) {
    for (const uint32_t bit : kBoneGroups) {
      if ((pending & bit) == 0) continue;
      settle_group(bone, rest, bit);
      if (group_total(bone, bit) > kFullWeight) reached |= bit;
    }
    // Visibility is copied whole. Applying it marks it full at once, so it is pending only in a
    // later update, when no channel has set it since.
    if ((pending & kGmoBoneVisibility) != 0) {
      bone->visibility = rest->visibility;
      final_low &= ~kGmoBoneVisibility;
    }
    final_low &= ~reached;
  }
  // settle_group has set bits in animated again, so the word is written from the local copy. A
  // fully animated group keeps its low bit: if no channel touches it before the next update, it is
  // pending there with weight 0, takes the whole rest value, if there is a rest copy, and then
  // drops the bit.
  bone->animated = final_low;
  if (low != 0) {
    // Starting from 0, the next frame's first weighted channel gets t = 1 and replaces the old
    // value instead of mixing with it.
    for (float& w : bone->weights) w = 0.0f;
  }
}

// The parent's and the bone's kind-2 and kind-3 scales, kept apart from the matrices.
void pending_scale(GmoBone* bone, const GmoBone* parent) {
  float s[3] = {1.0f, 1.0f, 1.0f};
  if (parent != nullptr && (parent->flags & kGmoBonePendingScale) != 0) {
    for (int i = 0; i < 3; ++i) {
      s[i] = parent->pending_scale[i];
      // world still holds the local matrix here, so this scales the bone's offset within its
      // parent.
      bone->world[12 + i] *= s[i];
    }
  }
  if ((bone->flags & (kGmoBoneScale2 | kGmoBoneScale3)) != 0) {
    for (int i = 0; i < 3; ++i) s[i] *= bone->scale[i];
    bone->flags |= kGmoBonePendingScale;
  }
  if (parent != nullptr && (parent->flags & kGmoBoneScale3) != 0) {
    for (int i = 0; i < 3; ++i) {
      // A kind-3 scale of the parent is taken out again: an inherited 2 times the bone's 3 gives
      // 6, then 3. The translation scaled above stays scaled, and a zero component is not divided
      // by.
      if (parent->scale[i] != 0.0f) s[i] /= parent->scale[i];
    }
  }
  sdk_copy_words(bone->pending_scale, s, 3);
}

const float* scale_or_one(const GmoBone* bone) {
  static const float kOne[3] = {1.0f, 1.0f, 1.0f};
  return bone != nullptr && (bone->flags & kGmoBonePendingScale) != 0 ? bone->pending_scale : kOne;
}

// translation += P Q - (P S) R, R the world's axes.
void apply_pivot(GmoBone* bone, const GmoBone* parent) {
  // Keeps the pivot point in place while the bone turns and scales. With no rotation, pivot x 2,
  // bone scale 3 and parent scale 1, the translation gains 2 - 6 = -4, and the scaled pivot lands
  // on 2 * 3 - 4 = 2 again. pending_scale must have run first, as its result is read here.
  const float* p = bone->pivot;
  const float* q = scale_or_one(parent);
  const float* s = scale_or_one(bone);
  const float ps[3] = {p[0] * s[0], p[1] * s[1], p[2] * s[2]};
  for (int c = 0; c < 3; ++c) {
    const float turned = ps[0] * bone->world[c] + ps[1] * bone->world[4 + c] + ps[2] * bone->world[8 + c];
    bone->world[12 + c] += p[c] * q[c] - turned;
  }
}

void rebuild_local(GmoBone* bone) {
  if ((bone->flags & kGmoBoneLocalStale) == 0) return;
  bone->flags &= ~kGmoBoneLocalStale;
  // A matrix channel has blended straight into local, which composing from the parts would
  // overwrite.
  if ((bone->flags & kGmoBoneMatrix) != 0) return;
  if ((bone->flags & kGmoBoneRotation) != 0) {
    GmoMtxFromQuat(bone->local, bone->rotation);
  } else {
    gmo_identity(bone->local);
  }
  if ((bone->flags & kGmoBoneScale1) != 0) GmoMtxScaleRows(bone->local, bone->scale);
  if ((bone->flags & kGmoBoneTranslation) != 0) {
    for (int i = 0; i < 3; ++i) bone->local[12 + i] = bone->translation[i];
  }
}

void rebuild_matrices(GmoBone* bone, GmoModel* model) {
  rebuild_local(bone);
  sdk_copy_words(bone->world, bone->local, 16);
  const GmoBone* parent = GmoGetBone(model, bone->parent);
  const uint32_t flags = bone->flags | (parent != nullptr ? parent->flags : 0);
  // Scale and pivot work on the matrix while it is still relative to the parent, so both come
  // before the multiplication below.
  if ((flags & kInheritedScale) != 0) pending_scale(bone, parent);
  if ((bone->flags & kGmoBonePivot) != 0) apply_pivot(bone, parent);
  if (parent != nullptr) {
    MtxMul(bone->world, parent->world, bone->world);
  } else if (model != nullptr && (model->draw_options & kRootFolded) != 0) {
    MtxMul(bone->world, model->root, bone->world);
  }
  bone->flags |= kGmoBoneBlendStale;
}

// Materials: colours blended as four floats.
void blend_colour(uint32_t* colour, const float* values, float t) {
  float now[4];
  GmoColourUnpack(now, *colour);
  GmoLerp(now, now, values, t, 4);
  *colour = GmoColourPack(now);
}

void mark_material(GmoMaterial* m, uint32_t bit, float total) {
  m->animated |= bit;
  if (total > kFullWeight) m->animated |= bit << 16;
}

struct ColourChannel {
  uint32_t channel;
  int group;
  int colour;
};
const ColourChannel kColourChannels[] = {
    {kGmoChannelDiffuse, kGroupDiffuse, kGmoDiffuse},       {kGmoChannelSpecular, kGroupSpecular, kGmoSpecular},
    {kGmoChannelEmission, kGroupEmission, kGmoEmission},    {kGmoChannelAmbient, kGroupAmbient, kGmoAmbient},
    {kGmoChannelReflection, kGroupReflection, kGmoReflection}};

void apply_colour(GmoMaterial* m, const ColourChannel& c, const float* values, float weight) {
  const float t = share(&m->weights[c.group], weight);
  // A reflection channel carries one number, kept in the fourth component with the first three at
  // 1. The other colours read four floats, and specular a fifth for its power.
  float rgba[4] = {1.0f, 1.0f, 1.0f, values[0]};
  if (c.channel != kGmoChannelReflection) sdk_copy_words(rgba, values, 4);
  blend_colour(&m->colours[c.colour], rgba, t);
  if (c.channel == kGmoChannelSpecular) GmoLerp(&m->specular_power, &m->specular_power, values + 4, t, 1);
  mark_material(m, 1u << c.group, m->weights[c.group]);
  if (c.channel != kGmoChannelDiffuse) return;
  if ((m->flags & 0x1) == 0) m->flags |= kGmoMaterialBasePass;
  // Ambient follows diffuse on every blend, the top-up from rest included, unless the AmbientGiven
  // flag is set.
  if ((m->flags & kGmoMaterialAmbientGiven) == 0) m->colours[kGmoAmbient] = m->colours[kGmoDiffuse];
}

void settle_material(GmoMaterial* m) {
  const uint32_t low = m->animated & 0xFFFF;
  const uint32_t pending = low & ~(m->animated >> 16);
  const GmoMaterial* rest = m->rest;
  uint32_t reached = 0;
  if (rest != nullptr && pending != 0) {
    for (const ColourChannel& c : kColourChannels) {
      const uint32_t bit = 1u << c.group;
      if ((pending & bit) == 0) continue;
      // Lays the rest colours out as a channel would deliver them: four components, the power
      // fifth, and for reflection the fourth moved to the front, where apply_colour reads it.
      float values[5];
      GmoColourUnpack(values, rest->colours[c.colour]);
      values[4] = rest->specular_power;
      if (c.channel == kGmoChannelReflection) values[0] = values[3];
      apply_colour(m, c, values, 1.0f - m->weights[c.group]);
      if (m->weights[c.group] > kFullWeight) reached |= bit;
    }
    if ((pending & kValueA) != 0) m->value_a = rest->value_a;
    if ((pending & kValueB) != 0) m->value_b = rest->value_b;
    for (int32_t i = 0; i < m->layer_count; ++i) {
      GmoLayer* layer = m->layers[i];
      if ((pending & (kLayerUvBase << i)) != 0 && layer != nullptr && layer->rest != nullptr) {
        sdk_copy_words(layer->uv, layer->rest->uv, 4);
      }
    }
    reached |= pending & ~0x1Fu;
  }
  m->animated = pending != 0 ? low & ~reached : low;
  if (low != 0) {
    for (float& w : m->weights) w = 0.0f;
  }
}

}  // namespace

extern "C" {

// values must hold as many floats as the channel reads: 16 for a matrix, 3 for a translation or
// scale, 4 for a quaternion, 1 for visibility or a morph index. count matters only for morph
// weights, and an unknown channel changes nothing.
void GmoBoneApplyChannel(GmoBone* bone, uint32_t channel, const float* values, int32_t count, float weight) {
  if (bone == nullptr || values == nullptr) return;
  switch (channel) {
    case kGmoChannelVisibility:
      // Adding 0.5 before the cut rounds: 0.4 gives 0 and 0.5 gives 1. The weight is ignored, so
      // the last value wins.
      bone->visibility = static_cast<uint32_t>(static_cast<int32_t>(values[0] + 0.5f));
      bone->flags |= kGmoBoneVisibility;
      bone->animated |= kGmoBoneVisibility | kGmoBoneVisibility << 16;
      return;
    case kGmoChannelMorphWeights: {
      const int32_t n = count < kGmoMaxMorphWeights ? count : kGmoMaxMorphWeights;
      if (n <= 0 || !morph_room(bone, n)) return;
      bone->flags &= ~kMorphBits;
      blend_group(bone, kGroupMorph, kGmoBoneMorphWeights, bone->morph_weights, values, n, weight, false);
      return;
    }
    case kGmoChannelMorphIndex:
      bone->flags &= ~kMorphBits;
      blend_group(bone, kGroupMorph, kGmoBoneMorphIndex, &bone->morph_index, values, 1, weight, false);
      return;
    case kGmoChannelMatrix:
      blend_group(bone, kGroupMatrix, kGmoBoneMatrix, bone->local, values, 16, weight, false);
      return;
    case kGmoChannelTranslation:
      blend_group(bone, kGroupTranslation, kGmoBoneTranslation, bone->translation, values, 3, weight, false);
      return;
    case kGmoChannelAnglesZyx:
    case kGmoChannelAnglesYxz: {
      float q[4];
      // Angles become a quaternion first, so both angle orders and quaternion channels share one
      // slerp and one weight.
      GmoQuatFromAngles(q, values, channel == kGmoChannelAnglesYxz);
      blend_group(bone, kGroupRotation, kGmoBoneRotation, bone->rotation, q, 4, weight, true);
      return;
    }
    case kGmoChannelQuaternion:
      blend_group(bone, kGroupRotation, kGmoBoneRotation, bone->rotation, values, 4, weight, true);
      return;
    default: {
      const uint32_t flag = scale_flag(channel);
      if (flag == 0) return;
      // A bone holds one scale kind at a time: the latest channel decides it, while all three
      // blend into the same array and weight.
      bone->flags &= ~kScaleBits;
      blend_group(bone, kGroupScale, flag, bone->scale, values, 3, weight, false);
      return;
    }
  }
}

void GmoBoneSetVisibility(GmoBone* bone, float value) {
  GmoBoneApplyChannel(bone, kGmoChannelVisibility, &value, 1, 1.0f);
}

void GmoMaterialApplyChannel(GmoMaterial* material, uint32_t channel, const float* values, int32_t layer_index,
                             float weight) {
  if (material == nullptr || values == nullptr) return;
  for (const ColourChannel& c : kColourChannels) {
    if (c.channel == channel) {
      apply_colour(material, c, values, weight);
      return;
    }
  }
  switch (channel) {
    case kGmoChannelValueA:
      material->value_a = values[0];
      material->animated |= kValueA | kValueA << 16;
      break;
    case kGmoChannelValueB:
      material->value_b = values[0];
      material->animated |= kValueB | kValueB << 16;
      break;
    case kGmoChannelLayerUv: {
      if (layer_index < 0 || layer_index >= material->layer_count || material->layers[layer_index] == nullptr) return;
      sdk_copy_words(material->layers[layer_index]->uv, values, 4);
      const uint32_t bit = kLayerUvBase << layer_index;
      material->animated |= bit | bit << 16;
      break;
    }
    default: break;
  }
}

void GmoBoneAnimate(GmoBone* bone, GmoModel* model, uint32_t flags) {
  if (bone == nullptr) return;
  // Settling goes first: it changes the parts and marks the local matrix stale, which the rebuild
  // then picks up.
  if ((flags & kGmoSettle) != 0) settle_bone(bone);
  if ((flags & kGmoRebuild) != 0) rebuild_matrices(bone, model);
}

void GmoUpdate(GmoModel* model, uint32_t flags) {
  if (model == nullptr) return;
  // Bones are rebuilt in array order and read their parent's world matrix, so a parent has to
  // stand before its children; a later one would hand on the matrix of the update before.
  for (int32_t i = 0; i < model->bone_count; ++i) GmoBoneAnimate(model->bones[i], model, flags);
  if ((flags & kGmoSettle) == 0) return;
  for (int32_t i = 0; i < model->material_count; ++i) {
    if (model->materials[i] != nullptr) settle_material(model->materials[i]);
  }
}

void GmoUpdateAll(GmoModel* model) { GmoUpdate(model, 0xFFFF); }

}
