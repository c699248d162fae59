#pragma once
// "打印收据": the receipt of a recorded charge, made as a PDF document and, as the operator
// chooses, opened in the system's PDF viewer (from a temporary file, to read and print) or
// saved where the operator says. Nothing is written before the operator has chosen.
#include <QPushButton>

#include "registers/charges.h"

class QTableView;

namespace quorvane {

class AppContext;
class GridModel;

// Makes the receipt of the charge of a kind with this number and offers it; every refusal and
// failure is told in a box.
void printReceipt(AppContext& ctx, QWidget* parent, charges::Kind kind, const QString& number);

// The button beside a fee list of charges: enabled while a charge of the list is chosen, it
// prints the receipt of that charge.
class ReceiptButton : public QPushButton {
  Q_OBJECT
 public:
  ReceiptButton(AppContext& ctx, QTableView* feeList, GridModel* fees, QWidget* parent);

  // Chooses the charge with this number in the fee list (the charge just saved), so the button
  // prints it.
  void choose(const QString& number);

 private:
  // The kind of charges the list shows (none while it shows none).
  std::optional<charges::Kind> listedKind() const;
  int chosenRow() const;
  void follow();
  void print();

  AppContext& ctx_;
  QTableView* feeList_;
  GridModel* fees_;
};

}  // namespace quorvane
