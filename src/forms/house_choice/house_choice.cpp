/*
 * Narrows a choice from estate to building to house, as far as the rules' reach allows. The model
 * holds the three chosen names and the grid models, and a choice at one level refills the level
 * below before its signal goes out. The widget shows the model in a list and up to two grids,
 * turns clicks and row changes into calls on the model, and passes the model's signals on. Filling
 * the estate list is kept silent, so it never counts as a choice.
 */
#include "forms/house_choice/house_choice.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "forms/widgets/record_grid.h"
#include "forms/inputs/value_lists.h"
#include "registers/buildings.h"
#include "registers/estates.h"
#include "registers/houses.h"
#include "core/app_context.h"

namespace quorvane {

// --- model ---

HouseChoiceModel::HouseChoiceModel(std::shared_ptr<Store> store, HouseChoiceRules rules, QObject* parent)
    : QObject(parent), store_(std::move(store)), rules_(std::move(rules)) {
  // The reach decides which grid models exist: none for Estate, buildings for the others, and
  // houses as well for House. The methods below test these pointers instead of asking for the
  // reach again.
  if (rules_.reach != HouseChoiceReach::Estate) {
    buildings_ = new GridModel(store_, this);
    showBuildings();
  }
  if (rules_.reach == HouseChoiceReach::House) houses_ = new GridModel(store_, this);
}

StoreResult<QStringList> HouseChoiceModel::estateNames() const { return estates::names(*store_); }

StoreResult<QStringList> HouseChoiceModel::buildingNames() const {
  // With no estate chosen, an empty list is a successful result, so the caller has no error to
  // report.
  if (estate_.isEmpty()) return rules_.allBuildingsBeforeEstate ? buildings::names(*store_) : QStringList();
  return buildings::namesOfEstate(*store_, estate_);
}

void HouseChoiceModel::showBuildings() {
  if (!buildings_) return;
  const QStringList& columns = rules_.buildingColumns;
  if (!estate_.isEmpty()) buildings_->setSelection(buildings::ofEstate(estate_), columns, columns);
  else if (rules_.allBuildingsBeforeEstate) buildings_->setSelection(buildings::all(), columns, columns);
  else buildings_->clear();
}

void HouseChoiceModel::showHouses() {
  if (!houses_) return;
  if (building_.isEmpty()) return houses_->clear();
  // The headers belong to the two fields in this order, key first and owner's name second.
  houses_->setSelection(houses::ofBuilding(building_), {houses::kKey, houses::kOwnerName}, rules_.houseHeaders);
}

void HouseChoiceModel::chooseEstate(const QString& name) {
  estate_ = name.trimmed();
  // Clearing the building and the house emits no signals of their own; a listener learns of it
  // through estateChosen.
  if (!rules_.estateKeepsBuilding) {
    building_.clear();
    house_.clear();
    showHouses();
  }
  showBuildings();
  emit estateChosen(estate_);
}

void HouseChoiceModel::chooseBuilding(const QString& name) {
  if (rules_.reach == HouseChoiceReach::Estate) return;
  // The old house belongs to the former building, so it is dropped before the houses are listed
  // anew.
  building_ = name.trimmed();
  house_.clear();
  showHouses();
  // With firstHouseChosen the house is set before either signal, so it is already in place when
  // buildingChosen goes out, and houseChosen follows.
  if (houses_ && rules_.firstHouseChosen && houses_->rowCount() > 0)
    house_ = houses_->valueAt(0, houses::kKey).toString().trimmed();
  emit buildingChosen(building_);
  if (!house_.isEmpty()) emit houseChosen(house_);
}

void HouseChoiceModel::chooseHouse(const QString& key) {
  if (rules_.reach != HouseChoiceReach::House) return;
  house_ = key.trimmed();
  emit houseChosen(house_);
}

void HouseChoiceModel::chooseBuildingAt(int row) {
  // When a grid loses its current row the index is invalid and its row is -1; the test ignores
  // this, and the building chosen before stays.
  if (buildings_ && row >= 0 && row < buildings_->rowCount())
    chooseBuilding(buildings_->valueAt(row, buildings::kName).toString());
}

void HouseChoiceModel::chooseHouseAt(int row) {
  if (houses_ && row >= 0 && row < houses_->rowCount()) chooseHouse(houses_->valueAt(row, houses::kKey).toString());
}

// Reads the lists again but leaves the chosen estate, building and house as they are, and emits
// nothing itself.
void HouseChoiceModel::refresh() {
  if (buildings_) buildings_->refresh();
  if (houses_) houses_->refresh();
}

// --- widget ---

HouseChoice::HouseChoice(AppContext& ctx, HouseChoiceConfig config, QWidget* parent)
    : QWidget(parent), ctx_(ctx), config_(std::move(config)) {
  model_ = new HouseChoiceModel(ctx.sharedStore(), config_.rules, this);
  const bool stacked = config_.layout == HouseChoiceConfig::Layout::Stacked;
  // In the stacked layout the parts live in this widget. Otherwise they become children of the
  // given parent with no layout made here, so the caller has to place them.
  QWidget* owner = stacked ? static_cast<QWidget*>(this) : parent;
  QGroupBox* frame = stacked && !config_.frame.isEmpty() ? new QGroupBox(config_.frame, this) : nullptr;
  QWidget* holder = frame ? static_cast<QWidget*>(frame) : owner;
  auto* column = stacked ? new QVBoxLayout(holder) : nullptr;
  if (column && !frame) column->setContentsMargins(0, 0, 0, 0);  // the screen's own frame holds it
  // A part under its caption, the caption's buddy being the part.
  auto captioned = [&](const QString& caption, QWidget* part) {
    // Without a column the caption makes no label; the screen supplies its own.
    if (!column) return;
    if (!caption.isEmpty()) {
      auto* label = new QLabel(caption, holder);
      label->setBuddy(part);
      column->addWidget(label);
    }
    // The estate list keeps its natural height while the grids share the rest.
    column->addWidget(part, part == estate_ ? 0 : 1);
  };

  estate_ = new QComboBox(holder);
  nameList(estate_, config_.estateCaption.isEmpty() ? config_.frame : config_.estateCaption);
  captioned(config_.estateCaption, estate_);
  if (GridModel* b = model_->buildings()) {
    buildingGrid_ = makeRecordGrid(ctx, b, config_.buildingCaption, holder);
    buildingGrid_->horizontalHeader()->setStretchLastSection(true);
    captioned(config_.buildingCaption, buildingGrid_);
    if (config_.buildingOnClick) {
      // In this mode moving through the rows with the arrow keys chooses nothing; it takes a
      // click.
      connect(buildingGrid_, &QTableView::clicked, model_, [this](const QModelIndex& i) { model_->chooseBuildingAt(i.row()); });
    } else {
      // Moving to a row chooses its building; the grid's selection model lives as long as the model.
      connect(buildingGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, model_,
              [this](const QModelIndex& current) { model_->chooseBuildingAt(current.row()); });
    }
  }
  if (GridModel* h = model_->houses()) {
    houseGrid_ = makeRecordGrid(ctx, h, config_.houseCaption, holder);
    houseGrid_->horizontalHeader()->setStretchLastSection(true);
    // The house keys (estate, building and room) are read whole: the key column follows the
    // longest key among the list's first rows each time the list is filled.
    fitColumnToTexts(houseGrid_, 0);
    captioned(config_.houseCaption, houseGrid_);
    connect(houseGrid_, &QTableView::clicked, model_, [this](const QModelIndex& i) { model_->chooseHouseAt(i.row()); });
  }
  if (frame) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
  }
  // Here the widget shows nothing itself and merely carries the model and the signals, so it is
  // hidden.
  if (!stacked) {
    setContentsMargins(0, 0, 0, 0);
    hide();
  }

  connect(model_, &HouseChoiceModel::estateChosen, this, &HouseChoice::estateChosen);
  connect(model_, &HouseChoiceModel::buildingChosen, this, &HouseChoice::buildingChosen);
  connect(model_, &HouseChoiceModel::houseChosen, this, &HouseChoice::houseChosen);
  // Index -1 means that nothing is chosen, and the estate held by the model is then left alone.
  connect(estate_, &QComboBox::currentIndexChanged, model_, [this](int index) {
    if (index >= 0) model_->chooseEstate(estate_->itemText(index));
  });
  fillEstates();
}

void HouseChoice::fillEstates() { setListValues(estate_, model_->estateNames(), ctx_); }

// Filling leaves the list with nothing chosen, so the estate is remembered first and selected
// again afterwards.
void HouseChoice::refresh() {
  const QString chosen = model_->estate();
  fillEstates();
  if (!chosen.isEmpty()) {
    // Unblocked, selecting the estate again would run chooseEstate(), which can clear the building
    // and the house. findText() gives -1 for a name no longer listed, and the list then shows no
    // choice.
    const QSignalBlocker quiet(estate_);
    estate_->setCurrentIndex(estate_->findText(chosen));
  }
  model_->refresh();
}

}  // namespace quorvane
