#include <system_error>

#include "kelprun/atomic_file.h"
#include "talvok/replay_format/replay_file.h"

namespace talvok {

bool save_replay_file(const ReplayData& data, const std::filesystem::path& path) {
  if (path.has_parent_path()) {
    std::error_code ignored;  // a folder that cannot be made fails the write below
    std::filesystem::create_directories(path.parent_path(), ignored);
  }
  return kelprun::write_file_atomically(path, replay_file_text(data));
}

}  // namespace talvok
