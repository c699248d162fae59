#include "admin/check.h"

#include <QDir>

#include "admin/server_dump.h"
#include "admin/sqlite_safety.h"
#include "data/query.h"
#include "data/table_def.h"
#include "registers/charges.h"
#include "registers/complaints.h"
#include "registers/houses.h"
#include "registers/members.h"
#include "registers/operators.h"
#include "registers/owners.h"
#include "registers/renovation.h"
#include "registers/repairs.h"
#include "registers/roster.h"
#include "registers/staff.h"

namespace quorvane::admin {
namespace {

using safety::ReadOnlyFile;

QString q(const QString& name) { return quoteName(name); }

class Checker {
 public:
  Checker(const ReadOnlyFile& main, QVector<Finding>& found) : db_(main), found_(found) {}

  StoreStatus ownersKeepTheirHouses() {
    using namespace owners;
    auto rows = db_.rows(QStringLiteral("SELECT o.%1, o.%2, f.%3, f.%4, f.%5 FROM %6 o LEFT JOIN %7 f ON f.%3 = o.%2")
                             .arg(q(kCode), q(kHouse), q(houses::kKey), q(houses::kOwnerCode), q(houses::kFree),
                                  q(kTable), q(houses::kTable)));
    if (!rows) return rows.error();
    for (const QVariantList& r : rows.value()) {
      const QString code = r[0].toString(), house = r[1].toString();
      if (r[2].isNull())
        add(Rule::OwnerHouse, kTable, code, QStringLiteral("业主[%1]的购入房编号[%2]在房屋信息中不存在。").arg(code, house));
      else if (r[3].toString().trimmed() != code.trimmed())
        add(Rule::OwnerHouse, kTable, code,
            QStringLiteral("业主[%1]的房屋[%2]登记的房主代号是[%3]，不是这位业主。").arg(code, house, r[3].toString()));
      else if (r[4].toLongLong() != 0)
        add(Rule::OwnerHouse, kTable, code, QStringLiteral("业主[%1]的房屋[%2]标为空闲。").arg(code, house));
    }
    return done();
  }

  StoreStatus housesHaveOneOwnerAndHead() {
    auto rows = db_.rows(QStringLiteral("SELECT f.%1, (SELECT count(*) FROM %2 o WHERE o.%3 = f.%1), "
                                        "(SELECT count(*) FROM %4 m WHERE m.%5 = f.%1 AND m.%6 = ?) "
                                        "FROM %7 f WHERE trim(f.%8) <> ''")
                             .arg(q(houses::kKey), q(owners::kTable), q(owners::kHouse), q(members::kTable), q(members::kHouse),
                                  q(members::kRelation), q(houses::kTable), q(houses::kOwnerCode)),
                         {members::kHeadRelation});
    if (!rows) return rows.error();
    for (const QVariantList& r : rows.value()) {
      const QString house = r[0].toString();
      if (const qint64 n = r[1].toLongLong(); n != 1)
        add(Rule::HouseOwners, houses::kTable, house, QStringLiteral("房屋[%1]登记了房主，却有%2个业主（应为1个）。").arg(house).arg(n));
      if (const qint64 n = r[2].toLongLong(); n != 1)
        add(Rule::HouseHead, houses::kTable, house, QStringLiteral("房屋[%1]的住户中有%2位户主（应为1位）。").arg(house).arg(n));
    }
    return done();
  }

  StoreStatus chargesNameHouses() {
    for (const charges::KindDef& k : charges::kinds()) {
      auto rows = db_.rows(QStringLiteral("SELECT c.%1, c.%2 FROM %3 c WHERE NOT EXISTS (SELECT 1 FROM %4 f WHERE f.%5 = c.%2)")
                               .arg(q(k.key), q(charges::kHouse), q(k.table), q(houses::kTable), q(houses::kKey)));
      if (!rows) return rows.error();
      for (const QVariantList& r : rows.value())
        add(Rule::ChargeHouse, k.table, r[0].toString(),
            QStringLiteral("%1记录[%2]的房间编号[%3]在房屋信息中不存在。").arg(k.page, r[0].toString(), r[1].toString()));
    }
    return done();
  }

  StoreStatus numbersWellFormed() {
    for (const Numbered& n : numberedTables()) {
      // Prefix, five digits, and nothing but digits after them.
      const QString pattern = n.prefix + QStringLiteral("[0-9][0-9][0-9][0-9][0-9]*");
      auto rows = db_.rows(QStringLiteral("SELECT %1 FROM %2 WHERE trim(%1) <> '' AND NOT (%1 GLOB ? AND substr(%1, ?) NOT GLOB '*[^0-9]*')")
                               .arg(q(n.key), q(n.table)),
                           {pattern, qint64(n.prefix.size() + 1)});
      if (!rows) return rows.error();
      for (const QVariantList& r : rows.value())
        add(Rule::NumberForm, n.table, r[0].toString(),
            QStringLiteral("%1[%2]的编号格式不对：应为“%3”加至少五位数字。").arg(n.what, r[0].toString(), n.prefix));
    }
    return done();
  }

