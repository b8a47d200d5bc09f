/*
 * Embeds the compiled shaders as constant arrays and hands each out as a pointer with its size.
 * The arrays live as long as the program, so callers neither copy nor free them.
 */
#include "device/shader_modules.h"

namespace talvok {

namespace {

// The included text supplies the whole initializer, braces and all, and the semicolon follows on
// its own line because an include directive takes up a full line. Words of 32 bits also give the
// alignment Vulkan asks of shader code.
constexpr kelprun::u32 kNativeVertex[] =
#include "native.vert.inc"
    ;
constexpr kelprun::u32 kNativeFragment[] =
#include "native.frag.inc"
    ;
constexpr kelprun::u32 kFullscreenVertex[] =
#include "fullscreen.vert.inc"
    ;
constexpr kelprun::u32 kPresentFragment[] =
#include "present.frag.inc"
    ;
constexpr kelprun::u32 kBloomFragment[] =
#include "bloom.frag.inc"
    ;
constexpr kelprun::u32 kDepthCopyFragment[] =
#include "depth_copy.frag.inc"
    ;

constexpr kelprun::u32 kBatchVertex[] =
#include "batch_2d.vert.inc"
    ;
constexpr kelprun::u32 kBatchFragment[] =
#include "batch_2d.frag.inc"
    ;

}  // namespace

// sizeof counts bytes, not words, which is also the unit of codeSize in VkShaderModuleCreateInfo.
ShaderCode native_vertex_code() { return {kNativeVertex, sizeof(kNativeVertex)}; }
ShaderCode native_fragment_code() { return {kNativeFragment, sizeof(kNativeFragment)}; }
ShaderCode fullscreen_vertex_code() { return {kFullscreenVertex, sizeof(kFullscreenVertex)}; }
ShaderCode present_fragment_code() { return {kPresentFragment, sizeof(kPresentFragment)}; }
ShaderCode bloom_fragment_code() { return {kBloomFragment, sizeof(kBloomFragment)}; }
ShaderCode depth_copy_fragment_code() { return {kDepthCopyFragment, sizeof(kDepthCopyFragment)}; }
ShaderCode batch_vertex_code() { return {kBatchVertex, sizeof(kBatchVertex)}; }
ShaderCode batch_fragment_code() { return {kBatchFragment, sizeof(kBatchFragment)}; }

}  // namespace talvok
