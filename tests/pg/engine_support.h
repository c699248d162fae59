#pragma once
// Stores of the engine tests: one on the run's server through a database/server.ini of a
// temporary program folder, one on the two files, to compare what both give.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/postgres/server_ini.h"
#include "data/store.h"
#include "support/pg_cluster.h"

namespace quorvane::test {

// Writes database/server.ini naming the connection string into the folder.
inline void writeServerIni(const QString& databaseFolder, const QString& conninfo) {
  ASSERT_TRUE(postgres::writeServerIni(databaseFolder, conninfo));
}

class EngineTest : public PgTest {
 protected:
  QString databaseFolder() const { return dir_.path() + QStringLiteral("/database"); }
  // A store on this test's database of the server (a second one is a second workstation).
  std::shared_ptr<Store> openOnServer(int busyTimeoutMs = 500) {
    writeServerIni(databaseFolder(), conninfo());
    auto store = Store::open(databaseFolder(), Store::Options{busyTimeoutMs});
    EXPECT_TRUE(store.ok()) << (store.ok() ? std::string() : store.error().message.toStdString());
    return store.ok() ? store.value() : nullptr;
  }
  // A store on the two files of a folder of its own.
  std::shared_ptr<Store> openOnFiles() {
    auto store = Store::openFiles(filesDir_.path());
    EXPECT_TRUE(store.ok());
    return store.ok() ? store.value() : nullptr;
  }

 private:
  QTemporaryDir dir_, filesDir_;
};

}  // namespace quorvane::test
