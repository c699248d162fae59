// The one text order on both engines: the same order, the same keyed comparisons and pages, on
// the server served by the sort key's index, and rows another tool wrote without a sort key put
// in their place once the engine has filled it.
#include <gtest/gtest.h>

#include "data/postgres/pg_schema.h"
#include "data/postgres/pg_statement.h"
#include "data/text_order.h"
#include "pg/engine_support.h"
#include "support/test_context.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

const QString kTable = QStringLiteral("tabxqinfo");
const QString kKey = QStringLiteral("小区编号");

// Blank, punctuation, digits, Latin, then Chinese by strokes (蔡 before 潘, which byte order and
// other orders of the server put the other way round), texts continued and padded.
const QStringList kNames{"潘", "蔡", "黄", "范", "陈", "邓", "丁", "王五", "王", "王 二", "BC", "B*", "B", "b", "10", "3", "*", "!"};

QStringList keys(Store& store, const Select& s) {
  QStringList out;
  auto rows = store.select(s);
  EXPECT_TRUE(rows.ok()) << (rows.ok() ? std::string() : rows.error().message.toStdString());
  if (rows.ok())
    for (const Record& r : rows.value()) out << r.value(kKey).toString();
  return out;
}

QVector<Record> recordsOf(const QStringList& names) {
  QVector<Record> records;
  for (const QString& n : names) records << Record{{kKey, n}, {QStringLiteral("小区名称"), n}};
  return records;
}

}  // namespace

using EngineOrder = EngineTest;

TEST_F(EngineOrder, SameOrderComparisonsAndPagesAsOnTheFiles) {
  auto server = openOnServer();
  auto files = openOnFiles();
  ASSERT_TRUE(server && files);
  for (Store* s : {server.get(), files.get()}) ASSERT_EQ(s->insertMissing(kTable, recordsOf(kNames)).value(), kNames.size());

  const QStringList expected{"*", "!", "10", "3", "B", "B*", "BC", "b", "丁", "王", "王 二", "王五", "邓", "陈", "范", "黄", "蔡", "潘"};
  EXPECT_EQ(keys(*files, Select(kTable).orderByKey(kKey)), expected);
  struct Case {
    const char* what;
    Select select;
  };
  const Case cases[] = {
      {"ascending", Select(kTable).orderByKey(kKey)},
      {"descending", Select(kTable).orderByKey(kKey, true)},
      {"keyed <", Select(kTable).where(queryCondition(kKey, QueryOp::Less, QueryStyle::Keyed, "B")).orderByKey(kKey)},
      {"keyed >", Select(kTable).where(queryCondition(kKey, QueryOp::Greater, QueryStyle::Keyed, "王")).orderByKey(kKey)},
      {"plain >", Select(kTable).where(queryCondition(kKey, QueryOp::Greater, QueryStyle::Plain, "王")).orderByKey(kKey)},
      {"like", Select(kTable).where(queryCondition(kKey, QueryOp::Like, QueryStyle::Plain, "王")).orderByKey(kKey)},
      {"equal, plain", Select(kTable).where(queryCondition(kKey, QueryOp::Equal, QueryStyle::Plain, "王")).orderByKey(kKey)},
      {"page after 王", Select(kTable).orderByKey(kKey).afterRow(QStringLiteral("王"), 0).limit(4)},
      {"page before 蔡", Select(kTable).orderByKey(kKey, true).afterRow(QStringLiteral("蔡"), 1 << 30).limit(3)},
      {"by text order of a name", Select(kTable).orderByText(QStringLiteral("小区名称"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QStringList onFiles = keys(*files, c.select);
    EXPECT_FALSE(onFiles.isEmpty());
    EXPECT_EQ(keys(*server, c.select), onFiles);
  }
}

TEST_F(EngineOrder, PagesAndLookupsUseTheirIndexes) {
  auto server = openOnServer();
  ASSERT_TRUE(server);
  QVector<Record> many;
  for (int i = 0; i < 3000; ++i) many << Record{{kKey, QStringLiteral("小区%1").arg(i)}};
  ASSERT_EQ(server->insertMissing(kTable, many).value(), 3000);
  ASSERT_EQ(db().run("ANALYZE quorvane.tabxqinfo"), "");
  // The statements as the engine sends them, with their values as it binds them.
  const auto plan = [&](const Select& s) {
    const postgres::ServerStatement st = postgres::renderStatement(s.sql());
    QVector<QByteArray> params;
    QVector<bool> binary;
    for (int i = 0; i < st.forms.size(); ++i) {
      const bool key = st.forms[i] != postgres::ParamForm::AsGiven;
      params << (key ? sortKey(s.binds()[i].toString()) : s.binds()[i].toString().toUtf8());
      binary << key;
    }
    db().run("SET search_path TO quorvane");
    PgResult r = db().exec(QStringLiteral("EXPLAIN ") + QString::fromUtf8(st.text), params, binary);
    QStringList lines;
    for (int row = 0; row < PQntuples(r.get()); ++row) lines << QString::fromUtf8(PQgetvalue(r.get(), row, 0));
    return lines.join('\n');
  };
  const QString page = plan(Select(kTable).orderByKey(kKey).afterRow(QStringLiteral("小区5"), 5).limit(100));
  EXPECT_TRUE(page.contains(QStringLiteral("Scan using \"tabxqinfo_小区编号_order\""))) << page.toStdString();
  EXPECT_FALSE(page.contains(QStringLiteral("Sort"))) << page.toStdString();
  const QString lookup = plan(Select(kTable).where(equals(kKey, QStringLiteral("小区5"))));
  EXPECT_TRUE(lookup.contains(QStringLiteral("using \"tabxqinfo_小区编号\""))) << lookup.toStdString();
}

TEST_F(EngineOrder, RowsWrittenByAnotherToolSortOnceTheirKeysAreFilled) {
  auto server = openOnServer();
  ASSERT_TRUE(server);
  ASSERT_EQ(server->insertMissing(kTable, recordsOf({"潘", "丁", "黄"})).value(), 3);
  // Another tool writes a row without its sort key and changes a text without it.
  ASSERT_EQ(db().run("INSERT INTO quorvane.tabxqinfo (\"小区编号\") VALUES ('蔡'), ('3')"), "");
  ASSERT_EQ(db().run("UPDATE quorvane.tabxqinfo SET \"小区编号\" = '王' WHERE \"小区编号\" = '黄'"), "");
  EXPECT_EQ(keys(*server, Select(kTable).orderByKey(kKey)), (QStringList{"3", "丁", "王", "蔡", "潘"}));
  EXPECT_EQ(db().rows("SELECT count(*) FROM quorvane.tabxqinfo WHERE \"小区编号__order\" IS NULL"), (QVector<QStringList>{{"0"}}));
}
