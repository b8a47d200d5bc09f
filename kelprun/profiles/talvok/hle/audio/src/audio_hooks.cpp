#include "talvok/audio/audio_hooks.h"

namespace talvok {

AudioHooks& audio_hooks() {
  static AudioHooks hooks;
  return hooks;
}

void reset_audio_hooks() { audio_hooks() = AudioHooks{}; }

bool audio_resimulating() {
  const AudioHooks& hooks = audio_hooks();
  return hooks.resimulating && hooks.resimulating();
}

}  // namespace talvok
