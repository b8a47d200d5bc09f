/*
 * Classifies an image file by going from cheap checks to deeper ones: the path, the volume
 * descriptor, the length, the product code and finally the version. Each failed step returns at
 * once with its message, so later steps can rely on what earlier ones found. The helpers report
 * failure as empty bytes or text, which lets a missing file on the disc fall through to the next
 * source of the code.
 */
#include "talvok/disc/disc_check.h"

#include <array>
#include <fstream>
#include <system_error>
#include <vector>

#include "talvok/disc/iso9660.h"
#include "talvok/psf/param_sfo.h"

namespace talvok {
namespace {

using kelprun::i64;
using kelprun::u64;
using kelprun::u8;

constexpr u64 kUmdDataPrefix = 10;
// Checked before read_node allocates, since the size comes from the disc's own directory record.
constexpr u64 kMaxParamSfoSize = 0x10000;
constexpr u64 kMegabyte = 1048576;

i64 file_size_or_unknown(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : static_cast<i64>(size);
}

// Empty on a failed read, which the caller treats like a missing file.
std::vector<u8> read_node(std::istream& image, const iso9660::IsoNode& node) {
  std::vector<u8> bytes(node.size);
  if (!iso9660::read_at(image, static_cast<u64>(node.extent) * iso9660::kSectorSize, bytes)) return {};
  return bytes;
}

// The product code at the head of UMD_DATA.BIN, up to its first "|".
std::string umd_data_disc_id(std::istream& image, const iso9660::PrimaryVolume& volume) {
  const auto node = iso9660::find_iso_path(image, volume.root_extent, volume.root_size, "UMD_DATA.BIN");
  if (!node || node->size < kUmdDataPrefix) return {};
  std::array<u8, kUmdDataPrefix> head{};
  if (!iso9660::read_at(image, static_cast<u64>(node->extent) * iso9660::kSectorSize, head)) return {};
  const std::string text(head.begin(), head.end());
  // Without a "|" in the ten bytes, find gives npos and substr keeps them all.
  return text.substr(0, text.find('|'));
}

std::vector<u8> param_sfo(std::istream& image, const iso9660::PrimaryVolume& volume) {
  const auto node =
      iso9660::find_iso_path(image, volume.root_extent, volume.root_size, "PSP_GAME/PARAM.SFO");
  if (!node || node->size > kMaxParamSfoSize) return {};
  return read_node(image, *node);
}

// A 9-character code gains its dash, QXRV52804 becoming QXRV-52804, so that it compares equal to
// kGameDiscId; other lengths pass unchanged.
std::string dashed(std::string id) {
  if (id.size() == 9) return id.substr(0, 4) + "-" + id.substr(4);
  return id;
}

std::string normal_app_version(std::string version) {
  // Drops the leading zero of the five-character form: "01.01" becomes "1.01", the form of
  // kPreferredAppVersion.
  if (version.size() == 5 && version[0] == '0') version.erase(0, 1);
  if (version.empty()) return "1.00";
  return version;
}

}  // namespace

DiscCheck check_disc_image(const std::filesystem::path& path) {
  DiscCheck check;
  check.path = path;
  if (path.empty()) {
    check.message = "no disc image chosen";
    return check;
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    check.message = "file not found";
    return check;
  }
  check.size = file_size_or_unknown(path);
  // From here each early return reports an unusable file; only the last step replaces this state.
  check.state = DiscCheck::kUnusable;

  std::ifstream image(path, std::ios::binary);
  std::array<u8, iso9660::kSectorSize> descriptor{};
  std::optional<iso9660::PrimaryVolume> volume;
  if (image && iso9660::read_at(image, iso9660::kPrimaryVolumeOffset, descriptor)) {
    volume = iso9660::parse_primary_volume(descriptor);
  }
  if (!volume) {
    check.message = "not a disc image (no ISO 9660 volume)";
    return check;
  }

  // Unsigned on purpose: an unknown size (-1) wraps and counts as short.
  const u64 size = static_cast<u64>(check.size);
  const u64 volume_bytes = static_cast<u64>(volume->volume_space_size) * iso9660::kSectorSize;
  // Up to one sector may be missing. A volume of 1000 sectors is 2048000 bytes, so a file of
  // 2045952 passes and one of 2045951 is cut short.
  if (size + iso9660::kSectorSize < volume_bytes) {
    check.message = "cut short: " + std::to_string(size / kMegabyte) + " of " +
                    std::to_string(volume_bytes / kMegabyte) + " MB";
    return check;
  }

  const std::string umd_id = umd_data_disc_id(image, *volume);
  const std::vector<u8> sfo = param_sfo(image, *volume);
  check.disc_id = dashed(read_psf_string(sfo, "DISC_ID"));
  // PARAM.SFO takes precedence; the code from UMD_DATA.BIN stands in only when the former yields
  // none.
  if (check.disc_id.empty()) check.disc_id = umd_id;
  if (check.disc_id.empty()) {
    check.message = "not a PSP game disc (no PARAM.SFO)";
    return check;
  }
  if (check.disc_id != kGameDiscId) {
    check.message = "another game's disc (" + check.disc_id + ")";
    return check;
  }
  check.app_version = normal_app_version(read_psf_string(sfo, "APP_VER"));
  check.state = check.app_version == kPreferredAppVersion ? DiscCheck::kPreferred : DiscCheck::kOtherVersion;
  return check;
}

}  // namespace talvok
