/*
 * Fills an empty database folder with an invented property-management office and reports the row
 * count of each table. makeDemoOffice opens the store, refuses if holdsRecords finds data, and
 * then runs the steps of DemoOffice in a fixed order. The steps pass work on through member lists:
 * the generated houses lead to owners, the owners who moved in to charges, complaints and permits.
 * One seeded generator feeds them, so an added, removed or moved draw changes the data that
 * follows. At the end the store is let go and tableCounts opens the folder afresh to count.
 */
#include "admin/demo_office.h"

#include <QDir>
#include <QElapsedTimer>

#include "data/password.h"
#include "data/store.h"
#include "registers/buildings.h"
#include "registers/charges.h"
#include "registers/code_values.h"
#include "registers/estates.h"
#include "registers/houses.h"
#include "registers/members.h"
#include "registers/owners.h"
#include "registers/statistics.h"

namespace quorvane::admin {
namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
QStringList L(std::initializer_list<const char*> items) {
  QStringList l;
  for (const char* i : items) l << S(i);
  return l;
}

// A small generator of its own (splitmix64), so the office is the same on every system.
class Seeded {
 public:
  // The whole sequence follows from this value: two generators with the same seed give the same
  // draws in the same order.
  explicit Seeded(quint64 seed) : state_(seed) {}
  // The state moves on by a fixed odd step and wraps modulo 2^64, which is well defined for
  // unsigned numbers; the shifts and multiplications then mix a copy, so the state itself stays a
  // plain counter.
  quint64 next() {
    quint64 z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. n must be positive: 0 would divide by zero, and a negative n would turn into
  // a huge unsigned divisor.
  int below(int n) { return int(next() % quint64(n)); }
  // Both ends are included: between(5, 9) is 5 + below(5), so 5 to 9. hi must not be less than lo.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  // True for draws 0 to percent - 1 out of 0 to 99, so chance(3) holds for 0, 1 and 2. It uses up
  // one draw whatever the outcome.
  bool chance(int percent) { return below(100) < percent; }
  // The list must not be empty, since below(0) has no result. The reference points into the list,
  // so a caller that passes a temporary list has to copy the string within the same expression.
  const QString& pick(const QStringList& from) { return from[below(int(from.size()))]; }
  // Built as text so that leading zeros stay: digits(5) can give 00042.
  QString digits(int n) {
    QString s;
    for (int i = 0; i < n; ++i) s += QChar(u'0' + below(10));
    return s;
  }

 private:
  quint64 state_;
};

const QStringList kSurnames = L({"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡",
                                 "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹",
                                 "彭", "曾", "肖", "田", "董", "袁", "潘", "蒋", "蔡", "余", "杜", "叶", "程", "苏", "魏",
                                 "吕", "丁", "任", "沈", "姚", "卢", "姜", "崔", "钟", "谭", "陆", "汪", "范", "金", "石"});
const QStringList kMaleNames = L({"伟", "强", "磊", "军", "勇", "杰", "涛", "明", "超", "斌", "鹏", "辉", "刚", "建国", "志强",
                                  "海波", "建华", "文博", "晓东", "国庆", "振宇", "德明", "浩然", "子轩", "立新", "永强"});
const QStringList kFemaleNames = L({"芳", "娜", "敏", "静", "丽", "艳", "娟", "霞", "秀英", "桂兰", "丽华", "婷婷", "雪梅",
                                    "晓燕", "玉兰", "欣怡", "佳怡", "淑珍", "海燕", "春梅", "慧敏", "美玲", "思雨", "梦瑶"});
const QStringList kEmployers = L({"市第一人民医院", "区教育局", "华信科技有限公司", "建设银行城东支行", "市自来水公司",
                                  "东方机械厂", "新华书店", "市第三中学", "恒达建筑工程公司", "个体经营", "退休",
                                  "市税务局", "天成电子有限公司", "中兴物流公司", "市图书馆"});
const QStringList kPlaces = L({"北京市", "河北省保定市", "山东省济南市", "河南省郑州市", "江苏省南京市", "辽宁省沈阳市",
                               "山西省太原市", "湖北省武汉市", "浙江省杭州市", "四川省成都市"});

// Any value other than 男 takes a given name from the women's list.
QString personName(Seeded& r, const QString& sex) {
  return r.pick(kSurnames) + r.pick(sex == QStringLiteral("男") ? kMaleNames : kFemaleNames);
}
// Eleven digits in all: 13, one digit from 5 to 9, then eight free ones.
QString mobile(Seeded& r) { return QStringLiteral("13") + QChar(u'0' + r.between(5, 9)) + r.digits(8); }
QString phone(Seeded& r) { return QStringLiteral("010-6") + r.digits(7); }

// A resident identity number with its check digit.
QString idNumber(Seeded& r, const QDate& birth) {
  // The body has to be exactly 17 digits, 4 + 2 + 8 + 3, as the loop below indexes that many.
  // birth must therefore be a valid date; an invalid one formats to nothing.
  const QString body = QStringLiteral("1101") + r.digits(2) + birth.toString(QStringLiteral("yyyyMMdd")) + r.digits(3);
  static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  int sum = 0;
  for (int i = 0; i < 17; ++i) sum += body[i].digitValue() * weights[i];
  // The remainder 0 to 10 picks one of eleven characters. For the body 11010819800101000 the
  // weighted sum is 126, 126 % 11 is 5, and the character at index 5 is 7; remainder 2 gives the
  // X.
  return body + QStringLiteral("10X98765432").at(sum % 11);
}

// The numbers of a register in order: prefix + five digits, as the store gives them out.
class Numbers {
 public:
  explicit Numbers(QString prefix) : prefix_(std::move(prefix)) {}
  // The first call passes an empty last_, later ones the number given before. The series lives in
  // this object and not in the database, so each register needs one Numbers object kept for its
  // whole run.
  QString next() { return last_ = Store::numberAfter(last_, prefix_); }

