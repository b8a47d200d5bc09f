/*
 * Collects files by path and lays them out as an ISO 9660 image. A build turns the paths into a
 * tree of nodes, numbers the directories breadth first, gives sectors to the directories and then
 * to the files, and only then writes the bytes, since records and path tables quote those sectors.
 * Sectors 16 to 19 hold the two descriptors and the two path tables, and directories start at 20.
 * For the game's sector list the whole build runs twice, first to learn the positions and then
 * with the list filled in.
 */
#include "talvok/disc_writer/iso_writer.h"

#include "talvok/disc_writer/sector_list.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace talvok::disc_writer {
namespace {

constexpr std::size_t kSector = 2048;
constexpr std::uint32_t kFirstDirectorySector = 20;  // after the descriptors (16, 17) and path tables (18, 19)

// Recorded 2006-12-31 23:59:59 at UTC+9, the same date in every image so builds are reproducible.
constexpr unsigned char kRecordDate[7] = {106, 12, 31, 23, 59, 59, 36};
// Sixteen digits down to hundredths of a second; the zone byte that follows them on disc comes
// from kRecordDate.
constexpr const char kVolumeDate[] = "2006123123595900";

// One file or folder of the tree. The parent's map holds a folder under its plain name and a file
// under its name with ";1", so the map order is that of the identifiers on disc.
struct Node {
  std::string name;  // identifier without version; empty for the root
  bool is_directory = false;
  std::string data;                       // files
  std::map<std::string, Node> children;   // directories, sorted by identifier
  std::size_t parent_index = 0;           // 1-based, path table order
  std::uint32_t extent = 0;
  std::uint32_t size = 0;
};

void put_le(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void put_be(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * (bytes - 1 - i))) & 0xFF);
}

// ISO 9660 stores many numbers in both byte orders, little-endian first: 1 in two bytes each is
// 00000001 reversed per half, that is 01 00 00 01.
void put_both(std::string& out, std::size_t at, std::uint32_t value, int bytes) {
  put_le(out, at, value, bytes);
  put_be(out, at + bytes, value, bytes);
}

// Pads with spaces or cuts to exactly `width`, so the fields behind it do not move.
void put_text(std::string& out, std::size_t at, std::size_t width, const std::string& text) {
  out.replace(at, width, (text + std::string(width, ' ')).substr(0, width));
}

std::string identifier_of(const Node& node) { return node.is_directory ? node.name : node.name + ";1"; }

std::string directory_record(const std::string& identifier, const Node& target) {
  // Records need an even length, so a pad byte follows an identifier of even length: "DATA" gives
  // 33 + 4 + 1 = 38, "A.BIN;1" gives 33 + 7 = 40.
  const std::size_t length = 33 + identifier.size() + (identifier.size() % 2 == 0 ? 1 : 0);
  std::string record(length, '\0');
  record[0] = static_cast<char>(length);
  put_both(record, 2, target.extent, 4);
  put_both(record, 10, target.size, 4);
  for (int i = 0; i < 7; ++i) record[18 + i] = static_cast<char>(kRecordDate[i]);
  // Flag value 2 marks a directory.
  record[25] = target.is_directory ? 2 : 0;
  put_both(record, 28, 1, 2);
  record[32] = static_cast<char>(identifier.size());
  record.replace(33, identifier.size(), identifier);
  return record;
}

// The directory's records packed into sectors; a record never crosses a sector boundary.
std::string directory_bytes(const Node& dir, const Node& parent) {
  std::string bytes;
  std::size_t used_in_sector = 0;
  // With 2030 bytes used, a 40-byte record does not fit: 18 zeros fill the sector and the record
  // opens the next one.
  auto append = [&](const std::string& record) {
    if (used_in_sector + record.size() > kSector) {
      bytes.append(kSector - used_in_sector, '\0');
      used_in_sector = 0;
    }
    bytes += record;
    used_in_sector += record.size();
  };
  // ISO 9660 wants the directory itself (identifier byte 0) and its parent (byte 1) ahead of the
  // children.
  append(directory_record(std::string(1, '\0'), dir));
  append(directory_record(std::string(1, '\1'), parent));
  for (const auto& [name, child] : dir.children) append(directory_record(identifier_of(child), child));
  bytes.append((kSector - bytes.size() % kSector) % kSector, '\0');
  return bytes;
}

