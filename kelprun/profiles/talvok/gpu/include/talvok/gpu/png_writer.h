#pragma once
#include <filesystem>
#include <span>

#include "kelprun/types.h"

namespace talvok {

// The system's one PNG writer: an 8-bit RGB (3 channels) or RGBA (4 channels) picture, rows
// from the top with no padding, stored uncompressed (deflate stored blocks) in one IDAT chunk.
// The file is replaced whole (kelprun::write_file_atomically), so a failed write leaves the old
// file as it was. False, with nothing written, when the size is not positive, the channel count
// is not 3 or 4, pixels holds fewer than width x height x channels bytes, or the write fails.
// Prints nothing: the caller words the message.
bool write_png(const std::filesystem::path& path, std::span<const kelprun::u8> pixels, kelprun::i32 width,
               kelprun::i32 height, int channels);
bool write_png_rgb(const std::filesystem::path& path, std::span<const kelprun::u8> pixels, kelprun::i32 width,
                   kelprun::i32 height);
bool write_png_rgba(const std::filesystem::path& path, std::span<const kelprun::u8> pixels, kelprun::i32 width,
                    kelprun::i32 height);

}  // namespace talvok