 private:
  QString prefix_, last_;
};

// units counts per building, floors per unit, and perFloor the flats on one floor of one unit. The
// product of the four counts is the number of houses in the estate.
struct EstatePlan {
  const char* number;
  const char* name;
  const char* shortName;
  const char* address;
  const char* head;
  int buildings, units, floors, perFloor;
  int completed;  // year
};
// The first row gives 12 * 2 * 11 * 4 = 1056 houses, the second 720 and the third 1188: 2964
// houses in 33 buildings. The later registers grow with these figures.
const EstatePlan kEstates[] = {
    {"01", "翠湖花园", "翠湖", "海淀区翠湖南路18号", "周建华", 12, 2, 11, 4, 2012},
    {"02", "金桂苑", "金桂", "朝阳区金桂街66号", "林海燕", 10, 3, 6, 4, 2006},
    {"03", "锦绣家园", "锦绣", "丰台区锦绣大道9号", "郑振宇", 11, 2, 18, 3, 2018},
};

// An owner's house as the charges need it.
struct Household {
  // house is the key of the house record, while owner is the owner's name as the charge records
  // carry it, not a code.
  QString house, owner;
  double area = 0;
};

// Keeps a reference to the store, which has to outlive it. An object is meant for one run of
// make(), because the steps append to its lists.
class DemoOffice {
 public:
  DemoOffice(Store& store, QString imageFile) : store_(store), image_(std::move(imageFile)) {}

  StoreStatus make() {
    // The order matters: staff fills staff_ for complaints, permits and the roster; the houses
    // come before their owners, and the owners before whatever refers to a household. The first
    // failing step ends the run. No transaction spans the loop, so what a step has committed
    // stays.
    for (auto step : {&DemoOffice::codeTables, &DemoOffice::organisation, &DemoOffice::operators, &DemoOffice::staff,
                      &DemoOffice::estatesBuildingsHouses, &DemoOffice::ownersAndHouseholds, &DemoOffice::chargesOfTheYear,
                      &DemoOffice::complaintsAndRepairs, &DemoOffice::renovation, &DemoOffice::roster, &DemoOffice::statistics})
      if (StoreStatus s = (this->*step)(); !s) return s;
    return done();
  }

 private:
  // Writes one column of a lookup table, with the values in a single transaction on whichever
  // database tableDef names for the table. A failed insert returns before the commit.
  StoreStatus insertRows(const QString& table, const QString& field, const QStringList& values) {
    auto tx = store_.transaction(tableDef(table).database);
    if (!tx) return tx.error();
    for (const QString& v : values)
      if (auto ins = store_.insert(table, {{field, v}}); !ins) return ins.error();
    return tx.value().commit();
  }

  // The number that insertMissing reports is dropped; callers learn just success or the error.
  StoreStatus bulk(const QString& table, const QVector<Record>& records) {
    auto n = store_.insertMissing(table, records);
    if (!n) return n.error();
    return done();
  }

  // Fills the lookup tables whose values the later steps write into their records, such as
  // orientation, ownership, department and kind of staff. A name changed here has to change there
  // as well.
  StoreStatus codeTables() {
    if (auto s = insertRows(codes::kOrientationTable, codes::kOrientation, L({"南", "北", "东", "西", "东南", "西南"})); !s) return s;
    {
      // The inner block ends this transaction object before insertRows opens the next one.
      auto tx = store_.transaction(Database::Main);
      if (!tx) return tx.error();
      for (const QString& kind : L({"商品房", "经济适用房", "房改房"}))
        if (auto ins = store_.insert(codes::kOwnershipTable, {{codes::kOwnership, kind}, {S("建筑面积"), 1}, {S("使用面积"), 1},
                                                              {S("公有面积"), 1}, {S("私有面积"), 1}});
            !ins)
          return ins.error();
      if (auto c = tx.value().commit(); !c) return c;
    }
    // These six departments and the six kinds of staff below are the ones the posts in staff()
    // name.
    if (auto s = insertRows(S("tabbminfo"), S("部门名称"), kDepartments); !s) return s;
    if (auto s = insertRows(S("tabgzinfo"), S("员工种类"), L({"管理人员", "收费员", "维修工", "保安员", "保洁员", "绿化工"})); !s) return s;
    // The fixed items' rates, and the other fee items charged beside them.
    auto tx = store_.transaction(Database::Main);
    if (!tx) return tx.error();
    // chargesOfTheYear repeats these figures: the first three in its rates array and 30 for
    // heating. Change both places together, or the charges stop matching the fee table.
    const QVector<std::pair<QString, double>> rates{{S("水费"), 3.7}, {S("电费"), 0.488}, {S("煤气费"), 2.63}, {S("采暖费"), 30}};
    // The four fixed items are rows of a new database, as holdsRecords expects, so their rates are
    // updated; the other items are new rows. Afterwards the table has 4 + 3 = 7 items.
    for (const auto& [item, rate] : rates)
      if (auto u = store_.update(charges::kFeeItems, equals(charges::kFeeItemName, item), {{charges::kFeeItemRate, rate}}); !u)
        return u.error();
    for (const auto& [item, rate] : kOtherItems)
      if (auto ins = store_.insert(charges::kFeeItems, {{charges::kFeeItemName, item}, {charges::kFeeItemRate, rate}}); !ins)
        return ins.error();
    return tx.value().commit();
  }

