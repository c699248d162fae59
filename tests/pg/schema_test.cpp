// Every table of both databases on the server: created from its definition with its indexes,
// one record written and read back with its values and kinds.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "data/postgres/pg_schema.h"
#include "data/query.h"
#include "data/text_order.h"
#include "support/pg_cluster.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Type oids of the server's catalogue.
constexpr Oid kBool = 16, kBytea = 17, kBigint = 20, kText = 25, kDate = 1082, kNumeric = 1700;

Oid expectedType(const FieldDef& f) {
  switch (f.kind) {
    case FieldKind::Character:
    case FieldKind::Memo:
      return kText;
    case FieldKind::Numeric:
      return f.decimals == 0 ? kBigint : kNumeric;
    case FieldKind::Date:
      return kDate;
    case FieldKind::Logical:
      return kBool;
  }
  return 0;
}

// A value as the server prints it back: figures at their full digits and decimals (more than a
// double holds for the widest), texts with Chinese, blanks and lines.
QByteArray sampleValue(const FieldDef& f, int i) {
  switch (f.kind) {
    case FieldKind::Character:
      return QStringLiteral("值 %1*%2").arg(i).arg(f.name).toUtf8();
    case FieldKind::Memo:
      return QStringLiteral("第一行\n第二行 %1").arg(i).toUtf8();
    case FieldKind::Numeric: {
      QByteArray v(f.digits, '9');
      if (f.decimals) v += '.' + QByteArray("123456789").left(f.decimals);
      return v;
    }
    case FieldKind::Date:
      return "2026-02-28";
    case FieldKind::Logical:
      return "t";
  }
  return {};
}

}  // namespace

using PgSchema = PgTest;

TEST_F(PgSchema, CreatesEveryTableAndKeepsOneRecordOfEach) {
  PgConnection& c = db();
  ASSERT_EQ(c.run(postgres::createSchemaStatement(Database::Main)), "");
  ASSERT_EQ(c.run(postgres::createSchemaStatement(Database::Organisation)), "");

  for (const TableDef& t : allTables()) {
    SCOPED_TRACE(t.name.toStdString());
    const QStringList ddl = postgres::createTableStatements(t);
    for (const QString& s : ddl) ASSERT_EQ(c.run(s), "") << s.toStdString();
    // Every index under its own name (none cut to the server's 63 bytes), and the row key's.
    const QString schema = postgres::schemaName(t.database);
    const qsizetype indexes = ddl.filter(QRegularExpression("^CREATE (UNIQUE )?INDEX ")).size();
    EXPECT_EQ(c.rows("SELECT count(*) FROM pg_indexes WHERE schemaname = $1 AND tablename = $2", {schema.toUtf8(), t.name.toUtf8()}),
              (QVector<QStringList>{{QString::number(indexes + 1)}}));

    const QStringList ordered = postgres::orderedTextFields(t);
    QStringList columns, marks;
    QVector<QByteArray> values;
    QVector<bool> binary;
    for (int i = 0; i < t.fields.size(); ++i) {
      columns << quoteName(t.fields[i].name);
      values << sampleValue(t.fields[i], i);
      binary << false;
    }
    for (const QString& f : ordered) {
      columns << quoteName(postgres::sortKeyColumn(f));
      values << sortKey(QString::fromUtf8(values[t.indexOf(f)]));
      binary << true;
    }
    for (int i = 1; i <= values.size(); ++i) marks << QStringLiteral("$%1").arg(i);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(postgres::qualifiedName(t), columns.join(", "), marks.join(", "));
    ASSERT_TRUE(succeeded(c.exec(insert, values, binary).get())) << c.error().toStdString();
    if (t.uniqueKey) {  // the key's unique index turns a second record with the same key away
      PgResult again = c.exec(insert, values, binary);
      EXPECT_EQ(QByteArray(PQresultErrorField(again.get(), PG_DIAG_SQLSTATE)), "23505");
    }

    // SELECT * reads the fields in their order, then the row key, then the sort keys.
    PgResult r = c.exec(QStringLiteral("SELECT * FROM %1").arg(postgres::qualifiedName(t)));
    ASSERT_TRUE(succeeded(r.get())) << c.error().toStdString();
    ASSERT_EQ(PQntuples(r.get()), 1);
    ASSERT_EQ(PQnfields(r.get()), t.fields.size() + 1 + ordered.size());
    for (int i = 0; i < t.fields.size(); ++i) {
      SCOPED_TRACE(t.fields[i].name.toStdString());
      EXPECT_EQ(QString::fromUtf8(PQfname(r.get(), i)), t.fields[i].name);
      EXPECT_EQ(PQftype(r.get(), i), expectedType(t.fields[i]));
      EXPECT_EQ(QByteArray(PQgetvalue(r.get(), 0, i)), values[i]);
    }
    const int rowid = int(t.fields.size());
    EXPECT_STREQ(PQfname(r.get(), rowid), "rowid");
    EXPECT_EQ(PQftype(r.get(), rowid), kBigint);
    EXPECT_STREQ(PQgetvalue(r.get(), 0, rowid), "1");
    for (int k = 0; k < ordered.size(); ++k) {
      EXPECT_EQ(PQftype(r.get(), rowid + 1 + k), kBytea);
      EXPECT_EQ(QByteArray(PQgetvalue(r.get(), 0, rowid + 1 + k)), "\\x" + values[t.fields.size() + k].toHex());
    }
  }

  // Text compares in byte order whatever the database's locale, as on the files.
  EXPECT_EQ(c.rows("SELECT collation_name FROM information_schema.columns "
                   "WHERE table_schema = 'roommanage' AND table_name = 'tabbdwdy' AND column_name = '单位名称'"),
            (QVector<QStringList>{{"C"}}));
}

