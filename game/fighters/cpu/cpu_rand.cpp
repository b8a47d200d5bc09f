#include "fighters/cpu/cpu_state.h"

extern "C" {

int32_t CpuRand(CpuAiState* state) {
  const uint32_t seed = static_cast<uint32_t>(state->seed) * 1103515245u + 12345u;
  state->seed = static_cast<int32_t>(seed);
  // A signed division truncates toward zero, unlike a shift of a negative seed.
  return (static_cast<int32_t>(seed) / 65536) & 0x7FFF;
}

int32_t CpuRandRange(CpuAiState* state, int32_t lo, int32_t hi) {
  const uint32_t scaled = static_cast<uint32_t>(CpuRand(state)) * static_cast<uint32_t>(hi - lo);
  return lo + static_cast<int32_t>(scaled >> 15);
}

int32_t CpuGetLevel(const CpuAiState* state) {
  const int32_t level = state->level;
  return level < 0 ? 0 : level > 255 ? 255 : level;
}

int32_t CpuLevelRow(const CpuAiState* state) { return CpuGetLevel(state) / 16; }

}  // extern "C"