  StoreStatus organisation() {
    // The organisation's details are updated with no condition to pick a row. Once the name is
    // filled in, holdsRecords counts the folder as used.
    auto u = store_.update(S("tabbdwdy"), {},
                           {{S("单位名称"), S("锦程物业管理有限公司")}, {S("电话"), S("010-62345678")}, {S("传真"), S("010-62345679")},
                            {S("地址"), S("海淀区翠湖南路18号物业楼")}, {S("电子邮件"), S("service@jincheng-wy.cn")},
                            {S("网址"), S("www.jincheng-wy.cn")}, {S("邮政编码"), S("100094")}, {S("财务主管"), S("罗美玲")}});
    if (!u) return u.error();
    return done();
  }

  StoreStatus operators() {
    // Minimum cost keeps the demo quick to make; the hashes are real all the same.
    const QString hash = hashPassword(kDemoPassword, HashCost::Minimum);
    // The order carries meaning: an operator gets the first so many of these, so moving an entry
    // changes who holds which right.
    const QStringList rights = L({"经营部", "管理部", "工程部", "财务部", "保安部", "经理室", "系统管理"});
    struct Op {
      const char* name;
      const char* level;
      int rights;  // how many of the rights above, in order
    };
    const Op ops[] = {{"系统管理员", "1", 7}, {"王经理", "2", 6}, {"李收费", "3", 5}, {"张前台", "4", 2}};
    QVector<Record> records;
    Numbers numbers(S("CZY"));
    for (const Op& op : ops) {
      Record r{{S("操作员编号"), numbers.next()}, {S("操作员姓名"), S(op.name)}, {S("密码"), hash}, {S("权限级别"), S(op.level)}};
      // Each right is written out, the refused ones as false. With op.rights = 2 the first two
      // columns are true and the other five false.
      for (int i = 0; i < rights.size(); ++i) r.insert(rights[i], i < op.rights);
      records << r;
    }
    return bulk(S("tabpurview"), records);
  }

  StoreStatus staff() {
    struct Post {
      const char* department;
      const char* kind;
      int count;
    };
    // The counts add up to 42 people.
    const Post posts[] = {{"经理室", "管理人员", 3}, {"经营部", "管理人员", 4}, {"管理部", "管理人员", 4}, {"财务部", "收费员", 4},
                          {"工程部", "维修工", 8},   {"保安部", "保安员", 10},  {"管理部", "保洁员", 6},  {"管理部", "绿化工", 3}};
    QVector<Record> records;
    Numbers numbers(S("YG"));
    for (const Post& p : posts) {
      for (int i = 0; i < p.count; ++i) {
        // The condition groups as (cleaner or 30 percent chance) ? 女 : 男. For a cleaner the chance
        // is not drawn at all, which shifts the sequence for what follows.
        const QString sex = QString::fromUtf8(p.kind) == S("保洁员") || r_.chance(30) ? S("女") : S("男");
        const QString name = personName(r_, sex);
        records << Record{{S("员工编号"), numbers.next()}, {S("姓名"), name}, {S("性别"), sex},
                          {S("出生日期"), QDate(r_.between(1965, 1998), r_.between(1, 12), r_.between(1, 28))},
                          {S("员工种类"), S(p.kind)}, {S("联系电话"), mobile(r_)},
                          {S("家庭住址"), r_.pick(L({"海淀区", "朝阳区", "丰台区", "昌平区"})) + r_.pick(L({"永丰路", "清河街", "学院路", "北苑路"})) + QString::number(r_.between(1, 200)) + S("号")},
                          {S("所属部门"), S(p.department)}};
        // Filed under the kind of staff, not the department: the managers of three departments
        // share one list of 3 + 4 + 4 = 11 names. Later steps look people up by exactly these
        // strings.
        staff_[S(p.kind)] << name;
      }
    }
    return bulk(S("tabyginfo"), records);
  }

