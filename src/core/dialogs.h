#pragma once
// Every message box and file dialog of the program goes through this interface, so screens
// never call QMessageBox directly and tests can record and answer every box.
#include <QString>
#include <QStringList>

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
  // A question box with buttons of these captions: the index of the button pressed. The first
  // is the default; the last is also what Escape and the close box press.
  virtual int choose(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons) = 0;
  // The path chosen in a save-file dialog that proposes this path (folder and name; "" proposes
  // nothing), with named filters ("CSV文件 (*.csv)"), or "". A name typed without an extension
  // gets the proposed name's one, else the filter's first; replacing a file is asked in the dialog.
  virtual QString saveFile(QWidget* parent, const QString& title, const QString& proposed, const QString& filter) = 0;
  // Shows a file in the system's viewer for its kind (a PDF viewer for a PDF file); false when
  // none could be started.
  virtual bool showFile(QWidget* parent, const QString& path) = 0;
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
  int choose(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons) override;
  QString saveFile(QWidget* parent, const QString& title, const QString& proposed, const QString& filter) override;
  bool showFile(QWidget* parent, const QString& path) override;
};

}  // namespace quorvane
