/*
 * Serialises a sound-data image into one growing buffer that all chunk writers share, so the
 * offsets stored in entries count from the start of the image, not of the chunk. A table writer
 * reserves zeroed entries, appends texts and records behind them and patches the entries once the
 * offsets are known; an entry left alone stays 0. A chunk must be finished before the next is
 * opened, because its size is measured at the buffer's end. `write_zqvd` reserves the header first
 * and fills it last, and `zqvd_chunk_offset` walks the result by the stored sizes.
 */
#include "talvok/sound_writer/zqvd_writer.h"

#include <algorithm>
#include <cstring>

#include "talvok/asset_writer/byte_writer.h"

namespace talvok::sound_writer {
namespace {

using asset_writer::ByteWriter;
using kelprun::u16;

// Ends an attribute list: a value byte may be 0, so the end is the one byte that is neither a
// value nor a code.
constexpr u8 kListEnd = 0x80;

// One chunk being written: its tag, size, the two words, room for its entries, then a pool of
// the texts and records the entries point at; `finish` pads to 4 bytes and writes the size.
class ChunkWriter {
 public:
  ChunkWriter(ByteWriter& out, const char* tag, u32 word0, u32 count, u32 entry_bytes) : out_(out) {
    for (int i = 0; i < 4; ++i) out_.u8_(static_cast<u8>(tag[i]));
    size_at_ = out_.size();
    out_.u32_(0);
    out_.u32_(word0);
    out_.u32_(count);
    entries_ = out_.size();
    out_.zeros(static_cast<std::size_t>(count) * entry_bytes);
  }
  std::size_t entry(std::size_t byte) const { return entries_ + byte; }
  // A text in the pool; 0 for an empty one when `empty_is_none`.
  u32 text(const std::string& value, bool empty_is_none = true) {
    // 0 can stand for no text because the header occupies that offset. With the flag off, an empty
    // text yields the offset of a lone 0 byte instead.
    if (value.empty() && empty_is_none) return 0;
    const u32 at = here();
    for (char c : value) out_.u8_(static_cast<u8>(c));
    out_.u8_(0);
    return at;
  }
  u32 bytes(const std::vector<u8>& data) {
    const u32 at = here();
    out_.bytes(data);
    return at;
  }
  u32 aligned() {
    out_.align(4);
    return here();
  }
  ByteWriter& out() { return out_; }
  void finish() {
    out_.align(4);
    // Counts everything after the size word, the two words and the padding included: a WAVE chunk
    // with one unnamed wave states 8 + 56 = 64.
    out_.patch32(size_at_, static_cast<u32>(out_.size() - size_at_ - 4));
  }