  StoreStatus estatesBuildingsHouses() {
    QVector<Record> estateRecords, buildingRecords, houseRecords;
    for (const EstatePlan& e : kEstates) {
      const QString estate = S(e.name);
      // The estate's areas below are flat figures per house (1056 * 84 = 88704 for the first
      // estate), not sums over the generated houses, whose areas are drawn one by one.
      const int houses = e.buildings * e.units * e.floors * e.perFloor;
      estateRecords << Record{{estates::kNumber, S(e.number)}, {estates::kName, estate},
                              {S("小区说明"), S("%1栋住宅楼，配套幼儿园、会所和地下车库").arg(e.buildings)},
                              {estates::kHead, S(e.head)}, {S("楼栋数"), e.buildings}, {S("总户数"), houses},
                              {S("建筑面积"), houses * 84.0}, {S("居住面积"), houses * 66.0}, {S("占地面积"), houses * 30.0},
                              {S("绿化面积"), houses * 11.0}, {S("地址"), S(e.address)}, {S("备注"), S("物业服务合同至2030年")},
                              {estates::kPicture, image_}, {S("竣工日期"), QDate(e.completed, 9, 30)},
                              {S("交工日期"), QDate(e.completed, 12, 20)}};
      buildings::Generation g{.estate = estate, .stem = S(e.shortName), .description = S("%1单元%2层住宅楼").arg(e.units).arg(e.floors),
                              .location = S(e.address), .head = S(e.head), .emptyImage = image_, .first = 1, .last = e.buildings};
      for (Record b : buildings::generated(g)) {
        // The full name has to be settled before the houses are generated, since they take it as
        // their building, and the statistics step later asks for the same names.
        const QString name = b.value(buildings::kName).toString() + S("号楼");
        b.insert(buildings::kName, name);
        // For the first estate this is 2 * 11 * 4 = 88 houses a building, and the building area
        // below 88 * 108.5 = 9548.
        b.insert(S("房屋数量"), e.units * e.floors * e.perFloor);
        b.insert(S("总户数"), e.units * e.floors * e.perFloor);
        b.insert(S("建筑面积"), e.units * e.floors * e.perFloor * 108.5);
        b.insert(S("竣工日期"), QDate(e.completed, 9, 30));
        b.insert(S("交工日期"), QDate(e.completed, 12, 20));
        // Of the three estates, those with 11 and 18 floors get the concrete structure and the one
        // with 6 gets brick.
        b.insert(S("大楼结构"), e.floors > 7 ? S("钢筋混凝土剪力墙") : S("砖混"));
        b.insert(buildings::kOrientation, S("南"));
        b.insert(S("单元数"), e.units);
        buildingRecords << b;
        buildingNames_ << name;
        houses::Generation h{.estate = estate, .building = name, .firstUnit = 1, .lastUnit = e.units, .floors = e.floors,
                             .perFloor = e.perFloor,
                             .shared = {{houses::kOwnership, S("商品房")}, {S("用途"), S("住宅")}, {houses::kCategory, S("普通住宅")},
                                        {houses::kFacilities, S("水电气暖")}, {houses::kState, S("空闲")}}};
        for (Record house : houses::generated(h)) {
          // The last two characters of the room are read as the place on the floor. With perFloor
          // = 4, rooms ending in 01 and 04 are corner flats and 02 and 03 are not; text that is no
          // number reads as 0 and counts as not a corner.
          const int position = house.value(houses::kRoom).toString().right(2).toInt();
          const bool corner = position == 1 || position == e.perFloor;
          // Corner flats get 128.6 to 136.6, the others 86.3 to 92.3, in whole steps. Orientation
          // and layout follow the same flag, so the larger flats are the ones with three bedrooms.
          const double area = corner ? 128.6 + r_.below(9) : 86.3 + r_.below(7);
          house.insert(houses::kOrientation, corner ? S("南") : r_.pick(L({"南", "东南", "西南"})));
          house.insert(houses::kStructure, corner ? S("三室两厅") : S("两室一厅"));
          house.insert(S("建筑面积"), area);
          house.insert(S("使用面积"), area * 0.78);
          // The 0.22 here and the 0.78 below share out the whole building area: 100 gives 22 and
          // 78.
          house.insert(S("公产面积"), area * 0.22);
          house.insert(S("私产面积"), area * 0.78);
          // Overrides the shared ownership for about 3 houses in 100; the second draw happens just
          // for those.
          if (r_.chance(3)) house.insert(houses::kOwnership, r_.chance(50) ? S("经济适用房") : S("房改房"));
          houseRecords << house;
        }
      }
    }
    // Written from the outside in, so that the estate and building a record names are stored
    // before it.
    if (auto s = bulk(estates::kTable, estateRecords); !s) return s;
    if (auto s = bulk(buildings::kTable, buildingRecords); !s) return s;
    // ownersAndHouseholds works from this copy in memory and does not read the houses back from
    // the store.
    houses_ = houseRecords;
    return bulk(houses::kTable, houseRecords);
  }

