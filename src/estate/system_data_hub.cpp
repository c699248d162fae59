/*
 * Builds a window with one button for each entry of kLists, captioned with the screen's own name,
 * and a quit button beneath them. A click hands that name to openList(), and the hub closes once
 * ctx().screens() has opened the screen.
 */
#include "estate/system_data_hub.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_context.h"

namespace quorvane {

SystemDataHub::SystemDataHub(AppContext& ctx) : ScreenWindow(ctx, screen::kSystemData.toString()) {
  auto* layout = new QVBoxLayout(this);
  auto* caption = new QLabel(QStringLiteral("现有系统数据："), this);
  layout->addWidget(caption);

  auto* lists = new QGroupBox(this);
  auto* listLayout = new QVBoxLayout(lists);
  for (QStringView name : kLists) {
    // The click handler captures this QString by value, because it runs long after the loop
    // variable is gone.
    const QString screen = name.toString();
    auto* b = new QPushButton(screen, lists);
    b->setMinimumWidth(220);
    connect(b, &QAbstractButton::clicked, this, [this, screen] { openList(screen); });
    listLayout->addWidget(b);
  }
  layout->addWidget(lists);

  auto* quit = new QPushButton(QStringLiteral("退出系统数据设定"), this);
  connect(quit, &QAbstractButton::clicked, this, &QWidget::close);
  layout->addSpacing(8);
  layout->addWidget(quit);
}

void SystemDataHub::openList(const QString& screen) {
  // Opened first, so that a screen that cannot open (its failure is told) leaves the hub at hand.
  if (ctx().screens().open(screen)) close();
}

QUORVANE_SCREEN(screen::kSystemData, SystemDataHub);

}  // namespace quorvane
