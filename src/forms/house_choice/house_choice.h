#pragma once
// The one estate -> building -> house choice, with single choices at each step. The model holds
// what is chosen and reads through the registers: the buildings of an estate are those whose
// 所属区域 equals the estate's name, the houses of a building those whose 大楼名称 equals the
// building's name (so an equally named building of another estate brings its houses too). The
// widget shows the estate list, the building grid and the house list, as far as the screen's
// choice goes, under the screen's captions.
#include <QComboBox>
#include <QTableView>
#include <QWidget>
#include <memory>

#include "data/grid_model.h"
#include "data/store_error.h"

namespace quorvane {

class AppContext;
class Store;

// How far the choice goes.
enum class HouseChoiceReach { Estate, Building, House };

struct HouseChoiceRules {
  HouseChoiceReach reach = HouseChoiceReach::House;
  // Before an estate is chosen the building grid lists every building (else it is empty).
  bool allBuildingsBeforeEstate = false;
  // Choosing another estate keeps the building chosen before (else building and house go).
  bool estateKeepsBuilding = false;
  // Choosing a building makes the first house of its list the chosen house.
  bool firstHouseChosen = true;
  QStringList houseHeaders = {QStringLiteral("房屋编号"), QStringLiteral("房主姓名")};
  // The building grid's columns, headed by their field names; 大楼名称 comes first.
  QStringList buildingColumns = {QStringLiteral("大楼名称")};
};

class HouseChoiceModel : public QObject {
  Q_OBJECT
 public:
  HouseChoiceModel(std::shared_ptr<Store> store, HouseChoiceRules rules, QObject* parent = nullptr);

  const HouseChoiceRules& rules() const { return rules_; }
  // Every estate's name, read afresh, in stored order.
  StoreResult<QStringList> estateNames() const;
  // The names of the buildings the grid lists now (the chosen estate's), read afresh.
  StoreResult<QStringList> buildingNames() const;
  // The grids' rows: one column 大楼名称 / the house key and the owner's name. Only with the
  // reach that shows them (nullptr otherwise).
  GridModel* buildings() const { return buildings_; }
  GridModel* houses() const { return houses_; }

  QString estate() const { return estate_; }
  QString building() const { return building_; }
  QString house() const { return house_; }

  // The names and keys are trimmed; choosing again what is chosen reads the lists afresh.
  void chooseEstate(const QString& name);
  void chooseBuilding(const QString& name);
  void chooseHouse(const QString& key);
  // By the row of the building grid / the house list (ignored outside the rows).
  void chooseBuildingAt(int row);
  void chooseHouseAt(int row);
  // The lists read again (another workstation may have added or removed records); the choices
  // stay.
  void refresh();

 signals:
  void estateChosen(const QString& estate);
  void buildingChosen(const QString& building);
  void houseChosen(const QString& house);

 private:
  void showBuildings();
  void showHouses();

  std::shared_ptr<Store> store_;
  HouseChoiceRules rules_;
  GridModel* buildings_ = nullptr;
  GridModel* houses_ = nullptr;
  QString estate_, building_, house_;
};

struct HouseChoiceConfig {
  HouseChoiceRules rules;
  // Stacked: the widget lays out its parts under the frame caption, each under its caption.
  // Parts: the screen places the parts itself (estateList(), buildingGrid(), houseGrid()).
  enum class Layout { Stacked, Parts } layout = Layout::Stacked;
  QString frame = QStringLiteral("选择小区：");  // empty: no frame
  QString estateCaption = QStringLiteral("小区名称：");  // empty: the frame names the list
  QString buildingCaption = QStringLiteral("大楼列表：");
  QString houseCaption = QStringLiteral("房屋列表：");
  // A building is chosen by a click on its row (else by moving to the row, keys included).
  bool buildingOnClick = false;
};

class HouseChoice : public QWidget {
  Q_OBJECT
 public:
  // With the Parts layout the parts are children of the parent and this widget stays hidden.
  HouseChoice(AppContext& ctx, HouseChoiceConfig config, QWidget* parent);

  HouseChoiceModel* model() const { return model_; }
  QComboBox* estateList() const { return estate_; }
  QTableView* buildingGrid() const { return buildingGrid_; }
  QTableView* houseGrid() const { return houseGrid_; }
  // The estate list and the grids read again, the chosen estate kept.
  void refresh();

 signals:
  void estateChosen(const QString& estate);
  void buildingChosen(const QString& building);
  void houseChosen(const QString& house);

 private:
  void fillEstates();

  AppContext& ctx_;
  HouseChoiceConfig config_;
  HouseChoiceModel* model_;
  QComboBox* estate_;
  QTableView* buildingGrid_ = nullptr;
  QTableView* houseGrid_ = nullptr;
};

}  // namespace quorvane
