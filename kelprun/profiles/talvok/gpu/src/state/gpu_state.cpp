#include "talvok/gpu/gpu_state.h"

namespace talvok {

namespace {

constexpr std::chrono::seconds kLobbyWordsWindow{30};

// A plain object rather than a function-local one: every GE command reaches it, and no
// other static initializer uses it.
GpuState g_state;

}  // namespace

GpuState& gpu_state() { return g_state; }

void reset_gpu_state() { g_state = GpuState{}; }

u64 gpu_frame_number() { return gpu_state().frame_number; }

bool lobby_words_window() {
  return std::chrono::steady_clock::now() < gpu_state().features.lobby_words_deadline;
}

void open_lobby_words_window() {
  gpu_state().features.lobby_words_deadline = std::chrono::steady_clock::now() + kLobbyWordsWindow;
}

}  // namespace talvok
