// The store on the server: opened through database/server.ini, it makes its schemas, tables and
// start rows, and every kind of field reads back as it does on the files.
#include <gtest/gtest.h>

#include "data/postgres/pg_engine.h"
#include "data/postgres/pg_schema.h"
#include "pg/engine_support.h"

using namespace quorvane;
using namespace quorvane::test;

using EngineStore = EngineTest;

TEST_F(EngineStore, FirstStartMakesSchemasTablesAndStartRows) {
  auto store = openOnServer();
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->onServer());
  EXPECT_EQ(store->filePath(Database::Organisation).contains(QStringLiteral("roommanage")), true);
  for (const TableDef& t : allTables()) {
    SCOPED_TRACE(t.name.toStdString());
    auto rows = db().rows(QStringLiteral("SELECT count(*) FROM %1").arg(postgres::qualifiedName(t)));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toInt(), t.startRows.size());
    auto n = store->count(Select(t));
    ASSERT_TRUE(n.ok()) << n.error().message.toStdString();
    EXPECT_EQ(n.value(), t.startRows.size());
  }
  // The version is kept beside the tables, not among them; a second opening finds it all there.
  EXPECT_EQ(db().rows("SELECT version FROM quorvane.quorvane_version"), (QVector<QStringList>{{"1"}}));
  store.reset();
  EXPECT_TRUE(openOnServer());
}
