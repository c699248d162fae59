/*
 * Reads the office's records and lists where they break the rules that tie them together. The same
 * rule methods run over a file or over the server, because they see only a reader that takes a
 * statement and its values and returns rows. For files, the engine's integrity check comes first
 * and a file that fails it is left out of the rules; on the server the rules run inside one
 * read-only transaction. Broken rules are collected in one shared list, while a failed read ends
 * the check with an error.
 */
#include "admin/check.h"

#include <QDir>
#include <QRegularExpression>
#include <functional>

#include "admin/server_dump.h"
#include "admin/server_session.h"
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

// Where the rules read: the rows of one statement with bound values, from a file opened
// read-only or from the server inside a read-only transaction. The statements are those both
// engines share, but for the one pattern test each spells its own way.
struct Reader {
  std::function<StoreResult<QVector<QVariantList>>(const QString& sql, const QVariantList& binds)> rows;
  bool server = false;
};

// The file is captured by reference, so it must outlive the reader. check() keeps its files open
// until it returns for this reason.
Reader fileReader(const ReadOnlyFile& file) {
  return {[&file](const QString& sql, const QVariantList& binds) { return file.rows(sql, binds); }, false};
}

// Each rule method returns an error only when a statement could not be read. A broken rule is not
// an error: it is appended to the list and the method goes on.
class Checker {
 public:
  Checker(Reader reader, QVector<Finding>& found) : db_(std::move(reader)), found_(found) {}

