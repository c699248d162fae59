#include "forms/query_panel/query_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "forms/inputs/focus.h"
#include "forms/widgets/record_grid.h"
#include "core/app_context.h"

namespace quorvane {
namespace {

QLabel* captionFor(const QString& caption, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

QueryPanel::QueryPanel(AppContext& ctx, QueryScreenConfig config, QWidget* parent)
    : ScreenWindow(ctx, config.caption, config.maximisable ? WindowButtons::CloseAndMaximise : WindowButtons::Close,
                   parent),
      config_(std::move(config)),
      table_(tableDef(config_.table)),
      model_(new GridModel(ctx.sharedStore(), this)) {
  const int year = ctx_.clock().today().year();
  // Every field the screen names must be one of its table's: a misspelling is said at opening.
  QStringList named = config_.fields;
  for (const QString& f : {config_.key, config_.dateField})
    if (!f.isEmpty()) named << f;
  if (StoreStatus s = checkFieldNames(table_, named); !s) ctx_.reportError(this, s.error());

  grid_ = makeWindowedGrid(ctx, model_, config_.listLabel, this, QAbstractItemView::ExtendedSelection);
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  listLabel_ = captionFor(config_.listLabel, grid_, this);

  searchButton_ = new QPushButton(QStringLiteral("查询"), this);
  exitButton_ = new QPushButton(QStringLiteral("退出"), this);
  if (config_.conditionOnly) {
    // The condition inputs alone, always enabled.
    conditionLabel_ = new QLabel(QStringLiteral("查询条件："), this);
    condition_ = new QueryConditionInputs(config_.fields, kOperatorsAfterDates, this);
    conditionLabel_->setBuddy(condition_->fieldList());
    buildConditionOnlyLayout();
  } else {
    conditionBox_ = new QCheckBox(QStringLiteral("请选择查询条件："), this);
    condition_ = new QueryConditionInputs(config_.fields, kOperatorsAtOpening, this);
    condition_->setActive(false);

    dateBox_ = new QCheckBox(config_.dateCaption, this);
    start_ = new DateBox(year, this);
    end_ = new DateBox(year, this);
    startLabel_ = captionFor(config_.startLabel, start_, this);
    endLabel_ = captionFor(config_.endLabel, end_, this);
    start_->setEnabled(false);
    end_->setEnabled(false);
    buildLayout();
    connect(conditionBox_, &QCheckBox::toggled, this, &QueryPanel::conditionToggled);
    connect(dateBox_, &QCheckBox::toggled, this, &QueryPanel::dateToggled);
  }
  connect(searchButton_, &QPushButton::clicked, this, &QueryPanel::search);
  connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);

  if (config_.conditionOnly) {
    // Empty until the first search or choice: the columns are there, no record is.
    clearResults();
    sizeColumns();
    return;
  }
  // The whole table in stored order until the first search.
  showResult(Select(table_));
  sizeColumns();
}

void QueryPanel::buildLayout() {
  auto* page = new QVBoxLayout(this);
  page->addWidget(listLabel_);
  page->addWidget(grid_, 1);

  auto* dates = new QHBoxLayout;
  for (DateBox* box : {start_, end_}) box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 16);
  dates->addWidget(startLabel_);
  dates->addWidget(start_);
  dates->addSpacing(8);
  dates->addWidget(endLabel_);
  dates->addWidget(end_);
  dates->addStretch(1);

  auto* inputs = new QGridLayout;
  inputs->addWidget(conditionBox_, 0, 0);
  inputs->addWidget(condition_, 0, 1);
  inputs->addWidget(dateBox_, 1, 0);
  inputs->addLayout(dates, 1, 1);
  inputs->setColumnStretch(1, 1);
  page->addLayout(inputs);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(searchButton_);
  buttons->addWidget(exitButton_);
  page->addLayout(buttons);

