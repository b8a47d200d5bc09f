#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// Whole files of the mounted disc by their guest path ("disc0:/PSP_GAME/..."). Nothing with
// an empty error text: the path names no file on the disc. Nothing with an error text: the
// path, the image or the read failed.
using DiscReader = std::function<std::optional<std::vector<kelprun::u8>>(
    kelprun::Runtime&, std::string_view guest_path, std::string& error)>;

// The disc calls put their reader of the mounted image here when they are installed.
void set_disc_reader(DiscReader reader);
void reset_disc_reader();

// A file through the installed reader; without one, an error says so.
std::optional<std::vector<kelprun::u8>> read_through_disc_reader(kelprun::Runtime& runtime,
                                                                std::string_view guest_path,
                                                                std::string& error);

}  // namespace talvok
