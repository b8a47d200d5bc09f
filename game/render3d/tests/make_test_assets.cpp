// Writes the loader tests' pictures into a folder, one file each with the fuzzer's leading
// control byte: the seed corpus of fuzz_image_load.
#include <cstdio>
#include <fstream>
#include <string>

#include "image_cases.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_test_assets <folder>\n");
    return 2;
  }
  for (const image_test::ImageCase& c : image_test::image_cases()) {
    std::ofstream out(std::string(argv[1]) + "/" + c.name, std::ios::binary);
    out.put('\0');
    out.write(reinterpret_cast<const char*>(c.file.data()), static_cast<std::streamsize>(c.file.size()));
    if (!out) return 1;
  }
  return 0;
}
