#include "residents/owner_queries.h"

#include "registers/members.h"
#include "registers/owners.h"
#include "core/screen_registry.h"

namespace quorvane {
namespace {

ChooserQueryConfig ownerQuery() {
  return {.query = {.caption = "业主信息查询", .table = owners::kTable, .style = QueryStyle::Plain,
                    .fields = {owners::kName, owners::kSex, owners::kDocumentNumber, owners::kContract, owners::kAgreement}, .key = owners::kCode,
                    .listLabel = "业主信息列表：", .conditionOnly = true},
          .ofBuilding = owners::ofBuildingByCode,
          .ofHouse = owners::ofHouse,
          .buildingOnClick = true};
}

ChooserQueryConfig residentQuery() {
  return {.query = {.caption = "人口信息查询", .table = members::kTable, .style = QueryStyle::Plain,
                    .fields = {members::kName, members::kSex, members::kRelation, members::kMarital, members::kIdNumber}, .key = members::kNumber,
                    .listLabel = "人口信息列表：", .conditionOnly = true},
          .ofBuilding = members::ofBuilding,
          .ofHouse = members::ofHouse,
          .buildingOnClick = false};
}

}  // namespace

ChooserQueryPanel::ChooserQueryPanel(AppContext& ctx, ChooserQueryConfig config)
    : QueryPanel(ctx, config.query), chooser_(std::move(config)) {
  choice_ = new HouseChoice(ctx, {.rules = {.reach = HouseChoiceReach::House}, .buildingOnClick = chooser_.buildingOnClick}, this);
  choice_->setFixedWidth(260);
  sideLayout()->addWidget(choice_);
  // Each choice replaces the result: nothing for an estate, the households of a building, the
  // one household of a house clicked.
  connect(choice_, &HouseChoice::estateChosen, this, [this] { clearResults(); });
  connect(choice_, &HouseChoice::buildingChosen, this,
          [this](const QString& building) { showSelection(chooser_.ofBuilding(building)); });
  // The first house of a building is chosen with it without narrowing the result: only a
  // click on a house does (connected after the choice's own, which has chosen the house).
  connect(choice_->houseGrid(), &QTableView::clicked, this, [this] {
    const QString house = choice_->model()->house();
    if (!house.isEmpty()) showSelection(chooser_.ofHouse(house));
  });
  setTabOrder(choice_->houseGrid(), grid());
}

OwnerQuery::OwnerQuery(AppContext& ctx) : ChooserQueryPanel(ctx, ownerQuery()) {}
ResidentQuery::ResidentQuery(AppContext& ctx) : ChooserQueryPanel(ctx, residentQuery()) {}

QUORVANE_SCREEN(screen::kOwnerQuery, OwnerQuery);
QUORVANE_SCREEN(screen::kResidentQuery, ResidentQuery);

}  // namespace quorvane
