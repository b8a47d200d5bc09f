/*
 * Asks the resimulating hook, answering false when none is set.
 */
#include "talvok/audio/audio_hooks.h"

namespace talvok {

bool audio_resimulating() {
  const AudioHooks& hooks = audio_hooks();
  return hooks.resimulating && hooks.resimulating();
}

}  // namespace talvok
