#pragma once
// 小区资源统计: the manager's three proportions as pie charts. The buildings of an estate are
// chosen into a list of their own; "开始分析信息" counts, by the chart kind, the houses with and
// without an owner or the household members by sex in the chosen buildings, or every complaint
// by its state, stores the counts in the kind's statistics table and draws the pie from its rows.
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "forms/house_choice/house_choice.h"
#include "forms/widgets/screen_window.h"
#include "registers/statistics.h"

namespace quorvane {

class ProportionChart;

class EstateStatistics : public ScreenWindow {
  Q_OBJECT
 public:
  explicit EstateStatistics(AppContext& ctx);

  // The chosen buildings' names, in list order.
  QStringList chosenNames() const;
  ProportionChart* chart() const { return chart_; }

  // The buttons' work, also reached by double clicks.
  void addSelected();
  void removeSelected();
  void analyse();

 private:
  void estateChosen(const QString& estate);
  // Draws the kind's table as it is stored now and shows the formula.
  void draw(const statistics::Table& table, const QString& title, const QString& formula);

  HouseChoice* choice_;
  QTreeWidget* chosen_;
  QComboBox* kind_;
  QLineEdit* formula_;
  ProportionChart* chart_;
};

}  // namespace quorvane
