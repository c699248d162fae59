/*
 * Turns clicks on four buttons into steps of a record cursor and enables the buttons by what each
 * step returned. A step checks the held state first, then the cursor; a store failure is reported
 * and leaves the buttons as they were. The stepped signal goes out before any end box opens, so a
 * directly connected screen already shows the record behind it.
 */
#include "forms/record_editor/navigation_group.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "forms/record_editor/record_cursor.h"
#include "core/app_context.h"

namespace quorvane {

NavigationGroup::NavigationGroup(AppContext& ctx, Options options, QWidget* parent)
    : QGroupBox(parent), ctx_(ctx), options_(options) {
  // The order is fixed: setEnds() and the connections below take 0 and 1 as the start side, 2 and
  // 3 as the end side.
  const QStringList captions = options.captions == Captions::Words
                                   ? QStringList{QStringLiteral("第一个"), QStringLiteral("上一个"), QStringLiteral("下一个"),
                                                 QStringLiteral("最后一个")}
                                   : QStringList{QStringLiteral("|<"), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral(">|")};
  auto* layout = new QHBoxLayout(this);
  for (int i = 0; i < 4; ++i) {
    buttons_[i] = new QPushButton(captions[i], this);
    buttons_[i]->setAutoDefault(false);
    layout->addWidget(buttons_[i]);
  }
  connect(buttons_[0], &QPushButton::clicked, this, &NavigationGroup::first);
  connect(buttons_[1], &QPushButton::clicked, this, &NavigationGroup::previous);
  connect(buttons_[2], &QPushButton::clicked, this, &NavigationGroup::next);
  connect(buttons_[3], &QPushButton::clicked, this, &NavigationGroup::last);
}

void NavigationGroup::enableAll() { setEnds(true, true); }

void NavigationGroup::setEnds(bool startSide, bool endSide) {
  buttons_[0]->setEnabled(startSide);
  buttons_[1]->setEnabled(startSide);
  buttons_[2]->setEnabled(endSide);
  buttons_[3]->setEnabled(endSide);
}

void NavigationGroup::fail(const StoreError& error) { ctx_.reportError(window(), error); }

namespace {
const QString kFirstTitle = QStringLiteral("信息窗口"), kFirstText = QStringLiteral("已是第一个记录");
const QString kLastTitle = QStringLiteral("管理窗口"), kLastText = QStringLiteral("已经是最后一条记录");
}  // namespace

void NavigationGroup::holdStep(const QString& title, const QString& text) {
  setEnds(false, false);
  emit heldStep();
  if (!text.isEmpty()) ctx_.dialogs().exclamation(window(), title, text);
}

void NavigationGroup::first() {
  if (held_) return holdStep();
  // The QPointer is null until a cursor is set and again once that cursor is destroyed; the click
  // then does nothing.
  if (!cursor_) return;
  if (auto r = cursor_->first(); !r) return fail(r.error());
  // An empty selection is no failure: the cursor's false is not looked at, so the end side stays
  // on and stepped goes out with nothing current.
  setEnds(false, true);
  emit stepped();
}

void NavigationGroup::last() {
  if (held_) return holdStep();
  if (!cursor_) return;
  if (auto r = cursor_->last(); !r) return fail(r.error());
  setEnds(true, false);
  emit stepped();
}

void NavigationGroup::previous() {
  if (held_) return holdStep(kFirstTitle, kFirstText);
  if (!cursor_) return;
  auto step = cursor_->previous();
  if (!step) return fail(step.error());
  emit stepped();
  // Reaching the first record still counts as moved: from record 2 the step shows record 1 with
  // all four buttons on, and only another press gives AtStart.
  if (step.value() != RecordCursor::Step::AtStart) {
    setEnds(true, true);
    return;
  }
  // Without the box the first and previous buttons stay as they were.
  if (!options_.boxAtFirst) {
    buttons_[2]->setEnabled(true);
    buttons_[3]->setEnabled(true);
    return;
  }
  ctx_.dialogs().exclamation(window(), kFirstTitle, kFirstText);
  setEnds(false, true);
}

void NavigationGroup::next() {
  if (held_) return holdStep(kLastTitle, kLastText);
  if (!cursor_) return;
  const QString& title = kLastTitle;
  const QString& text = kLastText;
  // Tested before stepping, because the cursor's own next() would go to the first record when
  // nothing is current.
  if (!cursor_->hasCurrent()) {
    // Nothing current (an empty table or selection): the last record, if any, is shown.
    if (auto r = cursor_->last(); !r) return fail(r.error());
    emit stepped();
    ctx_.dialogs().exclamation(window(), title, text);
    setEnds(false, false);
    emit endWithoutRecord();
    return;
  }
  auto step = cursor_->next();
  if (!step) return fail(step.error());
  emit stepped();
  if (step.value() == RecordCursor::Step::AtEnd) {
    ctx_.dialogs().exclamation(window(), title, text);
    setEnds(true, false);
  } else {
    setEnds(true, true);
  }
}

}  // namespace quorvane
