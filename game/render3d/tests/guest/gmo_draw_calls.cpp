// Guest entry points that the drawing tests call one at a time: the display-list writer, the
// model runtime's animation and drawing, and the scene lights, over a fresh heap with the
// counting allocators. Floats travel as their bits (the entries reinterpret them).
#include "counted_slots.h"
#include "guest_test.h"
#include "render3d/gmo/gmo_animate.h"
#include "render3d/gmo/gmo_draw.h"
#include "render3d/gmo/gmo_list.h"
#include "render3d/gmo/gmo_maths.h"
#include "render3d/light/scene_lights.h"
#include "render3d/model/mdl_draw.h"
#include "core/base/math_rotations.h"
#include "sdk/gu.h"
#include "sdk/math.h"
#include "sdk/string.h"

namespace {

// Copies the four bytes unchanged, so 0x3F800000 comes back as 1.0f; a plain cast would convert
// the number instead and give 1065353216.0f. Going through memcpy also keeps clear of the aliasing
// rules that a pointer cast would break.
float as_float(uint32_t bits) {
  float value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

extern "C" {
// Backing store of 8 MiB for the main heap. Nothing compares a requested size with it, so the
// caller of draw_setup must ask for no more than 8388608 bytes, and for more than the 16 that
// counted_heap_init takes off the end.
uint8_t draw_arena[8u << 20] __attribute__((aligned(64)));

// Must run before any entry that allocates, since it both lays out the heap and installs the
// allocators. Counters 0 to 2 belong to the model library and 3 to 5 to the image library. A
// second call rebuilds the heap over the same memory and zeroes the counters, so every pointer
// from before it is dead. The result is the baseline to hold against draw_heap_used.
uint32_t draw_setup(uint32_t bytes) {
  const uint32_t used = counted_heap_init(draw_arena, bytes);
  count_model_slots<0>();
  count_image_slots<3>();
  return used;
}

uint32_t draw_heap_used(void) { return HeapUsedBlocks(&MainHeap); }
// The index is unsigned, so a negative number from the caller becomes a large one and also gets -1
// instead of reading outside the six counters.
int32_t draw_slot_blocks(uint32_t slot) { return slot < 6 ? CountedBlocks[slot] : -1; }

// Takes model 0 of the data. Only a result of exactly 1 counts as loaded; on anything else the
// object just created is released here, so the caller gets null and has nothing to give back.
GmoModel* draw_load(const void* data, uint32_t size) {
  GmoModel* model = GmoCreate(nullptr);
  if (model == nullptr) return nullptr;
  if (GmoLoad(model, data, size, 0) == 1) return model;
  GmoRelease(model);
  return nullptr;
}

// The writer's setters with float arguments.
void draw_set_material(uint32_t diffuse, uint32_t ambient, uint32_t specular, uint32_t power) {
  // The three colours are integer words and pass through untouched; power alone is a float in
  // disguise.
  GmoSetMaterialColours(diffuse, ambient, specular, as_float(power));
}
void draw_set_morph_position(uint32_t x) { GmoSetMorphPosition(as_float(x)); }
// The address and the size together let a caller outside the program read the whole state record
// as raw memory.
uint32_t draw_state_address(void) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&GmoState)); }
uint32_t draw_state_size(void) { return sizeof(GmoDrawState); }

// The animation calls with float arguments.
void draw_bone_channel(GmoBone* bone, uint32_t channel, const float* values, int32_t count, uint32_t weight) {
  // The channel's values are already floats in memory behind a pointer, so only the weight, passed
  // by value, needs turning back.
  GmoBoneApplyChannel(bone, channel, values, count, as_float(weight));
}
void draw_material_channel(GmoMaterial* material, uint32_t channel, const float* values, int32_t layer,
                           uint32_t weight) {
  GmoMaterialApplyChannel(material, channel, values, layer, as_float(weight));
}
void draw_set_visibility(GmoBone* bone, uint32_t value) { GmoBoneSetVisibility(bone, as_float(value)); }
void draw_slerp(float* out, const float* a, const float* b, uint32_t t) { GmoQuatSlerp(out, a, b, as_float(t)); }
// The counterpart of draw_slerp for the base maths library, with the same argument order, so one
// set of inputs can be given to both.
void draw_math_slerp(MathQuat* out, const MathQuat* a, const MathQuat* b, uint32_t t) {
  MathQuatSlerp(out, a, b, as_float(t));
}

// Where the bone record keeps the fields the tests read.
enum BoneField : uint32_t { kFlags, kVisibility, kMorphWeights, kMorphCount, kAnimated, kTranslation, kRotation,
                            kScale, kLocal, kWorld, kPendingScale, kMorphIndex, kBlendMatrices };
