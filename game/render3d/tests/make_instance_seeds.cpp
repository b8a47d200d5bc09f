// The model instance fuzzer's seeds: a control byte, then a writer-made model with standard
// and numbered bone names and tagged parts.
#include <filesystem>
#include <fstream>

#include "instance_models.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path folder = argv[1];
  const struct {
    const char* name;
    unsigned char control;
    std::vector<kelprun::u8> model;
  } seeds[] = {
      {"fighter", 0x25, instance_test::named_model({"Y", "hip", "waist", "b_40", "--"}, {"body", "GMOP_o02", "GMOP_rz0b1"})},
      {"stage", 0x4A, instance_test::named_model({"GMOPB_3", "X"}, {"GMOPB_3_bill", "GMOP_cl2", "floor"}, false)},
  };
  for (const auto& seed : seeds) {
    std::ofstream out(folder / seed.name, std::ios::binary);
    out.put(static_cast<char>(seed.control));
    out.write(reinterpret_cast<const char*>(seed.model.data()), static_cast<std::streamsize>(seed.model.size()));
  }
  return 0;
}
