#include "estate/house_generation.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>

#include "estate/estate_lookups.h"
#include "forms/common/record_grid.h"
#include "forms/common/value_lists.h"
#include "shell/core/app_context.h"

namespace quorvane {

namespace {
// The room number gives each house of a floor two digits.
constexpr int kMostHousesPerFloor = 99;
}  // namespace

HouseGeneration::HouseGeneration(AppContext& ctx)
    : GenerationWindow(ctx, QStringLiteral("房屋信息生成器"), QStringLiteral("房屋信息生成"), true) {
  auto* left = new QVBoxLayout;
  auto group = [&](const QString& caption, QLayout* content) {
    auto* box = new QGroupBox(caption, this);
    box->setLayout(content);
    return box;
  };

  auto* choose = new QGridLayout;
  estate_ = new QComboBox(this);
  addLabelled(choose, 0, 0, QStringLiteral("小区名称："), estate_);
  left->addWidget(group(QStringLiteral("选择小区："), choose));

  auto* tmpl = new QGridLayout;
  units_ = addRange(tmpl, 0, QStringLiteral("单  元："), 1, 4, 99);
  floors_ = new QSpinBox(this);
  floors_->setRange(1, 999);
  floors_->setValue(7);
  perFloor_ = new QSpinBox(this);
  perFloor_->setRange(1, kMostHousesPerFloor);
  perFloor_->setValue(3);
  perFloor_->setToolTip(QStringLiteral("房间号中每层的户号为两位，每层最多%1户").arg(kMostHousesPerFloor));
  orientation_ = new QComboBox(this);
  structure_ = makeFixedList(QStringLiteral("楼房,简易房,砖房"), this);
  ownership_ = new QComboBox(this);
  facilities_ = makeFixedList(QStringLiteral("三气,有线"), this);
  category_ = makeFixedList(QStringLiteral("单层,多层"), this);
  addLabelled(tmpl, 1, 0, QStringLiteral("楼层数："), floors_);
  addLabelled(tmpl, 1, 2, QStringLiteral("每层户数："), perFloor_);
  addLabelled(tmpl, 2, 0, QStringLiteral("朝    向："), orientation_);
  addLabelled(tmpl, 2, 2, QStringLiteral("房间结构："), structure_);
  addLabelled(tmpl, 3, 0, QStringLiteral("权属类型："), ownership_);
  addLabelled(tmpl, 3, 2, QStringLiteral("配备设施："), facilities_);
  addLabelled(tmpl, 4, 0, QStringLiteral("房间类别："), category_);
  left->addWidget(group(QStringLiteral("房屋信息模板："), tmpl));

  buildings_ = new GridModel(ctx.sharedStore(), this);
  buildingGrid_ = makeRecordGrid(ctx, buildings_, QStringLiteral("大楼列表："), this);
  buildingGrid_->horizontalHeader()->setStretchLastSection(true);
  auto* list = new QVBoxLayout;
  list->addWidget(buildingGrid_);

  auto* body = new QHBoxLayout;
  body->addLayout(left);
  body->addWidget(group(QStringLiteral("大楼列表："), list));
  setBody(body);

  connect(buildingGrid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
    chooseBuilding(buildings_->recordAt(index.row()).value(QStringLiteral("大楼名称")).toString());
  });
  // Choosing another estate shows its buildings; the building chosen before stays chosen.
  connect(estate_, &QComboBox::currentIndexChanged, this, [this] { showBuildings(); });

  setListValues(estate_, estateNames(ctx.store()), ctx);
  setListValues(orientation_, orientationValues(ctx.store()), ctx);
  setListValues(ownership_, ownershipTypeValues(ctx.store()), ctx);
  showBuildings();
}

void HouseGeneration::showBuildings() {
  const QString estate = shownText(estate_);
  const QStringList column{QStringLiteral("大楼名称")};
  buildings_->setSelection(estate.isEmpty() ? Select(QStringLiteral("tabdlinfo")) : buildingsOfEstate(estate), column, column);
}

QString HouseGeneration::roomNumber(int unit, int floor, int position) {
  return QString::number(unit) + QString::number(floor) + QStringLiteral("%1").arg(position, 2, 10, QLatin1Char('0'));
}

std::optional<HouseGeneration::RoomClash> HouseGeneration::firstRoomClash(int firstUnit, int lastUnit, int floors) {
  // The position is always two digits, so two houses meet exactly when their unit and floor
  // written together meet: one look-up per floor, whatever the number of houses a floor.
  QHash<QString, std::pair<int, int>> seen;
  seen.reserve(std::max(0, lastUnit - firstUnit + 1) * std::max(0, floors));
  for (int u = firstUnit; u <= lastUnit; ++u) {
    for (int f = 1; f <= floors; ++f) {
      const QString start = QString::number(u) + QString::number(f);
      if (const auto at = seen.constFind(start); at != seen.cend()) return RoomClash{at->first, at->second, u, f};
      seen.insert(start, {u, f});
    }
  }
  return std::nullopt;
}

void HouseGeneration::generate() {
  const QString estate = shownText(estate_), building = building_;
  if (estate.isEmpty() || building.isEmpty()) {
    tell(QStringLiteral("操作失败"), QStringLiteral("请选择小区名称和大楼名称！"));
    return;
  }
  // Houses whose room numbers would meet are refused before anything is asked or written.
  if (const auto clash = firstRoomClash(units_.first->value(), units_.last->value(), floors_->value())) {
    tell(QStringLiteral("操作失败"),
         QStringLiteral("单元%1第%2层与单元%3第%4层的房间号重复（如 %5），未生成任何房屋。请减少单元数或楼层数后重新生成。")
             .arg(clash->unit)
             .arg(clash->floor)
             .arg(clash->otherUnit)
             .arg(clash->otherFloor)
             .arg(roomNumber(clash->unit, clash->floor, 1)));
    units_.last->setFocus();
    return;
  }
  if (!confirm(QStringLiteral("确认生成大楼 %1 的房屋信息吗？").arg(building), units_.first)) return;
  // A building whose houses exist (in whichever estate) is never generated a second time.
  auto exists = ctx_.store().exists(QStringLiteral("tabfwinfo"), equals(QStringLiteral("大楼名称"), building));
  if (!exists) {
    ctx_.reportError(this, exists.error());
    return;
  }
  if (exists.value()) {
    tell(QStringLiteral("操作失败"), QStringLiteral("重复房间号，此房间已经存在！"));
    return;
  }
  const Record shared{{"小区名称", estate},
                      {"大楼名称", building},
                      {"权属类型", shownText(ownership_)},
                      {"朝向", shownText(orientation_)},
                      {"房间结构", shownText(structure_)},
                      {"房间类别", shownText(category_)},
                      {"配备设施", shownText(facilities_)},
                      {"是否空闲", true}};
  QVector<Record> houses;
  for (int u = units_.first->value(); u <= units_.last->value(); ++u) {
    for (int f = 1; f <= floors_->value(); ++f) {
      for (int k = 1; k <= perFloor_->value(); ++k) {
        Record house = shared;
        const QString room = roomNumber(u, f, k);
        house.insert(QStringLiteral("房间编号"), estate + building + room);
        house.insert(QStringLiteral("单元"), QString::number(u));
        house.insert(QStringLiteral("楼层"), QString::number(f));
        house.insert(QStringLiteral("房间号码"), room);
        houses << house;
      }
    }
  }
  if (insertMissing(QStringLiteral("tabfwinfo"), houses)) close();
}

QUORVANE_SCREEN(screen::kHouseGeneration, HouseGeneration);

}  // namespace quorvane
