#pragma once
// Every message box and file dialog of the program goes through this interface, so screens
// never call QMessageBox directly and tests can record and answer every box.
#include <QString>

class QWidget;

namespace quorvane {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // OK box with the exclamation icon.
  virtual void exclamation(QWidget* parent, const QString& title, const QString& text) = 0;
  // Yes/No box with the question icon; true for Yes.
  virtual bool question(QWidget* parent, const QString& title, const QString& text) = 0;
  // OK box with the stop icon.
  virtual void stop(QWidget* parent, const QString& title, const QString& text) = 0;
  // OK box with the information icon.
  virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
  // A failure of the program or the store (critical icon).
  virtual void error(QWidget* parent, const QString& title, const QString& text) = 0;
  // The path chosen in an open-file dialog with named filters ("图片文件 (*.bmp *.jpg)"), or "".
  virtual QString openFile(QWidget* parent, const QString& title, const QString& filter) = 0;
  // The path chosen in a save-file dialog with named filters ("CSV文件 (*.csv)"), or "". A name
  // typed without an extension gets the filter's first one; replacing an existing file is
  // asked in the dialog itself.
  virtual QString saveFile(QWidget* parent, const QString& title, const QString& filter) = 0;
};

// The program's own implementation: QMessageBox and QFileDialog.
class WidgetDialogs : public Dialogs {
 public:
  void exclamation(QWidget* parent, const QString& title, const QString& text) override;
  bool question(QWidget* parent, const QString& title, const QString& text) override;
  void stop(QWidget* parent, const QString& title, const QString& text) override;
  void information(QWidget* parent, const QString& title, const QString& text) override;
  void error(QWidget* parent, const QString& title, const QString& text) override;
  QString openFile(QWidget* parent, const QString& title, const QString& filter) override;
  QString saveFile(QWidget* parent, const QString& title, const QString& filter) override;
};

}  // namespace quorvane
