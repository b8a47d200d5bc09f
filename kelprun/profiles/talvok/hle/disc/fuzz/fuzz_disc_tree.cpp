// Feeds malformed images to the disc tree. The first byte picks how the input becomes an image:
// raw bytes from sector 16 on behind 16 empty sectors, or byte patches laid over a small disc of
// nested folders, so the fuzzer reaches the directory records without first finding a volume.
// Each image is opened in memory, walked with fixed and fuzzed paths, and every found node's
// time converted as the stat call does; the paths' own text goes through resolve_disc_path.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "talvok/disc/disc_image.h"
#include "talvok/disc/disc_path.h"
#include "talvok/disc/disc_time.h"
#include "talvok/disc_writer/iso_writer.h"

namespace {

const std::string& small_disc() {
  static const std::string image = [] {
    talvok::disc_writer::IsoWriter iso;
    iso.add_file("PSP_GAME/PARAM.SFO", "PSF");
    iso.add_file("PSP_GAME/USRDIR/data/fpack/sector.lst", std::string(3000, 's'));
    iso.add_file("PSP_GAME/USRDIR/data/a.bin", "a");
    iso.add_file("UMD_DATA.BIN", "QXRV");
    return iso.build();
  }();
  return image;
}

// Patches of three bytes each: a 16-bit position (modulo the image size) and the new byte.
std::string patched_disc(const std::uint8_t*& data, std::size_t& size) {
  std::string image = small_disc();
  std::size_t patches = size >= 1 ? data[0] % 32 : 0;
  if (size >= 1) {
    ++data;
    --size;
  }
  for (; patches > 0 && size >= 3; --patches, data += 3, size -= 3) {
    const std::size_t at = (static_cast<std::size_t>(data[0]) | static_cast<std::size_t>(data[1]) << 8) * 2 % image.size();
    image[at] = static_cast<char>(data[2]);
  }
  return image;
}

void look_up(talvok::DiscImage& image, std::string_view guest_path) {
  const talvok::DiscPath path = talvok::resolve_disc_path(guest_path);
  if (!path.error.empty() && !path.components.empty()) std::abort();
  if (!path.error.empty()) return;
  const talvok::IsoEntry* entry = image.find_iso_entry(path.components);
  if (entry == nullptr) return;
  if (!entry->is_directory && image.size() != talvok::ImageSource::kUnknownSize &&
      static_cast<kelprun::u64>(entry->extent) * 2048 + entry->size > image.size() &&
      entry->size != 0) {
    std::abort();  // a file's size never reaches past the image
  }
  const talvok::GuestDateTime date = talvok::guest_date_time(entry->time);
  if (entry->time != 0 && (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31 ||
                           date.hour > 23 || date.minute > 59 || date.second > 59)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool raw = data[0] % 2 == 0;
  ++data;
  --size;
  std::string image;
  if (raw) {
    image.assign(0x8000, '\0');
    const std::size_t take = size / 2;
    image.append(reinterpret_cast<const char*>(data), take);
    data += take;
    size -= take;
  } else {
    image = patched_disc(data, size);
  }
  talvok::DiscImage disc(talvok::memory_image(std::move(image)), "fuzz.iso");
  if (!disc.open()) return 0;
  for (const char* path : {"disc0:/PSP_GAME/USRDIR/data/fpack/sector.lst", "data/a.bin",
                           "disc0:/UMD_DATA.BIN", "disc0:/PSP_GAME/PARAM.SFO", "disc0:/"}) {
    look_up(disc, path);
    std::string error;
    (void)talvok::read_disc_file(disc, path, error);
  }
  look_up(disc, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
