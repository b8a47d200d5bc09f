/*
 * Writes decoded textures to PNG files for a developer, over a range of frames named in an
 * environment variable. The start step parses the variable into g_dump. Each later dump call
 * checks that setting against the GPU frame number and, inside the range, flattens the texels to
 * RGB and writes them under a name built from the texture's parameters. While g_dump is empty,
 * dump calls return before doing any of that work.
 */
#include "texture/texture_dump.h"

#include <cstdio>
#include <cstdlib>

#include "kelprun/env.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/png_writer.h"

namespace talvok {

namespace {

// The dump's switch as the GPU's start read it; nothing: no dump.
std::optional<TextureDumpSettings> g_dump;

}  // namespace

std::optional<TextureDumpSettings> parse_texture_dump(std::string_view text) {
  const std::size_t first_colon = text.find(':');
  if (first_colon == std::string_view::npos) return std::nullopt;
  const std::size_t second_colon = text.find(':', first_colon + 1);
  // An empty folder is refused. The cut is at the second colon, so 10:20:C:/out gives the frames
  // 10:20 and a folder that keeps its own colon.
  if (second_colon == std::string_view::npos || second_colon + 1 >= text.size()) return std::nullopt;
  const std::optional<RenderFrames> frames = parse_render_frames(text.substr(0, second_colon));
  if (!frames) return std::nullopt;
  return TextureDumpSettings{*frames, std::filesystem::path(std::string(text.substr(second_colon + 1)))};
}

std::vector<kelprun::u8> texels_over_magenta(const std::vector<kelprun::u32>& texels) {
  std::vector<kelprun::u8> rgb;
  rgb.reserve(texels.size() * 3);
  for (const kelprun::u32 c : texels) {
    const int alpha = static_cast<int>(c >> 24);
    // Blends a channel over 255: v 0 at alpha 128 gives (-32640 + 65025) / 255 = 127. The sum is
    // never negative, so the division rounds down.
    const auto over_full = [&](int v) { return static_cast<kelprun::u8>(((v - 255) * alpha + 65025) / 255); };
    rgb.push_back(over_full(static_cast<int>(c & 0xFF)));
    rgb.push_back(static_cast<kelprun::u8>(static_cast<int>((c >> 8) & 0xFF) * alpha / 255));
    rgb.push_back(over_full(static_cast<int>((c >> 16) & 0xFF)));
  }
  return rgb;
}

std::string texture_dump_name(kelprun::u32 address, kelprun::i32 width, kelprun::i32 height, kelprun::i32 format,
                              kelprun::u32 clut_address, kelprun::u64 key) {
  // The longest name is 79 characters and a terminator, so nothing is cut off.
  char name[96];
  std::snprintf(name, sizeof name, "tex_%08X_%dx%d_f%u_c%08X_%016llX.png", address, width, height,
                static_cast<unsigned>(format), clut_address, static_cast<unsigned long long>(key));
  return name;
}

void dump_texture_if_asked(kelprun::u32 address, kelprun::i32 width, kelprun::i32 height, kelprun::i32 format,
                           kelprun::u32 clut_address, kelprun::u64 key, const std::vector<kelprun::u32>& texels) {
  if (!g_dump || !g_dump->frames.contains(gpu_frame_number())) return;
  write_png_rgb(g_dump->folder / texture_dump_name(address, width, height, format, clut_address, key),
                texels_over_magenta(texels), width, height);
}

void start_texture_dump() {
  const std::optional<std::string_view> value = kelprun::env_value("TALVOK_TEXTURE_DUMP");
  g_dump = value ? parse_texture_dump(*value) : std::nullopt;
}

}  // namespace talvok
