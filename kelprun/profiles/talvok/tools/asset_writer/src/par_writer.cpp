/*
 * Builds the sections of a particle file and the container that holds them. The section writers
 * each start a fresh ByteWriter, so their table offsets count from the start of the section and
 * stay valid wherever write_par places it. Tables of optional records go through put_table, which
 * reserves the offsets, appends the records that exist and patches their places in.
 */
#include "talvok/asset_writer/par_writer.h"

#include <bit>

#include "talvok/asset_writer/byte_writer.h"

namespace talvok::asset_writer {

namespace {

constexpr std::size_t kNameBytes = 8;

void put_float(ByteWriter& out, float value) { out.u32_(std::bit_cast<u32>(value)); }

void put_def(ByteWriter& out, const ParDef& d) {
  out.u16_(d.kind);
  out.u16_(d.group);
  out.u16_(d.emitter_life);
  out.u16_(d.particle_life);
  out.u32_(d.flags);
  put_float(out, d.gravity);
  put_float(out, d.drag);
  for (const float v : d.direction) put_float(out, v);
  put_float(out, d.radius);
  put_float(out, d.spread);
  put_float(out, d.rate);
  put_float(out, d.size);
  for (const float v : d.shape) put_float(out, v);
  // The program has any length, so the padding after it lets the next definition start on a
  // multiple of four.
  out.bytes(d.program);
  out.align(4);
}

// A group is always 28 bytes: 4 + 4 + 14 + 2 + 4.
void put_group(ByteWriter& out, const ParGroup& g) {
  out.u32_(g.cells);
  out.u32_(g.env_colour);
  out.zeros(14);
  out.u16_(g.flagged);
  out.u32_(0);  // the texture, found at relocation
}

// A table of offsets (0 for a missing record) followed by the records, written by `put`.
template <typename T, typename Put>
void put_table(ByteWriter& out, const std::vector<std::optional<T>>& records, Put put) {
  const std::size_t table = out.size();
  out.zeros(4 * records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Callers write at least one word before the table, so a real record can't have offset 0 and
    // be taken for a missing one.
    if (!records[i]) continue;
    out.patch32(table + 4 * i, static_cast<u32>(out.size()));
    put(out, *records[i]);
  }
}

}  // namespace

std::vector<u8> write_ptl_section(const ParPtl& ptl) {
  ByteWriter out;
  out.u16_(ptl.layout);
  out.u16_(ptl.slot);
  // This word moves the offset table: it starts at byte 8 for layout 0 and at byte 12 otherwise.
  if (ptl.layout != 0) out.u32_(ptl.first);
  out.u32_(static_cast<u32>(ptl.defs.size()));
  put_table(out, ptl.defs, put_def);
  return out.take();
}

std::vector<u8> write_txg_section(const std::vector<std::optional<ParGroup>>& groups) {
  ByteWriter out;
  out.u32_(static_cast<u32>(groups.size()));
  put_table(out, groups, put_group);
  return out.take();
}

std::vector<u8> write_ref_section(const std::vector<u32>& definitions) {
  ByteWriter out;
  for (const u32 d : definitions) out.u32_(d);
  return out.take();
}

std::vector<u8> write_par(const std::vector<ParSection>& sections) {
  ByteWriter out;
  out.u32_(static_cast<u32>(sections.size()));
  out.zeros(12);
  for (const ParSection& s : sections) {
    out.u32_(0);
    // The size leaves out the padding after the data: a 20-byte body is stored as 20 and followed
    // by 12 bytes.
    out.u32_(static_cast<u32>(s.data.size()));
    std::string name = s.name;
    // Longer names are cut to eight bytes and shorter ones filled with zeros, which keeps the
    // section head at 16 bytes.
    name.resize(kNameBytes, '\0');
    for (const char c : name) out.u8_(static_cast<u8>(c));
    out.bytes(s.data);
    out.align(16);
  }
  return out.take();
}

std::vector<u8> write_extra_table(const std::vector<std::optional<std::vector<u32>>>& groups) {
  ByteWriter out;
  out.u32_(0);
  // A group that is present but empty still gets an offset, leading to a count of 0, unlike a
  // missing group.
  put_table(out, groups, [](ByteWriter& o, const std::vector<u32>& offsets) {
    o.u32_(static_cast<u32>(offsets.size()));
    for (const u32 offset : offsets) o.u32_(offset);
  });
  return out.take();
}

std::vector<u8> write_batch_specs(const std::vector<std::pair<kelprun::i32, u32>>& specs) {
  ByteWriter out;
  for (const auto& [capacity, flags] : specs) {
    out.u32_(static_cast<u32>(capacity));
    out.u32_(flags);
  }
  return out.take();
}

}  // namespace talvok::asset_writer
