/*
 * Keeps operator accounts: lists them for login, checks passwords, and writes levels, rights and
 * password hashes. A level is text, which levelDefaults turns into the set of rights stored beside
 * it. Functions that take a new password hash it before they write, so a failed hash leaves the
 * table unchanged. Password and permission changes find their record by row key, while
 * updateOperator goes by operator number.
 */
#include "registers/operators.h"

#include "data/store.h"

namespace quorvane::operators {
namespace {

StoreError hashFailed() {
  return {StoreError::Kind::Other, QStringLiteral("密码未能加密（内存不足），本次未做任何修改，请稍后再试。")};
}

StoreError refusedLevel() { return {StoreError::Kind::OutOfRange, unlistedLevelMessage()}; }

// The hash of the password, or the error that keeps it from being stored.
StoreResult<QString> hashed(const QString& password, HashCost cost) {
  QString hash = hashPassword(password, cost);
  // An empty hash signals that hashing failed; turning it into an error here keeps a blank
  // password from being written.
  if (hash.isEmpty()) return hashFailed();
  return hash;
}

}  // namespace

StoreResult<QVector<Listed>> listed(const Store& store) {
  QVector<Listed> list;
  // Level 1 comes first, so the list opens with the administrator or the empty placeholder; one
  // failed query drops the whole list.
  for (int level = 1; level <= 4; ++level) {
    Select s(kTable);
    s.where(equals(kLevel, QString::number(level))).orderByText(kName);
    if (level == 1) s.limit(1);
    auto found = store.select(s);
    if (!found) return found.error();
    for (const Record& r : found.value()) list << Listed{r.value(kName).toString(), level};
    if (level == 1 && found.value().isEmpty()) list << Listed{QString(), 1};
  }
  return list;
}

StoreResult<bool> none(const Store& store) {
  auto n = store.count(Select(kTable));
  if (!n) return n.error();
  return n.value() == 0;
}

StoreResult<std::optional<Record>> byName(const Store& store, const QString& name) {
  return store.first(Select(kTable).where(equals(kName, name)));
}

QString unlistedLevelMessage() {
  return QStringLiteral("权限级别只能是2、3或4，本次未保存，请重新输入！");
}

std::optional<Rights> levelDefaults(const QString& level) {
  const QString l = level.trimmed();
  if (l == kAdministratorLevel) return Rights::all();
  if (l == QLatin1String("2")) {
    // Level 2 is built by taking one right away, level 3 by adding four: a right newly included in
    // Rights::all() reaches level 2 but not level 3.
    Rights r = Rights::all();
    r.set(Right::Sysgl, false);
    return r;
  }
  if (l == QLatin1String("3")) {
    Rights r;
    for (Right right : {Right::Jyb, Right::Glb, Right::Gcb, Right::Bab}) r.set(right, true);
    return r;
  }
  if (l == QLatin1String("4")) return Rights();
  return std::nullopt;
}

bool isOrdinaryLevel(const QString& level) {
  const QString l = level.trimmed();
  return l == QLatin1String("2") || l == QLatin1String("3") || l == QLatin1String("4");
}

// Reads "3x" as 3, and "-2" or "x" as 0, since reading stops at the first character that is not a
// digit.
int levelValue(const QString& typed) {
  const QString t = typed.trimmed();
  int value = 0;
  for (QChar c : t) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
    value = value * 10 + (c.unicode() - '0');
    // Stopping past 1000 keeps the int from overflowing: "99999" stops at 9999, and no result
    // exceeds 10009.
    if (value > 1000) break;  // anything this large is simply "above 4"
  }
  return value;
}

StoreResult<std::optional<Record>> operatorNamed(const Store& store, const QString& name) {
  // When several operators share a name, ordering by row key makes the lowest one the answer.
  return store.first(Select(kTable).where(equals(kName, name.trimmed())).orderByRowKey());
}

StoreResult<std::optional<Record>> operatorNumbered(const Store& store, const QString& number) {
  return store.first(Select(kTable).where(equals(kNumber, number.trimmed())));
}

StoreResult<QVector<ListedName>> operatorNames(const Store& store) {
  auto all = store.select(Select(kTable).orderByRowKey());
  if (!all) return all.error();
  QVector<ListedName> names;
  names.reserve(all.value().size());
  for (const Record& r : all.value()) names << ListedName{r.value(kRowKey).toLongLong(), r.value(kName).toString()};
  return names;
}

