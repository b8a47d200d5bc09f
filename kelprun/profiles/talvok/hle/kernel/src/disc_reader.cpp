#include "talvok/kernel/disc_reader.h"

namespace talvok {

namespace {

// The process's one installed reader; it belongs to the host thread that runs guest code.
DiscReader& installed_reader() {
  static DiscReader reader;
  return reader;
}

}  // namespace

void set_disc_reader(DiscReader reader) { installed_reader() = std::move(reader); }

void reset_disc_reader() { installed_reader() = nullptr; }

std::optional<std::vector<kelprun::u8>> read_through_disc_reader(kelprun::Runtime& runtime,
                                                                std::string_view guest_path,
                                                                std::string& error) {
  const DiscReader& reader = installed_reader();
  if (!reader) {
    error = "the disc calls are not installed";
    return std::nullopt;
  }
  return reader(runtime, guest_path, error);
}

}  // namespace talvok
