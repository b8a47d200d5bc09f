/*
 * Runs a private PostgreSQL cluster for the length of one object's life. The constructor finds the
 * installed programs, lets initdb create the cluster inside the temporary folder, starts it with
 * pg_ctl and only then fills in the URL. Each program's command line goes through command(), which
 * drops root when needed, and a start-up step that fails throws with the program's output. The
 * destructor stops the server while the folder still exists.
 */
#include "support/postgres_server.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "support/child_process.h"

namespace test_support {

namespace {

constexpr int NOBODY = 65534;

void run_or_throw(const std::vector<std::string>& argv, const std::string& folder) {
  const ChildResult result = run_child(argv, {}, {}, folder, std::chrono::seconds(60));
  if (result.exit_code == 0) return;
  std::string line;
  for (const std::string& piece : argv) line += piece + " ";
  throw std::runtime_error(line + "failed: " + result.out + result.err);
}

}  // namespace

std::string PostgresServer::programs_folder() {
  std::error_code error;
  std::vector<std::string> found;
  // The error_code overload keeps a missing folder from throwing here; the loop then finds nothing
  // and the result is empty.
  for (const auto& version : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
    if (std::filesystem::exists(version.path() / "bin" / "pg_ctl")) found.push_back((version.path() / "bin").string());
  }
  // The last path in text order wins: with 15 and 16 installed, 16 is used.
  std::sort(found.begin(), found.end());
  return found.empty() ? std::string() : found.back();
}

std::vector<std::string> PostgresServer::command(const std::string& program, std::vector<std::string> arguments) const {
  std::vector<std::string> argv;
  if (::geteuid() == 0) {
    argv = {"/usr/bin/setpriv", "--reuid=" + std::to_string(NOBODY), "--regid=" + std::to_string(NOBODY), "--clear-groups"};
  }
  argv.push_back(programs_ + "/" + program);
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

PostgresServer::PostgresServer() : programs_(programs_folder()) {
  if (programs_.empty()) throw std::runtime_error("no PostgreSQL server programs are installed");
  const std::string folder = dir_.path().string();
  const std::string socket = folder + "/socket";
  data_ = folder + "/data";
  std::filesystem::create_directories(socket);
  if (::geteuid() == 0) {
    // initdb runs as nobody and must create the data folder in here, and the server its socket, so
    // both folders change owner first.
    for (const std::string& path : {folder, socket}) {
      if (::chown(path.c_str(), NOBODY, NOBODY) != 0) throw std::runtime_error("cannot hand " + path + " to nobody");
    }
  }
  run_or_throw(command("initdb", {"-D", data_, "-U", "lobby", "--auth=trust", "-E", "UTF8", "--locale=C", "--no-sync"}),
               folder);
  // pg_ctl gives up after 30 seconds, inside run_child's 60, so its own message reaches the
  // exception. An empty listen_addresses turns TCP off.
  run_or_throw(command("pg_ctl", {"-D", data_, "-o", "-k " + socket + " -c listen_addresses= -c fsync=off", "-l",
                                  folder + "/server.log", "-w", "-t", "30", "start"}),
               folder);
  url_ = "postgresql://lobby@/postgres?host=" + socket;
}

PostgresServer::~PostgresServer() {
  // An immediate stop skips the shutdown checkpoint, which a cluster about to be deleted does not
  // need.
  run_child(command("pg_ctl", {"-D", data_, "-m", "immediate", "-w", "stop"}), {}, {}, dir_.path().string(),
            std::chrono::seconds(30));
}

}  // namespace test_support
