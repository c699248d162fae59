#include "registers/charges.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSet>

#include "data/store.h"
#include "registers/owners.h"
#include "support/server_pass.h"
#include "support/sqlite_access.h"
#include "support/test_context.h"

using namespace quorvane;
using namespace quorvane::test;
using charges::Kind;

namespace {

const QString kHouse = "阳光小区1号楼1101";

Record water(const QString& end, double reading) {
  return {{charges::kHouse, kHouse}, {charges::kEnd, QDate::fromString(end, Qt::ISODate)}, {charges::kReading, reading}};
}

void addOwner(Store& s, const QString& house, const QString& movedIn, const QDate& date, const QString& code = "Y1") {
  ASSERT_TRUE(s.insert(owners::kTable, {{owners::kCode, code},
                                         {owners::kHouse, house},
                                         {owners::kOccupancy, movedIn},
                                         {owners::kMovedIn, date}})
                  .ok());
}

void setRate(Store& s, const QString& item, double rate) {
  ASSERT_TRUE(s.update(charges::kFeeItems, equals(charges::kFeeItemName, item), {{charges::kFeeItemRate, rate}}).ok());
}

}  // namespace

// The register's kinds are the tables the fee queries search, each with its own number.
TEST(Charges, KindsNameTheirTablesPrefixesAndKeys) {
  QStringList seen;
  for (const charges::KindDef& k : charges::kinds()) {
    const TableDef& t = tableDef(k.table);
    EXPECT_EQ(t.key, k.key) << k.table.toStdString();
    EXPECT_TRUE(t.numberedKey) << k.table.toStdString();
    EXPECT_EQ(k.metered, t.field(charges::kReading) != nullptr) << k.table.toStdString();
    seen << k.page + "/" + k.prefix;
  }
  EXPECT_EQ(seen, (QStringList{"水费/SB", "电费/DB", "煤气费/MQB", "采暖费/CNF", "其它费用/QTF"}));
}

// Start date and previous reading of the next charge: the latest end date and the largest
// reading (50 then 40: 50); without earlier charges the move-in date of the owner who moved in
// (surrounding blanks ignored); without both nothing is found. The rate is the fee item's.
TEST(Charges, HouseChoiceFindsStartPreviousReadingAndRate) {
  TestContext t;
  Store& s = t.store();
  ASSERT_TRUE(s.insert("tabfwinfo", {{"房间编号", kHouse}, {"房主姓名", "张三"}, {"建筑面积", 80.0}}).ok());
  setRate(s, "水费", 2.5);
  setRate(s, "采暖费", 3);

  auto none = charges::houseChoice(s, kHouse);
  ASSERT_TRUE(none.ok() && none.value());
  EXPECT_EQ(none.value()->ownerName, "张三");
  for (const charges::Offer& o : none.value()->offers) EXPECT_FALSE(o.found);

  addOwner(s, kHouse, "未进住", QDate(2003, 1, 1), "Y0");
  addOwner(s, kHouse, " 已进住 ", QDate(2003, 3, 22));
  auto first = charges::houseChoice(s, kHouse).value();
  ASSERT_TRUE(first);
  const charges::Offer& w = first->offer(Kind::Water);
  EXPECT_TRUE(w.found);
  EXPECT_EQ(w.start, QDate(2003, 3, 22));
  EXPECT_EQ(w.previousReading, 0);
  EXPECT_EQ(w.rate, 2.5);
  EXPECT_EQ(w.ownerName, "张三");
  EXPECT_EQ(first->offer(Kind::Heating).area, 80);
  EXPECT_EQ(first->offer(Kind::Heating).rate, 3);

  ASSERT_TRUE(charges::record(s, Kind::Water, water("2003-04-30", 50)).ok());
  ASSERT_TRUE(charges::record(s, Kind::Water, water("2003-05-31", 40)).ok());
  ASSERT_TRUE(charges::record(s, Kind::Water, water("2003-02-28", 10)).ok());
  auto later = charges::houseChoice(s, kHouse).value();
  EXPECT_EQ(later->offer(Kind::Water).start, QDate(2003, 5, 31));
  EXPECT_EQ(later->offer(Kind::Water).previousReading, 50);
  // The other kinds still start at the move-in date.
  EXPECT_EQ(later->offer(Kind::Gas).start, QDate(2003, 3, 22));

  EXPECT_FALSE(charges::houseChoice(s, "无此房间").value());
}

// A missing fee item gives the rate 0.
TEST(Charges, MissingFeeItemGivesRateZero) {
  TestContext t;
  ASSERT_TRUE(t.store().removeWithBlanks(charges::kFeeItems, charges::kFeeItemName, "电费").ok());
  EXPECT_EQ(charges::rateOf(t.store(), "电费").value(), 0);
}

// The other-fee items: never a fixed item nor one beginning with one, sorted by name.
TEST(Charges, OtherItemsLeaveOutTheFixedOnesAndAreSorted) {
  TestContext t;
  for (const char* item : {"停车费", "水费附加", "保洁费", "电费滞纳金", "物业费", "煤气费2"})
    ASSERT_TRUE(t.store().insert(charges::kFeeItems, {{charges::kFeeItemName, QString::fromUtf8(item)}}).ok());
  // In the text order: by the strokes of the first character, 物 8, 保 9, 停 11.
  EXPECT_EQ(charges::otherItems(t.store()).value(), (QStringList{"物业费", "保洁费", "停车费"}));
}

