/*
 * Offers the receipt of a recorded charge to the operator, to open in a PDF viewer or to save.
 * printReceipt() reads the charge and the issuing office from the store, builds the whole document
 * in memory and only then asks what to do with it. ReceiptButton ties this to a fee list: it is
 * enabled while a charge row is current, and passes on that row's number.
 */
#include "finance/receipt_printing.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryFile>

#include "data/grid_model.h"
#include "finance/receipt.h"
#include "registers/receipts.h"
#include "core/app_context.h"

namespace quorvane {
namespace {

const QString kTitle = QStringLiteral("打印收据");
const QString kFailed = QStringLiteral("操作失败");

// Writes the document whole or not at all (a failed save leaves no half file behind).
bool writeWhole(const QString& path, const QByteArray& pdf) {
  // QSaveFile writes to a temporary file, and commit() puts it in place of the target. If an
  // earlier step fails, commit() is not reached and a receipt already stored under that name
  // remains as it was.
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
}

void openInViewer(AppContext& ctx, QWidget* parent, const QString& number, const QByteArray& pdf) {
  // The viewer reads the file after this call returns, so the file stays in the temporary
  // folder (the system clears it).
  QTemporaryFile file(QDir::temp().filePath(QStringLiteral("收据%1-XXXXXX.pdf").arg(number)));
  file.setAutoRemove(false);
  // flush() is part of the check because write() may only fill a buffer; a full disk can show
  // itself as late as here.
  if (!file.open() || file.write(pdf) != pdf.size() || !file.flush()) {
    // Automatic removal is off, so the incomplete file has to be deleted by hand.
    file.remove();
    ctx.dialogs().exclamation(parent, kFailed,
                              QStringLiteral("收据无法写入临时文件夹“%1”，请检查磁盘空间和写入权限。")
                                  .arg(QDir::toNativeSeparators(QDir::tempPath())));
    return;
  }
  const QString path = file.fileName();
  // Closed before the viewer starts, so that no handle of this program is still open on the file.
  file.close();
  if (!ctx.dialogs().showFile(parent, path))
    ctx.dialogs().exclamation(parent, kFailed,
                              QStringLiteral("找不到能打开 PDF 文件的程序。收据已写在“%1”，可另行打开或打印。")
                                  .arg(QDir::toNativeSeparators(path)));
}

void save(AppContext& ctx, QWidget* parent, const QString& number, const QByteArray& pdf) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Falls back to the home folder when the system names no documents folder or it does not exist.
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  const QString path = ctx.dialogs().saveFile(parent, QStringLiteral("保存收据"),
                                              QDir(folder).filePath(number + QStringLiteral(".pdf")),
                                              QStringLiteral("PDF 文件 (*.pdf)"));
  // An empty path means that no file was chosen, and the save ends without a message.
  if (path.isEmpty()) return;
  if (!writeWhole(path, pdf))
    ctx.dialogs().exclamation(parent, kFailed,
                              QStringLiteral("收据无法保存到“%1”：文件夹不存在、没有写入权限或磁盘已满。请另选一个位置。")
                                  .arg(QDir::toNativeSeparators(path)));
}

}  // namespace

void printReceipt(AppContext& ctx, QWidget* parent, charges::Kind kind, const QString& number) {
  auto charge = receipts::chargeByNumber(ctx.store(), kind, number);
  // Two different outcomes: a failed read is reported as an error, while a successful read that
  // found no such charge gets its own message below.
  if (!charge) return ctx.reportError(parent, charge.error());
  if (!charge.value())
    return ctx.dialogs().exclamation(parent, kFailed, QStringLiteral("找不到收费记录“%1”，收据未生成。").arg(number));
  // An office that is not registered does not stop the receipt; its header then shows kNoIssuer.
  auto issuer = receipts::issuer(ctx.store());
  if (!issuer) return ctx.reportError(parent, issuer.error());
  const auto made = makeReceipt(kind, *charge.value(), issuer.value(), ctx.clock().today(), ctx.processValues().operatorName);
  if (const QString* refusal = std::get_if<QString>(&made)) return ctx.dialogs().exclamation(parent, kFailed, *refusal);
  QString failure;
  const std::optional<QByteArray> pdf = receiptPdf(std::get<Receipt>(made), &failure);
  if (!pdf) return ctx.dialogs().exclamation(parent, kFailed, failure);

  const int choice = ctx.dialogs().choose(
      parent, kTitle, QStringLiteral("收据 %1 已做好：在 PDF 阅读器中打开（可从中打印），还是保存为文件？").arg(number),
      {QStringLiteral("打开"), QStringLiteral("保存"), QStringLiteral("取消")});
  // The choice is the position in the list of captions above; any answer but 0 and 1 writes
  // nothing.
  if (choice == 0) openInViewer(ctx, parent, number, *pdf);
  else if (choice == 1) save(ctx, parent, number, *pdf);
}

ReceiptButton::ReceiptButton(AppContext& ctx, QTableView* feeList, GridModel* fees, QWidget* parent)
    : QPushButton(QStringLiteral("打印收据"), parent), ctx_(ctx), feeList_(feeList), fees_(fees) {
  setEnabled(false);
  // The list must have its model before the button is created, because the selection model comes
  // with it. Giving the view another model later would leave this connection on the old selection.
  connect(feeList_->selectionModel(), &QItemSelectionModel::currentChanged, this, &ReceiptButton::follow);
  // A new reading of the list clears its current row without a signal of the selection.
  connect(fees_, &QAbstractItemModel::modelReset, this, &ReceiptButton::follow);
  connect(this, &QPushButton::clicked, this, &ReceiptButton::print);
}

// Recognises the kind by the table the list currently reads; there is none before the first
// selection or for a table that holds no charges.
std::optional<charges::Kind> ReceiptButton::listedKind() const {
  const Select* shown = fees_->selection();
  if (!shown) return std::nullopt;
  for (const charges::KindDef& k : charges::kinds())
    if (k.table == shown->table().name) return k.kind;
  return std::nullopt;
}

// Gives -1 unless the current row exists and the list shows charges. Because the kind is checked
// here, print() can dereference listedKind() once it has a row.
int ReceiptButton::chosenRow() const {
  const QModelIndex current = feeList_->currentIndex();
  return current.isValid() && current.row() < fees_->rowCount() && listedKind() ? current.row() : -1;
}

void ReceiptButton::follow() { setEnabled(chosenRow() >= 0); }

// Makes the charge with this number the current row: number to record, record to row key, row key
// to row. An unknown number, or a charge that is not in the list, leaves the selection alone.
// Setting the index triggers follow(), which enables the button.
void ReceiptButton::choose(const QString& number) {
  const std::optional<charges::Kind> kind = listedKind();
  if (!kind) return;
  auto charge = receipts::chargeByNumber(ctx_.store(), *kind, number);
  if (!charge) return ctx_.reportError(this, charge.error());
  if (!charge.value()) return;
  const int row = fees_->rowOfRowKey(charge.value()->value(kRowKey).toLongLong());
  if (row < 0) return;
  const QModelIndex at = fees_->index(row, 0);
  feeList_->setCurrentIndex(at);
  feeList_->scrollTo(at);
}

void ReceiptButton::print() {
  const int row = chosenRow();
  if (row < 0) return;
  const charges::Kind kind = *listedKind();
  // Only the number is taken from the list; printReceipt() reads the charge again from the store,
  // so the receipt shows what is stored now.
  const QString number = fees_->recordAt(row).value(charges::kind(kind).key).toString().trimmed();
  if (number.isEmpty()) return;
  printReceipt(ctx_, window(), kind, number);
}

}  // namespace quorvane