 private:
  u32 here() const { return static_cast<u32>(out_.size()); }
  ByteWriter& out_;
  std::size_t size_at_ = 0;
  std::size_t entries_ = 0;
};

void write_wave_record(ByteWriter& out, std::size_t at, const ZqvdWave& w, u32 name) {
  out.patch32(at, w.flags);
  out.patch32(at + 4, name);
  out.patch8(at + 8, static_cast<u8>(w.format));
  out.patch8(at + 9, static_cast<u8>(w.channels));
  out.patch8(at + 10, static_cast<u8>(w.loop_count));
  out.patch32(at + 12, w.rate);
  out.patch32(at + 16, w.param1);
  out.patch32(at + 20, w.param2);
  out.patch16(at + 24, static_cast<u16>(w.left));
  out.patch16(at + 26, static_cast<u16>(w.right));
  const i32 positions[4] = {w.start, w.end, w.loop_start, w.loop_end};
  for (int i = 0; i < 4; ++i) out.patch32(at + 28 + 4 * i, static_cast<u32>(positions[i]));
  out.patch32(at + 44, w.data_size);
  out.patch32(at + 48, w.data_offset);
  out.patch32(at + 52, w.data_offset2);
}

void write_waves(ByteWriter& out, const ZqvdImage& image) {
  if (image.waves.empty()) return;
  ChunkWriter wave(out, "WAVE", 0, static_cast<u32>(image.waves.size()), 56);
  for (std::size_t n = 0; n < image.waves.size(); ++n)
    write_wave_record(out, wave.entry(56 * n), image.waves[n], wave.text(image.waves[n].name));
  wave.finish();
  const bool any_markers = std::any_of(image.waves.begin(), image.waves.end(),
                                       [](const ZqvdWave& w) { return !w.markers.empty(); });
  if (!any_markers) return;
  // One entry per wave, marked or not, so that an entry has the same index as its wave; a wave
  // without markers keeps count 0 and offset 0.
  ChunkWriter marks(out, "WMRK", 0, static_cast<u32>(image.waves.size()), 8);
  for (std::size_t n = 0; n < image.waves.size(); ++n) {
    const std::vector<ZqvdMarker>& markers = image.waves[n].markers;
    if (markers.empty()) continue;
    std::vector<u32> names;
    // All names go into the pool first, because a text written between the 12-byte marker records
    // would break up the array.
    for (const ZqvdMarker& m : markers) names.push_back(marks.text(m.name));
    const u32 array = marks.aligned();
    for (std::size_t k = 0; k < markers.size(); ++k) {
      out.u32_(names[k]);
      out.u32_(static_cast<u32>(markers[k].position));
      out.u32_(static_cast<u32>(markers[k].value));
    }
    out.patch32(marks.entry(8 * n), static_cast<u32>(markers.size()));
    out.patch32(marks.entry(8 * n + 4), array);
  }
  marks.finish();
}

// Appends one record, whose size at +8 is also the distance to the next: padding 8 gives 64.
// Records of a set may differ in size, and nothing may be aligned between them, or that distance
// would be wrong. Bytes 16-23 and 26-27 stay 0.
void write_region(ByteWriter& out, const ZqvdRegion& r, u32 name) {
  const std::size_t at = out.size();
  out.zeros(56 + r.padding);
  out.patch32(at, r.flags);
  out.patch32(at + 4, name);
  out.patch32(at + 8, 56 + r.padding);
  out.patch8(at + 12, static_cast<u8>(r.priority));
  out.patch8(at + 13, r.group);
  out.patch8(at + 14, r.group_mode);
  out.patch8(at + 15, r.group_limit);
  out.patch8(at + 24, static_cast<u8>(r.low_note));
  out.patch8(at + 25, static_cast<u8>(r.high_note));
  out.patch8(at + 28, r.root_note);
  out.patch8(at + 29, static_cast<u8>(r.fine_tune));
  const i16 levels[5] = {r.pitch_scale, r.volume, r.pan, r.dry, r.effect};
  for (int i = 0; i < 5; ++i) out.patch16(at + 30 + 2 * i, static_cast<u16>(levels[i]));
  out.patch32(at + 40, r.envelope1);
  out.patch32(at + 44, r.envelope2);
  out.patch8(at + 48, r.curve);
  out.patch8(at + 49, r.unit_byte);
  out.patch8(at + 50, r.bend_down);
  out.patch8(at + 51, r.bend_up);
  out.patch32(at + 52, r.wave);
}

void write_regions(ByteWriter& out, const ZqvdImage& image) {
  if (image.region_sets.empty()) return;
  ChunkWriter rgnd(out, "RGND", 0, static_cast<u32>(image.region_sets.size()), 8);
  for (std::size_t n = 0; n < image.region_sets.size(); ++n) {
    const std::vector<ZqvdRegion>& set = image.region_sets[n];
    std::vector<u32> names;
    for (const ZqvdRegion& r : set) names.push_back(rgnd.text(r.name));
    const u32 first = rgnd.aligned();
    for (std::size_t k = 0; k < set.size(); ++k) write_region(out, set[k], names[k]);
    out.patch32(rgnd.entry(8 * n), static_cast<u32>(set.size()));
    out.patch32(rgnd.entry(8 * n + 4), set.empty() ? 0 : first);
  }
  rgnd.finish();
}

// The name goes out before the record because the events must follow the 20-byte record head
// directly. Events can have any length, so whatever comes next has to call `aligned` first.
u32 write_sequence(ChunkWriter& chunk, const ZqvdSequence& sequence) {
  ByteWriter& out = chunk.out();
  const u32 name = chunk.text(sequence.name);
  const u32 at = chunk.aligned();
  out.u32_(sequence.flags);
  out.u32_(name);
  out.u16_(static_cast<u16>(sequence.format));
  out.u16_(static_cast<u16>(sequence.division));
  out.u32_(0);
  out.u32_(static_cast<u32>(sequence.events.size()));
  out.bytes(sequence.events);
  return at;
}

void write_sequences(ByteWriter& out, const ZqvdImage& image) {
  if (image.sequence_sets.empty()) return;
  ChunkWriter seqd(out, "SEQD", 0, static_cast<u32>(image.sequence_sets.size()), 4);
  for (std::size_t n = 0; n < image.sequence_sets.size(); ++n) {
    const ZqvdSequenceSet& set = image.sequence_sets[n];
    if (!set.present) continue;
    std::vector<u32> records;
    // An absent sequence keeps its place with offset 0, so later ones keep their index. A present
    // set without sequences still gets a head, with count 0.
    for (const ZqvdSequence& s : set.sequences) records.push_back(s.present ? write_sequence(seqd, s) : 0);
    const u32 head = seqd.aligned();
    out.u32_(0);
    out.u32_(static_cast<u32>(set.sequences.size()));
    for (u32 record : records) out.u32_(record);
    out.patch32(seqd.entry(4 * n), head);
  }
  seqd.finish();
}

void write_names(ByteWriter& out, const ZqvdImage& image) {
  if (image.names.empty() && !image.shared_list) return;
  std::vector<ZqvdName> names = image.names;
  std::stable_sort(names.begin(), names.end(),
                   [](const ZqvdName& a, const ZqvdName& b) { return std::strcmp(a.name.c_str(), b.name.c_str()) < 0; });
  const bool own = std::any_of(names.begin(), names.end(), [](const ZqvdName& n) { return !n.attributes.empty(); });
  const u32 flags = (own ? 1u : 0u) | (image.shared_list ? 2u : 0u);
  ChunkWriter chunk(out, "NAME", flags, static_cast<u32>(names.size()), 8);
  // No entry points at the shared list; it lies right behind the entry table, so it must be the
  // first thing in the pool.
  if (image.shared_list) {
    chunk.bytes(image.shared_attributes);
    out.u8_(kListEnd);
  }
  for (std::size_t n = 0; n < names.size(); ++n) {
    out.patch32(chunk.entry(8 * n), names[n].code);
    out.patch32(chunk.entry(8 * n + 4), chunk.text(names[n].name, false));
    // One flag covers the whole chunk, so a list on one name means a list on each: a name without
    // attributes gets just the end byte. The list starts right after the name's 0 byte, so nothing
    // may be aligned in between.
    if (!own) continue;
    chunk.bytes(names[n].attributes);
    out.u8_(kListEnd);
  }
  chunk.finish();
}

void write_word_table(ByteWriter& out, const char* tag, const std::vector<u32>& words) {
  if (words.empty()) return;
  ChunkWriter chunk(out, tag, 0, static_cast<u32>(words.size()), 4);
  for (std::size_t n = 0; n < words.size(); ++n) out.patch32(chunk.entry(4 * n), words[n]);
  chunk.finish();
}

void write_confs(ByteWriter& out, const ZqvdImage& image) {
  if (image.conf_texts.empty()) return;
  ChunkWriter chunk(out, "CONF", 0, static_cast<u32>(image.conf_texts.size()), 8);
  for (std::size_t n = 0; n < image.conf_texts.size(); ++n)
    out.patch32(chunk.entry(8 * n + 4), chunk.text(image.conf_texts[n]));
  chunk.finish();
}

void write_tunes(ByteWriter& out, const ZqvdImage& image) {
  if (image.tunes.empty()) return;
  ChunkWriter chunk(out, "TUNE", 0, static_cast<u32>(image.tunes.size()), 32);
  for (std::size_t n = 0; n < image.tunes.size(); ++n) {
    std::vector<std::pair<std::string, u8>> entries = image.tunes[n].entries;
    std::sort(entries.begin(), entries.end());
    const u32 owner = chunk.text(image.tunes[n].owner, false);
    std::vector<u32> names;
    for (const auto& e : entries) names.push_back(chunk.text(e.first, false));
    // Two parallel arrays follow the texts: aligned name offsets, then one value byte per name in
    // the same sorted order, which needs no alignment.
    const u32 name_array = chunk.aligned();
    for (u32 name : names) out.u32_(name);
    const u32 values = static_cast<u32>(out.size());
    for (const auto& e : entries) out.u8_(e.second);
    const std::size_t at = chunk.entry(32 * n);
    out.patch32(at + 4, owner);
    out.patch32(at + 8, image.tunes[n].kind);
    out.patch32(at + 12, static_cast<u32>(image.tunes[n].fallback));
    out.patch32(at + 20, static_cast<u32>(entries.size()));
    out.patch32(at + 24, name_array);
    out.patch32(at + 28, values);
  }
  chunk.finish();
}

}  // namespace

u32 name_code(u32 kind, u32 index, u32 entry) {
  // Kinds 1 and 2 carry a 12-bit index and a 16-bit entry: name_code(1, 3, 5) is 0x10030005. Other
  // kinds drop `entry`: name_code(3, 5) is 0x30000005. `kind` itself is not masked and must fit
  // four bits.
  if (kind == 1 || kind == 2) return kind << 28 | (index & 0xfff) << 16 | (entry & 0xffff);
  return kind << 28 | (index & 0xffff);
}

// The value goes out in seven-bit groups, highest first, without continuation bits; it runs until
// a byte with the top bit set, the next code or the list end. 480 gives 03 60 after the code byte,
// and 0 gives one 00. Code 0 would equal the list end, so codes start at 1.
std::vector<u8> attr_number(int code, u32 value) {
  std::vector<u8> bytes{static_cast<u8>(0x80 | code)};
  std::vector<u8> groups;
  do {
    groups.push_back(static_cast<u8>(value & 0x7f));
    value >>= 7;
  } while (value != 0);
  bytes.insert(bytes.end(), groups.rbegin(), groups.rend());
  return bytes;
}

// A 0 byte ends the text, not a set top bit, so it may hold bytes from 0x80 up but no 0.
std::vector<u8> attr_text(const std::string& text) {
  std::vector<u8> bytes;
  bytes.reserve(text.size() + 2);
  bytes.push_back(0x84);
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

std::vector<u8> attrs(std::initializer_list<std::vector<u8>> entries) {
  std::vector<u8> bytes;
  for (const std::vector<u8>& e : entries) bytes.insert(bytes.end(), e.begin(), e.end());
  return bytes;
}

std::vector<u8> write_zqvd(const ZqvdImage& image) {
  ByteWriter out;
  for (char c : std::string("ZQVD")) out.u8_(static_cast<u8>(c));
  out.zeros(12);
  write_regions(out, image);
  write_waves(out, image);
  write_sequences(out, image);
  write_names(out, image);
  write_word_table(out, "ADSR", image.envelopes);
  write_confs(out, image);
  write_tunes(out, image);
  for (const ZqvdChunk& raw : image.raw_chunks) {
    // Short tags are filled with spaces and longer ones cut to four bytes; the data is written
    // without padding.
    for (int i = 0; i < 4; ++i) out.u8_(static_cast<u8>(i < static_cast<int>(raw.tag.size()) ? raw.tag[i] : ' '));
    out.u32_(static_cast<u32>(raw.data.size()));
    out.bytes(raw.data);
  }
  if (!image.name.empty()) {
    // The resource's own name in a chunk of its own, which no lookup asks for.
    ChunkWriter chunk(out, "RNAM", 0, 0, 0);
    out.patch32(4, chunk.text(image.name));
    chunk.finish();
  }
  out.align(16);
  const u32 header = static_cast<u32>(out.size());
  // The word at 8 is the length of header and chunks, which is also where an inline body begins.
  // The top bit of the next word marks an inline body, so the size must stay below 0x80000000; a
  // body that is not inline has its size stored but is not written.
  out.patch32(8, header);
  out.patch32(12, static_cast<u32>(image.body.size()) | (image.inline_body ? 0x80000000u : 0u));
  if (image.inline_body) out.bytes(image.body);
  return out.take();
}

// Starts behind the 16-byte header and steps by 8 plus each stated size. The result points at the
// chunk's first word, so a table's entries begin 8 bytes further on. Four tag bytes are compared,
// so a short raw tag must be asked for with its filling spaces.
long zqvd_chunk_offset(const std::vector<u8>& image, const std::string& tag) {
  auto word = [&](std::size_t at) {
    return static_cast<u32>(image[at] | image[at + 1] << 8 | image[at + 2] << 16 | static_cast<u32>(image[at + 3]) << 24);
  };
  if (image.size() < 16) return -1;
  const std::size_t end = std::min<std::size_t>(word(8), image.size());
  for (std::size_t at = 16; at + 8 <= end; at += 8 + word(at + 4))
    if (std::memcmp(&image[at], tag.data(), 4) == 0) return static_cast<long>(at + 8);
  return -1;
}

}  // namespace talvok::sound_writer
