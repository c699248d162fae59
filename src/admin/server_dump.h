#pragma once
// The office's safety verbs when database/server.ini puts its records on a database server: the
// backup is the server's own dump of the schemas quorvane and roommanage in its custom format
// (pg_dump takes one snapshot, so workstations keep saving while it runs), and a restore loads
// such a dump back with pg_restore in one transaction. Both run the PostgreSQL client programs
// with the connection string of server.ini; they never prompt for a password.
#include <QString>
#include <QStringList>

#include "data/store_error.h"

namespace quorvane::admin {

// The dump's name inside a backup folder.
inline constexpr char kServerDumpName[] = "quorvane.dump";

// True when the database folder's server.ini names a server.
bool usesServer(const QString& databaseFolder);
// The connection string of the folder's server.ini.
StoreResult<QString> serverConnection(const QString& databaseFolder);

// A PostgreSQL client program (pg_dump, pg_restore) of version 15 or the one on PATH; empty
// when neither is there.
QString clientProgram(const QString& name);

// Writes the dump of both schemas into `file` (the complete dump takes that name only at the
// end; a failure leaves no file); returns the dump's size in bytes.
StoreResult<qint64> dumpServer(const QString& conninfo, const QString& file);

// The dump's problems as a server backup of this program; empty when it may be restored.
QStringList dumpProblems(const QString& file);

// The number of other sessions connected to the server's database (workstations of the program
// among them).
StoreResult<qint64> otherSessions(const QString& conninfo);

// Replaces both schemas on the server with the dump's, in one transaction: all or nothing.
StoreStatus restoreServer(const QString& conninfo, const QString& file);

// The command the database administrator runs to load the dump into a new empty database.
QString restoreCommand(const QString& file);

}  // namespace quorvane::admin
