/*
 * Shows the main window's working area: a fixed panel with department buttons and a screen list,
 * over a stretched background picture. A department button fills the list, and a name chosen there
 * opens its screen. Pictures come from the title button directly or from the process-wide values,
 * which a timer polls; both ways end in setBackground(), and paintEvent() draws the result.
 */
#include "shell/desktop.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "forms/inputs/picture_box.h"
#include "shell/background_picture.h"
#include "core/app_context.h"
#include "shell/departments.h"
#include "shell/screen_list.h"
#include "shell/screen_opening.h"

namespace quorvane {

Desktop::Desktop(AppContext& ctx, std::function<void()> quit, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName(QStringLiteral("fdesktop"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  // Has to come before the list is filled below, because makePanel() creates list_.
  layout->addWidget(makePanel(quit), 0, Qt::AlignLeft);
  layout->addStretch();

  // Opening: the first department's (经营部) names, usable only with its right.
  const Department& first = departments().front();
  list_->fill(first.screens, QIcon(ctx_.imagePath(listIconFile(first.listIcon))));
  // The first department is shown without a button press, so its right must be checked here;
  // showDepartment() can rely on the disabled buttons instead.
  list_->setUsable(ctx_.processValues().rights.allow(first.right));

  setBackground(ctx_.imagePath(QStringLiteral("mainbg.jpg")));
  // Has to follow the default picture, which would otherwise replace the chosen one.
  applyChosenPicture();  // a picture chosen before the login shows at once
  pictureTimer_.setInterval(10);
  connect(&pictureTimer_, &QTimer::timeout, this, &Desktop::applyChosenPicture);
  pictureTimer_.start();
}

// Builds the panel and sets list_. The rights are read once here, so a later change to them
// doesn't enable or disable the buttons of a desktop that already exists.
QWidget* Desktop::makePanel(const std::function<void()>& quit) {
  // The panel stays where it is and as large as it is: it is part of the main window.
  auto* panel = new QGroupBox(QStringLiteral("Quorvane"), this);
  panel->setAccessibleName(QStringLiteral("Quorvane"));
  panel->setAutoFillBackground(true);
  panel->setFixedWidth(300);

  auto* title = new QToolButton(panel);
  const QPixmap titlePicture(ctx_.imagePath(QStringLiteral("title.bmp")));
  title->setIcon(titlePicture);
  title->setIconSize(titlePicture.size());
  title->setAutoRaise(true);
  title->setToolTip(QStringLiteral("单击可以更换主界面背景图片"));
  title->setAccessibleName(title->toolTip());
  connect(title, &QToolButton::clicked, this, &Desktop::chooseFromTitle);

  auto* grid = new QGridLayout;
  grid->setSpacing(4);
  const Rights& rights = ctx_.processValues().rights;
  int cell = 0;
  for (const Department& dept : departments()) {
    QToolButton* b = makeButton(dept.caption, dept.iconFile);
    b->setEnabled(rights.allow(dept.right));
    // Capturing dept by reference is sound only because departments() returns a static table that
    // outlives this widget.
    connect(b, &QToolButton::clicked, this, [this, &dept] { showDepartment(dept); });
    // Three buttons to a row: cell 4 lands in row 1, column 1. The eight departments fill cells 0
    // to 7, which leaves row 2, column 2 for "退出".
    grid->addWidget(b, cell / 3, cell % 3);
    ++cell;
  }
  QToolButton* exit = makeButton(QStringLiteral("退出"), kQuitIconFile);
  // Copies quit, since the reference points to the constructor's parameter, which is gone by the
  // time the button is clicked.
  connect(exit, &QToolButton::clicked, this, [quit] { quit(); });
  grid->addWidget(exit, cell / 3, cell % 3);

  list_ = new ScreenList(panel);
  list_->setMinimumHeight(200);
  connect(list_, &ScreenList::chosen, this, [this](const QString& name) { openScreen(ctx_, name); });
  connect(list_, &ScreenList::refused, this,
          [this] { ctx_.dialogs().stop(this, QStringLiteral("系统提示"), QStringLiteral("此功能不可用！")); });

  auto* v = new QVBoxLayout(panel);
  v->addWidget(title, 0, Qt::AlignHCenter);
  v->addLayout(grid);
  v->addWidget(list_, 1);
  return panel;
}

QToolButton* Desktop::makeButton(const QString& caption, const QString& iconFile) {
  auto* b = new QToolButton(this);
  b->setText(caption);
  b->setToolTip(caption);
  b->setIcon(QIcon(ctx_.imagePath(iconFile)));
  b->setIconSize(QSize(32, 32));
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  b->setMinimumHeight(58);
  return b;
}

void Desktop::showDepartment(const Department& dept) {
  list_->fill(dept.screens, QIcon(ctx_.imagePath(listIconFile(dept.listIcon))));
  // Only a department the operator holds could be pressed, so its screens may be opened.
  list_->setUsable(true);
  list_->setEnabled(true);
}

// Applies the picture at once and leaves ppath and rpicture alone, so a choice still waiting there
// is applied by the next tick.
void Desktop::chooseFromTitle() {
  const QString path = ctx_.dialogs().openFile(this, QStringLiteral("更换主界面背景图片"), pictureFilter());
  if (!path.isEmpty()) setBackground(path);
}

void Desktop::applyChosenPicture() {
  ProcessValues& s = ctx_.processValues();
  // Ordinary ticks end here. With the flag set but no path yet, the flag stays set and the picture
  // is applied once a path arrives.
  if (!s.rpicture || s.ppath.isEmpty()) return;
  // Cleared before reading, so that a file that cannot be read is reported once.
  s.rpicture = false;
  // An unreadable file opens an error box whose event loop keeps the timer running; with the flag
  // already cleared, those ticks return at once.
  setBackground(s.ppath);
}

void Desktop::setBackground(const QString& path) {
  const QPixmap picture = readPicture(ctx_, this, path);
  // After a failed read the previous picture and its path stay in place.
  if (picture.isNull()) return;
  background_ = picture;
  backgroundPath_ = path;
  // Drops the scaled copy. A null pixmap has size 0 x 0, so the next paint scales the new picture
  // even though the widget's size hasn't changed.
  stretched_ = QPixmap();
  update();
}

void Desktop::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Until a picture has been read, the area shows the plain window colour.
  if (background_.isNull()) {
    p.fillRect(rect(), palette().window());
    return;
  }
  // Stretched to fill the area; scaled once per size, not on every repaint.
  if (stretched_.size() != size()) stretched_ = background_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  p.drawPixmap(0, 0, stretched_);
}

}  // namespace quorvane
