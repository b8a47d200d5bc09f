#include "talvok/disc_writer/psf_writer.h"

#include <algorithm>

namespace talvok::disc_writer {
namespace {

using kelprun::u32;

constexpr u32 kFormatText = 0x0204;
constexpr u32 kFormatInteger = 0x0404;

void put_u16(std::string& out, std::size_t at, u32 value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put_u32(std::string& out, std::size_t at, u32 value) {
  put_u16(out, at, value & 0xFFFF);
  put_u16(out, at + 2, value >> 16);
}

std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

}  // namespace

std::string write_psf(std::vector<PsfEntry> entries) {
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  std::string keys;
  std::string data;
  std::string table(entries.size() * 16, '\0');
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& entry = entries[i];
    const std::size_t at = i * 16;
    put_u16(table, at, static_cast<u32>(keys.size()));
    keys += entry.key;
    keys += '\0';
    put_u32(table, at + 12, static_cast<u32>(data.size()));
    if (const auto* number = std::get_if<u32>(&entry.value)) {
      put_u16(table, at + 2, kFormatInteger);
      put_u32(table, at + 4, 4);
      put_u32(table, at + 8, 4);
      data.append(4, '\0');
      put_u32(data, data.size() - 4, *number);
    } else {
      const auto& text = std::get<std::string>(entry.value);
      const std::size_t reserved = align4(text.size() + 1);
      put_u16(table, at + 2, kFormatText);
      put_u32(table, at + 4, static_cast<u32>(text.size() + 1));
      put_u32(table, at + 8, static_cast<u32>(reserved));
      data += text;
      data.append(reserved - text.size(), '\0');
    }
  }
  keys.resize(align4(keys.size()), '\0');

  std::string out(20, '\0');
  out.replace(0, 4, std::string("\0PSF", 4));
  put_u32(out, 4, 0x0101);
  const std::size_t key_table = 20 + table.size();
  put_u32(out, 8, static_cast<u32>(key_table));
  put_u32(out, 12, static_cast<u32>(key_table + keys.size()));
  put_u32(out, 16, static_cast<u32>(entries.size()));
  return out + table + keys + data;
}

}  // namespace talvok::disc_writer
