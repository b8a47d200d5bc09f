// Vertices a second through decoding and the transform: through-mode sprites, unlit 3D, and
// 4-weight skinned vertices lit by 2 lights, through a LightBlock and from the registers.
#include <benchmark/benchmark.h>

#include <bit>
#include <vector>

#include "shared/ge_commands.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/vertex_transform.h"

namespace {

using talvok::u32;

constexpr u32 kCount = 1024;

void set(u32 n, u32 argument) { talvok::gpu_state().registers.ge_registers[n] = GE_COMMAND_WORD(n, argument); }
// A register argument has 24 bits, so the float loses its low 8 mantissa bits: 1.0f, 0x3F800000,
// is stored as 0x3F8000.
void set_float(u32 n, float v) { set(n, std::bit_cast<u32>(v) >> 8); }

void setup_state(bool lit) {
  talvok::reset_gpu_state();
  auto& m = talvok::gpu_state().matrices;
  // Twelve floats make one bone matrix and 12 is a multiple of 4, so the ones land on the diagonal
  // (0, 4, 8) of all eight bones.
  for (u32 i = 0; i < 96; ++i) m.bone_matrices[i] = (i % 4 == 0) ? 1.0f : 0.01f * static_cast<float>(i % 7);
  // The last three values are the translation: z = -5 puts the vertices in front of the camera,
  // where the projection's w = -z is near 5.
  m.world_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -5};
  m.view_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  m.projection_matrix = {1.5f, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1.01f, -1, 0, 0, -0.2f, 0};
  set_float(GE_CMD_TEXTURE_SCALE_U, 1);
  set_float(GE_CMD_TEXTURE_SCALE_U + 1, 1);
  set(GE_CMD_LIGHTING_ON, lit ? 1 : 0);
  set(GE_CMD_MATERIAL_DIFFUSE, 0xFFFFFF);
  set(GE_CMD_AMBIENT_COLOUR, 0x404040);
  // The light type starts at bit 8, so light 0 is directional (0) and light 1 a point light
  // (0x100).
  for (u32 i = 0; i < 2; ++i) {
    set(GE_CMD_LIGHT0_ON + i, 1);
    set(GE_CMD_LIGHT0_TYPE + i, i << 8);
    set_float(GE_CMD_LIGHT0_POSITION_X + 3 * i + 2, 1);
    set_float(GE_CMD_LIGHT0_ATTENUATION_0 + 3 * i, 1);
    set(GE_CMD_LIGHT0_AMBIENT_COLOUR + 3 * i + 1, 0xC0C0C0);
  }
}

void run(benchmark::State& state, u32 vertex_type, bool lit, bool block) {
  setup_state(lit);
  const talvok::VertexFormat f = talvok::vertex_format(vertex_type);
  std::vector<talvok::u8> bytes(static_cast<std::size_t>(f.size) * kCount);
  // Bytes stay under 64, so a 16-bit component is at most 0x3F3F and its sign bit is clear.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<talvok::u8>(i * 37 % 64);
  const talvok::LightBlock lights = talvok::light_block();
  // A null block leaves the pipeline to take the lights from the registers, which setup_state must
  // have filled by now.
  const talvok::VertexPipeline pipeline = talvok::vertex_pipeline(block ? &lights : nullptr);
  for (auto _ : state) {
    talvok::VertexAccumulators acc;
    for (u32 i = 0; i < kCount; ++i) {
      const talvok::DecodedVertex d = talvok::decode_vertex(bytes.data() + i * f.size, f);
      benchmark::DoNotOptimize(talvok::transform_and_light(d, f, pipeline, acc));
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

constexpr u32 kThroughSprite = 1u << 23 | 2u << 7 | 7u << 2 | 2;
constexpr u32 kUnlit3D = 2u << 7 | 7u << 2 | 2;
// The weight count is stored less one, so 3 means four; a vertex takes 8 + 4 + 6 + 6 = 24 bytes.
constexpr u32 kSkinned = 2u << 9 | 3u << 14 | 2u << 5 | 2u << 7 | 2;

void BM_ThroughSprites(benchmark::State& s) { run(s, kThroughSprite, false, false); }
void BM_Unlit3D(benchmark::State& s) { run(s, kUnlit3D, false, false); }
void BM_SkinnedTwoLightsBlock(benchmark::State& s) { run(s, kSkinned, true, true); }
void BM_SkinnedTwoLightsRegisters(benchmark::State& s) { run(s, kSkinned, true, false); }

BENCHMARK(BM_ThroughSprites);
BENCHMARK(BM_Unlit3D);
BENCHMARK(BM_SkinnedTwoLightsBlock);
BENCHMARK(BM_SkinnedTwoLightsRegisters);

}  // namespace