TEST_F(PgSchema, AKeyAnotherToolLeftOutOrMadeStaleAwaitsFilling) {
  PgConnection& c = db();
  ASSERT_EQ(c.run(postgres::createSchemaStatement(Database::Main)), "");
  for (const QString& s : postgres::createTableStatements(tableDef("tabbminfo"))) ASSERT_EQ(c.run(s), "") << s.toStdString();

  // An office's own insert in field order, as on the files: the row key follows, the sort key
  // waits to be filled. Its own update of a text clears the key that no longer fits; an update
  // that writes the key with the text keeps it.
  const QString keyOf = "SELECT rowid, coalesce(encode(\"部门名称__order\", 'hex'), 'null') FROM quorvane.tabbminfo WHERE \"部门名称\" = $1";
  ASSERT_EQ(c.run("INSERT INTO quorvane.tabbminfo VALUES ('财务部')"), "");
  EXPECT_EQ(c.rows(keyOf, {"财务部"}), (QVector<QStringList>{{"1", "null"}}));
  ASSERT_TRUE(succeeded(c.exec("UPDATE quorvane.tabbminfo SET \"部门名称__order\" = $1 WHERE rowid = 1", {sortKey(u"财务部")}, {true}).get()));
  EXPECT_EQ(c.rows(keyOf, {"财务部"}), (QVector<QStringList>{{"1", sortKey(u"财务部").toHex()}}));
  ASSERT_EQ(c.run("UPDATE quorvane.tabbminfo SET \"部门名称\" = '工程部' WHERE rowid = 1"), "");
  EXPECT_EQ(c.rows(keyOf, {"工程部"}), (QVector<QStringList>{{"1", "null"}}));
  ASSERT_TRUE(succeeded(c.exec("UPDATE quorvane.tabbminfo SET \"部门名称\" = $1, \"部门名称__order\" = $2 WHERE rowid = 1",
                               {"保安部", sortKey(u"保安部")}, {false, true}).get()));
  EXPECT_EQ(c.rows(keyOf, {"保安部"}), (QVector<QStringList>{{"1", sortKey(u"保安部").toHex()}}));
  EXPECT_EQ(c.rows("SELECT rowid FROM quorvane.tabbminfo WHERE \"部门名称__order\" IS NULL"), (QVector<QStringList>{}));
}
