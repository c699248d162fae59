/*
 * Edits staff records on one tab page and lists them on another, under a search row shared by
 * both. The configuration sets up the inherited editor, and the constructor adds the search row,
 * the pages and their connections. A search filters the list and moves the editor's cursor to the
 * first match, while the cursor itself is reselected without a condition. Both the page shown and
 * the editor's mode decide which controls work, so pageActivated and followMode have to be changed
 * together. Writes come back through afterWrite, which brings the list up to date.
 */
#include "residents/staff_management.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "data/grid_model.h"
#include "forms/inputs/focus.h"
#include "forms/query_panel/query_condition_inputs.h"
#include "forms/query_panel/query_search.h"
#include "forms/widgets/record_grid.h"
#include "registers/code_values.h"
#include "registers/staff.h"
#include "core/app_context.h"
#include "core/screen_names.h"
#include "core/screen_registry.h"

namespace quorvane {
namespace {

// The values are tab indexes, so they must agree with the order of the addTab calls in the
// constructor.
enum Page { kEntryPage = 0, kListPage = 1 };

const QStringList kSearchFields{staff::kNumber, staff::kName, staff::kCategory, staff::kDepartment};
const QStringList kOperators{"All", "like", "=", ">", "<"};

}  // namespace

// The staff number is generated with kPrefix, so entry begins at the name and not at the number.
RecordEditorConfig staffManagement() {
  using namespace staff;
  return {
      .style = EditorStyle::SixButton,
      .table = kTable,
      .title = "小区员工管理系统",
      .questionTitle = "员工管理系统",
      .navigationCaptions = NavigationGroup::Captions::Symbols,
      .inputs = {
          {.label = "员工编号", .field = kNumber},
          {.label = "员工姓名", .field = kName},
          {.label = "员工性别", .field = kSex, .kind = InputKind::List, .values = {"男", "女"}},
          {.label = "出生日期", .field = kBirth},
          {.label = "员工种类", .field = kCategory, .kind = InputKind::EditableList},
          {.label = "所属部门", .field = kDepartment, .kind = InputKind::EditableList},
          {.label = "联系电话", .field = kPhone},
          {.label = "家庭住址", .field = kAddress},
          {.label = "备注", .field = kRemarks, .rows = 3},
      },
      // The code tables kept by the system data screens; a value they lack may be typed.
      .listFeeds = {{.input = kCategory, .table = codes::kStaffCategoryTable, .field = codes::kStaffCategory},
                    {.input = kDepartment, .table = codes::kDepartmentTable, .field = codes::kDepartment}},
      .key = KeyProduction::Generated,
      .prefix = kPrefix,
      .firstInput = kName,
      .leaveMemoToTarget = true,
      .navigateWhileAdding = false,
      .emptyKeyMessage = "员工编号不能为空",
      .existsQuestion = "员工已经存在，要修改吗？",
      .windowButtons = WindowButtons::Close,
      .deviations = {.endWithoutRecordClosesModify = true},
  };
}

StaffManagement::StaffManagement(AppContext& ctx) : RecordEditor(ctx, staffManagement()) {
  condition_ = new QueryConditionInputs(kSearchFields, kOperators, this);
  auto* conditionLabel = new QLabel(QStringLiteral("请输入查询条件："), this);
  conditionLabel->setBuddy(condition_->fieldList());
  searchButton_ = new QPushButton(QStringLiteral("查询"), this);
  // Keeps Enter in some other input of a dialog from starting a search; the value box has its own
  // connection below.
  searchButton_->setAutoDefault(false);

  pages_ = new QTabWidget(this);
  inputs()->setFlat(true);
  pages_->addTab(inputs(), QStringLiteral("员工基本信息"));
  list_ = new GridModel(ctx.sharedStore(), this);
  grid_ = makeRecordGrid(ctx, list_, QStringLiteral("员工列表"), pages_);
  // The row height follows the font: a font height of 16 gives rows of 24 pixels.
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
  grid_->horizontalHeader()->setDefaultSectionSize(100);
  pages_->addTab(grid_, QStringLiteral("员工列表"));

  auto* area = new QWidget(this);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(conditionLabel);
  searchRow->addWidget(condition_, 1);
  searchRow->addWidget(searchButton_);
  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(0, 0, 0, 0);
  column->addLayout(searchRow);
  column->addWidget(pages_, 1);
  setInputsArea(area);
  setTabOrder(searchButton_, pages_);

  connect(searchButton_, &QPushButton::clicked, this, &StaffManagement::search);
  // Enter in the box arrives even while the button is disabled, so the button's state is tested
  // here; otherwise a search could move the cursor in the middle of an edit.
  connect(condition_->valueBox(), &QLineEdit::returnPressed, this, [this] {
    if (searchButton_->isEnabled()) search();
  });
  // Connected only after the pages are added: the first addTab already changes the current page
  // and would call showBrowsing during construction.
  connect(pages_, &QTabWidget::currentChanged, this, &StaffManagement::pageActivated);
  connect(this, &RecordEditor::modeChanged, this, &StaffManagement::followMode);

  // The whole staff table, in stored order until the first search or save.
  list_->setSelection(staff::all());
  resize(620, 560);
}

// Works in the order plan, first match, list, cursor. A refused condition or a failed read returns
// before the list or the record shown has changed.
void StaffManagement::search() {
  setNotFound(false);
  QueryInputs in;
  in.conditionOn = true;
  in.field = condition_->field();
  in.op = condition_->op();
  in.value = condition_->value();
  // "All" is a found result even when the table is empty: no box, the navigation comes back.
  const QueryOutcome outcome = planQuery({.style = QueryStyle::Keyed, .quietSearchForAll = true}, in);
  if (const auto* refusal = std::get_if<QueryRefusal>(&outcome)) {
    ctx_.dialogs().exclamation(this, kQueryRefusalTitle, refusal->text);
    if (refusal->focus == QueryFocus::OperatorList) giveFocus(condition_->operatorList());
    else giveFocus(condition_->valueBox());
    return;
  }
  const QueryPlan& plan = std::get<QueryPlan>(outcome);
  auto first = staff::firstFound(ctx_.store(), plan.where);
  if (!first) return ctx_.reportError(this, first.error());
  // The list takes the condition even when it matches nobody, so it is then empty while the entry
  // page keeps its record.
  list_->setSelection(staff::found(plan.where));
  if (!first.value() && !plan.quietWhenEmpty) {
    // The record shown before stays; the navigation waits for a search that finds someone.
    ctx_.dialogs().exclamation(this, kQueryEmptyTitle, QStringLiteral("员工不存在"));
    setNotFound(true);
  } else {
    // The reselection has to come before the move, which needs the row's place in the new order.
    // As it carries no condition, navigation still covers the whole table: after finding number 3
    // of 5, the previous button leads to 2 even if 2 does not match.
    orderByNumber();
    // There is no first match here only when "All" was asked of an empty table; the cursor then
    // goes to the start without a message.
    auto moved = first.value() ? tableCursor().moveToRowKey(*first.value()) : tableCursor().first();
    if (!moved) ctx_.reportError(this, moved.error());
    showRecord();
    // On the list page only the navigation comes back; the commands wait for the entry page.
    if (pages_->currentIndex() == kEntryPage) {
      showBrowsing();
    } else {
      // pageActivated has disabled the group as a whole, and its buttons cannot work until the
      // group is enabled again.
      navigation()->setEnabled(true);
      navigation()->enableAll();
    }
  }
  navigation()->firstButton()->setFocus();
}

void StaffManagement::orderByNumber() {
  if (auto r = tableCursor().reselect({}, staff::kNumber); !r) ctx_.reportError(this, r.error());
}

// A deletion shows the whole table again and so drops the last search. Other writes keep it: after
// a search for one department, a person added to another is stored but does not appear in the
// refreshed list.
void StaffManagement::afterWrite(Write what) {
  if (what == Write::Deleted) {
    list_->setSelection(staff::all());
    return;
  }
  orderByNumber();
  list_->refresh();
}

void StaffManagement::pageActivated(int page) {
  // Going straight to the browsing state is right because the list page cannot be opened during an
  // edit: followMode has disabled its tab.
  if (page == kEntryPage) return showBrowsing();
  // The list is only looked at: every command but "退出" waits for the entry page.
  for (const QString caption : {"添加", "保存", "取消", "修改", "删除"}) commandButton(caption)->setEnabled(false);
  navigation()->setEnabled(false);
}

// Searching and the list page wait while a record is being added or modified.
void StaffManagement::followMode(Mode mode) {
  const bool browsing = mode == Mode::Browsing;
  searchButton_->setEnabled(browsing);
  pages_->setTabEnabled(kListPage, browsing);
}

QUORVANE_SCREEN(screen::kStaffManagement, StaffManagement);

}  // namespace quorvane
