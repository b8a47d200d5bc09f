// Writes the loader tests' pictures into a folder, one file each with the fuzzer's leading
// control byte: the seed corpus of fuzz_image_load; with a second folder, the model tests'
// models there, the seeds of fuzz_gmo_load.
#include <cstdio>
#include <fstream>
#include <string>

#include "gmo_models.h"
#include "image_cases.h"
#include "talvok/asset_writer/gmo_model_builder.h"

namespace {

bool write_seed(const std::string& path, char control, const std::vector<kelprun::u8>& file) {
  std::ofstream out(path, std::ios::binary);
  out.put(control);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_test_assets <picture folder> [<model folder>]\n");
    return 2;
  }
  for (const image_test::ImageCase& c : image_test::image_cases()) {
    if (!write_seed(std::string(argv[1]) + "/" + c.name, '\0', c.file)) return 1;
  }
  if (argc == 3) {
    const std::vector<kelprun::u8> model = talvok::asset_writer::write_gmo_model(gmo_test::full_model());
    // Prepared and cloned as the resource cache does; then every sub-object copied.
    if (!write_seed(std::string(argv[2]) + "/full_model", 0x2E, model)) return 1;
    if (!write_seed(std::string(argv[2]) + "/full_model_copied", 0x7E, model)) return 1;
  }
  return 0;
}
