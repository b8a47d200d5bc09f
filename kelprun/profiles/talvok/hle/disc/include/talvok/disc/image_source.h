#pragma once
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "kelprun/types.h"

namespace talvok {

using kelprun::u64;
using kelprun::u8;

// Positioned reads of a disc image's bytes: a file on the host or bytes in memory.
class ImageSource {
 public:
  static constexpr u64 kUnknownSize = ~u64{0};

  virtual ~ImageSource() = default;
  // The byte count, or kUnknownSize when the file system cannot tell it.
  virtual u64 size() const = 0;
  // Exactly out.size() bytes from `offset`; false when fewer arrive.
  virtual bool read(u64 offset, std::span<u8> out) = 0;
};

// The file opened for reading; nothing when it cannot be opened.
std::unique_ptr<ImageSource> open_image_file(const std::filesystem::path& path);
std::unique_ptr<ImageSource> memory_image(std::string bytes);

}  // namespace talvok
