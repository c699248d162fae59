// The owners and members registers: what one save or deletion writes to the owner, house and
// member tables, that each happens whole or not at all, and two workstations saving one house.
#include <gtest/gtest.h>

#include "data/store.h"
#include "registers/houses.h"
#include "registers/members.h"
#include "registers/owners.h"
#include "support/another_tool.h"
#include "support/server_pass.h"
#include "support/test_context.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// A house key is estate, building and room joined: 东苑, B and 1101. SetUp registers this house
// under the same key.
const QString kHouse = QStringLiteral("东苑B1101");

// The owner's code is the house key, which is how a later save or deletion for the same house
// finds the owner. The room stays 1101 whatever house is passed, so a test that checks the room
// must use kHouse.
Record ownerOf(const QString& house, const QString& name, const QString& occupancy = owners::kNotMovedIn) {
  return {{owners::kCode, house}, {owners::kName, name}, {owners::kSex, "女"}, {owners::kAddress, "长街1号"},
          {owners::kMobile, "139"}, {owners::kPhone, "88"}, {owners::kEmployer, "一厂"}, {owners::kEmployerPhone, "66"},
          {owners::kDocumentKind, "身份证"}, {owners::kDocumentNumber, "2201"}, {owners::kSigned, QDate(2003, 3, 22)},
          {owners::kOccupancy, occupancy}, {owners::kContract, "HT1"}, {owners::kAgreement, "XY1"},
          {owners::kHouse, house}, {owners::kEstate, "东苑"}, {owners::kBuilding, "B"}, {owners::kRoom, "1101"}};
}

class OwnersRegisterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two vacant houses, so that a test working on one can see that the other is left alone.
    for (const char* room : {"1101", "1102"})
      ASSERT_TRUE(t.store().insert(houses::kTable, {{houses::kKey, QStringLiteral("东苑B") + room}, {houses::kEstate, "东苑"},
                                                    {houses::kBuilding, "B"}, {houses::kRoom, room},
                                                    {houses::kFree, true}, {houses::kState, "空闲"}}).ok());
  }
  // Dereferences the lookup unchecked, so the key must be that of a registered house.
  Record house(const QString& key = kHouse) { return *houses::byKey(t.store(), key).value(); }
  // Row key order makes positions dependable: the first record stored comes first, and the tests
  // rely on that to find the head at index 0.
  QVector<Record> all(const QString& table) { return t.store().select(Select(table).orderByRowKey()).value(); }
  // The three tables as they stand, row keys included.
  QString snapshot() {
    QString out;
    // All three tables go into one text, so a single comparison shows a change in whichever of
    // them a half-done write touched.
    for (const QString& table : {owners::kTable, houses::kTable, members::kTable})
      for (const Record& r : all(table))
        for (auto it = r.begin(); it != r.end(); ++it) out += it.key() + '=' + it.value().toString() + '|';
    return out;
  }
  // A trigger that fails the statement (`when`: "BEFORE UPDATE ON table"), in each engine's words.
  void failOn(const char* when) {
    // Kept for clearFault, which needs the table name at its end.
    fault_ = QString::fromUtf8(when);
    // The server's trigger must call a function, and clearFault drops the trigger but not that
    // function, hence OR REPLACE for the next fault. The trigger has one fixed name, so a fault
    // has to be cleared before another is set.
    const QString sql = test::onServerPass()
                            ? QStringLiteral("CREATE OR REPLACE FUNCTION fault() RETURNS trigger LANGUAGE plpgsql AS "
                                             "$$BEGIN RAISE EXCEPTION 'fault'; END$$; "
                                             "CREATE TRIGGER fault %1 FOR EACH ROW EXECUTE FUNCTION fault()")
                            : QStringLiteral("CREATE TRIGGER fault %1 BEGIN SELECT RAISE(ABORT, 'fault'); END");
    auto made = test::anotherTool(t.store(), Database::Main, sql.arg(fault_));
    ASSERT_TRUE(made.ok()) << made.error().message.toStdString();
  }
  void clearFault() {
    // Takes the last word, so "BEFORE UPDATE ON tabfwinfo" gives tabfwinfo. The server wants the
    // table named when a trigger is dropped; the other engine takes the trigger's name alone.
    const QString table = fault_.section(QLatin1Char(' '), -1);
    auto dropped = test::anotherTool(t.store(), Database::Main,
                                     test::onServerPass() ? QStringLiteral("DROP TRIGGER fault ON ") + table : QStringLiteral("DROP TRIGGER fault"));
    ASSERT_TRUE(dropped.ok()) << dropped.error().message.toStdString();
  }

  TestContext t;
  QString fault_;
};