  StoreStatus ownersAndHouseholds() {
    // One transaction for the whole register: each owner's save nests inside it.
    auto tx = store_.transaction(Database::Main);
    if (!tx) return tx.error();
    const QStringList relations = L({"配偶", "子女", "子女", "父亲", "母亲"});
    for (const Record& house : houses_) {
      // Skips about 17 houses in 100 before anything else is drawn for them, which leaves roughly
      // 2460 owners.
      if (r_.chance(17)) continue;  // still for sale
      const QString key = house.value(houses::kKey).toString();
      const QString estate = house.value(houses::kEstate).toString(), building = house.value(houses::kBuilding).toString();
      const QString room = house.value(houses::kRoom).toString();
      const QString sex = r_.chance(62) ? S("男") : S("女");
      const QString name = personName(r_, sex);
      // Days stop at 28 so that any month gives a valid date; idNumber relies on that.
      const QDate birth(r_.between(1950, 1995), r_.between(1, 12), r_.between(1, 28));
      // The last possible signing is 2025-07-27, and moving in follows at most 120 days later, on
      // 2025-11-24. That is before the first month in chargesOfTheYear, so a larger range here
      // could put charges ahead of the move.
      const QDate signedOn = QDate(2019, 1, 1).addDays(r_.below(2400));
      const bool movedIn = r_.chance(88);
      const QString address = estate + building + room + S("室");
      // The house key also serves as the owner's code, which ties one owner to one house. For an
      // owner who has not moved in, the moving and occupancy dates are null dates.
      Record owner{{owners::kCode, key}, {owners::kName, name}, {owners::kSex, sex}, {owners::kAddress, address},
                   {owners::kMobile, mobile(r_)}, {owners::kPhone, phone(r_)}, {owners::kEmployer, r_.pick(kEmployers)},
                   {owners::kEmployerPhone, phone(r_)}, {owners::kDocumentKind, S("身份证")}, {owners::kDocumentNumber, idNumber(r_, birth)},
                   {owners::kSigned, signedOn}, {owners::kMovedIn, movedIn ? signedOn.addDays(r_.between(30, 120)) : QDate()},
                   {owners::kOccupancyStart, movedIn ? signedOn.addDays(30) : QDate()},
                   {owners::kOccupancyEnd, movedIn ? signedOn.addYears(70) : QDate()},
                   {owners::kOccupancy, movedIn ? owners::kHasMovedIn : owners::kNotMovedIn},
                   {owners::kContract, S("GF%1%2").arg(signedOn.year()).arg(r_.digits(5))},
                   {owners::kAgreement, S("WY%1%2").arg(signedOn.year()).arg(r_.digits(5))},
                   {owners::kHouse, key}, {owners::kEstate, estate}, {owners::kBuilding, building}, {owners::kRoom, room}};
      if (auto saved = owners::save(store_, owner); !saved) return saved.error();
      // Without a move there is no household entry, hence no family members, charges, complaints
      // or permits for this house.
      if (!movedIn) continue;
      // households_ and places_ grow together, so the same index means the same home in both.
      // complaintsAndRepairs depends on it; nothing may be added to one of them alone.
      households_ << Household{key, name, house.value(S("建筑面积")).toDouble()};
      places_ << address;
      const int others = r_.below(4);
      for (int m = 0; m < others; ++m) {
        // The first of up to three other members is the spouse. mid(1) then leaves out the spouse,
        // and because 子女 is listed twice, half of the further members are children and a quarter
        // each fathers and mothers.
        const QString relation = m == 0 ? S("配偶") : r_.pick(relations.mid(1));
        const QString msex = relation == S("配偶") ? (sex == S("男") ? S("女") : S("男"))
                             : relation == S("父亲") ? S("男")
                             : relation == S("母亲") ? S("女")
                                                     : (r_.chance(50) ? S("男") : S("女"));
        // A spouse is born within 1500 days, about four years, of the owner on either side;
        // children and parents draw from fixed year ranges.
        const QDate mbirth = relation == S("子女") ? QDate(r_.between(1990, 2020), r_.between(1, 12), r_.between(1, 28))
                             : relation == S("配偶") ? birth.addDays(r_.between(-1500, 1500))
                                                     : QDate(r_.between(1930, 1955), r_.between(1, 12), r_.between(1, 28));
        const bool child = relation == S("子女");
        // A child takes the owner's surname: left(1) is enough because the names in kSurnames are
        // one character long, and a longer one would be cut. The birth year decides the rest: a
        // child born in 2000 is single with an employer, one born in 2010 is single and at school.
        Record member{{members::kName, child ? name.left(1) + r_.pick(msex == S("男") ? kMaleNames : kFemaleNames) : personName(r_, msex)},
                      {members::kSex, msex}, {members::kBirth, mbirth}, {members::kMemberCode, members::memberCodeAfter(m + 1)},
                      {members::kEducation, r_.pick(L({"大学本科", "大专", "高中", "硕士研究生", "初中"}))},
                      {members::kRelation, relation}, {members::kNativePlace, r_.pick(kPlaces)}, {members::kNationality, S("中国")},
                      {members::kMarital, child && mbirth.year() > 1995 ? S("未婚") : S("已婚")},
                      {members::kEmployer, child && mbirth.year() > 2004 ? S("在校学生") : r_.pick(kEmployers)},
                      {members::kMobile, mobile(r_)}, {members::kAddress, address}, {members::kEstate, estate},
                      {members::kBuilding, building}, {members::kRoom, room}, {members::kIdNumber, idNumber(r_, mbirth)},
                      {members::kRegistration, r_.pick(kPlaces)}, {members::kHouse, key}};
        if (auto added = members::add(store_, member); !added) return added.error();
      }
    }
    // Nothing of the register is committed until this point; an error on one owner or member
    // returns before it.
    return tx.value().commit();
  }

