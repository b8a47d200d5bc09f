/*
 * Gives the video export the paths needed to launch this program again and the host calls it reads
 * while running. The paths are fixed as text at install time, while the renderer, filter and 60 Hz
 * answers are worked out at each call.
 */
#include "talvok/host/export_install.h"

#include <system_error>

#include "talvok/capture/video_export.h"
#include "talvok/determinism/determinism.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/host/sound_sink.h"
#include "talvok/settings/settings_state.h"

namespace talvok {
namespace fs = std::filesystem;

namespace {

std::string absolute_text(const fs::path& path) {
  if (path.empty()) return {};
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  // If the path cannot be made absolute, it is passed on as given.
  return (error ? path : absolute).string();
}

}  // namespace

void install_video_export(const SettingsState& settings, const fs::path& executable, const fs::path& disc_image) {
  std::error_code error;
  // With the error_code overload, a failed read leaves self empty instead of throwing.
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  set_export_launch_paths(self.string(), absolute_text(executable), absolute_text(disc_image));
  ExportHostCalls& calls = export_host_calls();
  calls.vulkan_renderer = [] { return gpu_state().vulkan.running; };
  // Captured by reference: the settings record must outlive these calls.
  calls.texture_filter = [&settings] { return settings.live.texture_filter; };
  calls.sixty_hz_active = sixty_hz_active;
  calls.set_sound_tap = [](CaptureSoundTap tap) { set_sound_tap(std::move(tap)); };
}

}  // namespace talvok