  StoreStatus ownersKeepTheirHouses() {
    using namespace owners;
    // The LEFT JOIN keeps owners whose house number matches nothing; their house columns come back
    // null and are reported first. The CASE turns the flag into 0 or 1, so both engines answer
    // with a number.
    auto rows = db_.rows(QStringLiteral("SELECT o.%1, o.%2, f.%3, f.%4, CASE WHEN f.%5 THEN 1 ELSE 0 END FROM %6 o LEFT JOIN %7 f ON f.%3 = o.%2")
                             .arg(q(kCode), q(kHouse), q(houses::kKey), q(houses::kOwnerCode), q(houses::kFree),
                                  q(kTable), q(houses::kTable)),
                         {});
    if (!rows) return rows.error();
    for (const QVariantList& r : rows.value()) {
      const QString code = r[0].toString(), house = r[1].toString();
      // The tests form one chain, so a joined row gives at most one finding: house missing, then
      // registered to someone else, then marked free. Codes are compared trimmed, so "A1 " and
      // "A1" count as the same owner.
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
    // The two counts are separate subqueries because joining both tables would multiply them: two
    // owners and two heads would give four rows. Houses whose owner code is blank are left out, as
    // they need neither an owner nor a head.
    auto rows = db_.rows(QStringLiteral("SELECT f.%1, (SELECT count(*) FROM %2 o WHERE o.%3 = f.%1), "
                                        "(SELECT count(*) FROM %4 m WHERE m.%5 = f.%1 AND m.%6 = ?) "
                                        "FROM %7 f WHERE trim(f.%8) <> ''")
                             .arg(q(houses::kKey), q(owners::kTable), q(owners::kHouse), q(members::kTable), q(members::kHouse),
                                  q(members::kRelation), q(houses::kTable), q(houses::kOwnerCode)),
                         {members::kHeadRelation});
    if (!rows) return rows.error();
    for (const QVariantList& r : rows.value()) {
      const QString house = r[0].toString();
      // A count of 0 is as wrong as 2: the house then names an owner for whom no record points
      // back to it. The head of household is tested separately, so one house can give two
      // findings.
      if (const qint64 n = r[1].toLongLong(); n != 1)
        add(Rule::HouseOwners, houses::kTable, house, QStringLiteral("房屋[%1]登记了房主，却有%2个业主（应为1个）。").arg(house).arg(n));
      if (const qint64 n = r[2].toLongLong(); n != 1)
        add(Rule::HouseHead, houses::kTable, house, QStringLiteral("房屋[%1]的住户中有%2位户主（应为1位）。").arg(house).arg(n));
    }
    return done();
  }

  StoreStatus chargesNameHouses() {
    // Each kind of charge has its own table. NOT EXISTS is used because NOT IN would return
    // nothing at all if a single house key were null; it also reports a charge whose own house
    // number is null.
    for (const charges::KindDef& k : charges::kinds()) {
      auto rows = db_.rows(QStringLiteral("SELECT c.%1, c.%2 FROM %3 c WHERE NOT EXISTS (SELECT 1 FROM %4 f WHERE f.%5 = c.%2)")
                               .arg(q(k.key), q(charges::kHouse), q(k.table), q(houses::kTable), q(houses::kKey)),
                           {});
      if (!rows) return rows.error();
      for (const QVariantList& r : rows.value())
        add(Rule::ChargeHouse, k.table, r[0].toString(),
            QStringLiteral("%1记录[%2]的房间编号[%3]在房屋信息中不存在。").arg(k.page, r[0].toString(), r[1].toString()));
    }
    return done();
  }

  // Blank numbers are skipped here, since keysPresentAndUnique() looks for them. With a prefix AB,
  // AB00012 passes, AB0001 fails for having four digits, and AB00012x fits the first GLOB but
  // fails the second, which looks for a non-digit from character 3 on. The server does both tests
  // with one anchored regular expression, in which the prefix is escaped so that its characters
  // are taken literally.
  StoreStatus numbersWellFormed() {
    for (const Numbered& n : numberedTables()) {
      // Prefix, five digits, and nothing but digits after them.
      auto rows = db_.server
                      ? db_.rows(QStringLiteral("SELECT %1 FROM %2 WHERE trim(%1) <> '' AND %1 !~ $1").arg(q(n.key), q(n.table)),
                                 {QStringLiteral("^%1[0-9]{5,}$").arg(QRegularExpression::escape(n.prefix))})
                      : db_.rows(QStringLiteral("SELECT %1 FROM %2 WHERE trim(%1) <> '' AND NOT (%1 GLOB ? AND substr(%1, ?) NOT GLOB '*[^0-9]*')")
                                     .arg(q(n.key), q(n.table)),
                                 {n.prefix + QStringLiteral("[0-9][0-9][0-9][0-9][0-9]*"), qint64(n.prefix.size() + 1)});
      if (!rows) return rows.error();
      for (const QVariantList& r : rows.value())
        add(Rule::NumberForm, n.table, r[0].toString(),
            QStringLiteral("%1[%2]的编号格式不对：应为“%3”加至少五位数字。").arg(n.what, r[0].toString(), n.prefix));
    }
    return done();
  }

  // Only the tables of the given database are visited, because a file, or the schema set on the
  // server, offers just its own tables. Tables without a key are passed over.
  StoreStatus keysPresentAndUnique(Database db) {
    for (const TableDef& t : allTables()) {
      if (t.database != db || t.key.isEmpty()) continue;
      // A record with a blank key cannot be named by it, so its row key is read and shown as its
      // position.
      auto blank = db_.rows(QStringLiteral("SELECT rowid FROM %1 WHERE trim(%2) = ''").arg(q(t.name), q(t.key)), {});
      if (!blank) return blank.error();
      for (const QVariantList& r : blank.value()) {
        const QString at = QStringLiteral("第%1条记录").arg(r[0].toLongLong());
        add(Rule::BlankKey, t.name, at, QStringLiteral("数据表%1的%2没有%3（空白）。").arg(t.name, at, t.key));
      }
      // A table whose key may repeat still gets the blank test above, but not the search for
      // duplicates.
      if (!t.uniqueKey) continue;
      // Trailing blanks are ignored when grouping: "A1" and "A1  " form one group and are reported
      // once, with a count of 2. Leading blanks still make a different key.
      auto twice = db_.rows(QStringLiteral("SELECT rtrim(%1), count(*) FROM %2 WHERE trim(%1) <> '' GROUP BY rtrim(%1) HAVING count(*) > 1")
                                .arg(q(t.key), q(t.name)),
                            {});
      if (!twice) return twice.error();
      for (const QVariantList& r : twice.value())
        add(Rule::NumberTwice, t.name, r[0].toString(),
            QStringLiteral("数据表%1中%2[%3]出现了%4次。").arg(t.name, t.key, r[0].toString()).arg(r[1].toLongLong()));
    }
    return done();
  }

 private:
  void add(Rule rule, const QString& table, const QString& key, const QString& text) { found_.push_back({rule, table, key, text}); }
  Reader db_;
  // Refers to the caller's list, so several checkers can add to the same one in turn.
  QVector<Finding>& found_;
};

}  // namespace

