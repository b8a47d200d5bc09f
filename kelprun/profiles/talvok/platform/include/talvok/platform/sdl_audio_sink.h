#pragma once
#include <memory>
#include <string>

#include "talvok/platform/audio_sink.h"

namespace talvok {

// The default output device through SDL's audio subsystem, written without a callback.
// Null when the subsystem or the device cannot be opened. `driver` receives the name of
// SDL's audio driver on success.
std::unique_ptr<AudioSink> open_sdl_audio_sink(std::string& driver);

}  // namespace talvok
