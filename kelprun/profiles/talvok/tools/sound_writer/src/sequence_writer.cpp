/*
 * Encodes sequence events as bytes: SESQ values are small byte vectors that can nest in one
 * another and are appended after a command code, while each MIDI event follows its delta time.
 * Both lists only grow at the end, so an offset taken from `here` stays good as a jump target.
 */
#include "talvok/sound_writer/sequence_writer.h"

#include <string>

namespace talvok::sound_writer {
namespace {

// n packed-BCD bytes of a number, two digits a byte, most significant first.
std::vector<u8> bcd(u32 value) {
  std::string digits = std::to_string(value);
  if (digits.size() % 2 != 0) digits.insert(digits.begin(), '0');
  std::vector<u8> out;
  for (std::size_t i = 0; i < digits.size(); i += 2)
    out.push_back(static_cast<u8>((digits[i] - '0') << 4 | (digits[i + 1] - '0')));
  return out;
}

// The low half of the lead byte counts the digit bytes, at most 5 for a u32, so it never runs into
// the type: register 12 becomes 41 12 and the number 480 becomes 02 04 80.
SesqValue typed(u8 type, u32 number) {
  const std::vector<u8> digits = bcd(number);
  SesqValue out = {static_cast<u8>(type | digits.size())};
  out.insert(out.end(), digits.begin(), digits.end());
  return out;
}

void append(std::vector<u8>& out, const std::vector<u8>& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

}  // namespace

SesqValue sesq_number(i32 value) {
  // Widened before the negation, since the lowest i32 has no positive counterpart in 32 bits; -5
  // becomes 11 05.
  return value < 0 ? typed(0x10, static_cast<u32>(-static_cast<long long>(value))) : typed(0x00, static_cast<u32>(value));
}
SesqValue sesq_global(u32 index) { return typed(0x30, index); }
SesqValue sesq_register(u32 index) { return typed(0x40, index); }
SesqValue sesq_target(bool global, u32 index) { return typed(global ? 0x30 : 0x40, index); }

SesqValue sesq_random(const SesqValue& lo, const SesqValue& hi, const SesqValue& step) {
  SesqValue out = {0x20};
  append(out, lo);
  append(out, hi);
  append(out, step);
  return out;
}

SesqValue sesq_weighted(const std::vector<std::pair<SesqValue, SesqValue>>& pairs) {
  SesqValue out = typed(0x50, static_cast<u32>(pairs.size()));
  for (const auto& [value, weight] : pairs) {
    append(out, value);
    append(out, weight);
  }
  return out;
}

SesqList& SesqList::command(u8 code, std::initializer_list<SesqValue> values) {
  bytes_.push_back(code);
  for (const SesqValue& v : values) append(bytes_, v);
  return *this;
}

SesqList& SesqList::raw(std::initializer_list<u8> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

std::vector<u8> midi_length(u32 value) {
  // The last byte has its top bit clear and those put in front of it have it set: 480 gives 83 60,
  // and 0 a single 00.
  std::vector<u8> out = {static_cast<u8>(value & 0x7f)};
  for (value >>= 7; value != 0; value >>= 7) out.insert(out.begin(), static_cast<u8>(0x80 | (value & 0x7f)));
  return out;
}

MidiList& MidiList::event(u32 delta, std::initializer_list<u8> bytes) {
  append(bytes_, midi_length(delta));
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

}  // namespace talvok::sound_writer
