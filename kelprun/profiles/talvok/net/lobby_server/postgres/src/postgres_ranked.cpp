/*
 * Runs the ranked queue, and the matches made from it, as rows that several servers change at the
 * same time. A player goes from queue through waiting to take_pair; a match goes from put_match
 * through claim and begin_count to set_results. Nothing is held in memory besides the connection,
 * so races are settled inside the database, by single statements or by the transaction in
 * take_pair. Ages are measured with the database's now(), and the now_ms arguments are ignored.
 */
#include "talvok/lobby_server/postgres_ranked.h"

#include <algorithm>

#include "kelprun/saturating_numbers.h"
#include "postgres_connection.h"

namespace talvok {

namespace {

constexpr const char* MAKE_TABLES[] = {
    "CREATE TABLE IF NOT EXISTS lobby_queue ("
    " uuid text COLLATE \"C\" PRIMARY KEY, pub_address bigint NOT NULL, pub_port integer NOT NULL,"
    " lan text NOT NULL, elo integer NOT NULL, server text NOT NULL, since timestamptz NOT NULL,"
    " last_seen timestamptz NOT NULL)",
    "CREATE TABLE IF NOT EXISTS lobby_matches ("
    " id text COLLATE \"C\" PRIMARY KEY, host_uuid text NOT NULL, guest_uuid text NOT NULL,"
    " host_claim text NOT NULL DEFAULT '', guest_claim text NOT NULL DEFAULT '',"
    " counted boolean NOT NULL DEFAULT false, winner text NOT NULL DEFAULT '',"
    " host_result text NOT NULL DEFAULT '', guest_result text NOT NULL DEFAULT '',"
    " host_matched text NOT NULL, guest_matched text NOT NULL, made timestamptz NOT NULL)"};
// match_of reads these by position, 0 to 10, so the order here and the indexes there must change
// together.
constexpr const char* MATCH_COLUMNS =
    "id, host_uuid, guest_uuid, host_claim, guest_claim, counted, winner, host_result, guest_result, host_matched,"
    " guest_matched";

std::string interval_ms(kelprun::u64 ms) { return "interval '" + std::to_string(ms) + " milliseconds'"; }

// A MATCHED's fields as lines of key=value (its values hold no line feed).
std::string fields_text(const LobbyFields& fields) {
  std::string text;
  for (const auto& [key, value] : fields) text += key + "=" + value + "\n";
  return text;
}

// Reverses fields_text. Each line is split at its first =, so "a=b=c" gives key a and value b=c; a
// line without = is dropped.
LobbyFields fields_of(const std::string& text) {
  LobbyFields fields;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) fields.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    at = end + 1;
  }
  return fields;
}

// A result as six decimal numbers: the changes of SP and rating, then the standing after.
std::string result_text(const PlayerResult& r) {
  return std::to_string(r.delta_sp) + " " + std::to_string(r.delta_elo) + " " + std::to_string(r.after.sp) + " " +
         std::to_string(r.after.elo) + " " + std::to_string(r.after.wins) + " " + std::to_string(r.after.losses);
}

// Reads result_text back: "20 16 120 1516 3 1" gives changes of 20 and 16, then a standing of 120
// sp, 1516 elo, 3 wins and 1 loss. Text with fewer than six numbers gives nothing, and whatever
// follows the sixth is ignored.
std::optional<PlayerResult> result_of(const std::string& text) {
  std::vector<int> numbers;
  std::size_t at = 0;
  while (at < text.size() && numbers.size() < 6) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    numbers.push_back(kelprun::read_decimal(text.substr(at, end - at)));
    at = end + 1;
  }
  if (numbers.size() != 6) return std::nullopt;
  return PlayerResult{numbers[0], numbers[1], {numbers[2], numbers[3], numbers[4], numbers[5]}};
}