// Offsets come from the compiled record, so they follow a change of its layout. The caller passes
// the field by its position in the enum, which makes the order there part of the interface. An
// unknown number answers 0xFFFFFFFF because 0 is a possible offset.
uint32_t draw_bone_field(uint32_t field) {
  switch (field) {
    case kFlags: return __builtin_offsetof(GmoBone, flags);
    case kVisibility: return __builtin_offsetof(GmoBone, visibility);
    case kMorphWeights: return __builtin_offsetof(GmoBone, morph_weights);
    case kMorphCount: return __builtin_offsetof(GmoBone, morph_count);
    case kAnimated: return __builtin_offsetof(GmoBone, animated);
    case kTranslation: return __builtin_offsetof(GmoBone, translation);
    case kRotation: return __builtin_offsetof(GmoBone, rotation);
    case kScale: return __builtin_offsetof(GmoBone, scale);
    case kLocal: return __builtin_offsetof(GmoBone, local);
    case kWorld: return __builtin_offsetof(GmoBone, world);
    case kPendingScale: return __builtin_offsetof(GmoBone, pending_scale);
    case kMorphIndex: return __builtin_offsetof(GmoBone, morph_index);
    case kBlendMatrices: return __builtin_offsetof(GmoBone, blend_matrices);
    default: return 0xFFFFFFFF;
  }
}
uint32_t draw_material_colours(void) { return __builtin_offsetof(GmoMaterial, colours); }
int32_t draw_heap_check(void) {
  // The check has no result to pass on; reaching the return is what tells the caller that it came
  // back.
  HeapCheck(&MainHeap);
  return 1;
}

// MdlDrawSimple into the graphics library's writer over `buffer`, as draw_through_gu.
int32_t draw_simple(ModelInstance* instance, uint32_t* buffer, uint32_t words) {
  GeListWriter* writer = gu_list();
  // The draw call takes no destination, so the shared writer has to be pointed at the buffer
  // first.
  ge_list_begin(writer, buffer, words);
  MdlDrawSimple(instance);
  // Overflow is tested before the size, so a list cut short is never reported as a word count.
  return writer->overflow ? -1 : static_cast<int32_t>(ge_list_size(writer));
}

// One animated frame of the benchmark: a translation and a rotation channel on every bone,
// then the settle and the matrices.
void draw_bench_frame(GmoModel* model, uint32_t frame) {
  // Frame 50 gives an angle of about 0.5, hence a height of about 1.5 and a rotation of about (0,
  // 0.479, 0, 0.878). The same frame number always gives the same pose.
  const float angle = 0.01f * static_cast<float>(frame);
  const float translation[3] = {0.0f, 1.0f + angle, 0.0f};
  // Sine and cosine of one angle keep the quaternion at unit length. A quaternion holds half the
  // turn, so the bone turns about y by twice the angle, 0.02 radians a frame.
  const float rotation[4] = {0.0f, sinf(angle), 0.0f, cosf(angle)};
  for (int32_t i = 0; i < model->bone_count; ++i) {
    // The counts 3 and 4 must match the lengths of the two arrays.
    GmoBoneApplyChannel(model->bones[i], kGmoChannelTranslation, translation, 3, 1.0f);
    GmoBoneApplyChannel(model->bones[i], kGmoChannelQuaternion, rotation, 4, 1.0f);
  }
  // Runs once after the loop, so that it works on the channels of every bone and not on a
  // half-posed model.
  GmoUpdate(model, kGmoSettle | kGmoRebuild);
}

// The graphics library's writer pointed at `words` words of `buffer`, then `what` of the
// lights; the words written (all of the list when it overflowed: -1).
enum LightCall : uint32_t { kApply, kInit };
int32_t draw_lights(uint32_t* buffer, uint32_t words, uint32_t what) {
  GeListWriter* writer = gu_list();
  ge_list_begin(writer, buffer, words);
  // A number other than these two calls neither function, and the result then describes a list the
  // lights added nothing to.
  if (what == kApply) LightApply();
  if (what == kInit) LightInit();
  return writer->overflow ? -1 : static_cast<int32_t>(ge_list_size(writer));
}
void draw_light_direction(int32_t slot, uint32_t yaw, uint32_t pitch) {
  // The slot goes on unchecked; the two angles arrive as bits.
  LightSetDirection(slot, as_float(yaw), as_float(pitch));
}
void draw_fade_atten(FadingLight* fade, uint32_t constant, uint32_t linear, uint32_t quadratic) {
  LightFadeSetAtten(fade, as_float(constant), as_float(linear), as_float(quadratic));
}

// GmoDraw into the graphics library's writer over `buffer`; the words written, -1 when the
// library's list overflowed.
int32_t draw_through_gu(GmoModel* model, uint32_t* buffer, uint32_t words) {
  GeListWriter* writer = gu_list();
  ge_list_begin(writer, buffer, words);
  GmoDraw(model);
  return writer->overflow ? -1 : static_cast<int32_t>(ge_list_size(writer));
}