TEST_F(OwnersRegisterTest, NewOwnerMarksTheHouseByOccupancyAndCreatesOneHead) {
  // An empty occupancy counts as not moved in: the house is signed for, not lived in.
  const struct {
    const char* occupancy;
    const char* state;
  } cases[] = {{"未进住", "签约"}, {"已进住", "入住"}, {"", "签约"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.occupancy);
    // A store for each case, because a second save of the same house in one store would be
    // Changed, not New, and would create no head to number RK00001.
    TestContext fresh;
    ASSERT_TRUE(fresh.store().insert(houses::kTable, {{houses::kKey, kHouse}, {houses::kBuilding, "B"}, {houses::kFree, true}}).ok());
    auto saved = owners::save(fresh.store(), ownerOf(kHouse, "李四", c.occupancy));
    ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
    EXPECT_EQ(saved.value().saved, owners::Saved::New);
    EXPECT_EQ(saved.value().headNumber, "RK00001");  // the first member of an empty table
    const Record h = *houses::byKey(fresh.store(), kHouse).value();
    EXPECT_EQ(h.value(houses::kState).toString(), c.state);
    EXPECT_FALSE(h.value(houses::kFree).toBool());
    EXPECT_EQ(h.value(houses::kOwnerCode).toString(), kHouse);
    EXPECT_EQ(h.value(houses::kOwnerName).toString(), "李四");
  }

  // The head of the household takes the owner's details and the house's position.
  ASSERT_TRUE(owners::save(t.store(), ownerOf(kHouse, "李四")).ok());
  const QVector<Record> heads = all(members::kTable);
  ASSERT_EQ(heads.size(), 1);
  const Record& head = heads[0];
  // Some values change their field on the way: the owner's phone 88 becomes the pager and the
  // document number 2201 the ID number. The registration has no source in the owner and stays
  // empty.
  const std::pair<QString, QString> expected[] = {
      {members::kNumber, "RK00001"}, {members::kName, "李四"}, {members::kSex, "女"}, {members::kMemberCode, "1"},
      {members::kRelation, "户主"}, {members::kEmployer, "一厂"}, {members::kEmployerPhone, "66"}, {members::kMobile, "139"},
      {members::kPager, "88"}, {members::kAddress, "长街1号"}, {members::kIdNumber, "2201"}, {members::kEstate, "东苑"},
      {members::kBuilding, "B"}, {members::kRoom, "1101"}, {members::kHouse, kHouse}, {members::kRegistration, ""}};
  for (const auto& [field, value] : expected) EXPECT_EQ(head.value(field).toString(), value) << field.toStdString();
  EXPECT_TRUE(head.value(members::kBirth).toDate().isNull());
}

