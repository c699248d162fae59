#pragma once
// 房屋信息生成: every house of one building at once, unit by unit, floor by floor and house by
// house, from a template of shared details.
#include <QComboBox>
#include <optional>

#include "forms/generation/generation_window.h"
#include "forms/house_choice/house_choice.h"

namespace quorvane {

class HouseGeneration : public GenerationWindow {
  Q_OBJECT
 public:
  explicit HouseGeneration(AppContext& ctx);
  // The building chosen by a click in the building list (trimmed).
  QString chosenBuilding() const;
  void chooseBuilding(const QString& name);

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
  HouseChoice* choice_;
  RangeSpinners units_;
  QSpinBox *floors_, *perFloor_;
  QComboBox *orientation_, *structure_, *ownership_, *facilities_, *category_;
};

}  // namespace quorvane