// Rounds up: 1 byte takes one sector, 2049 take two. An empty file takes none, so the next file
// starts at the same sector.
std::uint32_t sectors_for(std::size_t bytes) { return static_cast<std::uint32_t>((bytes + kSector - 1) / kSector); }

// Directories in breadth-first order, as the path tables list them.
std::vector<Node*> directories_in_order(Node& root) {
  // The vector is both result and queue. It grows during the walk, so the loop uses an index; the
  // node pointers stay valid because std::map does not move its elements.
  std::vector<Node*> order{&root};
  root.parent_index = 1;
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (auto& [name, child] : order[i]->children) {
      if (!child.is_directory) continue;
      child.parent_index = i + 1;
      order.push_back(&child);
    }
  }
  return order;
}

std::string path_table(const std::vector<Node*>& dirs, bool big_endian) {
  std::string table;
  for (const Node* dir : dirs) {
    // The root has no name and is entered as a single zero byte, which makes its entry 8 + 1 + 1 =
    // 10 bytes.
    const std::string id = dir->name.empty() ? std::string(1, '\0') : dir->name;
    std::string entry(8 + id.size() + id.size() % 2, '\0');
    entry[0] = static_cast<char>(id.size());
    (big_endian ? put_be : put_le)(entry, 2, dir->extent, 4);
    (big_endian ? put_be : put_le)(entry, 6, dir->parent_index, 2);
    entry.replace(8, id.size(), id);
    table += entry;
  }
  // Each table has just one sector reserved, with the next structure right behind it.
  if (table.size() > kSector) throw std::length_error("path table larger than one sector");
  return table;
}

std::string primary_volume(const Node& root, std::uint32_t total_sectors, std::size_t path_table_size) {
  std::string pvd(kSector, '\0');
  pvd[0] = 1;
  pvd.replace(1, 5, "CD001");
  pvd[6] = 1;
  put_text(pvd, 8, 32, "PSP GAME");
  put_text(pvd, 40, 32, "TALVOK7");
  put_both(pvd, 80, total_sectors, 4);
  put_both(pvd, 120, 1, 2);
  put_both(pvd, 124, 1, 2);
  put_both(pvd, 128, kSector, 2);
  put_both(pvd, 132, static_cast<std::uint32_t>(path_table_size), 4);
  // These sector numbers must match where build() puts the little-endian and big-endian tables.
  put_le(pvd, 140, 18, 4);
  put_be(pvd, 148, 19, 4);
  // The root's record has a one-byte identifier and so fills the 34-byte field exactly.
  pvd.replace(156, 34, directory_record(std::string(1, '\0'), root));
  for (std::size_t at : {190, 318, 446, 574}) put_text(pvd, at, 128, "");
  for (std::size_t at : {702, 739, 776}) put_text(pvd, at, 37, "");
  for (std::size_t at : {813, 830}) {
    pvd.replace(at, 16, kVolumeDate);
    pvd[at + 16] = static_cast<char>(kRecordDate[6]);
  }
  // Sixteen '0' digits and a zero zone byte mean that no date is given.
  for (std::size_t at : {847, 864}) pvd.replace(at, 16, std::string(16, '0'));
  pvd[881] = 1;
  return pvd;
}

std::string terminator() {
  std::string sector(kSector, '\0');
  sector[0] = static_cast<char>(255);
  sector.replace(1, 5, "CD001");
  sector[6] = 1;
  return sector;
}

// Returns the existing folder when an earlier path has already made it, so files with a common
// prefix share one node.
Node& child_directory(Node& parent, const std::string& name) {
  Node& child = parent.children[name];
  child.name = name;
  child.is_directory = true;
  return child;
}

}  // namespace

