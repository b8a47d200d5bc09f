/*
 * Lays out a .fpk pack in one growing string: header and entry table are reserved as zeros, then
 * each member's data is appended while its entry is filled in. The checksum and total size come
 * last because they depend on the finished data. The picture-set functions are separate and simply
 * join records that the caller has already made.
 */
#include "talvok/disc_writer/fpk_writer.h"

#include <cstdint>
#include <span>
#include <stdexcept>

#include "talvok/disc/pack_lz.h"

namespace talvok::disc_writer {
namespace {

constexpr std::size_t kHeader = 16;
constexpr std::size_t kEntry = 48;
constexpr std::size_t kNameBytes = 36;

void put32(std::string& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The outer modulo makes an aligned size add nothing: 20 bytes gain 12, 32 gain 0.
void pad16(std::string& out) { out.append((16 - out.size() % 16) % 16, '\0'); }

// Only the low 16 bits are kept, so data that is not all zeros can still sum to 0.
std::uint32_t data_sum(const std::string& pack, std::size_t from) {
  std::uint32_t sum = 0;
  for (std::size_t i = from; i < pack.size(); ++i) sum += static_cast<unsigned char>(pack[i]);
  return sum & 0xFFFF;
}

std::string stored_form(const FpkMember& member) {
  if (!member.compress) return member.bytes;
  const auto input = std::span(reinterpret_cast<const kelprun::u8*>(member.bytes.data()), member.bytes.size());
  const std::vector<kelprun::u8> packed = pack_lz(input);
  if (packed.size() >= member.bytes.size()) return member.bytes;
  return std::string(packed.begin(), packed.end());
}

}  // namespace

std::string write_fpk(const std::vector<FpkMember>& members) {
  const std::size_t table_end = kHeader + kEntry * members.size();
  std::string pack(table_end, '\0');
  put32(pack, 4, static_cast<std::uint32_t>(members.size()));
  put32(pack, 8, kHeader);
  for (std::size_t i = 0; i < members.size(); ++i) {
    const FpkMember& member = members[i];
    if (member.name.size() > kNameBytes) throw std::length_error("pack member name too long: " + member.name);
    const std::size_t entry = kHeader + kEntry * i;
    // The name overwrites reserved zeros, so a shorter one stays zero-terminated and a 36-byte one
    // ends just before the offset field.
    pack.replace(entry, member.name.size(), member.name);
    const std::string stored = stored_form(member);
    pad16(pack);
    // The offset counts from the start of the pack and must be read after the padding and before
    // the data is appended.
    put32(pack, entry + 36, static_cast<std::uint32_t>(pack.size()));
    put32(pack, entry + 40, static_cast<std::uint32_t>(stored.size()));
    put32(pack, entry + 44, static_cast<std::uint32_t>(member.bytes.size()));
    pack += stored;
  }
  pad16(pack);
  // A pack without members also lands here: its 16-byte header grows to 32 bytes and its checksum
  // is 1.
  if (data_sum(pack, table_end) == 0) {
    pack.append(16, '\0');
    pack.back() = 1;
  }
  // The sum starts behind the table, so filling in header fields does not change it.
  put32(pack, 0, data_sum(pack, table_end));
  put32(pack, 12, static_cast<std::uint32_t>(pack.size()));
  return pack;
}

std::string image_record(const std::string& name, const std::string& image) {
  if (name.size() > 31) throw std::length_error("picture name too long: " + name);
  std::string record(80, '\0');
  // The size leaves out the head: a 100-byte image makes a 180-byte record that says 100.
  put32(record, 0, static_cast<std::uint32_t>(image.size()));
  record.replace(16, name.size(), name);
  return record + image;
}

std::string picture_record(const std::string& name, const std::string& body) {
  return image_record(name, "TIM2" + body);
}

std::string empty_record() { return std::string(16, '\0'); }

std::string write_picture_set(const std::vector<std::string>& records) {
  std::string set(16, '\0');
  put32(set, 0, static_cast<std::uint32_t>(records.size()));
  for (const std::string& record : records) set += record;
  return set;
}

}  // namespace talvok::disc_writer
