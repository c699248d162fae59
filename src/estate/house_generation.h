#pragma once
// 房屋信息生成: every house of one building at once, unit by unit, floor by floor and house by
// house, from a template of shared details.
#include <QComboBox>
#include <QTableView>
#include <optional>

#include "data/grid_model.h"
#include "forms/common/generation_window.h"

namespace quorvane {

class HouseGeneration : public GenerationWindow {
  Q_OBJECT
 public:
  explicit HouseGeneration(AppContext& ctx);
  // The building chosen by a click in the building list (trimmed).
  QString chosenBuilding() const { return building_; }
  void chooseBuilding(const QString& name) { building_ = name.trimmed(); }

  // The room number of house k on floor f of unit u: u, f and k in two digits ("1" "3" "03").
  static QString roomNumber(int unit, int floor, int position);
  // Two floors whose room numbers meet: unit and floor are written without padding, so unit 1
  // floor 11 and unit 11 floor 1 both give "111" + position. The first such pair in generation
  // order (the later floor second), or nothing when every room number of the range is unique.
  struct RoomClash {
    int unit, floor, otherUnit, otherFloor;
  };
  static std::optional<RoomClash> firstRoomClash(int firstUnit, int lastUnit, int floors);

 protected:
  void generate() override;

 private:
  void showBuildings();

  QComboBox* estate_;
  GridModel* buildings_;
  QTableView* buildingGrid_;
  QString building_;
  RangeSpinners units_;
  QSpinBox *floors_, *perFloor_;
  QComboBox *orientation_, *structure_, *ownership_, *facilities_, *category_;
};

}  // namespace quorvane