  // December of last year to November: every moved-in household's meters read monthly, the
  // heating season once, the property fee monthly and cable television quarterly.
  StoreStatus chargesOfTheYear() {
    const QDate first(2025, 12, 1);
    QVector<Record> metered[3], heating, other;
    // The first three go with the meters, index 3 with heating and 4 with the other fees. Sixteen
    // other charges for each of roughly 2165 households make about 34,600 numbers, which still fit
    // five digits.
    Numbers numbers[5] = {Numbers(S("SB")), Numbers(S("DB")), Numbers(S("MQB")), Numbers(S("CNF")), Numbers(S("QTF"))};
    const double rates[3] = {3.7, 0.488, 2.63};
    // Lowest and highest whole units used in a month. The index k has to mean the same meter here,
    // in rates, in numbers and in charges::kinds().
    const int monthly[3][2] = {{6, 16}, {120, 320}, {8, 30}};
    // Months count from 0 for December, so 10 and 11 are October and November; there about 6 bills
    // in 100 stay unpaid at 0. Earlier months short-circuit without a draw and are paid, rounded
    // to cents: 41.256 becomes 41.26.
    const auto paid = [&](double due, int month) { return month >= 10 && r_.chance(6) ? 0.0 : std::round(due * 100) / 100; };
    for (const Household& h : households_) {
      for (int k = 0; k < 3; ++k) {
        double reading = r_.between(100, 3000);
        for (int m = 0; m < 12; ++m) {
          // Links the months: the reading that ends one month is the previous reading of the next,
          // and the first month starts from the random value above.
          const double previous = reading;
          reading += r_.between(monthly[k][0], monthly[k][1]) + r_.below(100) / 100.0;
          const double due = charges::amountDue(rates[k], charges::usage(reading, previous));
          metered[k] << Record{{charges::kinds()[k].key, numbers[k].next()}, {charges::kOwnerName, h.owner}, {charges::kRate, rates[k]},
                               {charges::kStart, first.addMonths(m)}, {charges::kEnd, first.addMonths(m + 1)},
                               {charges::kReading, reading}, {charges::kPrevious, previous},
                               {charges::kUsage, charges::usage(reading, previous)}, {charges::kDue, due},
                               {charges::kPaid, paid(due, m)}, {charges::kHouse, h.house}};
        }
      }
      // Heating is billed on the area instead of a meter. Month 0 is passed to paid below, so
      // these bills are settled in full.
      const double heatingDue = charges::amountDue(30, h.area);
      heating << Record{{S("采暖费编号"), numbers[3].next()}, {charges::kOwnerName, h.owner}, {charges::kRate, 30.0},
                        {charges::kStart, QDate(2025, 11, 15)}, {charges::kEnd, QDate(2026, 3, 15)}, {charges::kArea, h.area},
                        {charges::kDue, heatingDue}, {charges::kPaid, paid(heatingDue, 0)}, {charges::kHouse, h.house}};
      for (int m = 0; m < 12; ++m) {
        // Rounded before use, so that the amount due and the amount paid agree to the cent.
        const double fee = std::round(charges::amountDue(kOtherItems[0].second, h.area) * 100) / 100;
        other << otherCharge(numbers[4].next(), h, kOtherItems[0].first, kOtherItems[0].second, fee, first.addMonths(m), 1, paid(fee, m));
        // True for months 0, 3, 6 and 9: four bills of 22 * 3 = 66, each covering three months.
        // Since 9 is below 10, these are paid in full.
        if (m % 3 == 0)
          other << otherCharge(numbers[4].next(), h, kOtherItems[1].first, kOtherItems[1].second, kOtherItems[1].second * 3,
                               first.addMonths(m), 3, paid(kOtherItems[1].second * 3, m));
      }
    }
    for (int k = 0; k < 3; ++k)
      if (auto s = bulk(charges::kinds()[k].table, metered[k]); !s) return s;
    if (auto s = bulk(charges::kind(charges::Kind::Heating).table, heating); !s) return s;
    return bulk(charges::kind(charges::Kind::Other).table, other);
  }

  // The end is the first day after the period: a quarter that starts on 2026-03-01 ends on
  // 2026-06-01, which is also the start of the next.
  static Record otherCharge(const QString& number, const Household& h, const QString& item, double rate, double due,
                            const QDate& start, int months, double paid) {
    return {{S("收费编号"), number}, {charges::kHouse, h.house}, {charges::kOwnerName, h.owner}, {charges::kItem, item},
            {charges::kRate, rate}, {charges::kDue, due}, {charges::kPaid, paid}, {charges::kStart, start},
            {charges::kEnd, start.addMonths(months)}};
  }

