#pragma once
// 业主信息登记: four windows created and closed together. The chooser window "业主信息登记"
// (estate, building, house and owner; the owner commands), the house list window "房屋信息列表",
// the owner window "业主信息" (the owner's data, the household's member grid and the member
// commands) and the member window "家庭成员信息". Saving and deleting go through the owners
// register, each in one transaction.
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "data/grid_model.h"
#include "forms/house_choice/house_choice.h"
#include "forms/widgets/screen_window.h"
#include "registers/owners.h"
#include "forms/inputs/record_inputs.h"
#include "residents/member_window.h"

namespace quorvane {

class HouseListWindow : public ScreenWindow {
  Q_OBJECT
 public:
  HouseListWindow(AppContext& ctx, QWidget* owner);
  GridModel* model() const { return model_; }
  QTableView* grid() const { return grid_; }

 private:
  GridModel* model_;
  QTableView* grid_;
};

class OwnerWindow : public ScreenWindow {
  Q_OBJECT
 public:
  OwnerWindow(AppContext& ctx, QWidget* owner);

  // The owner's inputs and the house's position above them.
  RecordInputs* inputs() const { return inputs_; }
  RecordInputs* place() const { return place_; }
  GridModel* members() const { return members_; }
  QTableView* memberGrid() const { return memberGrid_; }
  MemberWindow* memberWindow() const { return memberWindow_; }
  QString chosenMember() const { return chosenMember_; }

  // "添加新业主": the house's position, the owner code = the house key, the owner inputs empty
  // and no members; the four dates keep what they show.
  void startNew(const QString& estate, const QString& building, const QString& houseKey);
  // "修改业主信息": the owner's record and the household; false when the owner is not there.
  bool load(const QString& ownerCode);

  // "确定保存业主信息".
  void save();
  // The member commands.
  void addMember();
  void editMember();
  void deleteMember();

 signals:
  void saved(owners::Saved how);

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  HousePosition position() const;
  // The steps of "修改业主信息" for the owner shown (after member changes); an owner not saved
  // yet only has the member grid read again.
  void reload();
  void showMembers(const QString& houseKey);
  // The owner's record in the position and owner inputs.
  void show(const Record& owner);

  RecordInputs* place_;
  RecordInputs* inputs_;
  GridModel* members_;
  QTableView* memberGrid_;
  MemberWindow* memberWindow_;
  QString chosenMember_;
};

class OwnerRegistration : public ScreenWindow {
  Q_OBJECT
 public:
  explicit OwnerRegistration(AppContext& ctx);

  HouseChoice* choice() const { return choice_; }
  GridModel* owners() const { return owners_; }
  QTableView* ownerGrid() const { return ownerGrid_; }
  QButtonGroup* shownGroup() const { return shown_; }
  HouseListWindow* houseList() const { return houseList_; }
  OwnerWindow* ownerWindow() const { return ownerWindow_; }
  QString chosenOwner() const { return chosenOwner_; }

  void viewHouses();
  void addOwner();
  void modifyOwner();
  void deleteOwner();

 private:
  void estateChosen();
  // The owner grid by the option group's rule for the chosen building.
  void showOwners();
  void afterSave(owners::Saved how);

  HouseChoice* choice_;
  QButtonGroup* shown_;
  GridModel* owners_;
  QTableView* ownerGrid_;
  HouseListWindow* houseList_;
  OwnerWindow* ownerWindow_;
  QString chosenOwner_;
};

}  // namespace quorvane
