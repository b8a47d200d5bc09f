// Art files and guest texture bytes from the fuzzer: loaded, searched and switched both ways;
// switching off always gives the game's bytes back.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "kelprun/runtime.h"
#include "talvok/reskin/reskin.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kelprun::Runtime runtime{0x2000000};
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fuzz_alt_art_" + std::to_string(::getpid()));
  constexpr kelprun::u32 kPixels = 0x08400000, kClut = 0x08410000;
  if (size < 4) return 0;
  const std::size_t split = std::min<std::size_t>(size, 1040 + (data[0] | data[1] << 8));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "a.bin", std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(split));
  std::vector<kelprun::u8> before(4096);
  for (std::size_t i = 0; i < before.size(); ++i) {
    before[i] = i + split < size ? data[i + split] : static_cast<kelprun::u8>(i);
    runtime.memory.store8(kPixels + static_cast<kelprun::u32>(i), before[i]);
  }
  std::cout.setstate(std::ios::failbit);
  talvok::load_alt_art(folder);
  for (const talvok::AltPicture& p : talvok::reskin_state().pictures) {
    bool changed = false;
    const int w = static_cast<int>(p.width), h = static_cast<int>(p.height);
    talvok::reskin_swap(runtime, kPixels, w, h, 5, w, false, kClut, 1, changed);
  }
  talvok::switch_reskin_art(runtime, true);
  talvok::switch_reskin_art(runtime, false);
  std::cout.clear();
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (runtime.memory.load8(kPixels + static_cast<kelprun::u32>(i)) != before[i]) std::abort();
  }
  return 0;
}
