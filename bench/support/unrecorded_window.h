// The host's window for benchmarks, opened on the GPU layer's settings record as the program
// does, through a test window that keeps no copy of what it is shown: the real window's upload
// to the screen needs a display and is the platform's. The frame end's pictures go through the
// overlay, the filters and host_present, paced on the guest's virtual time.
#pragma once

#include <iostream>
#include <memory>

#include "talvok/gpu/gpu_state.h"
#include "talvok/host/host_state.h"
#include "talvok/host/host_window_install.h"
#include "talvok/platform/recording_host_window.h"
#include "talvok/settings/settings_state.h"

namespace bench_support {

class UnrecordedWindow : public talvok::platform::RecordingHostWindow {
 public:
  void present(const kelprun::u32*, int, int, const talvok::platform::WindowRect&,
               talvok::platform::ScaleFilter) override {}
};

// After gpu_init, which binds the settings record.
inline void open_unrecorded_window(kelprun::Runtime& runtime) {
  talvok::HostWindowEnvironment environment;
  environment.window = "1";
  talvok::init_host(runtime, *talvok::gpu_state().captures.settings, environment,
                    [] { return std::make_unique<UnrecordedWindow>(); }, std::cout);
  talvok::install_host_window(runtime);
}

}  // namespace bench_support
