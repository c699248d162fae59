#pragma once
// 房屋信息登记: the houses of chosen buildings. The chooser window "大楼列表：" comes first (an
// estate, then one or more of its buildings); "确 定" shows the entry window, a record editor
// over tabfwinfo that steps through the houses of the chosen buildings and composes each house
// number from the estate name, the building name and the room number.
#include <QComboBox>

#include "forms/house_choice/chooser_window.h"
#include "forms/house_choice/house_choice.h"
#include "forms/record_editor/record_editor.h"

namespace quorvane {

class HouseEntry : public RecordEditor {
  Q_OBJECT
 public:
  HouseEntry(AppContext& ctx, QWidget* owner);
  static RecordEditorConfig config();

  // Forms the house selection of these buildings and shows its first house; false when the
  // buildings hold no house (nothing changes then).
  StoreResult<bool> showHouses(const QStringList& buildings);
  // The code values, estates and buildings offered by the lists, read afresh.
  void fillLists();

 signals:
  // "退出房屋登记": the entry window is hidden, the chooser takes over again.
  void left();

 protected:
  void leave() override;
  Record recordToInsert(const Record& values) const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString shown(const QString& field) const;
  // Offers the chosen estate's buildings in the building list; says so when it has none.
  void offerBuildings();
  // Estate name + building name + room number into the key; false when one of them is empty.
  bool composeKey();

  HouseChoiceModel* choice_;
};

class HouseRegistration : public ChooserWindow {
  Q_OBJECT
 public:
  explicit HouseRegistration(AppContext& ctx);

  QComboBox* estateList() const { return choice_->estateList(); }
  HouseEntry* entry() const { return entry_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void showBuildingsOfShownEstate();
  void confirmBuildings(const QStringList& names);
  void backFromEntry();

  HouseChoice* choice_;
  HouseEntry* entry_;
};

}  // namespace quorvane
