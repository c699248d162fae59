/*
 * Creates the houses of one building from a template: a range of units, the floors, the houses per
 * floor and five shared details. The constructor puts the estate list and the template on the left
 * and the building grid on the right. The choice model holds the chosen building, and generate
 * reads it from there. Checks run in a fixed order: choice made, room numbers distinct, user's
 * consent, no houses stored yet; only then are records built and inserted.
 */
#include "estate/house_generation.h"

#include <QHBoxLayout>
#include <QHash>

#include "forms/inputs/focus.h"
#include "forms/inputs/value_lists.h"
#include "registers/code_values.h"
#include "registers/houses.h"
#include "core/app_context.h"

namespace quorvane {

namespace {
// The room number gives each house of a floor two digits.
constexpr int kMostHousesPerFloor = 99;
}  // namespace

HouseGeneration::HouseGeneration(AppContext& ctx)
    : GenerationWindow(ctx, QStringLiteral("房屋信息生成器"), QStringLiteral("房屋信息生成"), true) {
  // This layout has no parent until the body takes it over below, so it must be added there.
  auto* left = new QVBoxLayout;
  auto group = [&](const QString& caption, QLayout* content) {
    auto* box = new QGroupBox(caption, this);
    box->setLayout(content);
    return box;
  };

  // The estate list and the building grid: every building at opening, the chosen estate's once
  // one is chosen; a click chooses a building, which stays chosen when the estate changes.
  choice_ = new HouseChoice(ctx,
                            {.rules = {.reach = HouseChoiceReach::Building, .allBuildingsBeforeEstate = true, .estateKeepsBuilding = true},
                             .layout = HouseChoiceConfig::Layout::Parts,
                             .buildingOnClick = true},
                            this);
  auto* choose = new QGridLayout;
  addLabelled(choose, 0, 0, QStringLiteral("小区名称："), choice_->estateList());
  left->addWidget(group(QStringLiteral("选择小区："), choose));

  auto* tmpl = new QGridLayout;
  units_ = addRange(tmpl, 0, QStringLiteral("单  元："), 1, 4, 99);
  floors_ = new QSpinBox(this);
  floors_->setRange(1, 999);
  floors_->setValue(7);
  perFloor_ = new QSpinBox(this);
  // The upper limit keeps the position within two digits, which firstRoomClash relies on when it
  // leaves the position out of its comparison.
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

  auto* list = new QVBoxLayout;
  list->addWidget(choice_->buildingGrid());

  auto* body = new QHBoxLayout;
  body->addLayout(left);
  body->addWidget(group(QStringLiteral("大楼列表："), list));
  setBody(body);

  // These two lists were created empty and get their values from the code tables; the other three
  // are fixed when they are made.
  setListValues(orientation_, codes::orientations(ctx.store()), ctx);
  setListValues(ownership_, codes::ownershipTypes(ctx.store()), ctx);
}

QString HouseGeneration::chosenBuilding() const { return choice_->model()->building(); }

// Goes through the same model that generate reads, so a building set here counts as the chosen one
// without a click in the grid.
void HouseGeneration::chooseBuilding(const QString& name) { choice_->model()->chooseBuilding(name); }

// Returns the first pair of unit and floor combinations that give the same digits, the earlier one
// first, or nothing. With units 1 to 11 and 11 floors, unit 1 floor 11 is stored as "111"; unit 11
// floor 1 then gives "111" too, and the result is {1, 11, 11, 1}. With at most 9 floors no clash
// can arise, since the last digit is then the floor and the rest the unit.
std::optional<HouseGeneration::RoomClash> HouseGeneration::firstRoomClash(int firstUnit, int lastUnit, int floors) {
  // The position is always two digits, so two houses meet exactly when their unit and floor
  // written together meet: one look-up per floor, whatever the number of houses a floor.
  QHash<QString, std::pair<int, int>> seen;
  // The max calls keep a reversed range from giving a negative size; the loops then do not run and
  // no clash is found.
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
  // The estate is the text shown in the list, while the building comes from the choice model;
  // either one being empty ends the attempt.
  const QString estate = shownText(choice_->estateList()), building = chosenBuilding();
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
             .arg(houses::roomNumber(clash->unit, clash->floor, 1)));
    // The last unit is one of the two values the message asks the user to reduce, so the focus
    // goes there.
    giveFocus(units_.last);
    return;
  }
  if (!confirm(QStringLiteral("确认生成大楼 %1 的房屋信息吗？").arg(building), units_.first)) return;
  // A building whose houses exist (in whichever estate) is never generated a second time.
  auto exists = houses::buildingHasHouses(ctx_.store(), building);
  // A failed look-up is not the same as finding no houses: it stops here, before anything is
  // written.
  if (!exists) {
    ctx_.reportError(this, exists.error());
    return;
  }
  if (exists.value()) {
    tell(QStringLiteral("操作失败"), QStringLiteral("重复房间号，此房间已经存在！"));
    return;
  }
  // The five shared details are stored as the texts shown in the lists, the same for the whole
  // run.
  houses::Generation g{.estate = estate,
                       .building = building,
                       .firstUnit = units_.first->value(),
                       .lastUnit = units_.last->value(),
                       .floors = floors_->value(),
                       .perFloor = perFloor_->value(),
                       .shared = {{houses::kOwnership, shownText(ownership_)},
                                  {houses::kOrientation, shownText(orientation_)},
                                  {houses::kStructure, shownText(structure_)},
                                  {houses::kCategory, shownText(category_)},
                                  {houses::kFacilities, shownText(facilities_)}}};
  // The window closes only if the insertion reports success; otherwise the template stays as
  // filled in.
  if (insertMissing(houses::kTable, houses::generated(g))) close();
}

QUORVANE_SCREEN(screen::kHouseGeneration, HouseGeneration);

}  // namespace quorvane