std::optional<RankedMatch> match_of(const PostgresResult& rows) {
  // An unknown match and a failed query look the same to the caller.
  if (rows.rows() != 1) return std::nullopt;
  RankedMatch match;
  match.id = rows.text(0, 0);
  match.host_uuid = rows.text(0, 1);
  match.guest_uuid = rows.text(0, 2);
  match.host_claim = rows.text(0, 3);
  match.guest_claim = rows.text(0, 4);
  // PostgreSQL writes a boolean in text form as t or f.
  match.counted = rows.text(0, 5) == "t";
  match.winner = rows.text(0, 6);
  match.host_result = result_of(rows.text(0, 7));
  match.guest_result = result_of(rows.text(0, 8));
  match.host_matched = fields_of(rows.text(0, 9));
  match.guest_matched = fields_of(rows.text(0, 10));
  return match;
}

}  // namespace

std::unique_ptr<PostgresRanked> PostgresRanked::connect(const std::string& url) {
  std::unique_ptr<PostgresConnection> connection = PostgresConnection::open(url);
  if (!connection) return nullptr;
  for (const char* table : MAKE_TABLES) {
    if (!connection->run(table).ok()) return nullptr;
  }
  return std::unique_ptr<PostgresRanked>(new PostgresRanked(std::move(connection)));
}

PostgresRanked::PostgresRanked(std::unique_ptr<PostgresConnection> connection) : connection_(std::move(connection)) {}

PostgresRanked::~PostgresRanked() = default;

// Queueing again refreshes the address, rating, server and last_seen but leaves since alone, so a
// player who keeps asking keeps the waiting time built up so far.
void PostgresRanked::queue(const QueuedPlayer& player, kelprun::u64) {
  connection_->run(
      "INSERT INTO lobby_queue (uuid, pub_address, pub_port, lan, elo, server, since, last_seen)"
      " VALUES ($1, $2, $3, $4, $5, $6, now(), now()) ON CONFLICT (uuid) DO UPDATE SET"
      " pub_address = EXCLUDED.pub_address, pub_port = EXCLUDED.pub_port, lan = EXCLUDED.lan, elo = EXCLUDED.elo,"
      " server = EXCLUDED.server, last_seen = now()",
      {player.uuid, std::to_string(player.pub.address), std::to_string(player.pub.port), player.lan,
       std::to_string(player.elo), player.server});
}

void PostgresRanked::unqueue(const std::string& uuid) {
  connection_->run("DELETE FROM lobby_queue WHERE uuid = $1", {uuid});
}

std::vector<QueuedPlayer> PostgresRanked::waiting(kelprun::u64) const {
  // The longest waiting come first, with uuid settling ties so that servers see one order. The
  // epoch difference is in seconds, so 1.5 becomes 1500 milliseconds.
  static const std::string WAITING =
      "SELECT uuid, pub_address, pub_port, lan, elo, server,"
      " (extract(epoch FROM now() - since) * 1000)::bigint FROM lobby_queue WHERE last_seen > now() - " +
      interval_ms(QUEUE_KEPT_MS) + " ORDER BY since, uuid";
  const PostgresResult rows = connection_->run(WAITING);
  std::vector<QueuedPlayer> players;
  for (int row = 0; row < rows.rows(); ++row) {
    QueuedPlayer player;
    player.uuid = rows.text(row, 0);
    player.pub = {static_cast<kelprun::u32>(kelprun::read_decimal_word(rows.text(row, 1))),
                  static_cast<kelprun::u16>(rows.number(row, 2))};
    player.lan = rows.text(row, 3);
    player.elo = rows.number(row, 4);
    player.server = rows.text(row, 5);
    // A database clock set back could make the wait negative, which would become a huge unsigned
    // value without the max.
    player.waited_ms = static_cast<kelprun::u64>(std::max(0, rows.number(row, 6)));
    players.push_back(std::move(player));
  }
  return players;
}

// Both rows go in one transaction, or neither: another server that took one of the two first
// makes this one take none.
bool PostgresRanked::take_pair(const std::string& first, const std::string& second) {
  if (!connection_->run("BEGIN").ok()) return false;
  // RETURNING gives one row for each player really removed. If another server's transaction holds
  // one of the rows, this DELETE waits; once that one commits, the row is gone and taken is 1, so
  // the ROLLBACK below puts the other player back in the queue.
  const int taken = connection_->run("DELETE FROM lobby_queue WHERE uuid = $1 OR uuid = $2 RETURNING uuid",
                                     {first, second}).rows();
  const bool both = taken == 2 && first != second;
  connection_->run(both ? "COMMIT" : "ROLLBACK");
  return both;
}

