// The tables of both databases, their fields in stored order, kinds and widths.
// Widths are chosen to hold what the screens put in them: a house key holds an estate name,
// a building name and a room number; a password holds a libsodium argon2id string.
#include "data/table_def.h"

namespace quorvane {
namespace {

// Widths shared by the fields that copy one another.
constexpr int kEstateName = 40;
constexpr int kBuildingName = 40;
constexpr int kRoomNumber = 10;
constexpr int kHouseKey = kEstateName + kBuildingName + kRoomNumber;  // 90
constexpr int kBuildingKey = kEstateName + 10;                         // estate name + sequence
// Generated numbers: a prefix of up to 3 letters + at least five digits; after 99999 come six
// digits and more, so the field holds far more numbers than an office will ever give out.
constexpr int kNumber = 18;
constexpr int kPerson = 30;      // names of people
constexpr int kPhone = 22;
constexpr int kText = 50;
constexpr int kAddress = 80;
constexpr int kPath = 255;       // full path of a picture file
constexpr int kPasswordHash = 128;  // crypto_pwhash_STRBYTES

FieldDef C(const char* name, int width) { return {QString::fromUtf8(name), FieldKind::Character, width, 0, 0}; }
FieldDef N(const char* name, int digits, int decimals) {
  return {QString::fromUtf8(name), FieldKind::Numeric, 0, digits, decimals};
}
FieldDef D(const char* name) { return {QString::fromUtf8(name), FieldKind::Date, 0, 0, 0}; }
FieldDef L(const char* name) { return {QString::fromUtf8(name), FieldKind::Logical, 0, 0, 0}; }
FieldDef M(const char* name) { return {QString::fromUtf8(name), FieldKind::Memo, 0, 0, 0}; }
QString S(const char* s) { return QString::fromUtf8(s); }

FieldDef area(const char* name) { return N(name, 5, 6); }
FieldDef amount(const char* name) { return N(name, 5, 2); }
FieldDef reading(const char* name) { return N(name, 8, 2); }
FieldDef rate(const char* name) { return N(name, 6, 3); }
// Money and rates of the charges are shown with two decimals; what is stored keeps the decimals
// the computation gives (a rate of 3 decimals times a usage of 2 gives 5).
FieldDef money(FieldDef f) {
  f.shown = 2;
  return f;
}

// How a table's key is kept: no rule, unique, or unique and given out by the screens as
// prefix + digits (a generated number).
enum class Key { Plain, Unique, Numbered };

TableDef table(const char* name, QVector<FieldDef> fields, const char* key = "", Key rule = Key::Plain,
               QStringList indexes = {}) {
  TableDef t;
  t.name = QString::fromUtf8(name);
  t.fields = std::move(fields);
  t.key = QString::fromUtf8(key);
  t.uniqueKey = rule != Key::Plain;
  t.numberedKey = rule == Key::Numbered;
  t.indexes = std::move(indexes);
  return t;
}

TableDef meteredCharge(const char* name, const char* numberField) {
  TableDef t = table(name,
                     {C(numberField, kNumber), C("户主姓名", kPerson), money(rate("收费标准")), D("计费起始日期"),
                      D("计费终止日期"), reading("本月读数"), reading("上月读数"), reading("使用数"),
                      money(N("应收金额", 14, 5)), money(amount("实收金额")), C("房间编号", kHouseKey)},
                     numberField, Key::Numbered, {S("房间编号"), S("户主姓名"), S("计费终止日期")});
  // The house choice asks for the latest end date and the largest reading of a house.
  t.compoundIndexes = {{S("房间编号"), S("计费终止日期"), S("本月读数")}};
  return t;
}

TableDef statistics(const char* name, const char* label, const char* count, QStringList rows) {
  TableDef t = table(name, {C(label, 10), N(count, 10, 0)});
  for (const QString& r : rows) t.startRows.push_back({r, 0});
  return t;
}

QVector<TableDef> makeTables() {
  QVector<TableDef> t;
  t << table("tabpurview",
             {C("操作员编号", kNumber), C("操作员姓名", kPerson), C("密码", kPasswordHash), C("权限级别", 1),
              L("经营部"), L("管理部"), L("工程部"), L("财务部"), L("保安部"), L("经理室"), L("系统管理")},
             "操作员编号", Key::Numbered, {S("操作员姓名")});
  t << table("tabxqinfo",
             {C("小区编号", 20), C("小区名称", kEstateName), C("小区说明", 100), C("负责人", kPerson),
              N("楼栋数", 5, 0), N("总户数", 4, 0), area("建筑面积"), area("居住面积"), area("占地面积"),
              area("绿化面积"), C("地址", kAddress), M("备注"), C("照片", kPath), D("竣工日期"), D("交工日期")},
             "小区编号", Key::Unique);
  t << table("tabdlinfo",
             {C("大楼编号", kBuildingKey), C("大楼名称", kBuildingName), C("大楼说明", 100), C("大楼位置", kText),
              N("房屋数量", 4, 0), N("总户数", 4, 0), C("负责人", kPerson), C("所属区域", kEstateName), M("备注"),
              C("照片", kPath), area("建筑面积"), D("竣工日期"), D("交工日期"), C("大楼结构", kText),
              C("朝向", 20), N("单元数", 4, 0)},
             "大楼编号", Key::Unique, {S("大楼名称"), S("所属区域")});
  t << table("tabfwinfo",
             {C("房间编号", kHouseKey), C("小区名称", kEstateName), C("大楼名称", kBuildingName), C("单元", 4),
              C("楼层", 4), C("房间号码", kRoomNumber), C("房主代号", kHouseKey), C("房主姓名", kPerson),
              C("权属类型", 20), C("朝向", 20), C("房间结构", 10), C("用途", kText), C("房间类别", 10),
              C("配备设施", 10), C("房屋状态", 10), area("建筑面积"), area("使用面积"), area("公产面积"),
              area("私产面积"), L("是否空闲"), M("备注")},
             "房间编号", Key::Unique, {S("大楼名称"), S("小区名称")});
  t << table("tabfrontage", {C("房屋朝向", 20)});
  t << table("tabqstype",
             {C("权属类型", 20), N("建筑面积", 1, 0), N("使用面积", 1, 0), N("公有面积", 1, 0), N("私有面积", 1, 0)});
  t << table("tabbminfo", {C("部门名称", 30)});
  t << table("tabgzinfo", {C("员工种类", 30)});
  t << table("tabyzinfo",
             {C("业主代号", kHouseKey), C("业主姓名", kPerson), C("性别", 2), C("联系地址", kAddress),
              C("手机", kPhone), C("电话", kPhone), C("工作单位", kText), C("单位电话", kPhone), C("证件名", 10),
              C("证件号", 30), D("签约日期"), D("进住日期"), D("进住起始日期"), D("进住截止日期"), C("是否进住", 6),
              C("购房合同书编号", 20), C("管理协议书编号", 20), C("购入房编号", kHouseKey),
              C("小区名称", kEstateName), C("大楼名称", kBuildingName), C("房间号码", kRoomNumber)},
             "业主代号", Key::Unique, {S("购入房编号"), S("大楼名称")});
  t << table("tabrkinfo",
             {C("人口编号", kNumber), C("姓名", kPerson), C("性别", 2), D("出生日期"), C("成员代号", 4),
              C("文化程度", 20), C("与户主关系", 20), C("籍贯", 20), C("国籍", 20), C("婚姻状况", 10),
              C("工作单位", kText), C("职业", 20), C("职务", 20), C("职称", 20), C("家庭电话", kPhone),
              C("单位电话", kPhone), C("手机", kPhone), C("传呼", kPhone), C("家庭住址", kAddress),
              C("小区名称", kEstateName), C("大楼名称", kBuildingName), C("房间号码", kRoomNumber),
              C("身份证号", 30), C("户口所在地", kText), C("暂住证号", 30), C("房间编号", kHouseKey), M("备注")},
             "人口编号", Key::Numbered, {S("房间编号"), S("大楼名称")});
  t << table("tabyginfo",
             {C("员工编号", kNumber), C("姓名", kPerson), C("性别", 2), D("出生日期"), C("员工种类", 30),
              C("联系电话", kPhone), C("家庭住址", kText), C("所属部门", 30), M("备注")},
             "员工编号", Key::Numbered);
  t << table("tabtsinfo",
             {C("投诉编号", kNumber), C("居住位置", kText), C("投诉人", kPerson), C("性别", 2),
              C("投诉人电话", kPhone), D("投诉时间"), C("被投诉方", kText), C("联系方式", kText), M("投诉原因"),
              C("投诉状况", 10), C("投诉方式", 10), C("投诉性质", 10), C("处理意见", 100), C("接待员", kPerson)},
             "投诉编号", Key::Numbered, {S("投诉状况")});
  t << table("tabzxgroup",
             {C("装修队名", kText), C("负责人", kPerson), C("联系电话", kPhone), C("联系地址", kAddress),
              C("出入证编号", kNumber), C("装修范围", kText), M("详细说明")},
             "出入证编号", Key::Numbered);
  t << table("tabzxinfo",
             {C("编号", kNumber), C("客户", kPerson), C("申请人", kPerson), C("经办人", kPerson), D("申请日期"),
              D("完工日期"), amount("装修押金"), amount("预算"), amount("装修管理费"), D("退押金时间"),
              amount("罚金"), M("装修内容"), C("装修队", kText), C("验收", kText)},
             "编号", Key::Numbered);
  t << table("tabwxinfo",
             {C("维修编号", kNumber), C("居住位置", kText), C("投诉编号", kNumber), C("维修项目", kText),
              C("接待人", kPerson), C("维修人员", kPerson), C("维修方式", 4), amount("维修金额"), C("维修用料", kText),
              D("开工时间"), D("完工时间"), C("业主意见", 100), M("处理意见"), C("状态", 10)},
             "维修编号", Key::Numbered);
  {
    TableDef k = table("tabkmsd", {C("科目名称", 30), rate("费用标准")});
    for (const char* item : {"水费", "电费", "煤气费", "采暖费"}) k.startRows.push_back({S(item), 0});
    t << k;
  }
  t << meteredCharge("tabsmoney", "水表编号");
  t << meteredCharge("tabdianmoney", "电表编号");
  t << meteredCharge("tabmqmoney", "煤气表编号");
  {
    // Amount due = area (6 decimals) x rate (3 decimals).
    TableDef h = table("tabcnmoney",
                       {C("采暖费编号", kNumber), C("户主姓名", kPerson), money(rate("收费标准")), D("计费起始日期"),
                        D("计费终止日期"), area("建筑面积"), money(N("应收金额", 11, 9)), money(amount("实收金额")),
                        C("房间编号", kHouseKey)},
                       "采暖费编号", Key::Numbered, {S("房间编号"), S("户主姓名"), S("计费终止日期")});
    h.compoundIndexes = {{S("房间编号"), S("计费终止日期")}};
    t << h;
  }
  {
    TableDef o = table("tabothermoney",
                       {C("收费编号", kNumber), C("房间编号", kHouseKey), C("户主姓名", kPerson), C("科目名称", 30),
                        money(rate("收费标准")), money(amount("应收金额")), money(amount("实收金额")), D("计费起始日期"),
                        D("计费终止日期")},
                       "收费编号", Key::Numbered, {S("房间编号"), S("户主姓名"), S("计费终止日期")});
    // An item's start date: the latest end date of the house's charges of that item.
    o.compoundIndexes = {{S("房间编号"), S("科目名称"), S("计费终止日期")}};
    t << o;
  }
  t << table("tabpb",
             {C("编号", kNumber), C("执勤人", kPerson), C("执勤目的", kText), C("执勤岗位", kText),
              C("巡逻路线", kText), M("当发生事"), C("事故处理情况", 100), D("日期")},
             "编号", Key::Numbered);
  t << statistics("tabfwtj", "是否空闲", "房间数", {S("已签约"), S("未签约")});
  t << statistics("tabrktj", "性别", "人数", {S("男"), S("女")});
  t << statistics("tabtstj", "投诉状况", "数量", {S("维修中"), S("施工中"), S("谈判中")});
  {
    TableDef o = table("tabbdwdy",
                       {C("单位名称", kText), C("电话", kPhone), C("传真", kPhone), C("地址", kAddress),
                        C("电子邮件", kText), C("网址", kText), C("邮政编码", 10), C("财务主管", kPerson)});
    o.database = Database::Organisation;
    o.startRows.push_back({QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString()});
    t << o;
  }
  return t;
}

}  // namespace

const QVector<TableDef>& allTables() {
  static const QVector<TableDef> tables = makeTables();
  return tables;
}

}  // namespace quorvane
