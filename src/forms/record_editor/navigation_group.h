#pragma once
// The navigation group: first / previous / next / last over a record cursor, with the boxes
// at both ends and the enabling of its four buttons.
#include <QGroupBox>
#include <QPointer>

#include "forms/record_editor/record_cursor.h"

class QPushButton;

namespace quorvane {

class AppContext;
class RecordCursor;
struct StoreError;

class NavigationGroup : public QGroupBox {
  Q_OBJECT
 public:
  enum class Captions { Words, Symbols };  // "第一个" ... or "|<" ...
  struct Options {
    Captions captions = Captions::Words;
    bool boxAtFirst = true;  // "已是第一个记录" when moving before the first record
  };
  NavigationGroup(AppContext& ctx, Options options, QWidget* parent = nullptr);

  // The cursor the buttons move (a table or a selection); may change while the screen runs.
  void setCursor(RecordCursor* cursor) { cursor_ = cursor; }
  RecordCursor* cursor() const { return cursor_; }

  void first();
  void previous();
  void next();
  void last();
  void enableAll();
  // While held, a step moves nothing: the four buttons go off, and "previous" and "next" show
  // their end boxes all the same (the staff screen after a search that found nothing).
  void setHeld(bool held) { held_ = held; }
  bool isHeld() const { return held_; }

  QPushButton* firstButton() const { return buttons_[0]; }
  QPushButton* previousButton() const { return buttons_[1]; }
  QPushButton* nextButton() const { return buttons_[2]; }
  QPushButton* lastButton() const { return buttons_[3]; }

 signals:
  // A step was taken (the current record may be the same): the record is to be shown.
  void stepped();
  // A step while held (nothing moved).
  void heldStep();
  // "Next" with nothing current: the table or selection was empty or had gone.
  void endWithoutRecord();

 private:
  void setEnds(bool startSide, bool endSide);
  void holdStep(const QString& title = {}, const QString& text = {});
  void fail(const StoreError& error);

  AppContext& ctx_;
  Options options_;
  QPointer<RecordCursor> cursor_;
  QPushButton* buttons_[4];
  bool held_ = false;
};

}  // namespace quorvane
