/*
 * Saves pictures as PNG files and filters screenshots. A frame or menu picture is first checked
 * against the shot settings in HostState, then converted to RGB bytes, named and handed to
 * write_shot. Each ShotFolder carries its own log and failure flag, so a folder that cannot be
 * used is reported once and the run goes on. The folders come from make_shot_folder, which has to
 * run before the first shot.
 */
#include "talvok/host/host_shots.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <system_error>
#include <vector>

#include "talvok/gpu/pixel_conversion.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/host/host_state.h"
#include "talvok/host/picture_filters.h"

namespace talvok {
namespace {

// A decimal number as the C library reads it: leading blanks and a sign allowed, 0 for none.
kelprun::i64 decimal(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// The picture's width x height 0x00RRGGBB pixels.
std::span<const kelprun::u32> picture_words(const kelprun::u32* pixels, int width, int height) {
  return {pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height)};
}

// The flag lives in the folder and covers creation and writing alike: after a folder that could
// not be made, its failed shots stay silent.
void say_failure_once(ShotFolder& folder, const std::filesystem::path& path, const std::string& reason) {
  if (folder.failure_said || folder.log == nullptr) return;
  folder.failure_said = true;
  *folder.log << "[host] could not create " << path.string() << ": " << reason << "\n";
}

}  // namespace

ShotFolder make_shot_folder(const std::filesystem::path& path, std::ostream& log) {
  ShotFolder folder{path, &log, false};
  if (path.empty()) return folder;  // the current folder
  std::error_code error;
  // The error_code form reports a failure without throwing, and a folder that already exists is no
  // error.
  std::filesystem::create_directories(path, error);
  if (error) say_failure_once(folder, path, error.message());
  return folder;
}

bool write_shot(ShotFolder& folder, const std::string& name, const std::vector<kelprun::u8>& rgb, int width,
                int height) {
  const std::filesystem::path path = folder.path / name;
  // A call that succeeds need not clear errno, so an old value left here could be reported as the
  // reason.
  errno = 0;
  if (write_png_rgb(path, rgb, width, height)) return true;
  // The writer fails on its file's system calls, which leave the reason in errno.
  const int error = errno;
  say_failure_once(folder, path, error != 0 ? std::generic_category().message(error) : "the picture was not written");
  return false;
}

// Splits from the right, so the folder may itself hold colons: a:b:10:100:5 gives folder a:b,
// first 10, last 100 and every 5.
std::optional<PresentShots> parse_present_shots(const std::string& text, std::ostream& log) {
  if (text.empty()) return std::nullopt;
  std::size_t colons[3];
  std::size_t end = text.size();
  for (int i = 2; i >= 0; --i) {
    // At end 0, end - 1 would wrap round to npos and rfind would search the whole text again,
    // finding a colon already used.
    const std::size_t at = end == 0 ? std::string::npos : text.rfind(':', end - 1);
    if (at == std::string::npos) {
      log << "[host] TALVOK_PRESENT_SHOTS=" << text << " is not folder:first:last:every; no present shots\n";
      return std::nullopt;
    }
    colons[i] = at;
    end = at;
  }
  PresentShots shots;
  shots.folder = text.substr(0, colons[0]);
  shots.first = decimal(text.substr(colons[0] + 1, colons[1] - colons[0] - 1));
  shots.last = decimal(text.substr(colons[1] + 1, colons[2] - colons[1] - 1));
  // present_shot_due divides by this, so 0, a negative number or no number becomes 1.
  shots.every = std::max<kelprun::i64>(1, decimal(text.substr(colons[2] + 1)));
  return shots;
}

bool present_shot_due(const PresentShots& shots, kelprun::u64 gpu_frame) {
  // A larger number would turn negative in the cast below.
  if (gpu_frame > static_cast<kelprun::u64>(INT64_MAX)) return false;
  const auto frame = static_cast<kelprun::i64>(gpu_frame);
  // With first 10, last 20 and every 5, frames 10, 15 and 20 are due.
  return frame >= shots.first && frame <= shots.last && (frame - shots.first) % shots.every == 0;
}

const char* present_shot_prefix(bool alt_art, bool graphics) {
  if (alt_art) return "vsqk_";
  return graphics ? "enhanced_" : "classic_";
}

void write_present_shot(const kelprun::u32* pixels, int width, int height, kelprun::u64 gpu_frame) {
  HostState& state = host_state();
  if (!state.present_shots || !present_shot_due(*state.present_shots, gpu_frame)) return;
  const SettingsState* settings = host_settings();
  const bool graphics = settings != nullptr && settings->live.graphics;
  const std::vector<kelprun::u8> rgb = xrgb_to_rgb(picture_words(pixels, width, height));
  const std::string name = present_shot_prefix(state.alt_art, graphics) + std::to_string(gpu_frame) + ".png";
  write_shot(state.present_shot_folder, name, rgb, width, height);
}

void write_menu_shot(const kelprun::u32* pixels, int width, int height) {
  HostState& state = host_state();
  if (state.menu_shot_folder.path.empty()) return;
  const std::vector<kelprun::u8> rgb = xrgb_to_rgb(picture_words(pixels, width, height));
  char name[32];
  // The number goes up even when the write fails. Three digits are a minimum, so menu_999.png is
  // followed by menu_1000.png.
  std::snprintf(name, sizeof name, "menu_%03d.png", state.menu_shots++);
  write_shot(state.menu_shot_folder, name, rgb, width, height);
}

bool screenshot_picture(std::span<kelprun::u8> rgb, int width, int height) {
  const SettingsState* settings = host_settings();
  if (host_state().shot_raw || settings == nullptr || !settings->live.graphics || width < 1 || height < 1) return false;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Dividing the size keeps count * 3 from overflowing; whenever false is returned, rgb is left as
  // it was.
  if (rgb.size() / 3 < count) return false;
  std::vector<kelprun::u32> packed(count);
  rgb_to_xrgb(rgb.data(), packed);
  std::vector<kelprun::u32> filtered(count);
  picture_filters(packed.data(), filtered.data(), width, height, settings->live, host_state().alt_art, 0);
  xrgb_to_rgb(filtered, rgb.data());
  return true;
}

}  // namespace talvok