void PostgresRanked::put_match(const RankedMatch& match, kelprun::u64) {
  connection_->run(
      "INSERT INTO lobby_matches (id, host_uuid, guest_uuid, host_matched, guest_matched, made)"
      " VALUES ($1, $2, $3, $4, $5, now())",
      {match.id, match.host_uuid, match.guest_uuid, fields_text(match.host_matched), fields_text(match.guest_matched)});
}

std::optional<RankedMatch> PostgresRanked::match(const std::string& id) const {
  static const std::string FIND = std::string("SELECT ") + MATCH_COLUMNS + " FROM lobby_matches WHERE id = $1";
  return match_of(connection_->run(FIND, {id}));
}

// Finds the player's newest match in either role, provided it is younger than MATCHED_AGAIN_MS and
// both claim columns still hold their default.
std::optional<RankedMatch> PostgresRanked::fresh_match_of(const std::string& uuid, kelprun::u64) const {
  static const std::string FRESH = std::string("SELECT ") + MATCH_COLUMNS +
                                   " FROM lobby_matches WHERE (host_uuid = $1 OR guest_uuid = $1)"
                                   " AND host_claim = '' AND guest_claim = '' AND made > now() - " +
                                   interval_ms(MATCHED_AGAIN_MS) + " ORDER BY made DESC LIMIT 1";
  return match_of(connection_->run(FRESH, {uuid}));
}

std::optional<RankedMatch> PostgresRanked::claim(const std::string& id, const std::string& reporter,
                                                 const std::string& winner) {
  // The reporter's uuid picks the column: the host's report sets host_claim and leaves guest_claim
  // as it was. A uuid that is neither changes no claim but still gets the match back. RETURNING
  // shows the row after the update, so of two reports at once the later one sees both claims.
  static const std::string CLAIM =
      std::string("UPDATE lobby_matches SET host_claim = CASE WHEN host_uuid = $2 THEN $3 ELSE host_claim END,"
                  " guest_claim = CASE WHEN guest_uuid = $2 THEN $3 ELSE guest_claim END WHERE id = $1 RETURNING ") +
      MATCH_COLUMNS;
  return match_of(connection_->run(CLAIM, {id, reporter, winner}));
}

// Testing and setting counted in one UPDATE lets a single caller through: a second one waits for
// the row, finds counted true, changes nothing and gets false.
bool PostgresRanked::begin_count(const std::string& id, const std::string& winner) {
  return connection_->run("UPDATE lobby_matches SET counted = true, winner = $2 WHERE id = $1 AND NOT counted RETURNING id",
                          {id, winner})
             .rows() == 1;
}

void PostgresRanked::set_results(const std::string& id, const PlayerResult& host, const PlayerResult& guest) {
  connection_->run("UPDATE lobby_matches SET host_result = $2, guest_result = $3 WHERE id = $1",
                   {id, result_text(host), result_text(guest)});
}

void PostgresRanked::expire(kelprun::u64) {
  // The exact opposite of the age test in waiting, so a player still listed there is not deleted
  // here.
  static const std::string QUEUE = "DELETE FROM lobby_queue WHERE last_seen <= now() - " + interval_ms(QUEUE_KEPT_MS);
  // A match's age runs from made, not from its last report; counted chooses which of the two
  // keeping times applies.
  static const std::string MATCHES = "DELETE FROM lobby_matches WHERE made < now() - CASE WHEN counted THEN " +
                                     interval_ms(COUNTED_MATCH_KEPT_MS) + " ELSE " + interval_ms(OPEN_MATCH_KEPT_MS) +
                                     " END";
  connection_->run(QUEUE);
  connection_->run(MATCHES);
}

}  // namespace talvok
