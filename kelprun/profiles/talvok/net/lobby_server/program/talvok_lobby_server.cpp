/*
 * Starts one lobby server: the parsed command line picks where players are kept, and
 * run_lobby_server's result becomes the exit code. Without a store URL a file store alone is
 * opened. With one, players, rooms, ranked play and the live list each connect to that database.
 * Exit code 2 means a bad command line or a build without PostgreSQL, 1 a store that did not open.
 */
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "talvok/lobby_server/player_store.h"
#include "talvok/lobby_server/server_program.h"
#ifdef TALVOK_LOBBY_POSTGRES
#include "talvok/lobby_server/postgres_live_board.h"
#include "talvok/lobby_server/postgres_player_store.h"
#include "talvok/lobby_server/postgres_ranked.h"
#include "talvok/lobby_server/postgres_rooms.h"
#endif

int main(int argc, char** argv) {
  const auto line = talvok::parse_server_command_line(std::vector<std::string>(argv + 1, argv + argc));
  if (!line) {
    std::fprintf(stderr,
                 "usage: talvok_lobby_server [--listen ADDR:PORT] [--state FILE | --store postgresql://...] "
                 "[--season NAME]\n");
    return 2;
  }
  if (line->store_url.empty()) {
    const std::unique_ptr<talvok::PlayerStore> store = talvok::open_file_store(*line);
    return store ? talvok::run_lobby_server(*line, {*store}) : 1;
  }
#ifdef TALVOK_LOBBY_POSTGRES
  // Players, rooms, ranked play and the live list are shared with the other servers on the
  // database; this server is one name among them.
  const std::string server_id = talvok::new_server_id();
  const auto players = talvok::PostgresPlayerStore::connect(line->store_url);
  // Each connection is tried only when the one before it succeeded, so a failure anywhere leaves
  // live null and the single check below covers all four.
  const auto rooms = players ? talvok::PostgresRooms::connect(line->store_url, server_id) : nullptr;
  const auto ranked = rooms ? talvok::PostgresRanked::connect(line->store_url) : nullptr;
  const auto live = ranked ? talvok::PostgresLiveBoard::connect(line->store_url, server_id) : nullptr;
  if (!live) return 1;
  return talvok::run_lobby_server(*line, {*players, rooms.get(), ranked.get(), rooms.get(), server_id, live.get()});
#else
  std::fprintf(stderr, "[lobby-server] this build has no PostgreSQL store (libpq was not found)\n");
  return 2;
#endif
}
