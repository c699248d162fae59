/*
 * Builds the About box once in its constructor, as one centred column of title, version, maker's
 * lines and an OK button, and registers it as the kAbout screen.
 */
#include "shell/about_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_context.h"
#include "core/screen_names.h"

namespace quorvane {

AboutBox::AboutBox(AppContext& ctx) : ScreenWindow(ctx, QStringLiteral("关于Quorvane"), WindowButtons::Close) {
  auto* title = new QLabel(QStringLiteral("Quorvane"), this);
  QFont big = title->font();
  // Doubled from the label's own size, so 9 points become 18 and the title keeps pace with the
  // font set for the program.
  big.setPointSizeF(big.pointSizeF() * 2);
  big.setBold(true);
  title->setFont(big);
  auto* version = new QLabel(QStringLiteral("版本号：v3.0"), this);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(28, 20, 28, 16);
  outer->addWidget(title, 0, Qt::AlignHCenter);
  outer->addWidget(version, 0, Qt::AlignHCenter);
  outer->addSpacing(12);
  for (const QString& line : {QStringLiteral("住宅小区物业管理系统"), QStringLiteral("开发：Quorvane 开发组"),
                              QStringLiteral("版权所有 © 2026 Quorvane 开发组")})
    outer->addWidget(new QLabel(line, this), 0, Qt::AlignHCenter);
  outer->addSpacing(12);

  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  // As the default button it also answers Enter.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QWidget::close);
  outer->addWidget(ok, 0, Qt::AlignHCenter);
  // The window takes its layout's size hint and can't be resized by the user.
  outer->setSizeConstraint(QLayout::SetFixedSize);
}

QUORVANE_SCREEN(screen::kAbout, AboutBox);

}  // namespace quorvane
