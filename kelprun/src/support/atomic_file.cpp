/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target, so the
 * path names either the old contents or the complete new ones. Both public writers go through
 * replace_file() and differ only in the permission bits they ask for.
 */
#include "kelprun/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace kelprun {
namespace {

// Called with the temporary path after it is closed and before the rename; null means no call.
AtomicRenamePause rename_pause = nullptr;

// write() may take fewer bytes than offered, so the accepted part is dropped and the rest tried
// again; an interrupted call is simply repeated.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The target keeps its permission bits; a new file gets the usual 0644.
mode_t mode_for(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  return 0644;
}

bool replace_file(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  if (path.empty() || !path.has_filename()) return false;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  // The same folder keeps both names on one file system, which rename() requires. mkstemp()
  // overwrites the X's in place, so `temp` then holds the real name.
  std::string temp = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  // The data is flushed before the rename, so the target's name is not moved to contents still
  // waiting to be written.
  const bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (ok && closed && rename_pause != nullptr) rename_pause(temp);
  if (!ok || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

void set_atomic_rename_pause(AtomicRenamePause pause) { rename_pause = pause; }

bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
  return replace_file(path, bytes, mode_for(path));
}

bool write_private_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
  return replace_file(path, bytes, 0600);
}

}  // namespace kelprun
