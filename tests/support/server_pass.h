#pragma once
// The second pass of the tests, on the database server: with QUORVANE_TEST_SERVER=1 each test's
// program folder names in database/server.ini a fresh database of the run's temporary cluster,
// so the same tests run on the server's store as on the two files.
#include <gtest/gtest.h>

#include <QString>

namespace quorvane::test {

// True in the pass on the server.
bool onServerPass();

// Writes databaseFolder/server.ini naming the server database of the libpq connection string
// (making the folder when missing); false when it cannot.
bool nameServerDatabase(const QString& databaseFolder, const QString& conninfo);

// The server database of one program folder, dropped with the object. In the pass on the files
// it writes nothing and does nothing.
class ServerDatabase {
 public:
  // Ready: a copy of a database on which the program has already made its tables (cheap);
  // Empty: a truly empty database, as an office's first start finds it.
  enum class Start { Ready, Empty };
  explicit ServerDatabase(const QString& databaseFolder, Start start = Start::Ready);
  ~ServerDatabase();
  ServerDatabase(const ServerDatabase&) = delete;
  ServerDatabase& operator=(const ServerDatabase&) = delete;

 private:
  QString name_;
};

}  // namespace quorvane::test

// Marks a test that is about the files of database/ themselves (a damaged or read-only file,
// the folder, SQLite's own handles, plans or journal, file sizes): the pass on the server skips
// it, saying why.
#define FILES_ONLY(why)                                                   \
  if (::quorvane::test::onServerPass()) GTEST_SKIP() << "files only: " << why
