// CSV export without widgets: the fields as a spreadsheet must read them, whole tables by their
// field names, and files that are either whole or absent whatever goes wrong.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <csignal>

#include "admin/export_verb.h"
#include "data/csv_export.h"
#include "data/grid_model.h"
#include "support/csv_reader.h"
#include "support/test_context.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

void storeCharge(Store& s, int i, const QString& owner, double paid) {
  ASSERT_TRUE(s.insert("tabsmoney", {{"水表编号", QString("SB%1").arg(i, 5, 10, QChar('0'))},
                                     {"户主姓名", owner},
                                     {"计费终止日期", QDate(2003, 1, 5)},
                                     {"实收金额", paid}})
                  .ok());
}

void storeCharges(Store& s, int n) {
  auto tx = s.transaction(Database::Main);
  for (int i = 1; i <= n; ++i) storeCharge(s, i, QString("住户%1").arg(i), 12.5);
  ASSERT_TRUE(tx.value().commit().ok());
}

QString readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

TEST(CsvExport, FieldsAreQuotedAndGuardedAsASpreadsheetNeeds) {
  struct Case {
    QString text;
    bool guard;
    QString written;
  } cases[] = {
      {"张三", true, "张三"},
      {"", true, ""},
      {"a,b", true, "\"a,b\""},
      {"say \"hi\"", true, "\"say \"\"hi\"\"\""},
      {"two\nlines", true, "\"two\nlines\""},
      {"cr\rin", true, "\"cr\rin\""},
      {"=1+2", true, "'=1+2"},
      {"+86 10", true, "'+86 10"},
      {"-x", true, "'-x"},
      {"@sum", true, "'@sum"},
      {"\tx", true, "'\tx"},
      {"\rx", true, "\"'\rx\""},
      {"=HYPERLINK(\"x\",\"y\")", true, "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
      {"a=b", true, "a=b"},
      // Numbers are not texts: the sign of a negative amount stays a sign.
      {"-12.50", false, "-12.50"},
      {"1,234.50", false, "\"1,234.50\""},
  };
  for (const Case& c : cases) EXPECT_EQ(csvField(c.text, c.guard), c.written) << c.text.toStdString();
}

// Hostile texts, Chinese and negative amounts come back as the grid shows them, and no text a
// spreadsheet would run is left bare.
TEST(CsvExport, ATableComesBackByItsFieldNamesAndShownValues) {
  TestContext t;
  const QStringList owners{"=1+2", "+SUM(A1)", "-3", "@x", "a,b", "say \"hi\"", "two\nlines", "\tTab", "蔡潘丁", "'quoted"};
  {
    auto tx = t.store().transaction(Database::Main);
    for (int i = 0; i < owners.size(); ++i) storeCharge(t.store(), i + 1, owners[i], i % 2 ? -12.5 : 1234.5);
    ASSERT_TRUE(tx.value().commit().ok());
  }
  const TableDef& table = tableDef("tabsmoney");
  const QString path = t.folder() + "/charges.csv";
  auto written = exportTable(t.store(), table, path);
  ASSERT_TRUE(written.ok()) << written.error().message.toStdString();
  EXPECT_EQ(written.value(), std::optional<qint64>(owners.size()));

  const QVector<QStringList> lines = readCsv(path);
  ASSERT_EQ(lines.size(), owners.size() + 1);
  EXPECT_EQ(lines[0], table.fieldNames());
  const int owner = table.indexOf("户主姓名"), paid = table.indexOf("实收金额"), ends = table.indexOf("计费终止日期");
  const QStringList guarded{"'=1+2", "'+SUM(A1)", "'-3", "'@x", "a,b", "say \"hi\"", "two\nlines", "'\tTab", "蔡潘丁", "'quoted"};
  for (int i = 0; i < owners.size(); ++i) {
    ASSERT_EQ(lines[i + 1].size(), table.fields.size());
    EXPECT_EQ(lines[i + 1][owner], guarded[i]);
    EXPECT_EQ(lines[i + 1][paid], i % 2 ? "-12.50" : "1234.50");
    EXPECT_EQ(lines[i + 1][ends], "01.05.03");
    EXPECT_EQ(lines[i + 1][0], QString("SB%1").arg(i + 1, 5, 10, QChar('0')));
  }
}

TEST(CsvExport, PagesFollowTheSelectionsOrderWithoutSkippingOrDoubling) {
  TestContext t;
  // Many equal names, so pages break inside runs of ties (ordered further by the row key).
  const int n = SelectionExport::kPageSize * 2 + 7;
  {
    auto tx = t.store().transaction(Database::Main);
    for (int i = 1; i <= n; ++i) storeCharge(t.store(), i, QString("住户%1").arg(i % 3), i);
    ASSERT_TRUE(tx.value().commit().ok());
  }
  const Select selection = Select("tabsmoney").orderByText("户主姓名", true);
  const QString path = t.folder() + "/ordered.csv";
  SelectionExport job(t.store(), selection, {{"水表编号", "编号"}, {"户主姓名", "户主"}}, path);
  qint64 reported = 0;
  auto written = runExport(job, [&](qint64 done, qint64 total) {
    EXPECT_EQ(total, n);
    reported = done;
    return true;
  });
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(reported, n);
  const QVector<QStringList> lines = readCsv(path);
  const QVector<Record> expected = t.store().select(selection).value();
  ASSERT_EQ(lines.size(), n + 1);
  EXPECT_EQ(lines[0], QStringList({"编号", "户主"}));
  for (int i = 0; i < n; ++i)
    ASSERT_EQ(lines[i + 1], QStringList({expected[i]["水表编号"].toString(), expected[i]["户主姓名"].toString()})) << i;
}

// An export that stops leaves the target as it was: absent, or the earlier file untouched, and
// nothing of its own beside it.
TEST(CsvExport, ACancelledOrFailedExportLeavesNoFile) {
  TestContext t;
  storeCharges(t.store(), SelectionExport::kPageSize * 3);
  QDir out(t.folder() + "/out");
  ASSERT_TRUE(out.mkpath("."));
  const QString fresh = out.filePath("fresh.csv"), earlier = out.filePath("earlier.csv");
  {
    QFile f(earlier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("earlier\r\n");
  }
  auto stopAfterOnePage = [](qint64, qint64) { return false; };
  for (const QString& path : {fresh, earlier}) {
    auto written = exportTable(t.store(), tableDef("tabsmoney"), path, stopAfterOnePage);
    ASSERT_TRUE(written.ok());
    EXPECT_FALSE(written.value().has_value());
  }
  EXPECT_EQ(out.entryList(QDir::Files), QStringList{"earlier.csv"});
  EXPECT_EQ(readAll(earlier), "earlier\r\n");

  // A file whose writing fails half way (here: the process may not write past 64 KB, the way a
  // full disk stops it) is not left behind either, and the failure is said.
  struct rlimit before;
  getrlimit(RLIMIT_FSIZE, &before);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  small.rlim_cur = 64 * 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  auto written = exportTable(t.store(), tableDef("tabsmoney"), fresh);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);
  ASSERT_FALSE(written.ok());
  EXPECT_TRUE(written.error().message.contains(QDir::toNativeSeparators(fresh))) << written.error().message.toStdString();
  EXPECT_EQ(out.entryList(QDir::Files), QStringList{"earlier.csv"});
}

TEST(CsvExport, AnUnwritableTargetIsRefusedByName) {
  TestContext t;
  storeCharges(t.store(), 3);
  // A folder that cannot exist: its parent is a file (refused even to the system administrator).
  QFile blocker(t.folder() + "/blocker");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString path = t.folder() + "/blocker/charges.csv";
  auto written = exportTable(t.store(), tableDef("tabsmoney"), path);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().message,
            QString("文件“%1”不能写入：文件夹不存在或没有写入权限。").arg(QDir::toNativeSeparators(path)));
  EXPECT_FALSE(QFile::exists(path));
}

