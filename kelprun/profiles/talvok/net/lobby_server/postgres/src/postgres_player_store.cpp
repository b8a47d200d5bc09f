#include "talvok/lobby_server/postgres_player_store.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>

#include "kelprun/saturating_numbers.h"

namespace talvok {

namespace {

constexpr const char* MAKE_TABLE =
    "CREATE TABLE IF NOT EXISTS lobby_players ("
    " uuid text COLLATE \"C\" PRIMARY KEY, token_hash text NOT NULL, name text NOT NULL, tag text NOT NULL,"
    " sp integer NOT NULL DEFAULT 0, elo integer NOT NULL DEFAULT 1500,"
    " wins integer NOT NULL DEFAULT 0, losses integer NOT NULL DEFAULT 0, UNIQUE (name, tag))";
constexpr const char* COLUMNS = "uuid, token_hash, name, tag, sp, elo, wins, losses";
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

// One statement's result, freed with it; empty (no rows) when the statement failed.
class PostgresPlayerStore::Result {
 public:
  explicit Result(PGresult* result) : result_(result) {}
  ~Result() { PQclear(result_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  Result(Result&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }

  bool ok() const {
    const ExecStatusType status = PQresultStatus(result_);
    return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
  }
  int rows() const { return ok() ? PQntuples(result_) : 0; }
  std::string text(int row, int column) const { return PQgetvalue(result_, row, column); }
  int number(int row, int column) const { return kelprun::read_decimal(text(row, column)); }
  std::size_t count() const { return rows() == 1 ? static_cast<std::size_t>(std::max(0, number(0, 0))) : 0; }

 private:
  PGresult* result_;
};

std::unique_ptr<PostgresPlayerStore> PostgresPlayerStore::connect(const std::string& url) {
  pg_conn* connection = PQconnectdb(url.c_str());
  if (PQstatus(connection) != CONNECTION_OK) {
    std::fprintf(stderr, "[lobby-server] cannot reach the store: %s", PQerrorMessage(connection));
    PQfinish(connection);
    return nullptr;
  }
  std::unique_ptr<PostgresPlayerStore> store(new PostgresPlayerStore(connection));
  if (!store->run(MAKE_TABLE, {}).ok()) return nullptr;
  return store;
}

PostgresPlayerStore::~PostgresPlayerStore() { PQfinish(connection_); }

PostgresPlayerStore::Result PostgresPlayerStore::run(const char* statement,
                                                     const std::vector<std::string>& parameters) const {
  // A dropped connection is opened again once before the statement gives up.
  if (PQstatus(connection_) != CONNECTION_OK) PQreset(connection_);
  std::vector<const char*> values;
  for (const std::string& parameter : parameters) values.push_back(parameter.c_str());
  Result result(PQexecParams(connection_, statement, static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                             nullptr, 0));
  if (!result.ok()) std::fprintf(stderr, "[lobby-server] store: %s", PQerrorMessage(connection_));
  return result;
}

const PlayerRecord* PostgresPlayerStore::keep(const Result& rows, int row) const {
  PlayerRecord record;
  record.uuid = rows.text(row, 0);
  record.token_hash = rows.text(row, 1);
  record.name = rows.text(row, 2);
  record.tag = rows.text(row, 3);
  record.standing = {rows.number(row, 4), rows.number(row, 5), rows.number(row, 6), rows.number(row, 7)};
  PlayerRecord& kept = seen_[record.uuid];
  kept = std::move(record);
  return &kept;
}

const PlayerRecord* PostgresPlayerStore::find(const std::string& uuid) const {
  static const std::string FIND = sql({"SELECT ", COLUMNS, " FROM lobby_players WHERE uuid = $1"});
  const Result rows = run(FIND.c_str(), {uuid});
  return rows.rows() == 1 ? keep(rows, 0) : nullptr;
}

std::size_t PostgresPlayerStore::player_count() const {
  return run("SELECT count(*) FROM lobby_players", {}).count();
}

bool PostgresPlayerStore::tag_taken(const std::string& name, const std::string& tag) const {
  return run("SELECT 1 FROM lobby_players WHERE name = $1 AND tag = $2", {name, tag}).rows() > 0;
}

// A row's binding is never replaced, and its standing changes through set_standing only (so
// that a rename on one server cannot undo a result another server counted).
void PostgresPlayerStore::put(const PlayerRecord& record) {
  static const std::string PUT = sql(
      {"INSERT INTO lobby_players (", COLUMNS, ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
       " ON CONFLICT (uuid) DO UPDATE SET name = EXCLUDED.name, tag = EXCLUDED.tag",
       " WHERE lobby_players.token_hash = EXCLUDED.token_hash"});
  std::vector<std::string> values = {record.uuid, record.token_hash, record.name, record.tag};
  for (std::string& value : standing_values(record.standing)) values.push_back(std::move(value));
  run(PUT.c_str(), values);
}

void PostgresPlayerStore::set_standing(const std::string& uuid, const PlayerStanding& standing) {
  std::vector<std::string> values = {uuid};
  for (std::string& value : standing_values(standing)) values.push_back(std::move(value));
  run("UPDATE lobby_players SET sp = $2, elo = $3, wins = $4, losses = $5 WHERE uuid = $1", values);
}

std::vector<const PlayerRecord*> PostgresPlayerStore::top_ranked(std::size_t count) const {
  static const std::string TOP = sql({"SELECT ", COLUMNS, " FROM lobby_players WHERE ", RANKED,
                                      " ORDER BY sp DESC, elo DESC, uuid ASC LIMIT $1"});
  const Result rows = run(TOP.c_str(), {std::to_string(count)});
  std::vector<const PlayerRecord*> top;
  for (int row = 0; row < rows.rows(); ++row) top.push_back(keep(rows, row));
  return top;
}

std::size_t PostgresPlayerStore::ranked_count() const {
  static const std::string COUNT = sql({"SELECT count(*) FROM lobby_players WHERE ", RANKED});
  return run(COUNT.c_str(), {}).count();
}

std::size_t PostgresPlayerStore::ranked_position(const PlayerRecord& player) const {
  if (!player.ranked()) return 0;
  static const std::string AHEAD =
      sql({"SELECT count(*) FROM lobby_players WHERE ", RANKED,
           " AND (sp > $1 OR (sp = $1 AND elo > $2) OR (sp = $1 AND elo = $2 AND uuid < $3))"});
  return run(AHEAD.c_str(), {std::to_string(player.standing.sp), std::to_string(player.standing.elo), player.uuid})
             .count() + 1;
}

}  // namespace talvok
