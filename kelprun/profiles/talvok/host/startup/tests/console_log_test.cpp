/*
 * Checks with a real pseudo-terminal that a terminal on any one of the three streams is enough for
 * a false result.
 */
#include "console_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

namespace talvok {
namespace {

// Closes its descriptor at the end of the scope and skips a failed open. A copy would close the
// same descriptor twice.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

TEST(ConsoleLog, OnlyStreamsWithoutATerminalCountAsAlone) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  Fd read_end{pipe_fds[0]}, write_end{pipe_fds[1]};
  Fd null_fd{open("/dev/null", O_RDWR)};
  // O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling terminal.
  Fd terminal{posix_openpt(O_RDWR | O_NOCTTY)};
  ASSERT_GE(terminal.fd, 0);
  // The follower side can be opened only after grantpt and unlockpt.
  ASSERT_EQ(grantpt(terminal.fd), 0);
  ASSERT_EQ(unlockpt(terminal.fd), 0);
  Fd follower{open(ptsname(terminal.fd), O_RDWR | O_NOCTTY)};
  ASSERT_GE(follower.fd, 0);

  EXPECT_TRUE(console_belongs_to_process_alone(null_fd.fd, write_end.fd, write_end.fd));
  EXPECT_FALSE(console_belongs_to_process_alone(follower.fd, write_end.fd, write_end.fd));
  EXPECT_FALSE(console_belongs_to_process_alone(null_fd.fd, follower.fd, write_end.fd));
  EXPECT_FALSE(console_belongs_to_process_alone(null_fd.fd, write_end.fd, follower.fd));
}

}  // namespace
}  // namespace talvok
