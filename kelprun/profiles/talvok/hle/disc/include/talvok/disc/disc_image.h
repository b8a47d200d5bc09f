#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"
#include "talvok/disc/image_source.h"

namespace talvok {

using kelprun::i64;
using kelprun::u32;

// A node of the disc's directory tree; a directory's children are read on demand.
struct IsoEntry {
  std::string name;  // the identifier cut at its first ";"; empty for the root
  bool is_directory = false;
  u32 extent = 0;
  u64 size = 0;  // a file's size never reaches past the image's end
  i64 time = 0;  // seconds of UTC since 1970; 0 for the root and for dates out of range
  bool children_read = false;
  std::vector<IsoEntry> children;  // in the order of the directory's records
  // Indices of the children sorted by name (equal names in record order), for lookups in
  // directories of thousands of files.
  std::vector<u32> by_name;
};

// The game's disc: an ISO 9660 image opened once, at the first open(), and its tree, read
// directory by directory as lookups pass through. Nothing is ever written to the image.
class DiscImage {
 public:
  // The image file at `path`; an empty path means no image was given.
  explicit DiscImage(std::filesystem::path path = {});
  // An image over bytes the caller supplies; `name` stands for the path in the texts.
  DiscImage(std::unique_ptr<ImageSource> source, std::string name);

  // Opens and checks the image the first time; later calls answer the same without
  // touching the image again. False: open_error() says why.
  bool open();
  bool open_attempted() const { return open_attempted_; }
  const std::string& open_error() const { return open_error_; }

  // ImageSource::kUnknownSize when the file system cannot tell it (the image then counts
  // as endless).
  u64 size() const { return size_; }
  // The whole range or false; the buffer is unspecified after a failure.
  bool read_image_bytes(u64 offset, std::span<u8> out);

  IsoEntry& root() { return root_; }
  // Appends the directory's children, once; a failed read or a malformed record ends the
  // directory there, keeping what came before.
  void read_directory(IsoEntry& entry);
  // The node the components name from the root (exact, case-sensitive names), or null.
  IsoEntry* find_iso_entry(std::span<const std::string> components);

 private:
  void read_directory_sector(IsoEntry& entry, std::span<const u8> sector, bool& malformed);

  std::filesystem::path path_;
  std::string name_;
  std::unique_ptr<ImageSource> source_;
  u64 size_ = 0;
  bool open_attempted_ = false;
  std::string open_error_;
  IsoEntry root_;
};

// A whole file of the disc, as it is on the image. Nothing with an empty error text: the
// path names no file. Nothing with an error text: the path, the image or the read failed.
std::optional<std::vector<u8>> read_disc_file(DiscImage& image, std::string_view guest_path,
                                              std::string& error);
// A file's size from its directory record, without reading it; nothing when the path names
// no file or the image cannot be opened.
std::optional<u64> disc_file_size(DiscImage& image, std::string_view guest_path);

}  // namespace talvok
