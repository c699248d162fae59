// The builders' statements as each engine runs them: the files' spelling stays as it was (their
// plans and benchmarks rely on it), the server's numbers its parameters and sends a value
// compared in the text order as its sort key.
#include <gtest/gtest.h>

#include "data/postgres/pg_statement.h"
#include "data/query.h"
#include "data/sqlite/sqlite_engine.h"
#include "support/test_context.h"

using namespace quorvane;
using postgres::ParamForm;

namespace {

const QString kTable = QStringLiteral("tabxqinfo");
const QString kKey = QStringLiteral("小区编号");

QString whereOf(const Condition& c) { return Select(kTable).where(c).countSql().section(" WHERE ", 1); }

}  // namespace

TEST(EngineRender, EachEngineSpellsTheMarkersItsOwnWay) {
  using Q = QueryOp;
  struct Case {
    const char* what;
    QString sql;
    QString files, server;
    QVector<ParamForm> forms;
  };
  const auto S = ParamForm::SortKey, A = ParamForm::AsGiven;
  const Case cases[] = {
      {"like", whereOf(queryCondition(kKey, Q::Like, QueryStyle::Plain, "王")), "instr(\"小区编号\", ?) > 0",
       "strpos(\"小区编号\", $1) > 0", {A}},
      {"keyed >", whereOf(queryCondition(kKey, Q::Greater, QueryStyle::Keyed, "B")), "\"小区编号\" COLLATE STROKE > ? || '*'",
       "\"小区编号__order\" > $1", {ParamForm::StarredSortKey}},
      {"plain <", whereOf(queryCondition(kKey, Q::Less, QueryStyle::Plain, "B")), "\"小区编号\" COLLATE STROKE < ?",
       "\"小区编号__order\" < $1", {S}},
      {"no value", whereOf(equalsAny(kKey, {})), "0", "false", {}},
      {"equal apart from blanks", whereOf(equals(kKey, "A")),
       "(\"小区编号\" >= ? AND \"小区编号\" < ? AND (\"小区编号\" = ? OR rtrim(\"小区编号\", ' ') = ?))",
       "(\"小区编号\" >= $1 AND \"小区编号\" < $2 AND (\"小区编号\" = $3 OR rtrim(\"小区编号\", ' ') = $4))", {A, A, A, A}},
      {"page after a row", whereOf(Select(kTable).orderByKey(kKey).afterRow("A", 7).condition()),
       "\"小区编号\" COLLATE STROKE >= ? AND (\"小区编号\" COLLATE STROKE > ? OR rowid > ?)",
       "\"小区编号__order\" >= $1 AND (\"小区编号__order\" > $2 OR rowid > $3)", {S, S, A}},
      {"numbered parameters and digits", "SELECT 1 FROM \"t\" WHERE " + spell::length("\"k\"") + " > ?1 AND \"k\" >= ?2 AND " +
                                             spell::digitsOnly("substr(\"k\", ?1 + 1)"),
       "SELECT 1 FROM \"t\" WHERE length(\"k\") > ?1 AND \"k\" >= ?2 AND substr(\"k\", ?1 + 1) NOT GLOB '*[^0-9]*'",
       "SELECT 1 FROM \"t\" WHERE length(\"k\") > $1 AND \"k\" >= $2 AND (substr(\"k\", $1 + 1) ~ '^[0-9]*$')", {A, A}},
      {"a ? in quotes stays", "SELECT '?' FROM \"t\" WHERE \"?\" = ?", "SELECT '?' FROM \"t\" WHERE \"?\" = ?",
       "SELECT '?' FROM \"t\" WHERE \"?\" = $1", {A}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sqlite::SqliteEngine::render(c.sql), c.files);
    const postgres::ServerStatement st = postgres::renderStatement(c.sql);
    EXPECT_EQ(QString::fromUtf8(st.text), c.server);
    EXPECT_EQ(st.forms, c.forms);
  }
  // An ordered selection names the table whose sort keys it reads; an insert returns its row key.
  EXPECT_EQ(postgres::renderStatement(Select(kTable).orderByKey(kKey).sql()).orderedTable, kTable);
  EXPECT_TRUE(postgres::renderStatement("INSERT INTO \"t\" (\"a\") VALUES (?)").text.endsWith(" RETURNING rowid"));
}