  // Keyboard order follows the screen from top to bottom.
  QWidget* order[] = {grid_, conditionBox_, condition_->fieldList(), condition_->operatorList(),
                      condition_->valueBox(), dateBox_, start_, end_, searchButton_, exitButton_};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  resize(860, 540);
}

void QueryPanel::buildConditionOnlyLayout() {
  auto* page = new QHBoxLayout(this);
  side_ = new QVBoxLayout;
  page->addLayout(side_);
  auto* main = new QVBoxLayout;
  main->addWidget(listLabel_);
  main->addWidget(grid_, 1);
  auto* inputs = new QHBoxLayout;
  inputs->addWidget(conditionLabel_);
  inputs->addWidget(condition_, 1);
  main->addLayout(inputs);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(searchButton_);
  buttons->addWidget(exitButton_);
  main->addLayout(buttons);
  page->addLayout(main, 1);
  QWidget* order[] = {grid_, condition_->fieldList(), condition_->operatorList(), condition_->valueBox(), searchButton_,
                      exitButton_};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  resize(1000, 560);
}

void QueryPanel::clearResults() {
  // A selection that matches no record keeps the columns and their headers.
  model_->setSelection(Select(table_).where(equalsAny(table_.key.isEmpty() ? config_.key : table_.key, {})));
}

void QueryPanel::conditionToggled(bool on) {
  condition_->setActive(on);
  if (on) giveFocus(condition_->fieldList());
  else giveFocus(dateBox_);
}

void QueryPanel::dateToggled(bool on) {
  start_->setEnabled(on);
  end_->setEnabled(on);
  condition_->setOperators(on ? kOperatorsWithDates : kOperatorsAfterDates);
  if (on) giveFocus(start_);
}

QueryInputs QueryPanel::inputs() const {
  QueryInputs in;
  in.conditionOn = config_.conditionOnly || conditionBox_->isChecked();
  in.field = condition_->field();
  in.op = condition_->op();
  in.value = condition_->value();
  if (config_.conditionOnly) return in;
  in.dateOn = dateBox_->isChecked();
  in.start = start_->date();
  in.end = end_->date();
  return in;
}

void QueryPanel::search() {
  // The search for all records shows an empty result without a message in the keyed style and
  // in the condition-only variant.
  const QueryRules rules{config_.style, config_.dateField, config_.style == QueryStyle::Keyed || config_.conditionOnly};
  const QueryOutcome outcome = planQuery(rules, inputs());
  if (const auto* refusal = std::get_if<QueryRefusal>(&outcome)) {
    refuse(*refusal);
    return;
  }
  const QueryPlan& plan = std::get<QueryPlan>(outcome);
  Select selection(table_);
  selection.where(plan.where);
  if (plan.byKey) selection.orderByKey(config_.key);
  // A failed reading has been reported and leaves the previous result: it is not "no record".
  if (!showResult(selection)) return;
  // The grid holds the first page at once: no rows there means no record matched.
  if (model_->rowCount() == 0 && !plan.quietWhenEmpty)
    ctx_.dialogs().exclamation(this, kQueryEmptyTitle, kQueryEmptyText);
}

void QueryPanel::refuse(const QueryRefusal& refusal) {
  ctx_.dialogs().exclamation(this, kQueryRefusalTitle, refusal.text);
  QWidget* target = nullptr;
  switch (refusal.focus) {
    case QueryFocus::OperatorList: target = condition_->operatorList(); break;
    case QueryFocus::ValueBox: target = condition_->valueBox(); break;
    case QueryFocus::StartDate: target = start_; break;
    case QueryFocus::EndDate: target = end_; break;
    case QueryFocus::ConditionBox: target = conditionBox_; break;
  }
  giveFocus(target);
}

bool QueryPanel::showResult(const Select& selection) { return model_->setSelection(selection); }

void QueryPanel::sizeColumns() {
  // Wide enough for the header, and for the text a character field usually holds (up to fourteen
  // characters); numbers and dates take the width of their header or of a date.
  const QFontMetrics fm = grid_->fontMetrics();
  const int digit = fm.horizontalAdvance(QLatin1Char('0'));
  const int padding = 2 * digit;
  for (int c = 0; c < table_.fields.size(); ++c) {
    const FieldDef& f = table_.fieldAt(c);
    const int content = f.kind == FieldKind::Character ? qMin(f.width, 14) * digit : fm.horizontalAdvance(QStringLiteral("00.00.00"));
    grid_->setColumnWidth(c, qMax(fm.horizontalAdvance(f.name), content) + padding);
  }
}

}  // namespace quorvane