TEST(CsvExport, TheAdminVerbExportsATableByName) {
  TestContext t;
  storeCharges(t.store(), 5);
  struct Run {
    QStringList args;
    int code;
    QString err;
  } runs[] = {
      {{"tabsmoney", "--out", t.folder() + "/water.csv"}, 0, ""},
      {{"tabnothing"}, 2, "没有名为“tabnothing”的数据表。\n"},
      {{}, 2, "用法：quorvane-admin export 表名 [--out 文件]\n"},
      {{"tabsmoney", "--out"}, 2, "用法：quorvane-admin export 表名 [--out 文件]\n"},
      {{"tabsmoney", "--out", t.folder() + "/no/such/folder/x.csv"}, 1, ""},
  };
  for (const Run& r : runs) {
    QString out, err;
    QTextStream o(&out), e(&err);
    EXPECT_EQ(exportVerb(r.args, t.store(), o, e), r.code) << r.args.join(' ').toStdString();
    if (r.code == 0) {
      EXPECT_TRUE(out.contains("已导出 5 条记录")) << out.toStdString();
    }
    if (!r.err.isEmpty()) {
      EXPECT_EQ(err, r.err);
    }
    if (r.code == 1) {
      EXPECT_TRUE(err.contains("不能写入")) << err.toStdString();
    }
  }
  const QVector<QStringList> lines = readCsv(t.folder() + "/water.csv");
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], tableDef("tabsmoney").fieldNames());
  EXPECT_EQ(lines[5][0], "SB00005");
}