// Adding a path again replaces its bytes.
void IsoWriter::add_file(const std::string& path, std::string bytes) { files_[path] = std::move(bytes); }

std::string IsoWriter::build() const {
  std::map<std::string, FileExtent> extents;
  return build(extents);
}

std::string IsoWriter::build_with_sector_list(const std::vector<std::string>& listed) const {
  // Works on a copy, so the list does not become part of this writer's files.
  IsoWriter with_list = *this;
  std::vector<SectorListEntry> entries(listed.size());
  // The list's size does not depend on its contents, so a first build with a blank list
  // places every file where the final one does.
  with_list.add_file(kSectorListPath, write_sector_list(entries));
  std::map<std::string, FileExtent> extents;
  with_list.build(extents);
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const auto found = extents.find(listed[i]);
    // A listed path must match the path of an added file exactly.
    if (found == extents.end()) throw std::invalid_argument("not on the disc: " + listed[i]);
    entries[i] = {"disc0:/" + listed[i], found->second.sector, found->second.size};
  }
  with_list.add_file(kSectorListPath, write_sector_list(entries));
  return with_list.build();
}

// Leaves the stored files untouched and refills `extents` from scratch.
std::string IsoWriter::build(std::map<std::string, FileExtent>& extents) const {
  Node root;
  root.is_directory = true;
  for (const auto& [path, bytes] : files_) {
    Node* dir = &root;
    std::size_t start = 0;
    for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
      dir = &child_directory(*dir, path.substr(start, slash - start));
    }
    const std::string name = path.substr(start);
    Node& file = dir->children[name + ";1"];
    file.name = name;
    file.data = bytes;
    file.size = static_cast<std::uint32_t>(bytes.size());
  }

  std::vector<Node*> dirs = directories_in_order(root);
  std::uint32_t next = kFirstDirectorySector;
  for (Node* dir : dirs) {
    dir->extent = next;
    // The directory stands in for its parent here because only the length matters: it depends on
    // the identifiers, not on sectors that are still unassigned.
    dir->size = static_cast<std::uint32_t>(directory_bytes(*dir, *dir).size());
    next += sectors_for(dir->size);
  }
  // Files follow all directories, grouped by folder. With only a one-sector root at 20, a
  // 3000-byte file takes sectors 21 and 22 and the next file starts at 23.
  for (Node* dir : dirs) {
    for (auto& [name, child] : dir->children) {
      if (child.is_directory) continue;
      child.extent = next;
      next += sectors_for(child.size);
    }
  }

  extents.clear();
  for (const auto& [path, bytes] : files_) {
    const Node* node = &root;
    std::size_t start = 0;
    for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
      node = &node->children.at(path.substr(start, slash - start));
    }
    const Node& file = node->children.at(path.substr(start) + ";1");
    extents[path] = FileExtent{file.extent, file.size};
  }

  const std::string l_table = path_table(dirs, false);
  // `next` is now one past the last used sector, hence the image's sector count. Whatever is not
  // written below stays zero, including sectors 0 to 15 and the tail of each file's last sector.
  std::string image(std::size_t{next} * kSector, '\0');
  image.replace(16 * kSector, kSector, primary_volume(root, next, l_table.size()));
  image.replace(17 * kSector, kSector, terminator());
  image.replace(18 * kSector, l_table.size(), l_table);
  image.replace(19 * kSector, l_table.size(), path_table(dirs, true));
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    // The root is its own parent; for the others the 1-based index is turned back into a position
    // in `dirs`.
    const Node& parent = i == 0 ? root : *dirs[dirs[i]->parent_index - 1];
    const std::string bytes = directory_bytes(*dirs[i], parent);
    image.replace(std::size_t{dirs[i]->extent} * kSector, bytes.size(), bytes);
    for (const auto& [name, child] : dirs[i]->children) {
      if (!child.is_directory) image.replace(std::size_t{child.extent} * kSector, child.data.size(), child.data);
    }
  }
  return image;
}

}  // namespace talvok::disc_writer
