/*
 * Runs the image library's guest entries from host tests, one call at a time. Each wrapper turns
 * its arguments into words and goes through the private `call`, which throws if the guest stops.
 * Files are put at the start of the input area, while reports and bind lists use fixed offsets
 * further in, so a later call overwrites the earlier result there. Structures come back by copying
 * guest memory into host structs of the same layout.
 */
#include "image_guest.h"

#include <cstring>
#include <stdexcept>

namespace image_test {

namespace symbols = recompiled_game_image_calls::symbols;

// The reset runs the guest's setup, so a new object can load at once.
ImageGuest::ImageGuest() : guest_(game_image_calls_program()) { reset(); }

u32 ImageGuest::call(u32 function, std::initializer_list<u32> args) {
  u32 result = 0;
  if (!guest_.call(function, args, result)) {
    throw std::runtime_error("the guest stopped: " + guest_.runtime().error_text());
  }
  return result;
}

void ImageGuest::reset(u32 heap_bytes) { call(symbols::sym_image_setup, {heap_bytes}); }

u32 ImageGuest::load(const std::vector<u8>& file, int n) {
  return load_sized(file, static_cast<u32>(file.size()), n);
}

// `size` is what the guest is told, independent of the bytes placed, which lets a test pass 0. A
// negative `n` arrives as its 32-bit pattern.
u32 ImageGuest::load_sized(const std::vector<u8>& file, u32 size, int n) {
  const u32 data = guest_.put(0, file);
  return call(symbols::sym_image_load, {data, size, static_cast<u32>(n)});
}

u32 ImageGuest::create(const std::vector<u8>& file, u32 offset) {
  const u32 data = guest_.put(0, file);
  return call(symbols::sym_image_create, {data + offset});
}

std::vector<u8> ImageGuest::read(u32 address, u32 bytes) {
  std::vector<u8> out(bytes);
  guest_.runtime().memory.copy_out(address, out);
  return out;
}

ImageReport ImageGuest::report(u32 image) {
  call(symbols::sym_image_report, {image, GuestCall::kInput + kReportOffset});
  ImageReport out;
  // Nine words, four floats and five words: padding or a new field would shift the copy below.
  static_assert(sizeof out == 18 * 4);
  const std::vector<u8> words = read(GuestCall::kInput + kReportOffset, sizeof out);
  std::memcpy(&out, words.data(), sizeof out);
  return out;
}

Header ImageGuest::header(u32 address) {
  Header out;
  const std::vector<u8> bytes = read(address, sizeof out);
  std::memcpy(&out, bytes.data(), sizeof out);
  return out;
}

// table_offset counts from the header, but the entry it leads to is already a guest address.
u32 ImageGuest::entry(u32 header_address, u32 index) {
  const Header h = header(header_address);
  return guest_.runtime().memory.load32(header_address + h.table_offset + 4 * index);
}

// With three frames of two levels, frame 5 level 1 is entry (5 % 3) * 2 + 1 = 5. The header's
// frame_count must not be zero.
std::vector<u8> ImageGuest::level(u32 header_address, u32 frame, u32 level, u32 bytes) {
  const Header h = header(header_address);
  return read(entry(header_address, (frame % h.frame_count) * h.level_count + level), bytes);
}

std::vector<u32> ImageGuest::bind(u32 image, u32 parts, u32 room, bool& written) {
  const auto count = static_cast<kelprun::i32>(call(symbols::sym_image_bind, {image, list_address(), room, parts}));
  // -2 is an inconsistent count and throws; another negative count means refused, leaving
  // `written` false and the words empty.
  if (count == -2) throw std::runtime_error("the bytes left disagree with the words written");
  written = count >= 0;
  std::vector<u32> words;
  for (kelprun::i32 i = 0; i < count; ++i) words.push_back(guest_.runtime().memory.load32(list_address() + 4 * i));
  return words;
}

void ImageGuest::set(u32 image, Field field, u32 value) { call(symbols::sym_image_set, {image, field, value}); }
u32 ImageGuest::copy(u32 image, int mode) { return call(symbols::sym_image_copy, {image, static_cast<u32>(mode)}); }
void ImageGuest::release(u32 image) { call(symbols::sym_image_release, {image}); }
int ImageGuest::prepare(u32 image, int mode) {
  return static_cast<int>(call(symbols::sym_image_prepare, {image, static_cast<u32>(mode)}));
}
void ImageGuest::unprepare(u32 image, int mode) { call(symbols::sym_image_unprepare, {image, static_cast<u32>(mode)}); }
int ImageGuest::slot_blocks(u32 slot) { return static_cast<int>(call(symbols::sym_image_slot_blocks, {slot})); }
void ImageGuest::restore_default_video_slot() { call(symbols::sym_image_default_video_slot, {}); }
u32 ImageGuest::heap_used() { return call(symbols::sym_image_heap_used, {}); }

}  // namespace image_test