TEST_F(OwnersRegisterTest, ChangedOwnerRewritesOwnerHouseAndOnlyTheHead) {
  ASSERT_TRUE(owners::save(t.store(), ownerOf(kHouse, "李四")).ok());
  // The child shares the house and the old address with the head, so a rewrite that picked members
  // by either would show on this record.
  ASSERT_EQ(members::add(t.store(), {{members::kName, "李小"}, {members::kRelation, "子女"}, {members::kHouse, kHouse},
                                     {members::kMemberCode, "2"}, {members::kAddress, "长街1号"}}).value(), "RK00002");
  Record changed = ownerOf(kHouse, "李大", owners::kHasMovedIn);
  changed.insert(owners::kAddress, "新街2号");
  auto saved = owners::save(t.store(), changed);
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.value().saved, owners::Saved::Changed);

  // This local does not hide the namespace in owners::kName below, because a name before :: is
  // looked up among namespaces and types, not variables.
  const QVector<Record> owners = all(owners::kTable);
  ASSERT_EQ(owners.size(), 1);
  EXPECT_EQ(owners[0].value(owners::kName).toString(), "李大");
  EXPECT_EQ(house().value(houses::kState).toString(), "入住");
  EXPECT_EQ(house().value(houses::kOwnerName).toString(), "李大");
  const QVector<Record> people = all(members::kTable);
  ASSERT_EQ(people.size(), 2);  // no second head
  EXPECT_EQ(people[0].value(members::kName).toString(), "李大");
  EXPECT_EQ(people[0].value(members::kAddress).toString(), "新街2号");
  EXPECT_EQ(people[1].value(members::kName).toString(), "李小");
  EXPECT_EQ(people[1].value(members::kAddress).toString(), "长街1号");
}

TEST_F(OwnersRegisterTest, DeletionFreesTheHouseKeepsTheMembersAndTakesBlankCodes) {
  ASSERT_TRUE(owners::save(t.store(), ownerOf(kHouse, "李四", owners::kHasMovedIn)).ok());
  ASSERT_TRUE(owners::save(t.store(), ownerOf("东苑B1102", "王五")).ok());
  // Stored directly in the table, past owners::save, to get a record with a blank code.
  ASSERT_TRUE(t.store().insert(owners::kTable, {{owners::kCode, ""}, {owners::kName, "无名"}}).ok());

  // Without an owner chosen only the blank codes go; no house is freed.
  EXPECT_EQ(owners::remove(t.store(), "").value(), 1);
  EXPECT_EQ(house().value(houses::kState).toString(), "入住");

  // The count is 1 because the blank code went with the call before; otherwise this deletion would
  // have taken it as well.
  EXPECT_EQ(owners::remove(t.store(), kHouse).value(), 1);
  const Record freed = house();
  EXPECT_EQ(freed.value(houses::kState).toString(), "空闲");
  EXPECT_TRUE(freed.value(houses::kFree).toBool());
  EXPECT_EQ(freed.value(houses::kOwnerCode).toString(), "");
  EXPECT_EQ(freed.value(houses::kOwnerName).toString(), "");
  EXPECT_EQ(house("东苑B1102").value(houses::kOwnerName).toString(), "王五");
  // Of the three owner records only that of 东苑B1102 is left.
  EXPECT_EQ(all(owners::kTable).size(), 1);
  EXPECT_EQ(members::countOfHouse(t.store(), kHouse).value(), 1);  // the head stays
}

TEST_F(OwnersRegisterTest, AFailurePartWayLeavesEveryTableAsItWas) {
  // Saved before any fault is set, so that it succeeds. It gives the snapshots an owner and a head
  // to compare, and the second loop an owner to change and delete.
  ASSERT_TRUE(owners::save(t.store(), ownerOf("东苑B1102", "王五")).ok());
  // Each fault strikes after the owner record has been written.
  const char* faults[] = {"BEFORE UPDATE ON tabfwinfo", "BEFORE INSERT ON tabrkinfo"};
  // 东苑B1101 has no owner yet, so this save must both update the house and insert a head. Each
  // fault blocks one of these two.
  for (const char* fault : faults) {
    SCOPED_TRACE(fault);
    failOn(fault);
    const QString before = snapshot();
    EXPECT_FALSE(owners::save(t.store(), ownerOf(kHouse, "李四")).ok());
    EXPECT_EQ(snapshot(), before);
    clearFault();
  }
  // A changed owner whose head cannot be rewritten, and a deletion whose house cannot be freed.
  const struct {
    const char* fault;
    bool save;
  } later[] = {{"BEFORE UPDATE ON tabrkinfo", true}, {"BEFORE UPDATE ON tabfwinfo", false}};
  for (const auto& c : later) {
    SCOPED_TRACE(c.fault);
    failOn(c.fault);
    const QString before = snapshot();
    // 东苑B1102 already has its owner, so saving 王六 changes that owner and updates the head instead
    // of inserting one, which is what the first fault hits. The deletion meets the second fault
    // when it updates the house.
    EXPECT_FALSE(c.save ? owners::save(t.store(), ownerOf("东苑B1102", "王六")).ok()
                        : owners::remove(t.store(), "东苑B1102").ok());
    EXPECT_EQ(snapshot(), before);
    // Must come before the next failOn, and before the save after the loop, which has to succeed.
    clearFault();
  }
  // The store works on afterwards.
  EXPECT_TRUE(owners::save(t.store(), ownerOf(kHouse, "李四")).ok());
}