  StoreStatus complaintsAndRepairs() {
    struct Case {
      const char* against;
      const char* reason;
      const char* nature;
      const char* repair;  // "" for a service complaint
      const char* material;
    };
    const Case cases[] = {
        {"工程部", "卫生间顶棚漏水，楼上住户装修后出现", "维修投诉", "卫生间防水层修补", "防水涂料、石膏板"},
        {"工程部", "楼道声控灯损坏，夜间出入不便", "维修投诉", "更换楼道灯具", "声控灯头4个"},
        {"工程部", "暖气片不热，室温不足16度", "维修投诉", "暖气管道排气、清洗", "阀门1个"},
        {"工程部", "电梯运行时有异响", "维修投诉", "电梯导轨检修", "润滑油、导靴"},
        {"工程部", "单元门门禁失灵", "维修投诉", "更换门禁控制器", "门禁控制器1台"},
        {"保安部", "外来车辆占用消防通道", "服务投诉", "", ""},
        {"管理部", "垃圾清运不及时，气味较大", "服务投诉", "", ""},
        {"邻居（同楼）", "夜间装修噪音扰民", "服务投诉", "", ""},
        {"工程部", "下水道堵塞，厨房污水倒灌", "维修投诉", "疏通下水管道", "疏通机、PVC管件"},
        {"管理部", "小区绿地被占用晾晒衣物", "服务投诉", "", ""},
    };
    const QStringList ways = L({"电话投诉", "信件投诉", "电子邮件投诉", "当面投诉"});
    QVector<Record> complaints, repairs;
    Numbers complaintNumbers(S("TS")), repairNumbers(S("WX"));
    // value() returns a copy, and binding it to a const reference keeps that copy alive to the end
    // of the function. A key that staff() did not file would give an empty list, from which pick
    // cannot draw.
    const QStringList& receptionists = staff_.value(S("管理人员"));
    const QStringList& workers = staff_.value(S("维修工"));
    for (int i = 0; i < 72; ++i) {
      const Case& c = cases[r_.below(int(std::size(cases)))];
      // One index for both lists, so the complainant and the address belong to the same home.
      const int h = r_.below(int(households_.size()));
      const QString place = places_[h];
      const QString number = complaintNumbers.next();
      // The complaint and its repair share this state. The exact text 维修中 decides below whether
      // the repair still lacks its finishing date and the owner's opinion.
      const QString state = r_.pick(statistics::kComplaintStates);
      // Runs from 2026-01-05 to 2026-11-30.
      const QDate on = QDate(2026, 1, 5).addDays(r_.below(330));
      const QString receptionist = r_.pick(receptionists);
      complaints << Record{{S("投诉编号"), number}, {S("居住位置"), place}, {S("投诉人"), households_[h].owner},
                           {S("性别"), r_.chance(55) ? S("男") : S("女")}, {S("投诉人电话"), mobile(r_)}, {S("投诉时间"), on},
                           {S("被投诉方"), S(c.against)}, {S("联系方式"), S("物业服务中心 010-62345678")}, {S("投诉原因"), S(c.reason)},
                           {S("投诉状况"), state}, {S("投诉方式"), r_.pick(ways)}, {S("投诉性质"), S(c.nature)},
                           {S("处理意见"), *c.repair ? S("已派工程部上门处理") : S("已与相关方沟通，限期整改")}, {S("接待员"), receptionist}};
      // An empty repair text has the terminating zero as its first character, which marks a
      // service complaint; it is filed above but gets no repair order. Six of the ten cases go on
      // from here.
      if (!*c.repair) continue;
      // Decides both the kind of repair and its price, so free repairs cost 0 and charged ones 50
      // to 600.
      const bool paidRepair = r_.chance(35);
      repairs << Record{{S("维修编号"), repairNumbers.next()}, {S("居住位置"), place}, {S("投诉编号"), number},
                        {S("维修项目"), S(c.repair)}, {S("接待人"), receptionist}, {S("维修人员"), r_.pick(workers)},
                        {S("维修方式"), paidRepair ? S("有偿") : S("无偿")}, {S("维修金额"), paidRepair ? double(r_.between(50, 600)) : 0.0},
                        {S("维修用料"), S(c.material)}, {S("开工时间"), on.addDays(1)},
                        {S("完工时间"), state == S("维修中") ? QDate() : on.addDays(r_.between(2, 10))},
                        {S("业主意见"), state == S("维修中") ? QString() : S("满意")}, {S("处理意见"), S("按期完成")}, {S("状态"), state}};
    }
    // Complaints go in first because the repairs refer to them by number.
    if (auto s = bulk(S("tabtsinfo"), complaints); !s) return s;
    return bulk(S("tabwxinfo"), repairs);
  }

  StoreStatus renovation() {
    const QStringList teams = L({"鑫家园装饰工程队", "美居装修公司", "华艺装饰有限公司", "居然之选装饰队", "匠心家装工作室", "恒美建筑装饰队"});
    QVector<Record> teamRecords, permits;
    Numbers teamNumbers(S("ZXD")), permitNumbers(S("ZX"));
    for (const QString& t : teams)
      teamRecords << Record{{S("装修队名"), t}, {S("负责人"), personName(r_, S("男"))}, {S("联系电话"), mobile(r_)},
                            {S("联系地址"), S("昌平区建材城西路%1号").arg(r_.between(1, 90))}, {S("出入证编号"), teamNumbers.next()},
                            {S("装修范围"), S("室内装修、水电改造")}, {S("详细说明"), S("已签订装修管理协议，施工人员持证出入")}};
    const QStringList works = L({"厨房、卫生间翻新", "全屋地板更换", "墙面重新粉刷", "封闭阳台", "水电线路改造", "整体橱柜安装"});
    for (int i = 0; i < 45; ++i) {
      const Household& h = households_[r_.below(int(households_.size()))];
      const QDate applied = QDate(2026, 1, 10).addDays(r_.below(300));
      // Applications before October count as finished. One of 2026-09-30 is completed by
      // 2026-12-14 at the latest, and its deposit comes back after 90 days, later than the longest
      // work of 75 days. The others keep empty dates and no acceptance.
      const bool finished = applied < QDate(2026, 10, 1);
      permits << Record{{S("编号"), permitNumbers.next()}, {S("客户"), h.owner}, {S("申请人"), h.owner},
                        {S("经办人"), r_.pick(staff_.value(S("管理人员")))}, {S("申请日期"), applied},
                        {S("完工日期"), finished ? applied.addDays(r_.between(30, 75)) : QDate()}, {S("装修押金"), 2000.0},
                        {S("预算"), double(r_.between(30, 99) * 1000)}, {S("装修管理费"), double(r_.between(3, 8) * 100)},
                        {S("退押金时间"), finished ? applied.addDays(90) : QDate()}, {S("罚金"), r_.chance(8) ? 200.0 : 0.0},
                        {S("装修内容"), r_.pick(works)}, {S("装修队"), r_.pick(teams)}, {S("验收"), finished ? S("合格") : QString()}};
    }
    if (auto s = bulk(S("tabzxgroup"), teamRecords); !s) return s;
    return bulk(S("tabzxinfo"), permits);
  }

