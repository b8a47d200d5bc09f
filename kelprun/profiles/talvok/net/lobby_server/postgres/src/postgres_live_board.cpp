/*
 * Keeps announced live matches in one table that several servers write and read. Each server puts
 * its own rows, renewing listed_until, and reads the rows of the others; its id, bound into put,
 * remove and both listed_elsewhere queries, tells the two apart. The reads skip a row as soon as
 * listed_until has passed and expire deletes it, so the matches of a server that stops announcing
 * drop out by themselves.
 */
#include "talvok/lobby_server/postgres_live_board.h"

#include "postgres_connection.h"

namespace talvok {

namespace {

// COLLATE "C" compares ids byte by byte, so ORDER BY id does not depend on the database's locale.
constexpr const char* MAKE_TABLE =
    "CREATE TABLE IF NOT EXISTS lobby_live ("
    " id text COLLATE \"C\" PRIMARY KEY, server text NOT NULL, mode text NOT NULL,"
    " name1 text NOT NULL, rank1 text NOT NULL, char1 text NOT NULL,"
    " name2 text NOT NULL, rank2 text NOT NULL, char2 text NOT NULL,"
    " stage integer NOT NULL, set_score text NOT NULL, fp text NOT NULL,"
    " watching integer NOT NULL, game integer NOT NULL, listed_until timestamptz NOT NULL)";
const std::string LISTED = " listed_until > now()";
const std::string LISTED_FOR = "interval '" + std::to_string(LIVE_LISTED_MS) + " milliseconds'";
// More than a LIVES reply can hold, so that memory stays bounded whatever the others list.
constexpr int ROWS_READ = 128;

}  // namespace

std::unique_ptr<PostgresLiveBoard> PostgresLiveBoard::connect(const std::string& url, const std::string& server_id) {
  std::unique_ptr<PostgresConnection> connection = PostgresConnection::open(url);
  if (!connection || !connection->run(MAKE_TABLE).ok()) return nullptr;
  return std::unique_ptr<PostgresLiveBoard>(new PostgresLiveBoard(std::move(connection), server_id));
}

PostgresLiveBoard::PostgresLiveBoard(std::unique_ptr<PostgresConnection> connection, std::string server_id)
    : connection_(std::move(connection)), server_id_(std::move(server_id)) {}

PostgresLiveBoard::~PostgresLiveBoard() = default;

// An id that another server still lists stays its.
void PostgresLiveBoard::put(const SharedLiveMatch& shared) {
  // Announcing a match again overwrites its row and pushes listed_until forward. On a conflict the
  // WHERE lets this server update its own row or take over one whose time has passed; otherwise no
  // row changes, and the caller is not told.
  static const std::string PUT =
      "INSERT INTO lobby_live (id, server, mode, name1, rank1, char1, name2, rank2, char2, stage, set_score, fp,"
      " watching, game, listed_until) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, now() + " +
      LISTED_FOR +
      ") ON CONFLICT (id) DO UPDATE SET server = EXCLUDED.server, mode = EXCLUDED.mode, name1 = EXCLUDED.name1,"
      " rank1 = EXCLUDED.rank1, char1 = EXCLUDED.char1, name2 = EXCLUDED.name2, rank2 = EXCLUDED.rank2,"
      " char2 = EXCLUDED.char2, stage = EXCLUDED.stage, set_score = EXCLUDED.set_score, fp = EXCLUDED.fp,"
      " watching = EXCLUDED.watching, game = EXCLUDED.game, listed_until = EXCLUDED.listed_until"
      " WHERE lobby_live.server = EXCLUDED.server OR lobby_live.listed_until <= now()";
  const LiveAnnouncement& m = shared.match;
  connection_->run(PUT, {m.id, server_id_, m.mode, m.name[0], m.rank[0], m.character[0], m.name[1], m.rank[1],
                         m.character[1], std::to_string(m.stage), m.set, m.fingerprint,
                         std::to_string(shared.watching), std::to_string(shared.newest_game)});
}

void PostgresLiveBoard::remove(const std::string& id) {
  // Matching on server as well keeps a row that another server has since taken over.
  connection_->run("DELETE FROM lobby_live WHERE id = $1 AND server = $2", {id, server_id_});
}

std::vector<SharedLiveMatch> PostgresLiveBoard::listed_elsewhere() const {
  static const std::string LIST =
      "SELECT id, mode, name1, rank1, char1, name2, rank2, char2, stage, set_score, fp, watching, game"
      " FROM lobby_live WHERE server <> $1 AND" + LISTED + " ORDER BY id LIMIT " + std::to_string(ROWS_READ);
  const PostgresResult rows = connection_->run(LIST, {server_id_});
  std::vector<SharedLiveMatch> listed;
  // A failed query has no rows, so the caller gets an empty list.
  for (int row = 0; row < rows.rows(); ++row) {
    SharedLiveMatch shared;
    LiveAnnouncement& m = shared.match;
    m.id = rows.text(row, 0);
    m.mode = rows.text(row, 1);
    // Each side takes three columns, starting at 2: side 1 has its name in column 5, its rank in 6
    // and its character in 7.
    for (int side = 0; side < 2; ++side) {
      m.name[side] = rows.text(row, 2 + 3 * side);
      m.rank[side] = rows.text(row, 3 + 3 * side);
      m.character[side] = rows.text(row, 4 + 3 * side);
    }
    m.stage = rows.number(row, 8);
    m.set = rows.text(row, 9);
    m.fingerprint = rows.text(row, 10);
    shared.watching = rows.number(row, 11);
    shared.newest_game = rows.number(row, 12);
    listed.push_back(std::move(shared));
  }
  return listed;
}

bool PostgresLiveBoard::listed_elsewhere(const std::string& id) const {
  // This server's own row and a row whose time has passed both count as not listed.
  static const std::string FIND = "SELECT 1 FROM lobby_live WHERE id = $1 AND server <> $2 AND" + LISTED;
  return connection_->run(FIND, {id, server_id_}).rows() > 0;
}

void PostgresLiveBoard::expire() { connection_->run("DELETE FROM lobby_live WHERE listed_until <= now()"); }

}  // namespace talvok
