#include "core/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>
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

int WidgetDialogs::choose(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons) {
  QMessageBox b(QMessageBox::Question, title, text, QMessageBox::NoButton, owningWindow(parent));
  QList<QAbstractButton*> added;
  for (int i = 0; i < buttons.size(); ++i)
    added << b.addButton(buttons[i], i == buttons.size() - 1 ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
  if (added.isEmpty()) return -1;
  b.setDefaultButton(static_cast<QPushButton*>(added.first()));
  b.setEscapeButton(added.last());
  runInFront(b);
  const int pressed = static_cast<int>(added.indexOf(b.clickedButton()));
  return pressed >= 0 ? pressed : static_cast<int>(added.size()) - 1;
}

QString WidgetDialogs::saveFile(QWidget* parent, const QString& title, const QString& proposed, const QString& filter) {
  QFileDialog dialog(owningWindow(parent), title, proposed.isEmpty() ? QString() : QFileInfo(proposed).path(), filter);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // "CSV文件 (*.csv)" -> "csv": the extension a bare name gets when the proposal has none.
  QString suffix = QFileInfo(proposed).suffix();
  if (suffix.isEmpty()) suffix = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter).captured(1);
  if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
  if (!proposed.isEmpty()) dialog.selectFile(QFileInfo(proposed).fileName());
  if (runInFront(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

bool WidgetDialogs::showFile(QWidget*, const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

}  // namespace quorvane