// Functions without floats passed by value can be listed directly, while the others go in through
// their wrappers above. Taking an address also makes the linker keep a function that nothing here
// calls.
void test_main(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(draw_setup),         reinterpret_cast<const void*>(draw_slot_blocks),
      reinterpret_cast<const void*>(draw_load),          reinterpret_cast<const void*>(GmoRelease),
      reinterpret_cast<const void*>(GmoPrepare),         reinterpret_cast<const void*>(GmoUnprepare),
      reinterpret_cast<const void*>(GmoGetBone),         reinterpret_cast<const void*>(GmoGetMaterial),
      reinterpret_cast<const void*>(GmoGetPart),         reinterpret_cast<const void*>(GmoPartGetMesh),
      reinterpret_cast<const void*>(GmoSetColor),        reinterpret_cast<const void*>(GmoSetFlags),
      reinterpret_cast<const void*>(GmoSetDrawOptions),  reinterpret_cast<const void*>(GmoBoneMatrix),
      reinterpret_cast<const void*>(GmoListBegin),       reinterpret_cast<const void*>(GmoListEnd),
      reinterpret_cast<const void*>(GmoSetStateMask),    reinterpret_cast<const void*>(GmoSetRenderState),
      reinterpret_cast<const void*>(draw_set_material),  reinterpret_cast<const void*>(GmoSetBlend),
      reinterpret_cast<const void*>(GmoSetSkinMatrices), reinterpret_cast<const void*>(GmoSetSkinSubset),
      reinterpret_cast<const void*>(GmoSetMorphWeights), reinterpret_cast<const void*>(draw_set_morph_position),
      reinterpret_cast<const void*>(GmoSetWorldMatrix),  reinterpret_cast<const void*>(GmoSetUvTransform),
      reinterpret_cast<const void*>(GmoSetModulation),   reinterpret_cast<const void*>(GmoSetPatchDivision),
      reinterpret_cast<const void*>(GmoSetProjection),   reinterpret_cast<const void*>(GmoSetTexture),
      reinterpret_cast<const void*>(GmoListFlush),       reinterpret_cast<const void*>(GmoListRestoreDefaults),
      reinterpret_cast<const void*>(GmoWriteDrawArrays), reinterpret_cast<const void*>(GmoWriteRectMesh),
      reinterpret_cast<const void*>(GmoWriteSpline),     reinterpret_cast<const void*>(GmoWriteBezier),
      reinterpret_cast<const void*>(GmoWriteBoundingTest), reinterpret_cast<const void*>(GmoListPatchSkip),
      reinterpret_cast<const void*>(GmoWriteCall),       reinterpret_cast<const void*>(GmoWriteReturn),
      reinterpret_cast<const void*>(GmoMeshWriteGeometry), reinterpret_cast<const void*>(GmoMeshCompile),
      reinterpret_cast<const void*>(draw_state_address), reinterpret_cast<const void*>(draw_state_size),
      reinterpret_cast<const void*>(draw_bone_channel),  reinterpret_cast<const void*>(draw_material_channel),
      reinterpret_cast<const void*>(draw_set_visibility), reinterpret_cast<const void*>(GmoUpdate),
      reinterpret_cast<const void*>(draw_slerp),         reinterpret_cast<const void*>(draw_math_slerp),
      reinterpret_cast<const void*>(GmoDrawModel),       reinterpret_cast<const void*>(draw_through_gu),
      reinterpret_cast<const void*>(GmoMaterialPassCount), reinterpret_cast<const void*>(GmoSelectMaterialPass),
      reinterpret_cast<const void*>(draw_lights),        reinterpret_cast<const void*>(LightSlotEnable),
      reinterpret_cast<const void*>(FlagsClearBits),     reinterpret_cast<const void*>(LightSetColor),
      reinterpret_cast<const void*>(draw_light_direction), reinterpret_cast<const void*>(LightSetPosition),
      reinterpret_cast<const void*>(LightFadeStart),     reinterpret_cast<const void*>(LightFadeSetColor),
      reinterpret_cast<const void*>(LightFadeAttach),    reinterpret_cast<const void*>(LightFadeSetPos),
      reinterpret_cast<const void*>(draw_fade_atten),    reinterpret_cast<const void*>(LightFadeReset),
      reinterpret_cast<const void*>(LightFadeStep),      reinterpret_cast<const void*>(LightFadeGet),
      reinterpret_cast<const void*>(draw_bone_field),    reinterpret_cast<const void*>(draw_material_colours),
      reinterpret_cast<const void*>(draw_heap_check),    reinterpret_cast<const void*>(GmoUpdateAll),
      reinterpret_cast<const void*>(draw_heap_used),     reinterpret_cast<const void*>(draw_bench_frame),
      reinterpret_cast<const void*>(draw_simple)};
  // One result per entry, in table order: the first is draw_setup, the third draw_load. A new
  // entry belongs at the end, because inserting one shifts the position of all that follow.
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}
