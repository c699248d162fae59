#pragma once
// 小区员工管理: the staff register, a record editor in the six-button style over tabyginfo with
// "YG" numbers. A search row of its own stands above a page frame: the inputs on "员工基本信息",
// the whole staff table or the last search's result on "员工列表".
#include "forms/common/record_editor.h"

class QPushButton;
class QTabWidget;
class QTableView;

namespace quorvane {

class GridModel;
class QueryConditionInputs;

// The staff table and its fields, named once for the screen.
namespace staff {
inline const QString kTable = QStringLiteral("tabyginfo");
inline const QString kNumber = QStringLiteral("员工编号");
inline const QString kName = QStringLiteral("姓名");
inline const QString kSex = QStringLiteral("性别");
inline const QString kBirth = QStringLiteral("出生日期");
inline const QString kCategory = QStringLiteral("员工种类");
inline const QString kPhone = QStringLiteral("联系电话");
inline const QString kAddress = QStringLiteral("家庭住址");
inline const QString kDepartment = QStringLiteral("所属部门");
inline const QString kRemarks = QStringLiteral("备注");
}  // namespace staff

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
