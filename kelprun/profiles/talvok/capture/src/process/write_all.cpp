/*
 * Writes a whole buffer to a descriptor, going on after partial writes and interrupting signals.
 * False may leave part of it written.
 */
#include <unistd.h>

#include <cerrno>

#include "talvok/capture/process.h"

namespace talvok {

bool write_all(int fd, const std::vector<kelprun::u8>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace talvok
