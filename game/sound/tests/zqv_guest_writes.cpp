/*
 * Keeps a list of byte blocks with their guest addresses and replays it in the order of the put
 * calls, so a later block wins where two overlap. apply() copies the list into memory in this
 * process, while save() and load_and_apply() carry it through a file and must agree on the record
 * layout.
 */
#include "zqv_guest_writes.h"

#include <fstream>
#include <iterator>

#include "kelprun/guest_memory.h"

namespace zqv_test {

using kelprun::u32;
using kelprun::u8;

void GuestWrites::put(u32 address, std::span<const u8> bytes) {
  writes_.emplace_back(address, std::vector<u8>(bytes.begin(), bytes.end()));
}

void GuestWrites::put_word(u32 address, u32 value) {
  const u8 bytes[4] = {static_cast<u8>(value), static_cast<u8>(value >> 8), static_cast<u8>(value >> 16),
                       static_cast<u8>(value >> 24)};
  put(address, bytes);
}

void GuestWrites::put_text(u32 address, const std::string& text) {
  // The extra byte is the zero that c_str() guarantees after the text.
  put(address, {reinterpret_cast<const u8*>(text.c_str()), text.size() + 1});
}

void GuestWrites::apply(kelprun::GuestMemory& memory) const {
  for (const auto& [address, bytes] : writes_) memory.copy_in(address, bytes);
}

void GuestWrites::save(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary);
  const auto word = [&out](u32 value) {
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 24)};
    out.write(bytes, 4);
  };
  for (const auto& [address, bytes] : writes_) {
    word(address);
    word(static_cast<u32>(bytes.size()));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

bool GuestWrites::load_and_apply(const std::filesystem::path& file, kelprun::GuestMemory& memory) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::vector<u8> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto word = [&data](std::size_t at) {
    return static_cast<u32>(data[at]) | static_cast<u32>(data[at + 1]) << 8 | static_cast<u32>(data[at + 2]) << 16 |
           static_cast<u32>(data[at + 3]) << 24;
  };
  std::size_t at = 0;
  while (at < data.size()) {
    if (data.size() - at < 8) return false;
    const u32 address = word(at), size = word(at + 4);
    at += 8;
    // Compares size with what is left instead of adding it to at, so a huge size cannot wrap
    // round. Records before a bad one have already been copied when this returns false, so the
    // memory may be partly written. An empty file has no records and succeeds.
    if (data.size() - at < size || !memory.in_range(address, size)) return false;
    memory.copy_in(address, {data.data() + at, size});
    at += size;
  }
  return true;
}

}  // namespace zqv_test
