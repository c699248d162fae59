#pragma once
// What an error of the database server means to the store, from its SQLSTATE (the five
// characters of the error's code, never its message text, which the server words in its own
// language). The engine reports each kind in its own words: busy asks to try again, a lost
// connection says whether the write's outcome is known, a refused login names the server.
#include <QByteArrayView>

namespace quorvane::postgres {

enum class ServerFault {
  None,            // no error
  Busy,            // a lock wait ran out or the server broke a deadlock: try again
  Constraint,      // the record clashes with a unique key or another rule of the table
  DiskFull,        // the server has no room to write, or its disk fails
  ReadOnly,        // a server that only reads (a standby)
  Permission,      // the role lacks the right to the table or schema
  ConnectionLost,  // the connection broke or the server is shutting down or starting up
  LoginRefused,    // the server refused the role (password, certificate, pg_hba)
  Unreachable,     // no server answers where the connection string points
  NoDatabase,      // the database named in the connection string does not exist
  Other,
};

// The fault for an error's SQLSTATE. Whatever the code, an error that leaves the connection
// unusable is a lost connection, unless the server refused the login or the database; an error
// without a code (libpq's own) on a usable connection is Other.
ServerFault classifySqlState(QByteArrayView sqlState, bool connectionUsable = true);

}  // namespace quorvane::postgres