const QVector<Numbered>& numberedTables() {
  // The prefixes the registers give their numbers.
  static const QVector<Numbered> all = [] {
    // Filled once, on the first call. The order here is the order in which numbersWellFormed()
    // reports the tables.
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

namespace {

// The rules on the server: one read-only transaction over both schemas, so the check sees one
// moment of the office and can change nothing. The server looks after its own storage; the
// engine's check of a file has no part here.
StoreResult<QVector<Finding>> checkServer(const QString& databaseFolder) {
  auto conninfo = serverConnection(databaseFolder);
  if (!conninfo) return conninfo.error();
  auto session = ServerSession::connect(conninfo.value());
  if (!session) return session.error();
  // The reader below captures this reference, so the session must stay alive until the last rule
  // has run.
  ServerSession& server = *session.value();
  // At the default isolation level each statement would see the data as of its own start, and an
  // office still at work could make two rules disagree. Here the statements share one snapshot.
  if (StoreStatus s = server.run(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")); !s) return s.error();
  const Reader reader{[&server](const QString& sql, const QVariantList& binds) {
                        // The shared statements mark their values with "?"; the server numbers them.
                        QString text;
                        int n = 0;
                        // Two marks in a statement become $1 and $2 in the order of the bound
                        // values. The server's pattern test already says $1 and has no "?", so it
                        // passes unchanged. A "?" inside a quoted literal would be replaced too,
                        // so the rule statements must not contain one.
                        for (QChar c : sql) text += c == QLatin1Char('?') ? QStringLiteral("$%1").arg(++n) : QString(c);
                        return server.rows(text, binds);
                      },
                      true};
  QVector<Finding> found;
  Checker c(reader, found);
  for (Database db : {Database::Main, Database::Organisation}) {
    const QString schema = db == Database::Main ? QStringLiteral("quorvane") : QStringLiteral("roommanage");
    // The rules name tables without a schema, so this path decides which database they read. SET
    // LOCAL lasts until the transaction ends or the next turn of the loop replaces it.
    if (StoreStatus s = server.run(QStringLiteral("SET LOCAL search_path TO ") + quoteName(schema)); !s) return s.error();
    // The four rules between records read tables of the main database only, so they run while its
    // schema is the current one.
    if (db == Database::Main)
      for (auto step : {&Checker::ownersKeepTheirHouses, &Checker::housesHaveOneOwnerAndHead, &Checker::chargesNameHouses,
                        &Checker::numbersWellFormed})
        if (StoreStatus s = (c.*step)(); !s) return s.error();
    if (StoreStatus s = c.keysPresentAndUnique(db); !s) return s.error();
  }
  if (StoreStatus s = server.run(QStringLiteral("ROLLBACK")); !s) return s.error();
  return found;
}

}  // namespace

StoreResult<QVector<Finding>> check(const QString& databaseFolder) {
  // On a server the two files are no longer the office's records: the rules read the server.
  if (usesServer(databaseFolder)) return checkServer(databaseFolder);
  QVector<Finding> found;
  // A slot stays null when its file failed the integrity check, and the steps below pass over null
  // slots.
  std::unique_ptr<ReadOnlyFile> files[2];
  for (Database db : {Database::Main, Database::Organisation}) {
    const QString name = databaseFileName(db);
    const QString path = QDir(databaseFolder).filePath(name);
    const QStringList problems = safety::integrityProblems(path);
    for (const QString& p : problems)
      found.push_back({Rule::Integrity, name, name, QStringLiteral("数据库文件“%1”未通过完整性检查：%2").arg(name, p)});
    // A damaged file becomes findings, not an error, and the other file is still checked. Rules
    // read from a damaged file could give misleading results.
    if (!problems.isEmpty()) continue;
    auto opened = ReadOnlyFile::open(path);
    if (!opened) return opened.error();
    files[db == Database::Main ? 0 : 1] = std::move(opened.value());
  }
  if (files[0]) {
    Checker c(fileReader(*files[0]), found);
    for (auto step : {&Checker::ownersKeepTheirHouses, &Checker::housesHaveOneOwnerAndHead, &Checker::chargesNameHouses,
                      &Checker::numbersWellFormed})
      if (StoreStatus s = (c.*step)(); !s) return s.error();
  }
  for (Database db : {Database::Main, Database::Organisation}) {
    const auto& file = files[db == Database::Main ? 0 : 1];
    if (!file) continue;
    // Each file needs its own reader and so its own checker; the findings still go into the one
    // list.
    if (StoreStatus s = Checker(fileReader(*file), found).keysPresentAndUnique(db); !s) return s.error();
  }
  return found;
}

}  // namespace quorvane::admin
