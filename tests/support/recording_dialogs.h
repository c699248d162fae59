#pragma once
// The tests' dialogs service: records every box and answers from a script. A box nobody
// expected, or one that differs from what was expected, fails the test.
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "core/dialogs.h"

namespace quorvane::test {

enum class Box { Exclamation, Question, Stop, Information, Error, OpenFile, Choice, SaveFile, ShowFile };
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
  // The next box must be a choice of this title and text; it is answered with the button of this
  // caption.
  RecordingDialogs& expectChoice(const QString& title, const QString& text, const QString& answer);
  // The next save-file dialog answers with this path ("" = cancelled); the path it proposed is
  // kept as the shown box's text.
  RecordingDialogs& expectSaveFile(const QString& path);
  // The next file shown in the system's viewer is taken (opened = true) or not; its path is kept
  // as the shown box's text.
  RecordingDialogs& expectShowFile(bool opened = true);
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
  int choose(QWidget*, const QString& title, const QString& text, const QStringList& buttons) override;
  QString saveFile(QWidget*, const QString& title, const QString& proposed, const QString& filter) override;
  bool showFile(QWidget*, const QString& path) override;

 private:
  struct Expected {
    Box kind;
    QString title, text;
    bool yes;
    QString path;
  };
  bool take(Box kind, const QString& title, const QString& text);
  // The next expectation when it is of this kind (recording the box either way); null otherwise.
  std::optional<Expected> takeOf(Box kind, const QString& title, const QString& text);
  std::deque<Expected> expected_;
  std::vector<ShownBox> shown_;
};

}  // namespace quorvane::test
