#pragma once
#include <initializer_list>
#include <utility>
#include <vector>

#include "kelprun/types.h"

// Event lists of sound-data sequences as the tools write them: SESQ commands with typed
// values, and MIDI event lists with variable-length delta times.
namespace talvok::sound_writer {

using kelprun::i32;
using kelprun::u32;
using kelprun::u8;

// SESQ typed values.
using SesqValue = std::vector<u8>;
SesqValue sesq_number(i32 value);  // packed BCD, negated form below 0
SesqValue sesq_global(u32 index);  // global register
SesqValue sesq_register(u32 index);  // register 0-39 (32 and up: the sound's own)
SesqValue sesq_random(const SesqValue& lo, const SesqValue& hi, const SesqValue& step);
SesqValue sesq_weighted(const std::vector<std::pair<SesqValue, SesqValue>>& pairs);
// A register operand of the arithmetic commands: 0x30 + n (global) or 0x40 + n, then the index.
SesqValue sesq_target(bool global, u32 index);

// A SESQ list: commands appended in order; `here` is the offset the next command takes (the
// jump targets).
class SesqList {
 public:
  SesqList& command(u8 code, std::initializer_list<SesqValue> values = {});
  SesqList& raw(std::initializer_list<u8> bytes);
  u32 here() const { return static_cast<u32>(bytes_.size()); }
  const std::vector<u8>& bytes() const { return bytes_; }

 private:
  std::vector<u8> bytes_;
};

// A MIDI list: each event after its delta time (in ticks).
class MidiList {
 public:
  MidiList& event(u32 delta, std::initializer_list<u8> bytes);
  const std::vector<u8>& bytes() const { return bytes_; }

 private:
  std::vector<u8> bytes_;
};

std::vector<u8> midi_length(u32 value);

}  // namespace talvok::sound_writer
