#pragma once
// A running program's context for benchmarks that drive a screen. Its dialogs never block: every
// question is answered Yes and every box is recorded, so a benchmark can tell that the operation
// it timed went through without a message (a box it did not expect means the operation failed).
#include <QStringList>
#include <memory>

#include "core/app_context.h"

namespace quorvane::bench {

class BenchDialogs : public Dialogs {
 public:
  void exclamation(QWidget*, const QString& title, const QString& text) override { take(title, text); }
  bool question(QWidget*, const QString& title, const QString& text) override {
    questions_ << title + QStringLiteral(": ") + text;
    return true;
  }
  void stop(QWidget*, const QString& title, const QString& text) override { take(title, text); }
  void information(QWidget*, const QString& title, const QString& text) override { take(title, text); }
  void error(QWidget*, const QString& title, const QString& text) override { take(title, text); }
  QString openFile(QWidget*, const QString& title, const QString&) override {
    take(title, QStringLiteral("(file dialog)"));
    return {};
  }
  // A save-file dialog answers with the path set by answerSaveFile ("" = cancelled).
  QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return savePath_; }
  // A choice box is unexpected in a benchmark: recorded, answered with its last button.
  int choose(QWidget*, const QString& title, const QString& text, const QStringList& buttons) override {
    take(title, text);
    return static_cast<int>(buttons.size()) - 1;
  }
  bool showFile(QWidget*, const QString& path) override {
    take(QStringLiteral("(viewer)"), path);
    return false;
  }
  void answerSaveFile(const QString& path) { savePath_ = path; }

  // Boxes other than questions since the last clear(), as "title: text".
  const QStringList& boxes() const { return boxes_; }
  const QStringList& questions() const { return questions_; }
  void clear() {
    boxes_.clear();
    questions_.clear();
  }

 private:
  void take(const QString& title, const QString& text) { boxes_ << title + QStringLiteral(": ") + text; }
  QStringList boxes_, questions_;
  QString savePath_;
};

// The context over the program folder (its database/ made if missing) and its store.
std::unique_ptr<AppContext> benchContext(const QString& programFolder);
std::unique_ptr<AppContext> benchContext(const QString& programFolder, std::shared_ptr<Store> store);
// The recording dialogs of a context made by benchContext.
BenchDialogs& dialogsOf(AppContext& ctx);

}  // namespace quorvane::bench
