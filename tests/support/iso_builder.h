#pragma once
#include <filesystem>
#include <string>

#include "kelprun/types.h"
#include "talvok/disc_writer/game_disc.h"
#include "talvok/disc_writer/iso_writer.h"

namespace test_support {

using talvok::disc_writer::GameDiscSpec;
using talvok::disc_writer::IsoWriter;

// A game disc image as its description gives it (see GameDiscSpec for what each field leaves off).
std::string build_game_disc(const GameDiscSpec& spec = {});

// Ways to spoil an image.
void set_volume_space_size(std::string& image, kelprun::u32 sectors);  // claim another size
void cut_image(std::string& image, std::size_t bytes);                 // keep only the first bytes
std::string not_an_iso(std::size_t bytes);                             // no CD001 anywhere

// Writes the image and, when `file_size` is larger than the image, extends the file with a
// hole to that size (a large image without the disk space).
std::filesystem::path write_image(const std::filesystem::path& path, const std::string& image,
                                  kelprun::u64 file_size = 0);

}  // namespace test_support
