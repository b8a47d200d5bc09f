#pragma once
#include <map>
#include <string>

namespace talvok::disc_writer {

// Writes small ISO 9660 images: a primary volume descriptor, the path tables, directories and
// files, each file in contiguous sectors. Paths are "/"-separated; their folders are implied.
class IsoWriter {
 public:
  void add_file(const std::string& path, std::string bytes);
  std::string build() const;

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace talvok::disc_writer
