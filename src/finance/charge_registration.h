#pragma once
// 收费登记管理: the charges collected from a house. The operator picks an estate, a building of
// it and a house; the five pages ("水费", "电费", "煤气费", "采暖费", "其它费用") then offer the
// billing period, the rate and, for metered kinds, the previous reading, and "交   费" records
// one charge. Below the pages the fee list shows the house's charges of one kind.
//
// After another estate or building is chosen the house list no longer holds the house the pages
// show: "交   费" stays disabled until a house of the new list is clicked, so no charge is ever
// recorded for a house the operator cannot see in the list. A page already entering keeps its
// "保   存" and "取   消" and finishes the charge it began.
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "forms/inputs/inputs.h"
#include "forms/widgets/screen_window.h"
#include "registers/charges.h"

namespace quorvane {

class GridModel;
class HouseChoice;
class ReceiptButton;

// One page of the screen: its inputs, its page values and its entry state.
class ChargePage : public QWidget {
  Q_OBJECT
 public:
  ChargePage(AppContext& ctx, charges::Kind kind, QWidget* parent);

  charges::Kind kind() const { return kind_; }
  const charges::KindDef& def() const { return charges::kind(kind_); }
  bool entering() const { return entering_; }
  QPushButton* payButton() const { return pay_; }
  QPushButton* cancelButton() const { return cancel_; }

  // The page values (owner's name, rate, start date, previous reading, area) and the inputs.
  struct Values {
    QString house;
    QString ownerName;
    double rate = 0;
    QDate start;
    double previousReading = 0;
    double area = 0;
  };
  const Values& values() const { return values_; }
  void setValues(const Values& v);
  // Empties the page: no page values (numbers 0, dates blank), and the entry's inputs (the
  // reading, usage, amounts, end date, item) as well.
  void empty();
  void setInputsEnabled(bool on);
  // Starts an entry: the inputs reset (reading 0, paid 0, end today, ...); the caption "保   存".
  void beginEntry(const QDate& today, const QStringList& otherItems);
  void endEntry();
  // The charge the inputs describe, in the table's fields; nullopt while the end date is no date.
  std::optional<Record> charge() const;

 signals:
  void itemChosen(const QString& item);

 private:
  void recompute();
  QLineEdit* readOnlyBox(const QString& caption, int row, int column);
  NumericBox* number(const QString& caption, const QString& field, int row, int column);
  DateBox* date(const QString& caption, int row, int column);
  void place(const QString& caption, QWidget* box, int row, int column);

  charges::Kind kind_;
  AppContext& ctx_;
  Values values_;
  bool entering_ = false;
  double due_ = 0;  // as computed, unrounded
  QLineEdit* owner_ = nullptr;
  NumericBox* rate_ = nullptr;
  NumericBox* reading_ = nullptr;
  NumericBox* previous_ = nullptr;
  NumericBox* usage_ = nullptr;
  NumericBox* due_box_ = nullptr;
  NumericBox* paid_ = nullptr;
  NumericBox* area_ = nullptr;
  QComboBox* item_ = nullptr;
  DateBox* start_ = nullptr;
  DateBox* end_ = nullptr;
  QPushButton* pay_ = nullptr;
  QPushButton* cancel_ = nullptr;
  class QGridLayout* grid_ = nullptr;
};

class ChargeRegistration : public ScreenWindow {
  Q_OBJECT
 public:
  explicit ChargeRegistration(AppContext& ctx);

  HouseChoice* houseChoice() const { return choice_; }
  ChargePage* page(charges::Kind k) const { return pages_[static_cast<int>(k)]; }
  QTabWidget* pages() const { return tabs_; }
  QTableView* feeList() const { return feeGrid_; }
  QPushButton* receiptButton() const;
  bool ownerChosen() const { return ownerChosen_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The house choice for the house: whether an owner is chosen, page values and the water charges in the list.
  void chooseHouse(const QString& house);
  // The house highlighted in the house list (empty when none is).
  QString highlightedHouse() const;
  void activatePage(ChargePage* page);
  void showFees(charges::Kind kind, const QString& house);
  void setPayEnabled(bool on);
  void pay(ChargePage* page);
  void save(ChargePage* page);
  void cancel(ChargePage* page);
  void chooseItem(ChargePage* page, const QString& item);
  // Another estate or building: the house the pages show is no longer in the list.
  void houseListChanged();

  HouseChoice* choice_;
  QTabWidget* tabs_;
  ChargePage* pages_[5];
  GridModel* fees_;
  QTableView* feeGrid_;
  ReceiptButton* receipt_;  // "打印收据" beside the fee list, for the charge chosen in it
  QPushButton* exit_;
  bool ownerChosen_ = false;
};

}  // namespace quorvane
