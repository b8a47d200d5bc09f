#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "kelprun/types.h"

// Sound-data images ("ZQVD") as the tools write them: the 16-byte header, then one chunk per
// table, each holding its entries followed by the names and records its offsets point at, so
// that every chunk is whole by itself; the body follows the header when it is inline.
namespace talvok::sound_writer {

using kelprun::i16;
using kelprun::i32;
using kelprun::i8;
using kelprun::u32;
using kelprun::u8;

struct ZqvdMarker {
  std::string name;
  i32 position = 0;
  i32 value = 0;
};

struct ZqvdWave {
  u32 flags = 0;
  std::string name;
  i8 format = 3;
  i8 channels = 1;
  i8 loop_count = 0;
  u32 rate = 44100;
  u32 param1 = 0;
  u32 param2 = 0;
  i16 left = 4096;
  i16 right = 4096;
  i32 start = 0;
  i32 end = 0;
  i32 loop_start = -1;
  i32 loop_end = -1;
  u32 data_size = 0;
  u32 data_offset = 0;
  u32 data_offset2 = 0;
  std::vector<ZqvdMarker> markers;  // written to WMRK (flag bit 2 is the caller's to set)
};

struct ZqvdRegion {
  u32 flags = 0;
  std::string name;
  i8 priority = 0;
  u8 group = 0;
  u8 group_mode = 0;
  u8 group_limit = 0;
  i8 low_note = 0;
  i8 high_note = 127;
  u8 root_note = 60;
  i8 fine_tune = 0;
  i16 pitch_scale = 4096;
  i16 volume = 4096;
  i16 pan = 4096;
  i16 dry = 4096;
  i16 effect = 0;
  u32 envelope1 = 0;
  u32 envelope2 = 0;
  u8 curve = 0;
  u8 unit_byte = 0;
  u8 bend_down = 2;
  u8 bend_up = 2;
  u32 wave = 0;
  u32 padding = 0;  // bytes after the 56 of the record (the record's size counts them)
};

struct ZqvdSequence {
  bool present = true;  // false: a 0 offset in its set
  u32 flags = 0;
  std::string name;
  i16 format = 0;  // 0 SESQ, 1 MIDI
  i16 division = 480;
  std::vector<u8> events;
};

struct ZqvdSequenceSet {
  bool present = true;  // false: a 0 offset in SEQD
  std::vector<ZqvdSequence> sequences;
};

// Name kinds in bits 28-31 of a code.
u32 name_code(u32 kind, u32 index, u32 entry = 0);

struct ZqvdName {
  std::string name;
  u32 code = 0;
  std::vector<u8> attributes;  // written after the name when any name has a list
};

// Attribute list entries: a code byte, then its value.
std::vector<u8> attr_number(int code, u32 value);
std::vector<u8> attr_text(const std::string& text);
std::vector<u8> attrs(std::initializer_list<std::vector<u8>> entries);

struct ZqvdTune {
  std::string owner;  // empty: the global table
  u32 kind = 0;
  i32 fallback = -1;
  std::vector<std::pair<std::string, u8>> entries;  // sorted when written
};

struct ZqvdChunk {
  std::string tag;
  std::vector<u8> data;
};

struct ZqvdImage {
  std::string name;  // empty: unnamed
  std::vector<ZqvdWave> waves;
  std::vector<std::vector<ZqvdRegion>> region_sets;
  std::vector<ZqvdSequenceSet> sequence_sets;
  std::vector<ZqvdName> names;  // sorted by name when written
  bool shared_list = false;
  std::vector<u8> shared_attributes;
  std::vector<u32> envelopes;
  std::vector<std::string> conf_texts;  // an empty text: a 0 offset
  std::vector<ZqvdTune> tunes;
  std::vector<ZqvdChunk> raw_chunks;  // written as they stand after the others
  std::vector<u8> body;
  bool inline_body = true;
};

std::vector<u8> write_zqvd(const ZqvdImage& image);

// The byte offset of the first chunk data with this tag in a written image (-1 none), for
// tests that break one field on purpose.
long zqvd_chunk_offset(const std::vector<u8>& image, const std::string& tag);

}  // namespace talvok::sound_writer
