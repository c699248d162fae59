#pragma once
// 小区员工管理: the staff register, a record editor in the six-button style over tabyginfo with
// "YG" numbers. A search row of its own stands above a page frame: the inputs on "员工基本信息",
// the whole staff table or the last search's result on "员工列表".
#include "forms/record_editor/record_editor.h"

class QPushButton;
class QTabWidget;
class QTableView;

namespace quorvane {

class GridModel;
class QueryConditionInputs;

RecordEditorConfig staffManagement();

class StaffManagement : public RecordEditor {
  Q_OBJECT
 public:
  explicit StaffManagement(AppContext& ctx);

  // The "查询" button's work.
  void search();

  QTabWidget* pages() const { return pages_; }
  GridModel* list() const { return list_; }
  QueryConditionInputs* conditionInputs() const { return condition_; }

 protected:
  void afterWrite(Write what) override;

 private:
  void pageActivated(int page);
  void followMode(Mode mode);
  // From now on the navigation runs through the whole staff table in staff-number order.
  void orderByNumber();

  QueryConditionInputs* condition_;
  QPushButton* searchButton_;
  QTabWidget* pages_;
  GridModel* list_;
  QTableView* grid_;
};

}  // namespace quorvane
