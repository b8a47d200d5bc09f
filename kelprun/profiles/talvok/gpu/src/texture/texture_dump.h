#pragma once
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "kelprun/types.h"
#include "talvok/gpu/soft_raster_state.h"

namespace talvok {

// The developer texture dump: TALVOK_TEXTURE_DUMP = "FIRST:LAST:FOLDER" (the folder is all
// after the second colon).
struct TextureDumpSettings {
  RenderFrames frames;
  std::filesystem::path folder;
};
std::optional<TextureDumpSettings> parse_texture_dump(std::string_view text);

// The RGB bytes of texels composited over magenta.
std::vector<kelprun::u8> texels_over_magenta(const std::vector<kelprun::u32>& texels);

// The dump's file name: "tex_%08X_%dx%d_f%u_c%08X_%016llX.png".
std::string texture_dump_name(kelprun::u32 address, kelprun::i32 width, kelprun::i32 height, kelprun::i32 format,
                              kelprun::u32 clut_address, kelprun::u64 key);

// Writes a decoded texture when the dump's frames cover the GPU frame.
void dump_texture_if_asked(kelprun::u32 address, kelprun::i32 width, kelprun::i32 height, kelprun::i32 format,
                           kelprun::u32 clut_address, kelprun::u64 key, const std::vector<kelprun::u32>& texels);
// Reads TALVOK_TEXTURE_DUMP ("first:last:folder"); gpu_init calls it.
void start_texture_dump();

}  // namespace talvok
