#include "talvok/gpu/gpu_state.h"

#include <memory>

namespace talvok {

namespace {

constexpr std::chrono::seconds kLobbyWordsWindow{30};

// Made at the first use; the record holds 4 KiB of tables and grows with later features.
std::unique_ptr<GpuState>& live_state() {
  static std::unique_ptr<GpuState> state = std::make_unique<GpuState>();
  return state;
}

}  // namespace

GpuState& gpu_state() { return *live_state(); }

void reset_gpu_state() { *live_state() = GpuState{}; }

u64 gpu_frame_number() { return gpu_state().frame_number; }

bool lobby_words_window() {
  return std::chrono::steady_clock::now() < gpu_state().features.lobby_words_deadline;
}

void open_lobby_words_window() {
  gpu_state().features.lobby_words_deadline = std::chrono::steady_clock::now() + kLobbyWordsWindow;
}

}  // namespace talvok
