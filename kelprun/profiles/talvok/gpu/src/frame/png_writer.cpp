#include "talvok/gpu/png_writer.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "kelprun/atomic_file.h"
#include "kelprun/checksums.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;

// Stored blocks carry at most 65,535 bytes: their length field is 16 bits.
constexpr std::size_t kStoredBlockLimit = 65535;

std::span<const u8> bytes_of(std::string_view text) {
  return {reinterpret_cast<const u8*>(text.data()), text.size()};
}

void put_u32_be(std::string& out, u32 value) {
  out.push_back(static_cast<char>(value >> 24));
  out.push_back(static_cast<char>(value >> 16));
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value));
}

void put_u16_le(std::string& out, u32 value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// A chunk: the data length, the type, the data that put_data appends, and the CRC-32 of type
// and data.
template <typename PutData>
void put_chunk(std::string& out, std::string_view type, std::size_t data_length, PutData put_data) {
  put_u32_be(out, static_cast<u32>(data_length));
  const std::size_t type_at = out.size();
  out.append(type);
  put_data(out);
  put_u32_be(out, kelprun::crc32(bytes_of(std::string_view(out).substr(type_at))));
}

// The filtered picture data: every row preceded by filter type 0. It is never built apart from
// the file: the stored blocks copy their ranges of it straight from the picture.
class FilteredRows {
 public:
  FilteredRows(std::span<const u8> pixels, std::size_t row_bytes, std::size_t rows)
      : pixels_(pixels), row_bytes_(row_bytes), size_(rows * (row_bytes + 1)) {}

  std::size_t size() const { return size_; }

  // Appends the filtered bytes [at, at + length) to out.
  void append(std::string& out, std::size_t at, std::size_t length) const {
    const std::size_t stride = row_bytes_ + 1;
    while (length > 0) {
      const std::size_t row = at / stride;
      const std::size_t column = at % stride;
      if (column == 0) {
        out.push_back('\0');
        ++at;
        --length;
        continue;
      }
      const std::size_t take = std::min(length, stride - column);
      out.append(reinterpret_cast<const char*>(pixels_.data()) + row * row_bytes_ + column - 1, take);
      at += take;
      length -= take;
    }
  }

 private:
  std::span<const u8> pixels_;
  std::size_t row_bytes_;
  std::size_t size_;
};

std::size_t stored_block_count(std::size_t bytes) { return std::max<std::size_t>(1, (bytes + kStoredBlockLimit - 1) / kStoredBlockLimit); }

// The zlib stream: its header, the data in stored blocks, and the data's Adler-32.
void put_zlib_stored(std::string& out, const FilteredRows& data) {
  out.push_back(0x78);
  out.push_back(0x01);
  u32 adler = kelprun::adler32({});
  std::size_t at = 0;
  do {
    const std::size_t length = std::min(data.size() - at, kStoredBlockLimit);
    out.push_back(at + length == data.size() ? 1 : 0);
    put_u16_le(out, static_cast<u32>(length));
    put_u16_le(out, static_cast<u32>(~length & 0xFFFF));
    const std::size_t block_at = out.size();
    data.append(out, at, length);
    adler = kelprun::adler32(bytes_of(std::string_view(out).substr(block_at)), adler);
    at += length;
  } while (at < data.size());
  put_u32_be(out, adler);
}

}  // namespace

bool write_png(const std::filesystem::path& path, std::span<const u8> pixels, kelprun::i32 width,
               kelprun::i32 height, int channels) {
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return false;
  const std::size_t row_bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  const std::size_t rows = static_cast<std::size_t>(height);
  if (pixels.size() / row_bytes < rows) return false;

  std::string header;
  put_u32_be(header, static_cast<u32>(width));
  put_u32_be(header, static_cast<u32>(height));
  header.push_back(8);                        // bit depth
  header.push_back(channels == 3 ? 2 : 6);    // colour type: RGB or RGBA
  header.append(3, '\0');                     // compression, filter and interlace methods

  const FilteredRows filtered(pixels, row_bytes, rows);
  const std::size_t zlib_bytes = 2 + filtered.size() + 5 * stored_block_count(filtered.size()) + 4;
  // A chunk holds at most 2^31 - 1 bytes.
  if (zlib_bytes > 0x7FFFFFFFu) return false;

  std::string file("\x89PNG\r\n\x1A\n", 8);
  file.reserve(8 + 25 + 12 + zlib_bytes + 12);
  put_chunk(file, "IHDR", header.size(), [&](std::string& out) { out.append(header); });
  put_chunk(file, "IDAT", zlib_bytes, [&](std::string& out) { put_zlib_stored(out, filtered); });
  put_chunk(file, "IEND", 0, [](std::string&) {});
  return kelprun::write_file_atomically(path, file);
}

bool write_png_rgb(const std::filesystem::path& path, std::span<const u8> pixels, kelprun::i32 width,
                   kelprun::i32 height) {
  return write_png(path, pixels, width, height, 3);
}

bool write_png_rgba(const std::filesystem::path& path, std::span<const u8> pixels, kelprun::i32 width,
                    kelprun::i32 height) {
  return write_png(path, pixels, width, height, 4);
}

}  // namespace talvok
