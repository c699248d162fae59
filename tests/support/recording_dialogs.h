#pragma once
// The tests' dialogs service: records every box and answers from a script. A box nobody
// expected, or one that differs from what was expected, fails the test.
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "shell/core/dialogs.h"

namespace quorvane::test {

enum class Box { Exclamation, Question, Stop, Information, Error, OpenFile, SaveFile };
const char* boxName(Box kind);

struct ShownBox {
  Box kind;
  QString title;
  QString text;
};

class RecordingDialogs : public Dialogs {
 public:
  ~RecordingDialogs() override;
  // The next box must be of this kind, title and text; a question is answered Yes or No.
  // An empty title or text matches any.
  RecordingDialogs& expect(Box kind, const QString& title, const QString& text, bool yes = true);
  // The next open-file dialog answers with this path ("" = cancelled).
  RecordingDialogs& expectOpenFile(const QString& path);
  // The next save-file dialog answers with this path ("" = cancelled).
  RecordingDialogs& expectSaveFile(const QString& path);
  // True when every expected box has been shown.
  bool allShown() const { return expected_.empty(); }
  const std::vector<ShownBox>& shown() const { return shown_; }
  void clearShown() { shown_.clear(); }

  void exclamation(QWidget*, const QString& title, const QString& text) override { take(Box::Exclamation, title, text); }
  bool question(QWidget*, const QString& title, const QString& text) override { return take(Box::Question, title, text); }
  void stop(QWidget*, const QString& title, const QString& text) override { take(Box::Stop, title, text); }
  void information(QWidget*, const QString& title, const QString& text) override { take(Box::Information, title, text); }
  void error(QWidget*, const QString& title, const QString& text) override { take(Box::Error, title, text); }
  QString openFile(QWidget*, const QString& title, const QString& filter) override;
  QString saveFile(QWidget*, const QString& title, const QString& filter) override;

 private:
  struct Expected {
    Box kind;
    QString title, text;
    bool yes;
    QString path;
  };
  bool take(Box kind, const QString& title, const QString& text);
  std::deque<Expected> expected_;
  std::vector<ShownBox> shown_;
};

}  // namespace quorvane::test
