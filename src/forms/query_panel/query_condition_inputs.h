#pragma once
// The condition inputs of a query screen: the field list, the operator list and the value box.
// Choosing "All" clears and disables the value box; any other operator enables it again.
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "data/query.h"

namespace quorvane {

inline const QStringList kOperatorsAtOpening{"All", "like", "=", "<", ">"};
inline const QStringList kOperatorsWithDates{"like", "=", ">", "<"};
inline const QStringList kOperatorsAfterDates{"All", "like", "=", ">", "<"};

class QueryConditionInputs : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kValueWidth = 50;

  QueryConditionInputs(const QStringList& fields, const QStringList& operators, QWidget* parent = nullptr);

  // Replaces the operator list; the chosen operator stays chosen if the new list offers it.
  void setOperators(const QStringList& operators);
  QStringList operators() const;
  // Enables or disables the three inputs ("All" keeps the value box disabled).
  void setActive(bool active);

  QString field() const { return fieldList_->currentText(); }
  std::optional<QueryOp> op() const { return parseQueryOp(operatorList_->currentText()); }
  QString value() const { return valueBox_->text(); }

  QComboBox* fieldList() const { return fieldList_; }
  QComboBox* operatorList() const { return operatorList_; }
  QLineEdit* valueBox() const { return valueBox_; }

 private:
  void followOperator();

  QComboBox* fieldList_;
  QComboBox* operatorList_;
  QLineEdit* valueBox_;
  bool active_ = true;
};

}  // namespace quorvane
