#pragma once
#include <functional>
#include <span>
#include <string_view>
#include <utility>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

class DiscImage;
struct IsoEntry;

// A file of the disc as an open descriptor knows it: the guest path as the game named it,
// its first sector and the size the game was given.
struct DiscFile {
  std::string_view path;
  kelprun::u32 start_sector = 0;
  kelprun::u64 size = 0;
};

// What the file calls see of the disc: the image itself, or a layer over it (the data
// merge) that changes what the game reads without touching the image. Path lookups stay
// with the caller; these are the points where the bytes and sizes the game gets are decided.
class DiscFiles {
 public:
  virtual ~DiscFiles() = default;
  // Every open of a path the game could name, before the path is looked at.
  virtual void open(kelprun::Runtime& runtime, std::string_view guest_path) = 0;
  // The byte size the game is given of a file node that `guest_path` named.
  virtual kelprun::u64 size(std::string_view guest_path, const IsoEntry& file) = 0;
  // out.size() bytes of the file from `position` (bytes from its start); false when the
  // image cannot give them.
  virtual bool read(kelprun::Runtime& runtime, const DiscFile& file, kelprun::u64 position,
                    std::span<kelprun::u8> out) = 0;
  // out.size() bytes of the whole disc from sector `first`; false when the image cannot
  // give them.
  virtual bool read_sectors(kelprun::Runtime& runtime, kelprun::u32 first, std::span<kelprun::u8> out) = 0;
};

// The disc as the image has it: nothing happens at an open, a file is its node's size.
class ImageDiscFiles final : public DiscFiles {
 public:
  // The image is asked for at every call (the owner may replace it between calls).
  using ImageOf = std::function<DiscImage&(kelprun::Runtime&)>;
  explicit ImageDiscFiles(ImageOf image) : image_(std::move(image)) {}
  explicit ImageDiscFiles(DiscImage& image) : image_([&image](kelprun::Runtime&) -> DiscImage& { return image; }) {}

  void open(kelprun::Runtime&, std::string_view) override {}
  kelprun::u64 size(std::string_view guest_path, const IsoEntry& file) override;
  bool read(kelprun::Runtime& runtime, const DiscFile& file, kelprun::u64 position,
            std::span<kelprun::u8> out) override;
  bool read_sectors(kelprun::Runtime& runtime, kelprun::u32 first, std::span<kelprun::u8> out) override;

 private:
  ImageOf image_;
};

}  // namespace talvok
