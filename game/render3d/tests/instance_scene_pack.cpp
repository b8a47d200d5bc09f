#include "instance_scene_pack.h"

#include <vector>

#include "instance_models.h"
#include "talvok/disc_writer/fpk_writer.h"

namespace instance_test {

std::string instance_scene_pack() {
  const std::vector<std::string> chain = {"Y", "GMOP_rz0b1", "GMOP_o01x"};
  const auto figure = named_model(chain, chain);
  const std::vector<std::string> row = {"Y", "GMOP_back", "GMOP_rc1"};
  const auto block = named_model(row, {"block", "GMOP_back", "GMOP_rc1"}, true, {"GMOP_back"});
  return talvok::disc_writer::write_fpk({{"figure.gmo", std::string(figure.begin(), figure.end()), false},
                                         {"block.gmo", std::string(block.begin(), block.end()), false}});
}

}  // namespace instance_test
