#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

using kelprun::u8;

// Whole files of the mounted disc by their guest path ("disc0:/PSP_GAME/...").
class DiscReader {
 public:
  virtual ~DiscReader() = default;
  // The file's bytes. Nothing with an empty error text: the path names no file on the
  // disc. Nothing with an error text: the file or the image could not be read.
  virtual std::optional<std::vector<u8>> read_file(std::string_view guest_path,
                                                   std::string& error) = 0;
  // The file's size without reading it; nothing when there is no such file or the reader
  // cannot tell.
  virtual std::optional<kelprun::u64> file_size(std::string_view) { return std::nullopt; }
};

// Reads files of an ISO 9660 image on the host, opening it for each read.
class IsoImageReader : public DiscReader {
 public:
  explicit IsoImageReader(std::filesystem::path image) : image_(std::move(image)) {}
  std::optional<std::vector<u8>> read_file(std::string_view guest_path,
                                           std::string& error) override;
  std::optional<kelprun::u64> file_size(std::string_view guest_path) override;

 private:
  std::filesystem::path image_;
};

// The disc service puts its reader here once it mounts the disc; until then (and after a
// reset) files come from the runtime's disc image through an IsoImageReader.
void set_disc_reader(std::shared_ptr<DiscReader> reader);
void reset_disc_reader();

std::optional<std::vector<u8>> read_disc_file(kelprun::Runtime& runtime,
                                              std::string_view guest_path, std::string& error);
// The size of a disc file, read from its directory record; nothing when unknown.
std::optional<kelprun::u64> disc_file_size(kelprun::Runtime& runtime, std::string_view guest_path);

}  // namespace talvok
