#pragma once
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace test_support {

// A throwaway PostgreSQL server for one test: a fresh cluster in a temporary folder, reached on
// a unix socket only, stopped and removed with the object. PostgreSQL refuses to run as root,
// so under root the cluster belongs to, and the server runs as, the unprivileged user nobody.
class PostgresServer {
 public:
  // The folder of Debian's PostgreSQL server programs (initdb, pg_ctl), empty when none is
  // installed: the tests that need a database are then skipped.
  static std::string programs_folder();

  // Throws std::runtime_error, with the programs' output, when the server does not start.
  PostgresServer();
  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  // "postgresql://lobby@/postgres?host=<socket folder>"
  const std::string& url() const { return url_; }

 private:
  std::vector<std::string> command(const std::string& program, std::vector<std::string> arguments) const;

  TempDir dir_;
  std::string programs_;
  std::string data_;
  std::string url_;
};

}  // namespace test_support
