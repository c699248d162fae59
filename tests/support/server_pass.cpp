/*
 * Gives a test's program folder its own server database when the tests run on the server. A
 * ServerDatabase asks the shared cluster for a database, copied from the template or empty, and
 * writes its connection string to server.ini, so it must exist before a store is opened on that
 * folder. The template is made on first need and shared by later copies.
 */
#include "support/server_pass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/postgres/server_ini.h"
#include "data/store.h"
#include "support/pg_cluster.h"

namespace quorvane::test {
namespace {

const QString kTemplate = QStringLiteral("quorvane_template");

// The template the tests' databases are copied from: an empty database on which the program
// made its tables at its first start, once per test program. The reason when that failed.
const QString& templateFailure() {
  // The static runs this once per process, so a failure is remembered and reported to each later
  // caller, not tried again.
  static const QString failure = []() -> QString {
    PgCluster& cluster = PgCluster::shared();
    if (!cluster.ok()) return cluster.error();
    PgConnection admin(cluster.connectionString());
    if (QString failed = admin.run(QStringLiteral("CREATE DATABASE %1").arg(kTemplate)); !failed.isEmpty()) return failed;
    QTemporaryDir folder;
    const QString databaseFolder = folder.filePath(QStringLiteral("database"));
    if (!nameServerDatabase(databaseFolder, cluster.connectionString(kTemplate))) return QStringLiteral("cannot write server.ini");
    auto store = Store::open(databaseFolder);  // closed again at once: a template takes no connections
    return store.ok() ? QString() : QStringLiteral("the program's first start on the template failed: ") + store.error().message;
  }();
  return failure;
}

}  // namespace

bool nameServerDatabase(const QString& databaseFolder, const QString& conninfo) {
  return postgres::writeServerIni(databaseFolder, conninfo);
}

bool onServerPass() {
  // Read once and kept; any value other than exactly 1 means the pass on the files.
  static const bool server = qEnvironmentVariable("QUORVANE_TEST_SERVER") == QLatin1String("1");
  return server;
}

ServerDatabase::ServerDatabase(const QString& databaseFolder, Start start) {
  // name_ stays empty here, which tells the destructor there is nothing to drop.
  if (!onServerPass()) return;
  PgCluster& cluster = PgCluster::shared();
  // Start::Empty skips this check and so never causes the template to be built.
  if (start == Start::Ready && !templateFailure().isEmpty()) {
    ADD_FAILURE() << "no template database on the server: " << templateFailure().toStdString();
    return;
  }
  name_ = cluster.newDatabase(start == Start::Ready ? kTemplate : QString());
  if (name_.isEmpty()) {
    ADD_FAILURE() << cluster.error().toStdString();
    return;
  }
  if (!nameServerDatabase(databaseFolder, cluster.connectionString(name_)))
    ADD_FAILURE() << "cannot write " << databaseFolder.toStdString() << "/server.ini";
}

ServerDatabase::~ServerDatabase() {
  if (name_.isEmpty()) return;
  if (QString failed = PgCluster::shared().dropDatabase(name_); !failed.isEmpty())
    ADD_FAILURE() << "cannot drop " << name_.toStdString() << ": " << failed.toStdString();
}

}  // namespace quorvane::test
