/*
 * Opens a libpq connection, runs one statement at a time on it and reads the results as text or
 * numbers. A failed statement does not throw: its result has ok false, and the row and count
 * readers then give 0.
 */
#include "postgres_connection.h"

#include <algorithm>
#include <cstdio>

#include "kelprun/saturating_numbers.h"

namespace talvok {

bool PostgresResult::ok() const {
  const ExecStatusType status = PQresultStatus(result_);
  return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
}

int PostgresResult::number(int row, int column) const { return kelprun::read_decimal(text(row, column)); }

int PostgresResult::changed_rows() const { return ok() ? kelprun::read_decimal(PQcmdTuples(result_)) : 0; }

std::size_t PostgresResult::count() const {
  return rows() == 1 ? static_cast<std::size_t>(std::max(0, number(0, 0))) : 0;
}

std::unique_ptr<PostgresConnection> PostgresConnection::open(const std::string& url) {
  pg_conn* connection = PQconnectdb(url.c_str());
  if (PQstatus(connection) != CONNECTION_OK) {
    std::fprintf(stderr, "[lobby-server] cannot reach the store: %s", PQerrorMessage(connection));
    // libpq hands back an object for a failed attempt too, and no PostgresConnection owns it yet.
    PQfinish(connection);
    return nullptr;
  }
  return std::unique_ptr<PostgresConnection>(new PostgresConnection(connection));
}

PostgresResult PostgresConnection::run(const std::string& statement, const std::vector<std::string>& parameters) const {
  if (PQstatus(connection_) != CONNECTION_OK) PQreset(connection_);
  // These pointers borrow from parameters, which outlives the blocking call below.
  std::vector<const char*> values;
  for (const std::string& parameter : parameters) values.push_back(parameter.c_str());
  // The server infers the parameter types, and the last 0 asks for results as text, which text and
  // number rely on.
  PostgresResult result(PQexecParams(connection_, statement.c_str(), static_cast<int>(values.size()), nullptr,
                                     values.data(), nullptr, nullptr, 0));
  if (!result.ok()) std::fprintf(stderr, "[lobby-server] store: %s", PQerrorMessage(connection_));
  return result;
}

}  // namespace talvok
