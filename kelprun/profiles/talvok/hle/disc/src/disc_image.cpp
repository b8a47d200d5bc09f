/*
 * Opens an ISO 9660 image once and answers path lookups from a directory tree that grows as
 * lookups reach new directories. open() must succeed first, because it sets the size that bounds
 * reads and the root's extent. find_iso_entry then calls read_directory for each directory it
 * passes, and the free functions at the end combine path resolving, opening, lookup and reading.
 * Image bytes are fetched through read_image_bytes, which does the range check.
 */
#include "talvok/disc/disc_image.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "talvok/disc/disc_path.h"
#include "talvok/disc/disc_time.h"
#include "talvok/disc/iso9660.h"

namespace talvok {

using iso9660::kSectorSize;

namespace {

// Place of the 7-byte date in a directory record; it ends at byte 25, inside the 33-byte head that
// a valid record has in full.
constexpr std::size_t kDateOffset = 18;

}  // namespace

// name_ is built from path_, not from the moved-from parameter; this relies on path_ being
// declared first.
DiscImage::DiscImage(std::filesystem::path path) : path_(std::move(path)), name_(path_.string()) {
  // Without this, find_iso_entry would refuse the first component of any path.
  root_.is_directory = true;
}

DiscImage::DiscImage(std::unique_ptr<ImageSource> source, std::string name)
    : name_(std::move(name)), source_(std::move(source)) {
  root_.is_directory = true;
}

bool DiscImage::open() {
  // The error text doubles as the stored result, so each failure below has to set it.
  if (open_attempted_) return open_error_.empty();
  open_attempted_ = true;
  if (!source_) {
    if (path_.empty()) {
      open_error_ = "no disc image given; pass the ISO as the second argument";
      return false;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(path_, error)) {
      open_error_ = "disc image " + name_ + " is not a file";
      return false;
    }
    source_ = open_image_file(path_);
  }
  const std::string no_volume = "disc image " + name_ + " has no ISO9660 volume descriptor";
  if (!source_) {
    open_error_ = no_volume;
    return false;
  }
  // Must come before the descriptor read: while size_ is 0, read_image_bytes refuses every
  // non-empty range.
  size_ = source_->size();
  std::array<u8, kSectorSize> descriptor{};
  const auto volume = read_image_bytes(iso9660::kPrimaryVolumeOffset, descriptor)
                          ? iso9660::parse_primary_volume(descriptor)
                          : std::nullopt;
  if (!volume) {
    open_error_ = no_volume;
    return false;
  }
  root_.extent = volume->root_extent;
  root_.size = volume->root_size;
  return true;
}

bool DiscImage::read_image_bytes(u64 offset, std::span<u8> out) {
  // Subtracting after the offset check avoids the overflow that offset + out.size() could hit.
  // With 100000 bytes and offset 98000, 2000 are left, so a 2048-byte read is refused.
  if (!source_ || offset > size_ || size_ - offset < out.size()) return false;
  return source_->read(offset, out);
}

void DiscImage::read_directory_sector(IsoEntry& entry, std::span<const u8> sector,
                                      bool& malformed) {
  std::size_t offset = 0;
  iso9660::DirectoryRecord record;
  while (true) {
    const auto status = iso9660::read_directory_record(sector, offset, record);
    if (status == iso9660::RecordStatus::kEnd) return;
    if (status == iso9660::RecordStatus::kMalformed) {
      malformed = true;
      return;
    }
    const std::string_view id = record.identifier;
    // The directory's own record and its parent's carry the one-byte identifiers 0 and 1. Keeping
    // them would add entries that are no real children.
    const bool self_or_parent = id.size() == 1 && (id[0] == '\0' || id[0] == '\1' || id[0] == '.');
    if (!self_or_parent) {
      IsoEntry child;
      child.name = iso9660::record_name(id);
      child.is_directory = record.is_directory;
      child.extent = record.extent;
      child.size = record.data_length;
      child.time = record_time(sector.subspan(offset + kDateOffset).first<7>());
      if (!child.is_directory) {
        const u64 start = static_cast<u64>(child.extent) * kSectorSize;
        // Cuts a file at the image's end: extent 100 starts at 204800, so in an image of 206000
        // bytes a recorded size of 4096 becomes 1200. Directories keep their recorded size.
        child.size = start < size_ ? std::min(child.size, size_ - start) : 0;
      }
      entry.children.push_back(std::move(child));
    }
    offset += record.length;
  }
}

void DiscImage::read_directory(IsoEntry& entry) {
  if (entry.children_read) return;
  // Set before reading, so a directory that fails partway is not read again and its children are
  // not appended twice.
  entry.children_read = true;
  // Rounds up, so a size of 2049 bytes takes two sectors.
  const u64 sectors = (entry.size + kSectorSize - 1) / kSectorSize;
  std::array<u8, kSectorSize> sector{};
  for (u64 k = 0; k < sectors; ++k) {
    if (!read_image_bytes((entry.extent + k) * kSectorSize, sector)) break;
    bool malformed = false;
    read_directory_sector(entry, sector, malformed);
    // Only a malformed record ends the directory; a zero length byte ends just its sector, and the
    // next one is still read.
    if (malformed) break;
  }
  entry.by_name.resize(entry.children.size());
  for (u32 i = 0; i < entry.by_name.size(); ++i) entry.by_name[i] = i;
  // Sorting indices leaves children in record order, and the stable sort keeps equal names in that
  // order too.
  std::stable_sort(entry.by_name.begin(), entry.by_name.end(), [&](u32 a, u32 b) {
    return entry.children[a].name < entry.children[b].name;
  });
}

IsoEntry* DiscImage::find_iso_entry(std::span<const std::string> components) {
  IsoEntry* node = &root_;
  for (const std::string& component : components) {
    if (!node->is_directory) return nullptr;
    read_directory(*node);
    // lower_bound lands on the first of equal names, so with duplicates the earliest record wins.
    // It needs the same byte-wise order that by_name was sorted in.
    const auto found = std::lower_bound(
        node->by_name.begin(), node->by_name.end(), component,
        [&](u32 index, const std::string& name) { return node->children[index].name < name; });
    if (found == node->by_name.end() || node->children[*found].name != component) return nullptr;
    // The pointer stays good during later lookups because a directory's children are appended only
    // once.
    node = &node->children[*found];
  }
  return node;
}

std::optional<std::vector<u8>> read_disc_file(DiscImage& image, std::string_view guest_path,
                                              std::string& error) {
  error.clear();
  const DiscPath path = resolve_disc_path(guest_path);
  if (!path.error.empty()) {
    error = path.error;
    return std::nullopt;
  }
  if (!image.open()) {
    error = image.open_error();
    return std::nullopt;
  }
  const IsoEntry* entry = image.find_iso_entry(path.components);
  // The error stays empty here, which is how callers tell a missing file or a directory from a
  // failure.
  if (entry == nullptr || entry->is_directory) return std::nullopt;
  std::vector<u8> bytes(entry->size);
  // An empty file reads as empty even where its extent lies past the image's end.
  if (!bytes.empty() && !image.read_image_bytes(static_cast<u64>(entry->extent) * kSectorSize, bytes)) {
    error = "disc image read failed";
    return std::nullopt;
  }
  return bytes;
}

std::optional<u64> disc_file_size(DiscImage& image, std::string_view guest_path) {
  const DiscPath path = resolve_disc_path(guest_path);
  if (!path.error.empty() || !image.open()) return std::nullopt;
  const IsoEntry* entry = image.find_iso_entry(path.components);
  if (entry == nullptr || entry->is_directory) return std::nullopt;
  // This is the size after cutting at the image's end, the same count read_disc_file returns.
  return entry->size;
}

}  // namespace talvok