// Numbers of every kind: the first is prefix + 00001, then the largest + 1.
TEST(Charges, NumbersFollowTheLargest) {
  TestContext t;
  EXPECT_EQ(charges::record(t.store(), Kind::Water, water("2003-04-30", 1)).value(), "SB00001");
  ASSERT_TRUE(t.store().insert("tabsmoney", {{"水表编号", "SB00009"}}).ok());
  EXPECT_EQ(charges::record(t.store(), Kind::Water, water("2003-04-30", 1)).value(), "SB00010");
  EXPECT_EQ(charges::record(t.store(), Kind::Gas, {}).value(), "MQB00001");
  EXPECT_EQ(charges::record(t.store(), Kind::Other, {}).value(), "QTF00001");
}

// The house choice's lookups of a charge table read only its lookup index, by the house.
TEST(SqlitePlan, ChargeLookupsOfAHouseReadOnlyTheCoveringIndex) {
  FILES_ONLY("SQLite's query plans");
  TestContext t;
  for (Kind k : {Kind::Water, Kind::Heating, Kind::Other}) {
    const QStringList statements = test::statementsRunBy(t.store(), Database::Main, [&] {
      if (k == Kind::Other) ASSERT_TRUE(charges::latestOtherEnd(t.store(), kHouse, "停车费").ok());
      else ASSERT_TRUE(charges::earlier(t.store(), k, kHouse).ok());
    }, true);
    ASSERT_EQ(statements.size(), 1);
    const QString text = test::explainPlan(t.store(), Database::Main, statements[0]);
    EXPECT_TRUE(text.contains("USING COVERING INDEX " + charges::kind(k).table + "_房间编号_")) << text.toStdString();
  }
}

// Stored values keep the decimals of the computation: 2.555 x 33.33 is stored whole.
TEST(Charges, AmountDueIsStoredUnrounded) {
  TestContext t;
  const double due = charges::amountDue(2.555, charges::usage(35.33, 2));
  Record r = water("2003-04-30", 35.33);
  r.insert(charges::kRate, 2.555);
  r.insert(charges::kDue, due);
  ASSERT_TRUE(charges::record(t.store(), Kind::Water, r).ok());
  Record h{{charges::kArea, 80.123456}, {charges::kRate, 3.125}, {charges::kDue, charges::amountDue(3.125, 80.123456)}};
  ASSERT_TRUE(charges::record(t.store(), Kind::Heating, h).ok());
  EXPECT_DOUBLE_EQ(t.store().first(Select("tabsmoney")).value()->value(charges::kDue).toDouble(), 85.15815);
  EXPECT_DOUBLE_EQ(t.store().first(Select("tabcnmoney")).value()->value(charges::kDue).toDouble(), 250.3858);
}

// --- two workstations saving water charges at once, each its own process ---

namespace {
constexpr int kPerProcess = 60;
}

// The child: saves its charges into the folder it is given (skipped when run by itself).
TEST(ChargesTwoProcesses, Child) {
  const QString folder = qEnvironmentVariable("QUORVANE_CHARGES_FOLDER");
  if (folder.isEmpty()) GTEST_SKIP() << "run by ChargesTwoProcesses.BothKeepEveryCharge";
  auto store = Store::open(folder);
  ASSERT_TRUE(store.ok()) << store.error().message.toStdString();
  const QString who = qEnvironmentVariable("QUORVANE_CHARGES_WHO");
  for (int i = 0; i < kPerProcess; ++i) {
    auto n = charges::record(*store.value(), Kind::Water, {{charges::kHouse, who}, {charges::kReading, double(i)}});
    ASSERT_TRUE(n.ok()) << n.error().message.toStdString();
  }
}

TEST(ChargesTwoProcesses, BothKeepEveryCharge) {
  TestContext t;
  QList<QProcess*> children;
  for (const char* who : {"甲", "乙"}) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUORVANE_CHARGES_FOLDER", t.databaseFolder());
    env.insert("QUORVANE_CHARGES_WHO", QString::fromUtf8(who));
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ChargesTwoProcesses.Child"});
    children << p;
  }
  for (QProcess* p : children) {
    ASSERT_TRUE(p->waitForFinished(60000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    delete p;
  }
  const auto rows = t.store().select(Select("tabsmoney")).value();
  ASSERT_EQ(rows.size(), 2 * kPerProcess);
  QSet<QString> numbers;
  for (const Record& r : rows) numbers << r.value("水表编号").toString();
  EXPECT_EQ(numbers.size(), 2 * kPerProcess);
  EXPECT_TRUE(numbers.contains("SB00001") && numbers.contains(QString("SB%1").arg(2 * kPerProcess, 5, 10, QChar('0'))));
  EXPECT_EQ(t.store().count(Select("tabsmoney").where(equals(charges::kHouse, "甲"))).value(), kPerProcess);
}
