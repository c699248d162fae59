/*
 * Lets an operator pick a name and type a password, then fills the shared login state that the
 * desktop is opened with. The constructor wires the signals before it loads the list, so selecting
 * the first row already fills the name. A login attempt ends in one of three ways: a store error
 * is reported and the screen stays, a mismatch is counted and may close the screen, and a match
 * writes the rights and announces the login. The failure count is kept in the process values, not
 * in the widget.
 */
#include "shell/login_screen.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/inputs/focus.h"
#include "core/app_context.h"
#include "registers/operators.h"
#include "shell/operator_login.h"

namespace quorvane {
namespace {
const QString kTitle = QStringLiteral("系统登录");
constexpr int kMaxAttempts = 3;
}  // namespace

LoginScreen::LoginScreen(AppContext& ctx, QWidget* owner) : QWidget(owner, Qt::Dialog), ctx_(ctx) {
  setWindowTitle(kTitle);
  // A window that belongs to the main window: the window manager keeps it above it, whatever
  // the user does in the main window before the login (a menu, "背景设置").
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint);

  auto* picture = new QLabel(this);
  picture->setPixmap(QPixmap(ctx.imagePath(QStringLiteral("admin.bmp"))));
  picture->setAlignment(Qt::AlignCenter);

  auto* listCaption = new QLabel(QStringLiteral("在下面选择用来登陆的身份："), this);
  operators_ = new QListWidget(this);
  operators_->setViewMode(QListView::IconMode);
  operators_->setIconSize(QSize(48, 48));
  operators_->setGridSize(QSize(92, 84));
  operators_->setMovement(QListView::Static);
  operators_->setResizeMode(QListView::Adjust);
  operators_->setWordWrap(true);
  operators_->setMinimumHeight(190);
  listCaption->setBuddy(operators_);
  operators_->setAccessibleName(QStringLiteral("在下面选择用来登陆的身份："));

  name_ = new QLineEdit(this);
  name_->setReadOnly(true);  // filled only from the operator list
  name_->setFocusPolicy(Qt::ClickFocus);
  password_ = new QLineEdit(this);
  password_->setEchoMode(QLineEdit::Password);
  password_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));  // "*"

  auto* form = new QFormLayout;
  auto* nameLabel = new QLabel(QStringLiteral("操作员："), this);
  auto* passwordLabel = new QLabel(QStringLiteral("密码："), this);
  nameLabel->setBuddy(name_);
  passwordLabel->setBuddy(password_);
  form->addRow(nameLabel, name_);
  form->addRow(passwordLabel, password_);

  auto* login = new QPushButton(QStringLiteral("登 陆"), this);
  auto* cancel = new QPushButton(QStringLiteral("取 消"), this);
  login->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(login);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 12);
  layout->addWidget(picture);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(14, 6, 14, 0);
  body->addWidget(listCaption);
  body->addWidget(operators_);
  body->addLayout(form);
  body->addLayout(buttons);
  layout->addLayout(body);
  // The window keeps the size its contents ask for, so the user cannot stretch it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setTabOrder(operators_, password_);
  setTabOrder(password_, login);
  setTabOrder(login, cancel);

  // Covers moves made with the arrow keys and the first selection by code. The item is null when
  // the list loses its current item; the name then stays as it was.
  connect(operators_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item) name_->setText(item->text());
  });
  // Clicking the item that is already current changes no selection, so the click needs its own
  // connection to bring the focus to the password.
  connect(operators_, &QListWidget::itemClicked, this, &LoginScreen::choose);
  connect(operators_, &QListWidget::itemActivated, this, &LoginScreen::choose);
  connect(login, &QPushButton::clicked, this, &LoginScreen::logIn);
  connect(cancel, &QPushButton::clicked, this, &LoginScreen::cancel);

  // Each new login screen starts counting from zero.
  ctx_.processValues().passwordFailures = 0;
  fillOperatorList();
  giveFocus(password_);
}

void LoginScreen::fillOperatorList() {
  auto listed = operators::listed(ctx_.store());
  if (!listed) {
    // After a read error the list and the name stay empty, but the screen still opens.
    ctx_.reportError(this, listed.error());
    return;
  }
  // The level picks the picture: level 2 loads level2.ico. Giving the list as parent adds the item
  // and hands over its ownership.
  for (const operators::Listed& op : listed.value())
    new QListWidgetItem(QIcon(ctx_.imagePath(QStringLiteral("level%1.ico").arg(op.level))), op.name, operators_);
  operators_->setCurrentRow(0);  // the system administrator's place
  password_->clear();
}

void LoginScreen::choose(QListWidgetItem* item) {
  name_->setText(item->text());
  giveFocus(password_);
}

void LoginScreen::logIn() {
  ProcessValues& shared = ctx_.processValues();
  // Whatever happens below, the login leaves text comparison at prefix.
  struct PrefixOnExit {
    ProcessValues& s;
    ~PrefixOnExit() { s.compareMode = CompareMode::Prefix; }
  } prefix{shared};

  // When this yields true, the name and password are not looked at and the login gets all rights.
  auto empty = operators::none(ctx_.store());
  if (!empty) return ctx_.reportError(this, empty.error());
  if (empty.value()) {
    logInFirstStart(shared);
  } else {
    auto op = checkLogin(ctx_.store(), name_->text(), password_->text());
    // A store error is not a wrong password, so it does not raise the failure count.
    if (!op) return ctx_.reportError(this, op.error());
    if (!op.value()) return failedAttempt();
    logInAs(shared, *op.value(), name_->text());
  }
  password_->clear();  // the typed password does not outlive the login
  // The login state must be complete before this signal, since directly connected receivers run
  // before the screen closes.
  emit loggedIn();
  close();
}

void LoginScreen::failedAttempt() {
  int& failures = ctx_.processValues().passwordFailures;
  ++failures;
  // Yes keeps the screen open for another try; No closes it after a last message.
  if (ctx_.dialogs().question(this, kTitle, QStringLiteral("密码错误，请重新输入！"))) {
    password_->clear();
    giveFocus(password_);
  } else {
    ctx_.dialogs().exclamation(this, kTitle, QStringLiteral("不要乱来！"));
    close();
  }
  // With the limit of 3, failures 1 and 2 leave the screen open after Yes, while the third closes
  // it whatever the answer.
  if (failures >= kMaxAttempts) close();
}

void LoginScreen::cancel() {
  // Only asks for the end of the program; the screen does not close itself here, and No leaves
  // everything as it was.
  if (ctx_.dialogs().question(this, kTitle, QStringLiteral("真的想要退出吗？"))) emit quitRequested();
}

}  // namespace quorvane
