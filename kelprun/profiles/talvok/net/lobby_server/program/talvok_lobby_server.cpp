#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "talvok/lobby_server/player_store.h"
#include "talvok/lobby_server/server_program.h"
#ifdef TALVOK_LOBBY_POSTGRES
#include "talvok/lobby_server/postgres_player_store.h"
#endif

int main(int argc, char** argv) {
  const auto line = talvok::parse_server_command_line(std::vector<std::string>(argv + 1, argv + argc));
  if (!line) {
    std::fprintf(stderr,
                 "usage: talvok_lobby_server [--listen ADDR:PORT] [--state FILE | --store postgresql://...] "
                 "[--season NAME]\n");
    return 2;
  }
  std::unique_ptr<talvok::PlayerStore> store;
  if (line->store_url.empty()) {
    store = talvok::open_file_store(*line);
  } else {
#ifdef TALVOK_LOBBY_POSTGRES
    store = talvok::PostgresPlayerStore::connect(line->store_url);
#else
    std::fprintf(stderr, "[lobby-server] this build has no PostgreSQL store (libpq was not found)\n");
    return 2;
#endif
  }
  if (!store) return 1;
  return talvok::run_lobby_server(*line, *store);
}