StoreResult<std::optional<Record>> operatorAt(const Store& store, qint64 rowKey) {
  return store.first(Select(kTable).where(rowKeyIs(rowKey)));
}

bool passwordMatches(const Record& op, const QString& typed) {
  return verifyPassword(op.value(kPassword).toString(), typed);
}

StoreResult<std::optional<qint64>> addAdministrator(Store& store, const NewOperator& op, HashCost cost) {
  // Hashing runs before the transaction opens, so the transaction is not held during a costly
  // step.
  auto hash = hashed(op.password, cost);
  if (!hash) return hash.error();
  auto tx = store.transaction(tableDef(kTable).database);
  if (!tx) return tx.error();
  // This check belongs inside the transaction: an earlier answer from none() may be outdated once
  // another workstation has added its administrator.
  auto empty = none(store);
  if (!empty) return empty.error();
  if (!empty.value()) return std::optional<qint64>();
  Record r{{kNumber, op.number.trimmed()},
           {kName, op.name.trimmed()},
           {kPassword, hash.value()},
           {kLevel, kAdministratorLevel}};
  putRights(r, Rights::all());
  auto rowKey = store.insert(kTable, r);
  if (!rowKey) return rowKey.error();
  if (auto c = tx.value().commit(); !c) return c.error();
  return std::optional<qint64>(rowKey.value());
}

StoreResult<qint64> addOperator(Store& store, const NewOperator& op, HashCost cost) {
  if (!isOrdinaryLevel(op.level)) return refusedLevel();
  auto hash = hashed(op.password, cost);
  if (!hash) return hash.error();
  Record r{{kNumber, op.number.trimmed()},
           {kName, op.name.trimmed()},
           {kPassword, hash.value()},
           {kLevel, op.level.trimmed()}};
  // The level passed isOrdinaryLevel above, and levelDefaults knows all three of those levels, so
  // the optional holds a value.
  putRights(r, *levelDefaults(op.level));
  auto tx = store.transaction(tableDef(kTable).database);
  if (!tx) return tx.error();
  auto rowKey = store.insert(kTable, r);
  if (!rowKey) return rowKey.error();
  if (auto c = tx.value().commit(); !c) return c.error();
  return rowKey.value();
}

StoreStatus updateOperator(Store& store, const NewOperator& op, HashCost cost) {
  Record changed{{kName, op.name.trimmed()}, {kLevel, op.level.trimmed()}};
  // A password of blanks alone counts as empty: the field stays out of the update and the stored
  // hash remains.
  if (!op.password.trimmed().isEmpty()) {
    auto hash = hashed(op.password, cost);
    if (!hash) return hash.error();
    changed.insert(kPassword, hash.value());
  }
  if (auto r = store.update(kTable, equals(kNumber, op.number.trimmed()), changed); !r) return r.error();
  return done();
}

StoreStatus changePassword(Store& store, qint64 rowKey, const QString& password, HashCost cost) {
  auto hash = hashed(password, cost);
  if (!hash) return hash.error();
  auto changed = store.update(kTable, rowKeyIs(rowKey), {{kPassword, hash.value()}});
  if (!changed) return changed.error();
  // An update that matches no row is not a store error, so the count tells when the record has
  // gone.
  if (changed.value() == 0)
    return StoreError{StoreError::Kind::Other, QStringLiteral("该操作员已被删除，密码未修改。")};
  return done();
}

StoreStatus setLevelAndRights(Store& store, qint64 rowKey, const QString& level, const Rights& rights) {
  if (!isOrdinaryLevel(level)) return refusedLevel();
  const QString l = level.trimmed();
  Record changed{{kLevel, l}};
  // For levels 2 and 3 the caller's rights are ignored in favour of the defaults; only level 4
  // stores them as given.
  putRights(changed, l == QLatin1String("4") ? rights : *levelDefaults(l));
  auto written = store.update(kTable, rowKeyIs(rowKey), changed);
  if (!written) return written.error();
  if (written.value() == 0)
    return StoreError{StoreError::Kind::Other, QStringLiteral("该操作员已被删除，权限未保存。")};
  return done();
}

}  // namespace quorvane::operators
