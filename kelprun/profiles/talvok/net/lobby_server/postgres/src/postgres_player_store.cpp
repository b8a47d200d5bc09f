/*
 * Reads and writes player rows, with the database as the one source of truth. Whole records pass
 * through keep, which copies a row into seen_ and hands out a pointer to that copy; seen_ is never
 * consulted instead of a query. Names go in through put and standings through write_standing, so a
 * rename and a counted result touch different columns. count_result wraps its reads and writes in
 * a transaction on the same connection.
 */
#include "talvok/lobby_server/postgres_player_store.h"

#include "postgres_connection.h"

namespace talvok {

namespace {

constexpr const char* MAKE_TABLE =
    "CREATE TABLE IF NOT EXISTS lobby_players ("
    " uuid text COLLATE \"C\" PRIMARY KEY, token_hash text NOT NULL, name text NOT NULL, tag text NOT NULL,"
    " sp integer NOT NULL DEFAULT 0, elo integer NOT NULL DEFAULT 1500,"
    " wins integer NOT NULL DEFAULT 0, losses integer NOT NULL DEFAULT 0, UNIQUE (name, tag))";
// keep reads these by position and put binds its eight values in the same order, so the three have
// to change together.
constexpr const char* COLUMNS = "uuid, token_hash, name, tag, sp, elo, wins, losses";
// A player counts as ranked after a first win or loss; top_ranked, ranked_count and
// ranked_position share this test so that their numbers agree.
constexpr const char* RANKED = "wins + losses > 0";

std::string sql(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text += piece;
  return text;
}

std::vector<std::string> standing_values(const PlayerStanding& s) {
  return {std::to_string(s.sp), std::to_string(s.elo), std::to_string(s.wins), std::to_string(s.losses)};
}

}  // namespace

std::unique_ptr<PostgresPlayerStore> PostgresPlayerStore::connect(const std::string& url) {
  std::unique_ptr<PostgresConnection> connection = PostgresConnection::open(url);
  if (!connection || !connection->run(MAKE_TABLE).ok()) return nullptr;
  return std::unique_ptr<PostgresPlayerStore>(new PostgresPlayerStore(std::move(connection)));
}

PostgresPlayerStore::PostgresPlayerStore(std::unique_ptr<PostgresConnection> connection)
    : connection_(std::move(connection)) {}

// Defined here, where PostgresConnection is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
PostgresPlayerStore::~PostgresPlayerStore() = default;

const PlayerRecord* PostgresPlayerStore::keep(const PostgresResult& rows, int row) const {
  PlayerRecord record;
  record.uuid = rows.text(row, 0);
  record.token_hash = rows.text(row, 1);
  record.name = rows.text(row, 2);
  record.tag = rows.text(row, 3);
  record.standing = {rows.number(row, 4), rows.number(row, 5), rows.number(row, 6), rows.number(row, 7)};
  // Assigning into the map's node keeps its address, so a pointer from an earlier read stays valid
  // but shows the new values. The key is looked up before record is moved from.
  PlayerRecord& kept = seen_[record.uuid];
  kept = std::move(record);
  return &kept;
}

const PlayerRecord* PostgresPlayerStore::find(const std::string& uuid) const {
  static const std::string FIND = sql({"SELECT ", COLUMNS, " FROM lobby_players WHERE uuid = $1"});
  const PostgresResult rows = connection_->run(FIND, {uuid});
  return rows.rows() == 1 ? keep(rows, 0) : nullptr;
}

std::size_t PostgresPlayerStore::player_count() const {
  return connection_->run("SELECT count(*) FROM lobby_players").count();
}

bool PostgresPlayerStore::tag_taken(const std::string& name, const std::string& tag) const {
  return connection_->run("SELECT 1 FROM lobby_players WHERE name = $1 AND tag = $2", {name, tag}).rows() > 0;
}

// A row's binding is never replaced, and its standing changes through counted results only (so
// that a rename on one server cannot undo a result another server counted). A (name, tag) that
// another server gave meanwhile fails the table's unique key: nothing is stored.
bool PostgresPlayerStore::put(const PlayerRecord& record) {
  static const std::string PUT = sql(
      {"INSERT INTO lobby_players (", COLUMNS, ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
       " ON CONFLICT (uuid) DO UPDATE SET name = EXCLUDED.name, tag = EXCLUDED.tag",
       " WHERE lobby_players.token_hash = EXCLUDED.token_hash"});
  std::vector<std::string> values = {record.uuid, record.token_hash, record.name, record.tag};
  for (std::string& value : standing_values(record.standing)) values.push_back(std::move(value));
  // A conflict with a different token hash changes 0 rows, and a failed statement counts as 0, so
  // both give false; an insert or an accepted rename changes 1.
  return connection_->run(PUT, values).changed_rows() == 1;
}

bool PostgresPlayerStore::write_standing(const std::string& uuid, const PlayerStanding& standing) {
  std::vector<std::string> values = {uuid};
  for (std::string& value : standing_values(standing)) values.push_back(std::move(value));
  return connection_->run("UPDATE lobby_players SET sp = $2, elo = $3, wins = $4, losses = $5 WHERE uuid = $1", values)
             .changed_rows() == 1;
}

void PostgresPlayerStore::set_standing(const std::string& uuid, const PlayerStanding& standing) {
  write_standing(uuid, standing);
}

std::optional<CountedStandings> PostgresPlayerStore::count_result(const std::string& winner, const std::string& loser,
                                                                  const ResultRule& rule) {
  if (winner == loser || !connection_->run("BEGIN").ok()) return std::nullopt;
  // Locked in the order of their uuids, so that two servers locking the same two rows cannot
  // wait for each other.
  const PostgresResult rows = connection_->run(
      "SELECT uuid, sp, elo, wins, losses FROM lobby_players WHERE uuid = $1 OR uuid = $2 ORDER BY uuid FOR UPDATE",
      {winner, loser});
  std::optional<CountedStandings> counted;
  // Fewer than two rows means an unknown player or a failed query. The code then goes on to
  // ROLLBACK instead of returning, since the connection must not stay inside the transaction.
  if (rows.rows() == 2) {
    const auto standing_at = [&](int row) {
      return PlayerStanding{rows.number(row, 1), rows.number(row, 2), rows.number(row, 3), rows.number(row, 4)};
    };
    // Rows come sorted by uuid, not by role: with winner "b" and loser "a", row 0 is the loser,
    // winner_row is 1 and the loser is read from row 1 - 1 = 0.
    const int winner_row = rows.text(0, 0) == winner ? 0 : 1;
    counted = CountedStandings{{standing_at(winner_row), standing_at(1 - winner_row)}, {}};
    // The rule runs while both rows are locked, so the standings it starts from cannot change
    // before the writes.
    counted->after = rule(counted->before);
    if (!write_standing(winner, counted->after.winner) || !write_standing(loser, counted->after.loser)) {
      counted.reset();
    }
  }
  if (!connection_->run(counted ? "COMMIT" : "ROLLBACK").ok()) counted.reset();
  return counted;
}

std::vector<const PlayerRecord*> PostgresPlayerStore::top_ranked(std::size_t count) const {
  static const std::string TOP = sql({"SELECT ", COLUMNS, " FROM lobby_players WHERE ", RANKED,
                                      " ORDER BY sp DESC, elo DESC, uuid ASC LIMIT $1"});
  const PostgresResult rows = connection_->run(TOP, {std::to_string(count)});
  std::vector<const PlayerRecord*> top;
  for (int row = 0; row < rows.rows(); ++row) top.push_back(keep(rows, row));
  return top;
}

std::size_t PostgresPlayerStore::ranked_count() const {
  static const std::string COUNT = sql({"SELECT count(*) FROM lobby_players WHERE ", RANKED});
  return connection_->run(COUNT, {}).count();
}

// The position is one more than the number of players ahead, in the order top_ranked sorts by.
// With 100 sp and 1500 elo, behind one player on 120 sp and another on 100 sp and 1600 elo, the
// count is 2 and the position 3. A player who is not ranked gets 0.
std::size_t PostgresPlayerStore::ranked_position(const PlayerRecord& player) const {
  if (!player.ranked()) return 0;
  static const std::string AHEAD =
      sql({"SELECT count(*) FROM lobby_players WHERE ", RANKED,
           " AND (sp > $1 OR (sp = $1 AND elo > $2) OR (sp = $1 AND elo = $2 AND uuid < $3))"});
  return connection_->run(AHEAD, {std::to_string(player.standing.sp), std::to_string(player.standing.elo), player.uuid})
             .count() + 1;
}

}  // namespace talvok
