// An art file and guest texture bytes from the fuzzer: the file's hash is set to that of the
// guest bytes its size covers, so that the picture is found; then loaded, searched, switched on
// and off. Switching off always gives the game's bytes back.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "kelprun/runtime.h"
#include "talvok/reskin/reskin.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kelprun::Runtime runtime{0x2000000};
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fuzz_alt_art_" + std::to_string(::getpid()));
  constexpr kelprun::u32 kPixels = 0x08400000, kClut = 0x08410000, kBytes = 4096;
  if (size < 2) return 0;
  // The first two bytes split the input: the art file, then the guest bytes.
  const std::size_t split = std::min<std::size_t>(size, 2 + 1040 + (data[0] | data[1] << 8) % 2048);
  std::vector<kelprun::u8> file(data + 2, data + split), before(kBytes);
  for (std::size_t i = 0; i < before.size(); ++i) {
    before[i] = split + i < size ? data[split + i] : static_cast<kelprun::u8>(i);
    runtime.memory.store8(kPixels + static_cast<kelprun::u32>(i), before[i]);
  }
  if (file.size() >= 16) {
    const std::size_t area = static_cast<std::size_t>(file[4] | file[5] << 8) * (file[6] | file[7] << 8);
    const kelprun::u64 hash = talvok::fnv1a64(before.data(), std::min<std::size_t>(area, kBytes));
    for (int i = 0; i < 8; ++i) file[8 + i] = static_cast<kelprun::u8>(hash >> (8 * i));
  }
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "a.bin", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  std::cout.setstate(std::ios::failbit);
  talvok::load_alt_art(folder);
  for (const bool on : {false, true}) {
    talvok::switch_reskin_art(runtime, on);
    for (const talvok::AltPicture& p : talvok::reskin_state().pictures) {
      bool changed = false;
      const int w = static_cast<int>(p.width), h = static_cast<int>(p.height);
      talvok::reskin_swap(runtime, kPixels, w, h, 5, w, false, kClut, 1, changed);
    }
  }
  talvok::switch_reskin_art(runtime, false);
  talvok::latch_light_frame();
  std::cout.clear();
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (runtime.memory.load8(kPixels + static_cast<kelprun::u32>(i)) != before[i]) std::abort();
  }
  return 0;
}
