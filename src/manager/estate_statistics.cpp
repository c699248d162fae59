/*
 * Counts houses, residents or complaints in the store and shows their shares as a chart with its
 * formula. Picking an estate empties the list of chosen buildings; the user then moves buildings
 * from the grid into that list, whose name column is what the house and resident counts receive.
 * An analysis runs in two steps that must keep their order: a count over the store, then a drawing
 * that reads its slices back from the store by table. A failure or an empty count ends the
 * analysis before the chart is touched.
 */
#include "manager/estate_statistics.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "manager/proportion_chart.h"
#include "registers/buildings.h"
#include "core/app_context.h"
#include "core/screen_names.h"

namespace quorvane {

namespace {

// These three texts are the entries of the kind box, the values analyse() compares the typed or
// picked text with, and the chart titles, so one constant serves all three uses.
const QString kHouseChart = QStringLiteral("房产资源比例图");
const QString kResidentChart = QStringLiteral("小区人口比例图");
const QString kComplaintChart = QStringLiteral("投诉状态比例图");
const QString kFailed = QStringLiteral("操作失败");
const QString kNoBuildingChosen = QStringLiteral("请选择要统计的大楼名称！");

// Column positions in the chosen list; the header labels and the texts of each added item are
// given in this same order.
enum ChosenColumn { kChosenName, kChosenNumber, kChosenHead };

}  // namespace

EstateStatistics::EstateStatistics(AppContext& ctx) : ScreenWindow(ctx, QStringLiteral("小区资源统计"), WindowButtons::Close) {
  // Puts a widget in a captioned box; the layout makes the box the parent of the content, so the
  // box owns it from then on.
  auto framed = [this](const QString& caption, QWidget* content) {
    auto* box = new QGroupBox(caption, this);
    (new QVBoxLayout(box))->addWidget(content);
    return box;
  };

  // The estate list and the building list of the one house choice; nothing chosen at opening.
  choice_ = new HouseChoice(ctx,
                            {.rules = {.reach = HouseChoiceReach::Building,
                                       .buildingColumns = {buildings::kName, buildings::kHead}},
                             .layout = HouseChoiceConfig::Layout::Parts,
                             .estateCaption = QStringLiteral("小区列表："),
                             .buildingCaption = QStringLiteral("区内楼房列表："),
                             .buildingOnClick = true},
                            this);
  QTableView* buildingGrid = choice_->buildingGrid();
  buildingGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  buildingGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  buildingGrid->setMinimumWidth(320);

  chosen_ = new QTreeWidget(this);
  chosen_->setColumnCount(3);
  chosen_->setHeaderLabels({buildings::kName, buildings::kNumber, buildings::kHead});
  chosen_->setRootIsDecorated(false);
  chosen_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  chosen_->setAccessibleName(QStringLiteral("被选中楼房："));
  chosen_->header()->setSectionResizeMode(QHeaderView::Stretch);
  chosen_->setMinimumWidth(320);

  auto* add = new QPushButton(QStringLiteral("加 入"), this);
  auto* remove = new QPushButton(QStringLiteral("去 除"), this);
  connect(add, &QPushButton::clicked, this, &EstateStatistics::addSelected);
  connect(remove, &QPushButton::clicked, this, &EstateStatistics::removeSelected);
  // The clicked index is dropped: a double click adds the whole selection, just as the button
  // does.
  connect(buildingGrid, &QTableView::doubleClicked, this, [this] { addSelected(); });
  connect(chosen_, &QTreeWidget::itemDoubleClicked, this, [this] { removeSelected(); });
  connect(choice_, &HouseChoice::estateChosen, this, &EstateStatistics::estateChosen);

  auto* left = new QVBoxLayout;
  left->addWidget(framed(QStringLiteral("小区列表："), choice_->estateList()));
  left->addWidget(framed(QStringLiteral("区内楼房列表："), buildingGrid), 1);
  auto* moves = new QHBoxLayout;
  moves->addStretch();
  moves->addWidget(add);
  moves->addWidget(remove);
  moves->addStretch();
  left->addLayout(moves);
  left->addWidget(framed(QStringLiteral("被选中楼房："), chosen_), 1);

  chart_ = new ProportionChart(this);
  chart_->setMinimumSize(500, 400);
  auto* chartFrame = framed(QStringLiteral("小区信息比例图"), chart_);
  chartFrame->setMinimumSize(530, 450);  // keeps its room while the chart is hidden

  // The chart kind: one of the three, or a typed text (which analyses nothing).
  kind_ = new QComboBox(this);
  // A typed text need not match an entry, so analyse() compares the text itself and not the index.
  kind_->setEditable(true);
  kind_->addItems({kHouseChart, kResidentChart, kComplaintChart});
  kind_->setCurrentIndex(0);
  kind_->setAccessibleName(QStringLiteral("比例图种类"));
  kind_->setMinimumContentsLength(8);

  auto* formulaLabel = new QLabel(QStringLiteral("比例公式："), this);
  formula_ = new QLineEdit(this);
  formula_->setReadOnly(true);
  formula_->setFocusPolicy(Qt::NoFocus);
  formulaLabel->setBuddy(formula_);

  auto* start = new QPushButton(QStringLiteral("开始分析信息"), this);
  auto* leave = new QPushButton(QStringLiteral("关闭小区资源统计窗口"), this);
  connect(start, &QPushButton::clicked, this, &EstateStatistics::analyse);
  connect(leave, &QPushButton::clicked, this, &QWidget::close);
  // A close from the window manager presses this button, whose click calls close(); that second
  // close is not spontaneous, so ScreenWindow lets it through.
  setExitButton(leave);

  auto* right = new QVBoxLayout;
  right->addWidget(chartFrame, 1);
  auto* formulaRow = new QHBoxLayout;
  formulaRow->addWidget(kind_);
  formulaRow->addSpacing(8);
  formulaRow->addWidget(formulaLabel);
  formulaRow->addWidget(formula_, 1);
  right->addLayout(formulaRow);
  auto* actions = new QHBoxLayout;
  actions->addStretch();
  actions->addWidget(start);
  actions->addWidget(leave);
  right->addLayout(actions);

  // The keyboard follows the work: estate, buildings, adding and removing, the kind, analysing.
  chart_->setFocusPolicy(Qt::NoFocus);
  // setTabOrder links two widgets at a time, so the loop starts at 1 and joins each widget to the
  // one before it. The chart and the formula take no focus and are left out.
  const QList<QWidget*> order{choice_->estateList(), buildingGrid, add, remove, chosen_, kind_, start, leave};
  for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

  auto* outer = new QHBoxLayout(this);
  outer->addLayout(left, 2);
  outer->addLayout(right, 3);
}

// The names in list order, already trimmed by addSelected(). They serve both as the duplicate
// check there and as the filter of the counts in analyse().
QStringList EstateStatistics::chosenNames() const {
  QStringList names;
  for (int i = 0; i < chosen_->topLevelItemCount(); ++i) names << chosen_->topLevelItem(i)->text(kChosenName);
  return names;
}

void EstateStatistics::estateChosen(const QString& estate) {
  // The chosen buildings belong to the estate chosen before.
  chosen_->clear();
  // Three outcomes: a failed read is reported, an estate without buildings brings a hint to create
  // them first, and otherwise nothing is shown. The chosen list is empty in each case, as it was
  // cleared before the read.
  auto any = buildings::estateHasBuildings(ctx_.store(), estate);
  if (!any) {
    ctx_.reportError(this, any.error());
    return;
  }
  if (!any.value()) ctx_.dialogs().exclamation(this, kFailed, QStringLiteral("请先生成大楼信息！"));
}

void EstateStatistics::addSelected() {
  QTableView* grid = choice_->buildingGrid();
  GridModel* model = choice_->model()->buildings();
  QModelIndexList rows = grid->selectionModel() ? grid->selectionModel()->selectedRows() : QModelIndexList();
  // selectedRows() promises no row order, and the order matters here because the loop may stop
  // early. With rows 7, 2 and 5 selected and the building of row 5 already chosen, row 2 is added,
  // row 5 ends the loop and row 7 is not added.
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  for (const QModelIndex& row : rows) {
    // Trimmed before the comparison, since the list holds trimmed names; padding would otherwise
    // let the same building in twice.
    const QString name = model->recordAt(row.row()).value(buildings::kName).toString().trimmed();
    // The adding stops at the first selected building that is chosen already.
    if (chosenNames().contains(name)) break;
    // Number and person in charge are those of the first building of the name, in whichever
    // estate.
    auto first = buildings::firstNamed(ctx_.store(), name);
    // Buildings added in earlier rounds stay in the list when a later lookup fails.
    if (!first) {
      ctx_.reportError(this, first.error());
      return;
    }
    // When no building of that name is found, an empty record takes its place and the name is
    // still added.
    const Record building = first.value().value_or(Record());
    // The tree widget takes ownership of the item.
    chosen_->addTopLevelItem(new QTreeWidgetItem(
        QStringList{name, building.value(buildings::kNumber).toString().trimmed(), building.value(buildings::kHead).toString().trimmed()}));
  }
}

// Deleting an item also takes it out of its tree. selectedItems() returns a list of its own, so
// the loop is not disturbed as the selection shrinks.
void EstateStatistics::removeSelected() { qDeleteAll(chosen_->selectedItems()); }

void EstateStatistics::analyse() {
  const QString kind = kind_->currentText().trimmed();
  // Handled first because it needs no chosen buildings; the check for an empty list below would
  // otherwise block it.
  if (kind == kComplaintChart) {
    // Over every complaint: the chosen buildings play no part.
    if (auto r = statistics::countComplaints(ctx_.store()); !r) return ctx_.reportError(this, r.error());
    return draw(statistics::kComplaints, kComplaintChart, QStringLiteral("各个投诉状态占总投诉数的百分比"));
  }
  // Past the next line the kind is either houses or residents, so this one flag picks the count,
  // the message and the table.
  const bool houses = kind == kHouseChart;
  if (!houses && kind != kResidentChart) return;  // any other text analyses nothing
  const QStringList names = chosenNames();
  // Stops before any count is run, with the chart kind as the title of the box.
  if (names.isEmpty()) return ctx_.dialogs().exclamation(this, kind, kNoBuildingChosen);
  // Both counts give the same result type: an error, Nothing, or an outcome that leads on to the
  // drawing.
  auto outcome = houses ? statistics::countHouses(ctx_.store(), names) : statistics::countResidents(ctx_.store(), names);
  if (!outcome) return ctx_.reportError(this, outcome.error());
  // Nothing counted: the stored counts and the chart stay as they were.
  if (outcome.value() == statistics::Outcome::Nothing)
    return ctx_.dialogs().exclamation(this, kFailed, houses ? QStringLiteral("请先生成房屋信息！") : QStringLiteral("此大楼无人入住！"));
  if (houses) draw(statistics::kHouses, kHouseChart, QStringLiteral("已签约、未签约房间数各占总房间数的百分比"));
  else draw(statistics::kResidents, kResidentChart, QStringLiteral("男女人口各占总人口的百分比"));
}

// Reads the slices before changing anything on screen, so after a failed read the old chart and
// its formula still stand together. Callers run the matching count first, as the figures come from
// the table and not from an argument.
void EstateStatistics::draw(const statistics::Table& table, const QString& title, const QString& formula) {
  auto rows = statistics::slices(ctx_.store(), table);
  if (!rows) return ctx_.reportError(this, rows.error());
  chart_->draw(title, rows.value());
  formula_->setText(formula);
}

QUORVANE_SCREEN(screen::kEstateStatistics, EstateStatistics);

}  // namespace quorvane
