/*
 * Links three inputs into one query condition, with the operator deciding whether a value can be
 * typed. A new operator, a new operator list and a change of the active state all end in
 * followOperator(), which sets the value box from active_ and the chosen operator. Nothing parsed
 * is stored; the getters read the widgets anew.
 */
#include "forms/query_panel/query_condition_inputs.h"

#include <QHBoxLayout>

#include "forms/inputs/inputs.h"
#include "forms/inputs/value_lists.h"

namespace quorvane {

QueryConditionInputs::QueryConditionInputs(const QStringList& fields, const QStringList& operators, QWidget* parent)
    : QWidget(parent),
      fieldList_(new QComboBox(this)),
      operatorList_(new QComboBox(this)),
      valueBox_(new QLineEdit(this)) {
  fieldList_->addItems(fields);
  // The lists carry names of their own, so a screen reader is told the chosen entry beside it.
  nameList(fieldList_, QStringLiteral("查询字段"));
  nameList(operatorList_, QStringLiteral("查询运算符"));
  operatorList_->setMinimumContentsLength(4);
  valueBox_->setAccessibleName(QStringLiteral("查询内容"));
  limitToCharacters(valueBox_, kValueWidth);
  setOperators(operators);
  connect(operatorList_, &QComboBox::currentIndexChanged, this, &QueryConditionInputs::followOperator);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(fieldList_);
  row->addWidget(operatorList_);
  row->addWidget(valueBox_, 1);
}

void QueryConditionInputs::setOperators(const QStringList& operators) {
  const QString chosen = operatorList_->currentText();
  const QSignalBlocker quiet(operatorList_);
  operatorList_->clear();
  operatorList_->addItems(operators);
  // indexOf() gives -1 for an operator the new list lacks: "All" leaves nothing chosen under
  // kOperatorsWithDates, while "like" moves from index 1 to 0.
  operatorList_->setCurrentIndex(chosen.isEmpty() ? -1 : operators.indexOf(chosen));
  operatorList_->setAccessibleDescription(operatorList_->currentText());  // the signal was held back
  // The blocker also kept the connected slot from running, so the value box is brought into line
  // by hand.
  followOperator();
}

QStringList QueryConditionInputs::operators() const {
  QStringList list;
  for (int i = 0; i < operatorList_->count(); ++i) list << operatorList_->itemText(i);
  return list;
}

void QueryConditionInputs::setActive(bool active) {
  active_ = active;
  fieldList_->setEnabled(active);
  operatorList_->setEnabled(active);
  followOperator();
}

void QueryConditionInputs::followOperator() {
  const bool all = op() == QueryOp::All;
  // The typed value is gone for good: going back to "like" starts with an empty box.
  if (all) valueBox_->clear();
  valueBox_->setEnabled(active_ && !all);
}

}  // namespace quorvane
