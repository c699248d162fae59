#include "estate/estate_generation.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "data/store.h"
#include "forms/common/record_window.h"
#include "shell/core/app_context.h"

namespace quorvane {

StoreResult<int> generateEstates(Store& store, const QString& emptyImage, int first, int last) {
  QVector<Record> estates;
  if (last >= first) estates.reserve(last - first + 1);
  const QString number = QStringLiteral("小区编号"), picture = QStringLiteral("照片");
  // Every other field takes its empty value: empty texts, zero figures, blank dates.
  for (int i = first; i <= last; ++i) estates.push_back({{number, QString::number(i)}, {picture, emptyImage}});
  return store.insertMissing(QStringLiteral("tabxqinfo"), estates);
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
