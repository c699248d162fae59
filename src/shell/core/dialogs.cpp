#include "shell/core/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

namespace quorvane {
namespace {

// The window a box belongs to: the given widget's window when it is shown, else the window
// the user works in, so the box never stands on a hidden window.
QWidget* owningWindow(QWidget* parent) {
  if (parent && parent->window()->isVisible()) return parent->window();
  if (QWidget* active = QApplication::activeWindow()) return active;
  return parent;
}

// Boxes and dialogs come up in front of every window of the program and take the focus: they
// are modal for the whole program, and once shown they are raised and activated.
int runInFront(QDialog& dialog) {
  dialog.setWindowModality(Qt::ApplicationModal);
  QTimer::singleShot(0, &dialog, [&dialog] {
    dialog.raise();
    dialog.activateWindow();
  });
  return dialog.exec();
}

void box(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
  QMessageBox b(icon, title, text, QMessageBox::Ok, owningWindow(parent));
  runInFront(b);
}

}  // namespace

void WidgetDialogs::exclamation(QWidget* p, const QString& t, const QString& s) { box(p, QMessageBox::Warning, t, s); }
void WidgetDialogs::stop(QWidget* p, const QString& t, const QString& s) { box(p, QMessageBox::Critical, t, s); }
void WidgetDialogs::information(QWidget* p, const QString& t, const QString& s) { box(p, QMessageBox::Information, t, s); }
void WidgetDialogs::error(QWidget* p, const QString& t, const QString& s) { box(p, QMessageBox::Critical, t, s); }

bool WidgetDialogs::question(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox b(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, owningWindow(parent));
  b.setDefaultButton(QMessageBox::Yes);
  return runInFront(b) == QMessageBox::Yes;
}

QString WidgetDialogs::openFile(QWidget* parent, const QString& title, const QString& filter) {
  QFileDialog dialog(owningWindow(parent), title, QString(), filter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (runInFront(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

QString WidgetDialogs::saveFile(QWidget* parent, const QString& title, const QString& filter) {
  QFileDialog dialog(owningWindow(parent), title, QString(), filter);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // "CSV文件 (*.csv)" -> "csv": the extension a bare name gets.
  const QRegularExpressionMatch suffix = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
  if (suffix.hasMatch()) dialog.setDefaultSuffix(suffix.captured(1));
  if (runInFront(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

}  // namespace quorvane
