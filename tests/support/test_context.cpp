/*
 * Builds the surroundings of one test: folder, optional server database, store, scripted dialogs
 * and fixed clock, joined in an AppContext. The other functions act as a second workstation or add
 * operators.
 */
#include "support/test_context.h"

#include <gtest/gtest.h>

#include <QDir>

#include "data/password.h"
#include "shell/departments.h"

namespace quorvane::test {

// databaseFolder() reads dir_, so dir_ has to stay declared before server_. The server's
// server.ini is thus written before Store::open looks in the folder.
TestContext::TestContext(ServerDatabase::Start start) : server_(databaseFolder(), start) {
  QDir(dir_.path()).mkpath(QStringLiteral("images"));
  auto store = Store::open(databaseFolder(), Store::Options{500});
  if (!store) {
    ADD_FAILURE() << "store did not open: " << store.error().message.toStdString();
    // A constructor cannot return a failure, and ctx() and store() would dereference a null
    // context.
    std::abort();
  }
  // The pass on the server never runs on the files unnoticed.
  EXPECT_EQ(store.value()->onServer(), onServerPass());
  auto dialogs = std::make_unique<RecordingDialogs>();
  auto clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 22), QTime(10, 0)));
  // Plain pointers are taken before the move, since the unique_ptrs are null afterwards; the tests
  // script the dialogs and clock through them.
  dialogs_ = dialogs.get();
  clock_ = clock.get();
  context_ = std::make_unique<AppContext>(dir_.path(), store.value(), std::move(dialogs), std::move(clock));
}

std::shared_ptr<Store> TestContext::openSecondStore(int busyTimeoutMs) const {
  auto store = Store::open(databaseFolder(), Store::Options{busyTimeoutMs});
  EXPECT_TRUE(store.ok());
  return store.ok() ? store.value() : nullptr;
}

StoreResult<Transaction> holdWriting(Store& workstation, const QString& table) {
  const TableDef& def = tableDef(table);
  auto tx = workstation.transaction(def.database);
  if (!tx) return tx.error();
  auto changed = workstation.update(table, rowKeyIs(-1), {{def.key.isEmpty() ? def.fields.first().name : def.key, QString()}});
  if (!changed) return changed.error();
  return std::move(tx.value());
}

void addOperator(Store& store, const QString& number, const QString& name, const QString& password,
                 const QString& level, const Rights& rights) {
  Record r{{QStringLiteral("操作员编号"), number},
           {QStringLiteral("操作员姓名"), name},
           {QStringLiteral("密码"), hashPassword(password, HashCost::Minimum)},
           {QStringLiteral("权限级别"), level}};
  putRights(r, rights);
  // A failed assertion leaves only this function; the calling test goes on.
  ASSERT_TRUE(store.insert(QStringLiteral("tabpurview"), r).ok());
}

}  // namespace quorvane::test
