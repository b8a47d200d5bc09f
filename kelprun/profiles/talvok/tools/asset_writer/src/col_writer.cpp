/*
 * Writes a .col file front to back: counts, a size placeholder and zeroed table pointers, then
 * vertex lists, colour lists, mesh records, triangles and part records. The pointers stay zero, so
 * a table's place follows only from the counts before it, and the order of the loops is the
 * format. The size word is filled in last.
 */
#include "talvok/asset_writer/col_writer.h"

#include <bit>
#include <stdexcept>

#include "talvok/asset_writer/byte_writer.h"

namespace talvok::asset_writer {

std::vector<kelprun::u8> write_col(const ColFile& file) {
  ByteWriter w;
  const auto count = [](std::size_t n) { return static_cast<u32>(n); };
  const u32 colour_lists = file.colour_lists ? count(file.colour_lists->size()) : 0;
  w.u32_(file.version);
  w.u32_(count(file.meshes.size()));
  w.u32_(count(file.vertex_lists.size()));
  w.u32_(colour_lists);
  w.u32_(count(file.parts.size()));
  const std::size_t size_at = w.size();
  w.u32_(0);
  w.zeros(16);  // the four table pointers
  // The heads of all lists come before the data of the first: lists of 4 and 6 vertices give 4, 0,
  // 6, 0 and then ten vertices.
  for (const auto& list : file.vertex_lists) w.u32_(count(list.size())), w.u32_(0);
  for (const auto& list : file.vertex_lists)
    for (const auto& v : list)
      for (const float c : v) w.u32_(std::bit_cast<u32>(c));
  if (file.colour_lists) {
    for (const auto& list : *file.colour_lists) w.u32_(count(list.size())), w.u32_(0);
    for (const auto& list : *file.colour_lists)
      for (const u32 c : list) w.u32_(c);
  }
  for (const ColMeshRecord& mesh : file.meshes) {
    w.u32_(count(mesh.triangles.size()));
    w.u32_(static_cast<u32>(mesh.vertex_list));
    w.u32_(static_cast<u32>(mesh.colour_list));
    w.bytes({mesh.carried.begin(), mesh.carried.end()});
    w.u32_(0);
  }
  for (const ColMeshRecord& mesh : file.meshes) {
    for (const ColTriangle& t : mesh.triangles) {
      for (const kelprun::i32 v : t.vertices) w.u32_(static_cast<u32>(v));
      w.u32_(0);
      for (const kelprun::i32 c : t.colours) w.u32_(static_cast<u32>(c));
      w.u32_(0);
      w.zeros(20);  // flags, mesh pointer and normal: the build's
    }
  }
  for (const ColPartRecord& part : file.parts) {
    // 31 characters leave at least one zero in the 32-byte field as terminator.
    if (part.name.size() > 31) throw std::invalid_argument("a .col part name holds at most 31 characters");
    w.u32_(part.flags);
    w.bytes({part.words.begin(), part.words.end()});
    w.u32_(static_cast<u32>(part.mesh));
    w.u32_(part.word_44);
    std::vector<u8> name(32, 0);
    std::copy(part.name.begin(), part.name.end(), name.begin());
    w.bytes(name);
    w.u32_(0);
  }
  if (file.version >= ColFile::kExtraVersion) {
    // Extras follow the last part record without a count; flag 0x20000 is what tells which parts
    // have one.
    for (const ColPartRecord& part : file.parts)
      if ((part.flags & 0x20000) != 0) w.bytes({part.extra.begin(), part.extra.end()});
  }
  // The size covers the whole file, header included, unless image_size overrides it, so this must
  // come after the last write.
  w.patch32(size_at, static_cast<u32>(file.image_size.value_or(static_cast<kelprun::i32>(w.size()))));
  return w.take();
}

}  // namespace talvok::asset_writer
