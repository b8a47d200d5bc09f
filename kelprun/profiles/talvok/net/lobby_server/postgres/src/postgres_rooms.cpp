/*
 * Does two jobs over one connection: it keeps a table of rooms and passes datagrams between
 * servers. put writes a room with a new listed_until, the lookups skip rooms past it, and expire
 * deletes them. send_via packs a datagram into a notification on the channel of the server named
 * in via; that server watches wake_fd and collects with take_handed, which depends on the LISTEN
 * issued in connect. The now_ms arguments are unused, as the database's clock decides.
 */
#include "talvok/lobby_server/postgres_rooms.h"

#include "handed_payload.h"
#include "kelprun/saturating_numbers.h"
#include "postgres_connection.h"
#include "talvok/lobby_server/udp_endpoint.h"

namespace talvok {

namespace {

constexpr const char* MAKE_TABLE =
    "CREATE TABLE IF NOT EXISTS lobby_rooms ("
    " id text COLLATE \"C\" PRIMARY KEY, owner_uuid text NOT NULL, name text NOT NULL, host_name text NOT NULL,"
    " icon text NOT NULL, title text NOT NULL, status text NOT NULL, code text NOT NULL, lan text NOT NULL,"
    " format integer NOT NULL, mode integer NOT NULL, players integer NOT NULL, private boolean NOT NULL,"
    " pub_address bigint NOT NULL, pub_port integer NOT NULL, server text NOT NULL,"
    " listed_until timestamptz NOT NULL)";
// rooms_of reads by these positions and put binds $1 to $16 in this order; listed_until stays out
// because the database works it out.
constexpr const char* COLUMNS =
    "id, owner_uuid, name, host_name, icon, title, status, code, lan, format, mode, players, private, pub_address,"
    " pub_port, server";
const std::string LISTED = " listed_until > now()";
const std::string LISTED_FOR = "interval '" + std::to_string(ROOM_LISTED_MS) + " milliseconds'";

// Channels are named by the server's id, which is hexadecimal digits only.
std::string channel_of(const std::string& server_id) { return "lobby_" + server_id; }

// LISTEN takes no bound parameter, so the id becomes part of the SQL text and is held to these
// characters. Lower case matters too: LISTEN folds an unquoted name to lower case, while pg_notify
// uses its text as given. With the prefix, 32 digits make 38 characters, below PostgreSQL's usual
// limit of 63 bytes for a name.
bool is_hex(const std::string& text) {
  return !text.empty() && text.size() <= 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

std::unique_ptr<PostgresRooms> PostgresRooms::connect(const std::string& url, const std::string& server_id) {
  if (!is_hex(server_id)) return nullptr;
  std::unique_ptr<PostgresConnection> connection = PostgresConnection::open(url);
  if (!connection || !connection->run(MAKE_TABLE).ok()) return nullptr;
  if (!connection->run("LISTEN " + channel_of(server_id)).ok()) return nullptr;
  return std::unique_ptr<PostgresRooms>(new PostgresRooms(std::move(connection)));
}

PostgresRooms::PostgresRooms(std::unique_ptr<PostgresConnection> connection) : connection_(std::move(connection)) {}

PostgresRooms::~PostgresRooms() = default;

std::vector<Room> PostgresRooms::rooms_of(const PostgresResult& rows) const {
  std::vector<Room> rooms;
  for (int row = 0; row < rows.rows(); ++row) {
    Room room;
    room.id = rows.text(row, 0);
    room.owner_uuid = rows.text(row, 1);
    room.name = rows.text(row, 2);
    room.host_name = rows.text(row, 3);
    room.icon = rows.text(row, 4);
    room.title = rows.text(row, 5);
    room.status = rows.text(row, 6);
    room.code = rows.text(row, 7);
    room.lan = rows.text(row, 8);
    room.format = rows.number(row, 9);
    room.mode = rows.number(row, 10);
    room.players = rows.number(row, 11);
    room.is_private = rows.text(row, 12) == "t";
    // An address can be above 2147483647, the largest int, so number would not do here.
    room.pub = {static_cast<kelprun::u32>(kelprun::read_decimal_word(rows.text(row, 13))),
                static_cast<kelprun::u16>(rows.number(row, 14))};
    room.server = rows.text(row, 15);
    rooms.push_back(std::move(room));
  }
  return rooms;
}

std::optional<Room> PostgresRooms::find(const std::string& id, kelprun::u64) const {
  static const std::string FIND = std::string("SELECT ") + COLUMNS + " FROM lobby_rooms WHERE id = $1 AND" + LISTED;
  std::vector<Room> rooms = rooms_of(connection_->run(FIND, {id}));
  return rooms.empty() ? std::nullopt : std::optional(std::move(rooms.front()));
}

std::optional<Room> PostgresRooms::find_by_code(const std::string& code, kelprun::u64) const {
  // The table does not stop two listed rooms from sharing a code; the lowest id is then chosen,
  // whichever server asks.
  static const std::string FIND =
      std::string("SELECT ") + COLUMNS + " FROM lobby_rooms WHERE code = $1 AND" + LISTED + " ORDER BY id LIMIT 1";
  std::vector<Room> rooms = rooms_of(connection_->run(FIND, {code}));
  return rooms.empty() ? std::nullopt : std::optional(std::move(rooms.front()));
}

std::size_t PostgresRooms::owned_by(const std::string& uuid, kelprun::u64) const {
  static const std::string COUNT = "SELECT count(*) FROM lobby_rooms WHERE owner_uuid = $1 AND" + LISTED;
  return connection_->run(COUNT, {uuid}).count();
}

// Rooms past listed_until are included until expire deletes them.
std::size_t PostgresRooms::size() const { return connection_->run("SELECT count(*) FROM lobby_rooms").count(); }

// A room id another player still lists is left as it is.
void PostgresRooms::put(const Room& room) {
  // The owner's next put renews the room and replaces server, so a room can move between servers.
  // Another player's id can be taken over once listed_until has passed; before that the WHERE
  // fails, no row changes and the caller is not told.
  static const std::string PUT =
      std::string("INSERT INTO lobby_rooms (") + COLUMNS +
      ", listed_until) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, now() + " +
      LISTED_FOR +
      ") ON CONFLICT (id) DO UPDATE SET owner_uuid = EXCLUDED.owner_uuid, name = EXCLUDED.name,"
      " host_name = EXCLUDED.host_name, icon = EXCLUDED.icon, title = EXCLUDED.title, status = EXCLUDED.status,"
      " code = EXCLUDED.code, lan = EXCLUDED.lan, format = EXCLUDED.format, mode = EXCLUDED.mode,"
      " players = EXCLUDED.players, private = EXCLUDED.private, pub_address = EXCLUDED.pub_address,"
      " pub_port = EXCLUDED.pub_port, server = EXCLUDED.server, listed_until = EXCLUDED.listed_until"
      " WHERE lobby_rooms.owner_uuid = EXCLUDED.owner_uuid OR lobby_rooms.listed_until <= now()";
  connection_->run(PUT, {room.id, room.owner_uuid, room.name, room.host_name, room.icon, room.title, room.status,
                         room.code, room.lan, std::to_string(room.format), std::to_string(room.mode),
                         std::to_string(room.players), room.is_private ? "true" : "false",
                         std::to_string(room.pub.address), std::to_string(room.pub.port), room.server});
}

void PostgresRooms::erase(const std::string& id) { connection_->run("DELETE FROM lobby_rooms WHERE id = $1", {id}); }

std::vector<Room> PostgresRooms::listed(kelprun::u64) const {
  // Private rooms are left out here, but find and find_by_code still return them.
  static const std::string LIST =
      std::string("SELECT ") + COLUMNS + " FROM lobby_rooms WHERE NOT private AND" + LISTED + " ORDER BY id";
  return rooms_of(connection_->run(LIST));
}

void PostgresRooms::expire(kelprun::u64) { connection_->run("DELETE FROM lobby_rooms WHERE listed_until <= now()"); }

void PostgresRooms::send_via(const OutDatagram& datagram) {
  // A bound parameter ends at its first NUL, which would cut the datagram short, so such a
  // datagram is dropped, as is one whose via is not a server id.
  if (!is_hex(datagram.via) || datagram.bytes.find('\0') != std::string::npos) return;
  connection_->run("SELECT pg_notify($1, $2)", {channel_of(datagram.via), handed_payload(datagram)});
}

// Asked of libpq on each call, since a connection that run has reset may have a new socket.
int PostgresRooms::wake_fd() const { return PQsocket(connection_->raw()); }

void PostgresRooms::take_handed(std::vector<OutDatagram>& out) {
  // Moves what has arrived from the socket into libpq without waiting; PQnotifies looks only at
  // what was already read.
  PQconsumeInput(connection_->raw());
  // One wake may bring several notifications, and earlier statements may have read some in, so all
  // are drained. A payload of another form is skipped, but its note is freed like the rest.
  while (PGnotify* note = PQnotifies(connection_->raw())) {
    OutDatagram datagram;
    if (read_handed_payload(note->extra, datagram)) out.push_back(std::move(datagram));
    PQfreemem(note);
  }
}

}  // namespace talvok
