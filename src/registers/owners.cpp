/*
 * Keeps three tables in step around an owner: the owner, the house and the head of the household.
 * save looks the owner code up, then inserts or updates the owner, marks the house and writes the
 * head, all before one commit; a failing step returns its error ahead of that commit. remove
 * deletes the owner and frees its houses without touching members. The remaining functions build
 * queries, look owners up or derive texts.
 */
#include "registers/owners.h"

#include "data/store.h"
#include "registers/houses.h"
#include "registers/members.h"

namespace quorvane::owners {
namespace {

const QString kOccupied = QStringLiteral("入住");
const QString kSignedState = QStringLiteral("签约");
const QString kFreeState = QStringLiteral("空闲");

QString text(const Record& r, const QString& field) { return r.value(field).toString().trimmed(); }

// What the head of the household takes from the owner at every save.
Record headDetails(const Record& owner) {
  // The owner's general phone goes into the member's pager field, and blanks around each value are
  // trimmed.
  return {{members::kName, text(owner, kName)},
          {members::kSex, text(owner, kSex)},
          {members::kEmployer, text(owner, kEmployer)},
          {members::kEmployerPhone, text(owner, kEmployerPhone)},
          {members::kMobile, text(owner, kMobile)},
          {members::kPager, text(owner, kPhone)},
          {members::kAddress, text(owner, kAddress)},
          {members::kIdNumber, text(owner, kDocumentNumber)}};
}

// The four house fields an owner sets; the house must be there.
StoreStatus markHouse(Store& store, const Record& owner) {
  const QString key = text(owner, kHouse);
  auto changed = store.update(houses::kTable, equals(houses::kKey, key),
                              {{houses::kOwnerCode, text(owner, kCode)},
                               {houses::kOwnerName, text(owner, kName)},
                               {houses::kFree, false},
                               {houses::kState, houseStateFor(text(owner, kOccupancy))}});
  if (!changed) return changed.error();
  // No matching row means the house is unknown; the error makes save return before its commit, so
  // the owner row already written is not kept.
  if (changed.value() == 0)
    return StoreError{StoreError::Kind::Other, QStringLiteral("房屋[") + key + QStringLiteral("]不在房屋信息中，业主信息未保存。")};
  return done();
}

}  // namespace

Select ofBuilding(const QString& buildingName, Shown shown) {
  // Shown::All leaves the building condition alone; the other two values each add one test on the
  // occupancy field.
  Condition where = equals(kBuilding, buildingName);
  if (shown == Shown::MovedIn) where = where && equals(kOccupancy, kHasMovedIn);
  if (shown == Shown::NotMovedIn) where = where && equals(kOccupancy, kNotMovedIn);
  return Select(kTable).where(where);
}

Select ofBuildingByCode(const QString& buildingName) {
  return Select(kTable).where(equals(kBuilding, buildingName)).orderByText(kCode);
}

Select ofHouse(const QString& houseKey) { return Select(kTable).where(equals(kHouse, houseKey)).orderByText(kCode); }

StoreResult<std::optional<Record>> byCode(const Store& store, const QString& code) {
  return store.first(Select(kTable).where(equals(kCode, code)));
}

StoreResult<bool> houseHasOwner(const Store& store, const QString& houseKey) {
  return store.exists(kTable, equals(kHouse, houseKey));
}

// Only the exact text "已进住" after trimming counts as moved in; anything else gives "签约".
QString houseStateFor(const QString& occupancy) { return occupancy.trimmed() == kHasMovedIn ? kOccupied : kSignedState; }

QString roomOf(const QString& houseKey, const QString& estate, const QString& building) {
  // With estate "A" and building "B1" the prefix is "AB1", so key "AB1302" gives "302", while key
  // "C302" comes back whole. Two blank names make an empty prefix, which also returns the whole
  // key.
  const QString prefix = estate.trimmed() + building.trimmed();
  return houseKey.startsWith(prefix) ? houseKey.mid(prefix.size()) : houseKey;
}

StoreResult<SaveResult> save(Store& store, Record owner) {
  const QString code = text(owner, kCode);
  auto tx = store.transaction(tableDef(kTable).database);
  if (!tx) return tx.error();
  // New or changed is decided inside the transaction, so an owner saved meanwhile on another
  // workstation is changed here, never doubled.
  auto found = byCode(store, code);
  if (!found) return found.error();
  SaveResult result;
  if (!found.value()) {
    if (auto ins = store.insert(kTable, owner); !ins) return ins.error();
    if (auto marked = markHouse(store, owner); !marked) return marked.error();
    // A new head takes the shared details plus the fields set once here: code, relation and
    // location. Later saves of the owner leave these alone, so changes made to them in the member
    // register remain.
    Record head = headDetails(owner);
    head.insert(members::kMemberCode, members::kHeadCode);
    head.insert(members::kRelation, members::kHeadRelation);
    head.insert(members::kEstate, text(owner, kEstate));
    head.insert(members::kBuilding, text(owner, kBuilding));
    head.insert(members::kRoom, text(owner, kRoom));
    head.insert(members::kHouse, text(owner, kHouse));
    auto number = members::add(store, head);
    if (!number) return number.error();
    result = {Saved::New, number.value()};
  } else {
    Record values = owner;
    values.remove(kCode);
    if (auto upd = store.update(kTable, equals(kCode, code), values); !upd) return upd.error();
    if (auto marked = markHouse(store, owner); !marked) return marked.error();
    // Finds the head by house and relation, not by name, so a renamed owner still reaches the same
    // member.
    auto head = store.update(members::kTable, members::headOf(text(owner, kHouse)), headDetails(owner));
    if (!head) return head.error();
    result = {Saved::Changed, {}};
  }
  if (auto c = tx.value().commit(); !c) return c.error();
  return result;
}

StoreResult<int> remove(Store& store, const QString& code) {
  const QString owner = code.trimmed();
  auto tx = store.transaction(tableDef(kTable).database);
  if (!tx) return tx.error();
  auto removed = store.removeWithBlanks(kTable, kCode, owner);
  if (!removed) return removed.error();
  // The owner's houses are free again; without an owner code no house is touched.
  if (!owner.isEmpty()) {
    // Matching on the owner code rather than the house key frees every house that carries this
    // code.
    auto freed = store.update(houses::kTable, equals(houses::kOwnerCode, owner),
                              {{houses::kOwnerCode, QString()}, {houses::kOwnerName, QString()},
                               {houses::kFree, true}, {houses::kState, kFreeState}});
    if (!freed) return freed.error();
  }
  if (auto c = tx.value().commit(); !c) return c.error();
  return removed.value();
}

}  // namespace quorvane::owners
