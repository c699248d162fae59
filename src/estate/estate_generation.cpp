#include "estate/estate_generation.h"

#include <sqlite3.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

#include "data/store.h"
#include "forms/common/record_window.h"
#include "shell/core/app_context.h"

namespace quorvane {

StoreResult<int> generateEstates(Store& store, const QString& emptyImage, int first, int last) {
  // A bulk write straight through the C API on the store's own handle, inside the store's
  // transaction. Every field the statement leaves out takes the empty value the table gives it
  // (empty texts, zero figures, blank dates); a number already present is passed over by the
  // key's unique index and its record left as it is.
  auto tx = store.transaction(Database::Main);
  if (!tx) return tx.error();
  sqlite3* h = store.handle(Database::Main);
  sqlite3_stmt* st = nullptr;
  const char* sql = "INSERT INTO tabxqinfo (小区编号, 照片) VALUES (?, ?) ON CONFLICT(小区编号) DO NOTHING";
  if (int rc = sqlite3_prepare_v2(h, sql, -1, &st, nullptr); rc != SQLITE_OK)
    return StoreError::fromSqlite(rc, QString::fromUtf8(sqlite3_errmsg(h)));
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(st, sqlite3_finalize);
  const QByteArray picture = emptyImage.toUtf8();
  sqlite3_bind_text(st, 2, picture.constData(), int(picture.size()), SQLITE_STATIC);
  int inserted = 0;
  for (int i = first; i <= last; ++i) {
    const QByteArray number = QByteArray::number(i);
    sqlite3_bind_text(st, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
    if (int rc = sqlite3_step(st); rc != SQLITE_DONE) return StoreError::fromSqlite(rc, QString::fromUtf8(sqlite3_errmsg(h)));
    inserted += sqlite3_changes(h);
    sqlite3_reset(st);
  }
  statement.reset();
  if (auto c = tx.value().commit(); !c) return c.error();
  return inserted;
}

EstateGeneration::EstateGeneration(AppContext& ctx)
    : QWidget(ctx.screens().owner(), screenWindowFlags(WindowButtons::CloseAndMinimise)), ctx_(ctx) {
  setWindowTitle(QStringLiteral("小区信息生成"));
  auto spinner = [this](int value) {
    auto* s = new QSpinBox(this);
    s->setRange(1, 99999);
    s->setSingleStep(1);
    s->setValue(value);
    return s;
  };
  from_ = spinner(1);
  to_ = spinner(4);

  auto* frame = new QGroupBox(QStringLiteral("选择生成区域数量："), this);
  auto* row = new QHBoxLayout(frame);
  auto* fromLabel = new QLabel(QStringLiteral("小区编号："), frame);
  fromLabel->setBuddy(from_);
  auto* toLabel = new QLabel(QStringLiteral("至"), frame);
  toLabel->setBuddy(to_);
  row->addWidget(fromLabel);
  row->addWidget(from_);
  row->addWidget(toLabel);
  row->addWidget(to_);

  auto* start = new QPushButton(QStringLiteral("开始生成"), this);
  auto* back = new QPushButton(QStringLiteral("返回主系统"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(start);
  buttons->addWidget(back);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addLayout(buttons);

  connect(start, &QPushButton::clicked, this, &EstateGeneration::generate);
  connect(back, &QPushButton::clicked, this, &QWidget::close);
  adjustSize();
  centreOver(this, parentWidget());
}

void EstateGeneration::generate() {
  const int first = from_->value(), last = to_->value();
  const QString title = QStringLiteral("小区信息生成");
  if (!ctx_.dialogs().question(this, title, QStringLiteral("确认生成编号为 %1至 %2的小区信息吗？").arg(first).arg(last))) {
    from_->setFocus();
    return;
  }
  if (auto r = generateEstates(ctx_.store(), ctx_.imagePath(QStringLiteral("emptyimage.bmp")), first, last); !r) {
    ctx_.reportError(this, r.error());  // nothing was inserted; the screen stays open
    return;
  }
  ctx_.dialogs().exclamation(this, title, QStringLiteral("数据保存成功！"));
  AppContext& ctx = ctx_;
  close();
  ctx.screens().open(QStringLiteral("小区信息登记"));
}

QUORVANE_SCREEN("小区信息生成", EstateGeneration);

}  // namespace quorvane