  StoreStatus roster() {
    struct Post {
      const char* post;
      const char* purpose;
      const char* route;
    };
    const Post posts[] = {{"南大门岗", "出入登记、车辆疏导", "南大门—停车场"},
                          {"巡逻岗", "日常巡逻、消防检查", "1号楼—6号楼—地下车库—会所"},
                          {"监控室", "监控值守、应急调度", "监控中心"}};
    QVector<Record> records;
    Numbers numbers(S("PB"));
    const QStringList& guards = staff_.value(S("保安员"));
    // Thirty days of three posts give 90 rows, from 2026-11-01 to 2026-11-30.
    for (int day = 0; day < 30; ++day) {
      for (const Post& p : posts) {
        const bool incident = r_.chance(7);
        records << Record{{S("编号"), numbers.next()}, {S("执勤人"), r_.pick(guards)}, {S("执勤目的"), S(p.purpose)},
                          {S("执勤岗位"), S(p.post)}, {S("巡逻路线"), S(p.route)},
                          {S("当发生事"), incident ? S("发现可疑人员在车库徘徊") : S("无")},
                          {S("事故处理情况"), incident ? S("已询问登记并劝离，通知监控室跟踪") : S("正常")},
                          {S("日期"), QDate(2026, 11, 1).addDays(day)}};
      }
    }
    return bulk(S("tabpb"), records);
  }

  // The statistics tables as an analysis of the whole office leaves them.
  StoreStatus statistics() {
    // These counts belong at the end of the run, after the steps that write houses, residents and
    // complaints; run earlier, they would miss those rows.
    if (auto h = statistics::countHouses(store_, buildingNames_); !h) return h.error();
    if (auto m = statistics::countResidents(store_, buildingNames_); !m) return m.error();
    return statistics::countComplaints(store_);
  }

  Store& store_;
  QString image_;
  // Shared by the steps in the order make() runs them. An extra draw in one step alters that step
  // from there on and the steps after it.
  Seeded r_{20261222};
  QVector<Record> houses_;
  QVector<Household> households_;
  QStringList places_, buildingNames_;
  QMap<QString, QStringList> staff_;
  const QStringList kDepartments = L({"经营部", "管理部", "工程部", "财务部", "保安部", "经理室"});
  // chargesOfTheYear takes the first two by position, the property fee at 0 and cable television
  // at 1, so new items belong at the end.
  const QVector<std::pair<QString, double>> kOtherItems{{S("物业管理费"), 1.4}, {S("有线电视费"), 22}, {S("车位管理费"), 80}};
};

// Records that the office itself put in: any record in a table that starts empty, a fee rate
// set, or the own organisation named.
StoreResult<bool> holdsRecords(const Store& store) {
  for (const TableDef& t : allTables()) {
    // Tables that come with start rows are passed over, as rows in them do not show that the
    // office was used. The fee items and the organisation are looked at separately below.
    if (!t.startRows.isEmpty()) continue;
    auto n = store.count(Select(t));
    if (!n) return n.error();
    if (n.value() > 0) return true;
  }
  auto items = store.select(Select(charges::kFeeItems));
  if (!items) return items.error();
  // A new database has four fee items with rate 0. A fifth item, a missing one or a rate that is
  // set means somebody has worked with it.
  if (items.value().size() != 4) return true;
  for (const Record& r : items.value())
    if (r.value(charges::kFeeItemRate).toDouble() != 0) return true;
  // trim makes a name of blanks count as unnamed, and a null name fails the comparison in SQL, so
  // it does not match either.
  return store.exists(QStringLiteral("tabbdwdy"), raw(QStringLiteral("trim(\"单位名称\") <> ''"), {}, {QStringLiteral("单位名称")}));
}

}  // namespace

StoreResult<QMap<QString, qint64>> makeDemoOffice(const QString& databaseFolder) {
  auto store = Store::open(databaseFolder);
  if (!store) return store.error();
  // Checked before the first write, so a folder that holds data is refused without demo rows being
  // added.
  auto held = holdsRecords(*store.value());
  if (!held) return held.error();
  if (held.value())
    return StoreError{StoreError::Kind::Other,
                      QStringLiteral("数据库文件夹“%1”中已有数据，演示数据只能放进空的数据库文件夹。").arg(QDir::toNativeSeparators(databaseFolder))};
  // cleanPath resolves the "..": a folder /data/office/db gives
  // /data/office/images/emptyimage.bmp. Just the path is stored with estates and buildings;
  // whether the image exists is not checked here.
  const QString image = QDir::cleanPath(QDir(databaseFolder).absoluteFilePath(QStringLiteral("../images/emptyimage.bmp")));
  if (StoreStatus s = DemoOffice(*store.value(), image).make(); !s) return s.error();
  // Replaces the open store with an error value and so gives it up before tableCounts opens the
  // same folder again. store has no usable value after this.
  store = StoreError{};
  return tableCounts(databaseFolder);
}

// Opens the folder itself, so the caller should not hold it open. Empty tables appear with 0, and
// one failed count returns the error in place of a partial map.
StoreResult<QMap<QString, qint64>> tableCounts(const QString& databaseFolder) {
  auto store = Store::open(databaseFolder);
  if (!store) return store.error();
  QMap<QString, qint64> counts;
  for (const TableDef& t : allTables()) {
    auto n = store.value()->count(Select(t));
    if (!n) return n.error();
    counts.insert(t.name, n.value());
  }
  return counts;
}

}  // namespace quorvane::admin