  StoreStatus keysPresentAndUnique(const ReadOnlyFile& file, Database db) {
    for (const TableDef& t : allTables()) {
      if (t.database != db || t.key.isEmpty()) continue;
      auto blank = file.rows(QStringLiteral("SELECT rowid FROM %1 WHERE trim(%2) = ''").arg(q(t.name), q(t.key)));
      if (!blank) return blank.error();
      for (const QVariantList& r : blank.value()) {
        const QString at = QStringLiteral("第%1条记录").arg(r[0].toLongLong());
        add(Rule::BlankKey, t.name, at, QStringLiteral("数据表%1的%2没有%3（空白）。").arg(t.name, at, t.key));
      }
      if (!t.uniqueKey) continue;
      auto twice = file.rows(QStringLiteral("SELECT rtrim(%1), count(*) FROM %2 WHERE trim(%1) <> '' GROUP BY rtrim(%1) HAVING count(*) > 1")
                                 .arg(q(t.key), q(t.name)));
      if (!twice) return twice.error();
      for (const QVariantList& r : twice.value())
        add(Rule::NumberTwice, t.name, r[0].toString(),
            QStringLiteral("数据表%1中%2[%3]出现了%4次。").arg(t.name, t.key, r[0].toString()).arg(r[1].toLongLong()));
    }
    return done();
  }

 private:
  void add(Rule rule, const QString& table, const QString& key, const QString& text) { found_.push_back({rule, table, key, text}); }
  const ReadOnlyFile& db_;
  QVector<Finding>& found_;
};

}  // namespace

const QVector<Numbered>& numberedTables() {
  // The prefixes the registers give their numbers.
  static const QVector<Numbered> all = [] {
    QVector<Numbered> n;
    for (const charges::KindDef& k : charges::kinds()) n.push_back({k.table, k.key, k.prefix, k.page + QStringLiteral("记录")});
    n.push_back({members::kTable, members::kNumber, members::kPrefix, QStringLiteral("住户")});
    n.push_back({staff::kTable, staff::kNumber, staff::kPrefix, QStringLiteral("员工")});
    n.push_back({complaints::kTable, complaints::kNumber, complaints::kPrefix, QStringLiteral("投诉")});
    n.push_back({repairs::kTable, repairs::kNumber, repairs::kPrefix, QStringLiteral("维修")});
    n.push_back({renovation::kTeams, renovation::kTeamNumber, renovation::kTeamPrefix, QStringLiteral("装修队")});
    n.push_back({renovation::kPermits, renovation::kPermitNumber, renovation::kPermitPrefix, QStringLiteral("装修许可")});
    n.push_back({roster::kTable, roster::kNumber, roster::kPrefix, QStringLiteral("执勤")});
    n.push_back({operators::kTable, operators::kNumber, operators::kPrefix, QStringLiteral("操作员")});
    return n;
  }();
  return all;
}

StoreResult<QVector<Finding>> check(const QString& databaseFolder) {
  // The check reads the two files; on a server they are no longer the office's records.
  if (usesServer(databaseFolder))
    return StoreError{StoreError::Kind::Other,
                      QStringLiteral("数据库文件夹“%1”使用服务器上的数据库（见 server.ini），check 只检查数据库文件，没有检查任何数据。"
                                     "服务器上数据的完整性请由数据库管理员用 pg_amcheck 检查。")
                          .arg(QDir::toNativeSeparators(QDir(databaseFolder).absolutePath()))};
  QVector<Finding> found;
  std::unique_ptr<ReadOnlyFile> files[2];
  for (Database db : {Database::Main, Database::Organisation}) {
    const QString name = databaseFileName(db);
    const QString path = QDir(databaseFolder).filePath(name);
    const QStringList problems = safety::integrityProblems(path);
    for (const QString& p : problems)
      found.push_back({Rule::Integrity, name, name, QStringLiteral("数据库文件“%1”未通过完整性检查：%2").arg(name, p)});
    if (!problems.isEmpty()) continue;
    auto opened = ReadOnlyFile::open(path);
    if (!opened) return opened.error();
    files[db == Database::Main ? 0 : 1] = std::move(opened.value());
  }
  if (files[0]) {
    Checker c(*files[0], found);
    for (auto step : {&Checker::ownersKeepTheirHouses, &Checker::housesHaveOneOwnerAndHead, &Checker::chargesNameHouses,
                      &Checker::numbersWellFormed})
      if (StoreStatus s = (c.*step)(); !s) return s.error();
  }
  for (Database db : {Database::Main, Database::Organisation}) {
    const auto& file = files[db == Database::Main ? 0 : 1];
    if (!file) continue;
    if (StoreStatus s = Checker(*file, found).keysPresentAndUnique(*file, db); !s) return s.error();
  }
  return found;
}

}  // namespace quorvane::admin
