#include "shell/core/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace quorvane {
namespace {
void box(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
  QMessageBox b(icon, title, text, QMessageBox::Ok, parent);
  b.exec();
}
}  // namespace

void WidgetDialogs::exclamation(QWidget* p, const QString& t, const QString& s) { box(p, QMessageBox::Warning, t, s); }
void WidgetDialogs::stop(QWidget* p, const QString& t, const QString& s) { box(p, QMessageBox::Critical, t, s); }
void WidgetDialogs::information(QWidget* p, const QString& t, const QString& s) { box(p, QMessageBox::Information, t, s); }
void WidgetDialogs::error(QWidget* p, const QString& t, const QString& s) { box(p, QMessageBox::Critical, t, s); }

bool WidgetDialogs::question(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox b(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
  b.setDefaultButton(QMessageBox::Yes);
  return b.exec() == QMessageBox::Yes;
}

QString WidgetDialogs::openFile(QWidget* parent, const QString& title, const QString& filter) {
  return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

}  // namespace quorvane
