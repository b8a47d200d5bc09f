#include "talvok/mods/mod_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "talvok/mods/mod_text.h"

namespace talvok {

namespace {

// A relative path that stays inside the folder it is joined to: no root, and no ".." that
// climbs above the folder at any point.
bool stays_inside(const std::filesystem::path& relative) {
  if (relative.has_root_name() || relative.has_root_directory()) return false;
  int depth = 0;
  for (const auto& part : relative) {
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (part != "." && !part.empty()) {
      ++depth;
    }
  }
  return true;
}

// Closes the descriptor on every path.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<std::filesystem::path> mod_file_path(const std::filesystem::path& folder, std::string_view value,
                                                   OutsideFolder outside) {
  const std::optional<std::filesystem::path> named = utf8_path(value);
  if (!named || named->empty()) return std::nullopt;
  if (named->has_root_name() || named->has_root_directory()) {
    if (outside == OutsideFolder::absolute_allowed && named->is_absolute()) return named->lexically_normal();
    return std::nullopt;
  }
  if (!stays_inside(*named)) return std::nullopt;
  return folder / *named;
}

bool is_regular_mod_file(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<std::string> read_mod_file(const std::filesystem::path& path, std::size_t max_bytes) {
  // Non-blocking, so that opening a FIFO returns at once; fstat then refuses all but regular
  // files before a single byte is read.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) return std::nullopt;
  struct stat status {};
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  if (status.st_size < 0 || static_cast<unsigned long long>(status.st_size) > max_bytes) return std::nullopt;
  std::string contents(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = ::read(file.get(), contents.data() + done, contents.size() - done);
    if (n < 0) return std::nullopt;
    if (n == 0) break;  // shortened while read: what is there
    done += static_cast<std::size_t>(n);
  }
  contents.resize(done);
  return contents;
}

}  // namespace talvok