TEST_F(OwnersRegisterTest, AnOwnerOfAHouseNotRegisteredIsRefused) {
  auto saved = owners::save(t.store(), ownerOf("东苑B9999", "李四"));
  ASSERT_FALSE(saved.ok());
  EXPECT_TRUE(saved.error().message.contains("东苑B9999"));
  // The refusal leaves neither an owner nor a head behind.
  EXPECT_TRUE(all(owners::kTable).isEmpty());
  EXPECT_TRUE(all(members::kTable).isEmpty());
}

TEST_F(OwnersRegisterTest, TwoWorkstationsSavingOneHouseLeaveOneOwnerAndOneHead) {
  auto second = t.openSecondStore();
  ASSERT_TRUE(owners::save(*second, ownerOf(kHouse, "甲")).ok());
  // This workstation began its new owner before the other saved: its save changes that owner.
  auto saved = owners::save(t.store(), ownerOf(kHouse, "乙", owners::kHasMovedIn));
  ASSERT_TRUE(saved.ok());
  // New or changed is decided by what the table holds at the moment of saving, so the later save
  // overwrites 甲 and rewrites the one head to 乙.
  EXPECT_EQ(saved.value().saved, owners::Saved::Changed);
  ASSERT_EQ(all(owners::kTable).size(), 1);
  const QVector<Record> people = all(members::kTable);
  ASSERT_EQ(people.size(), 1);
  EXPECT_EQ(people[0].value(members::kName).toString(), "乙");
  EXPECT_EQ(house().value(houses::kState).toString(), "入住");
}

TEST_F(OwnersRegisterTest, RoomNumberIsTheKeyWithoutEstateAndBuilding) {
  EXPECT_EQ(owners::roomOf("东苑B1101", "东苑", "B"), "1101");
  // Blanks around estate and building are ignored: 东苑 and B are taken off the front and 1101
  // remains.
  EXPECT_EQ(owners::roomOf("东苑B1101", " 东苑 ", "B "), "1101");
  EXPECT_EQ(owners::roomOf("西苑C0101", "东苑", "B"), "西苑C0101");  // not this building's key: as it is
}

TEST_F(OwnersRegisterTest, MemberCodeCountsTheHouseholdAndDeletionTakesBlankNumbers) {
  ASSERT_TRUE(owners::save(t.store(), ownerOf(kHouse, "李四")).ok());
  for (const char* code : {"2", "3"})
    ASSERT_TRUE(members::add(t.store(), {{members::kName, code}, {members::kMemberCode, code}, {members::kHouse, kHouse}}).ok());
  // The blank number belongs to another house, so it adds to what remove takes but not to the
  // count of this household.
  ASSERT_TRUE(t.store().insert(members::kTable, {{members::kNumber, ""}, {members::kHouse, "别家"}}).ok());
  EXPECT_EQ(members::remove(t.store(), "RK00002").value(), 2);  // "2" and the blank number
  // The head RK00001 and RK00003 remain, so the count is 2.
  const qint64 count = members::countOfHouse(t.store(), kHouse).value();
  EXPECT_EQ(members::memberCodeAfter(count), "3");  // a second "3": the count + 1
  // Numbering goes on after the highest number left, RK00003; the gap at RK00002 is not filled.
  EXPECT_EQ(members::add(t.store(), {{members::kHouse, kHouse}}).value(), "RK00004");
}

}  // namespace
