#include "talvok/kernel/disc_reader.h"

#include <array>
#include <cctype>
#include <fstream>
#include <system_error>

#include "kelprun/runtime.h"
#include "talvok/disc/iso9660.h"

namespace talvok {

using kelprun::u64;

namespace {

// The process's one installed reader; it belongs to the host thread that runs guest code.
std::shared_ptr<DiscReader> g_reader;

bool is_disc_device(std::string_view device) {
  std::string lower;
  for (const char c : device)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return lower == "disc0" || lower == "umd0" || lower == "umd1";
}

// The path inside the image, or nothing when the guest path names another device.
std::optional<std::string_view> image_path(std::string_view guest_path) {
  const std::size_t colon = guest_path.find(':');
  if (colon != std::string_view::npos) {
    if (!is_disc_device(guest_path.substr(0, colon))) return std::nullopt;
    guest_path.remove_prefix(colon + 1);
  }
  while (!guest_path.empty() && guest_path.front() == '/') guest_path.remove_prefix(1);
  return guest_path;
}

}  // namespace

namespace {

// The file's node in the image (opened into `image`), or nothing with the reason in `error`
// (empty when the image has no such file).
std::optional<iso9660::IsoNode> locate_file(const std::filesystem::path& image_file,
                                            std::ifstream& image, std::string_view guest_path,
                                            std::string& error) {
  error.clear();
  if (image_file.empty()) {
    error = "no disc image";
    return std::nullopt;
  }
  image.open(image_file, std::ios::binary);
  if (!image) {
    error = "cannot open the disc image " + image_file.string();
    return std::nullopt;
  }
  std::array<u8, iso9660::kSectorSize> descriptor{};
  std::optional<iso9660::PrimaryVolume> volume;
  if (iso9660::read_at(image, iso9660::kPrimaryVolumeOffset, descriptor)) {
    volume = iso9660::parse_primary_volume(descriptor);
  }
  if (!volume) {
    error = "not a disc image (no ISO 9660 volume)";
    return std::nullopt;
  }
  const auto path = image_path(guest_path);
  if (!path || path->empty()) return std::nullopt;
  auto node = iso9660::find_iso_path(image, volume->root_extent, volume->root_size, *path);
  if (!node || node->is_directory) return std::nullopt;
  return node;
}

}  // namespace

std::optional<std::vector<u8>> IsoImageReader::read_file(std::string_view guest_path,
                                                         std::string& error) {
  std::ifstream image;
  const auto node = locate_file(image_, image, guest_path, error);
  if (!node) return std::nullopt;
  // The directory's size is not trusted: the file must lie inside the image before any
  // buffer is made for it.
  std::error_code size_error;
  const u64 image_size = std::filesystem::file_size(image_, size_error);
  const u64 start = static_cast<u64>(node->extent) * iso9660::kSectorSize;
  std::vector<u8> bytes;
  if (!size_error && start + node->size <= image_size) {
    bytes.resize(node->size);
    if (iso9660::read_at(image, start, bytes)) return bytes;
  }
  error = "disc image read failed";
  return std::nullopt;
}

std::optional<u64> IsoImageReader::file_size(std::string_view guest_path) {
  std::ifstream image;
  std::string error;
  const auto node = locate_file(image_, image, guest_path, error);
  if (!node) return std::nullopt;
  return node->size;
}

void set_disc_reader(std::shared_ptr<DiscReader> reader) { g_reader = std::move(reader); }

void reset_disc_reader() { g_reader.reset(); }

std::optional<std::vector<u8>> read_disc_file(kelprun::Runtime& runtime,
                                              std::string_view guest_path, std::string& error) {
  if (g_reader) return g_reader->read_file(guest_path, error);
  IsoImageReader reader(runtime.disc_image_path());
  return reader.read_file(guest_path, error);
}

std::optional<u64> disc_file_size(kelprun::Runtime& runtime, std::string_view guest_path) {
  if (g_reader) return g_reader->file_size(guest_path);
  IsoImageReader reader(runtime.disc_image_path());
  return reader.file_size(guest_path);
}

}  // namespace talvok
