// The store on the server: opened through database/server.ini, it makes its schemas, tables and
// start rows, every kind of field reads back as it does on the files, and a grid's count on a
// connection of its own stops when it is no longer wanted.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cmath>

#include "data/engine_access.h"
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

namespace {

// A record of every field of the table: texts with Chinese, trailing blanks and line ends,
// figures at their widest decimals, a date and the blank date, both logical values.
Record sampleRecord(const TableDef& t, int variant) {
  Record r;
  for (int i = 0; i < t.fields.size(); ++i) {
    const FieldDef& f = t.fields[i];
    switch (f.kind) {
      case FieldKind::Character:
        r.insert(f.name, QStringLiteral("值%1 %2  ").arg(variant).arg(i).left(qMax(1, f.width)));
        break;
      case FieldKind::Memo:
        r.insert(f.name, QStringLiteral("第一行\n第二\t行 \\ %1 ").arg(variant));
        break;
      case FieldKind::Numeric:
        r.insert(f.name, f.decimals == 0 ? double(variant + 7) : (variant ? -0.5 : 1.0) * (std::pow(10.0, qMin(f.digits, 4)) - 1) / 3.0);
        break;
      case FieldKind::Date:
        r.insert(f.name, (variant + i) % 2 ? QDate(2026, 2, 28) : QDate());
        break;
      case FieldKind::Logical:
        r.insert(f.name, (variant + i) % 2 == 0);
        break;
    }
  }
  return r;
}

Record withoutRowKey(Record r) {
  r.remove(kRowKey);
  return r;
}

// The table's records after the start rows, in stored order, without their row keys.
QVector<Record> added(Store& store, const TableDef& t) {
  auto rows = store.select(Select(t));
  EXPECT_TRUE(rows.ok());
  QVector<Record> out;
  for (qsizetype i = t.startRows.size(); i < rows.value().size(); ++i) out << withoutRowKey(rows.value()[i]);
  return out;
}

}  // namespace

TEST_F(EngineStore, EveryFieldKindReadsBackAsOnTheFiles) {
  auto server = openOnServer();
  auto files = openOnFiles();
  ASSERT_TRUE(server && files);
  for (const TableDef& t : allTables()) {
    SCOPED_TRACE(t.name.toStdString());
    for (Store* s : {server.get(), files.get()}) {
      ASSERT_TRUE(s->insert(t.name, sampleRecord(t, 0)).ok());
      ASSERT_TRUE(s->insert(t.name, sampleRecord(t, 1)).ok());
    }
    const QVector<Record> onFiles = added(*files, t);
    ASSERT_EQ(onFiles.size(), 2);
    EXPECT_EQ(added(*server, t), onFiles);
    // The values a choice looks up, the largest of a field and a count, alike.
    const QString first = t.fields.first().name;
    EXPECT_EQ(server->firstValues(Select(t).orderByRowKey(true), t.fieldNames()).value(),
              files->firstValues(Select(t).orderByRowKey(true), t.fieldNames()).value());
    EXPECT_EQ(server->largest(t.name, {first}, {}).value(), files->largest(t.name, {first}, {}).value());

    // Changed, then the first of them removed through the value compared apart from trailing blanks.
    for (Store* s : {server.get(), files.get()}) {
      const Record changed = sampleRecord(t, 2);
      auto n = s->update(t.name, equals(first, onFiles[1].value(first).toString() + QStringLiteral("  ")), changed);
      ASSERT_TRUE(n.ok()) << n.error().message.toStdString();
      EXPECT_EQ(n.value(), 1);
      EXPECT_EQ(s->remove(t.name, equals(first, onFiles[0].value(first).toString())).value(), 1);
    }
    EXPECT_EQ(added(*server, t), added(*files, t));

    // A record naming one field has the sort keys of every text written all the same.
    ASSERT_TRUE(server->insert(t.name, {{first, sampleRecord(t, 3).value(first)}}).ok());
    QStringList missing{"false"};
    for (const QString& f : postgres::orderedTextFields(t)) missing << quoteName(postgres::sortKeyColumn(f)) + " IS NULL";
    EXPECT_EQ(db().rows(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(postgres::qualifiedName(t), missing.join(" OR "))),
              (QVector<QStringList>{{"0"}}));
  }
}

TEST_F(EngineStore, ASeparateCountStopsWhenNoLongerWantedAndCountsAgainAfter) {
  auto store = openOnServer();
  ASSERT_TRUE(store);
  auto count = EngineAccess::engine(*store).separateCount(Database::Main);
  ASSERT_TRUE(count);
  const QString slow = QStringLiteral("SELECT count(*) FROM generate_series(1, 200000000)");
  QElapsedTimer since;
  since.start();
  auto stopped = count->count(slow, {}, -1, [&] { return since.elapsed() < 50; });
  ASSERT_TRUE(stopped.ok()) << stopped.error().message.toStdString();
  EXPECT_FALSE(stopped.value().has_value());
  // Its work bounded: stopped as well.
  EXPECT_FALSE(count->count(slow, {}, 2000, [] { return true; }).value().has_value());
  EXPECT_LT(since.elapsed(), 3000);
  ASSERT_TRUE(store->insert("tabbminfo", {{"部门名称", "财务"}}).ok());
  auto n = count->count(Select("tabbminfo").countSql(), {}, -1, [] { return true; });
  ASSERT_TRUE(n.ok() && n.value().has_value());
  EXPECT_EQ(*n.value(), 1);
}
