#include "residents/member_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "registers/members.h"
#include "shell/core/app_context.h"

namespace quorvane {
namespace {

using namespace members;

}  // namespace

MemberWindow::MemberWindow(AppContext& ctx, QWidget* owner)
    : ScreenWindow(ctx, QStringLiteral("家庭成员信息"), WindowButtons::None, owner),
      frame_(new QGroupBox(QStringLiteral("成员信息栏："), this)),
      grid_(new QGridLayout(frame_)),
      inputs_(frame_, grid_, tableDef(kTable)) {
  QGridLayout* grid = grid_;
  const int year = ctx.clock().today().year();
  FormInputs& f = inputs_;
  // Left column the person, right column where they work and how to reach them.
  f.text(QStringLiteral("姓    名："), kName, 0, 0);
  f.list(QStringLiteral("性别："), kSex, listOf("男,女"), 1, 0);
  f.date(QStringLiteral("出生日期："), kBirth, 2, 0, year);
  f.text(QStringLiteral("成员代号："), kMemberCode, 3, 0)->setEnabled(false);
  f.list(QStringLiteral("文化程度："), kEducation, listOf("博士,硕士,研究生,本科,专科,高中/中专,中学,其它"), 4, 0);
  f.list(QStringLiteral("与户主关系："), kRelation, listOf("户主,妻子,丈夫,子女,朋友,亲戚,其它"), 5, 0, true);
  f.list(QStringLiteral("籍贯："), kNativePlace,
         listOf("吉林,辽宁,黑龙江,北京,上海,湖南,湖北,广东,广西,河南,河北,山东,山西,四川,其它"), 6, 0, true);
  f.list(QStringLiteral("国籍："), kNationality, listOf("中国,加拿大,韩国,日本,英国,美国,俄罗斯,朝鲜,其它"), 7, 0, true);
  f.list(QStringLiteral("婚姻状况："), kMarital, listOf("未婚,已婚"), 8, 0);
  f.text(QStringLiteral("工作单位："), kEmployer, 9, 0, 50);
  f.list(QStringLiteral("职业："), kOccupation, listOf("工人,教师,医生,护士,学生,其它"), 10, 0);
  f.text(QStringLiteral("职务："), kPost, 0, 1);
  f.list(QStringLiteral("职称："), kTitle, listOf("高级工程师,工程师,助理工程师,技师,技工,其它"), 1, 1);
  f.text(QStringLiteral("家庭电话："), kHomePhone, 2, 1);
  f.text(QStringLiteral("单位电话："), kEmployerPhone, 3, 1);
  f.text(QStringLiteral("手    机："), kMobile, 4, 1);
  f.text(QStringLiteral("传    呼："), kPager, 5, 1);
  f.text(QStringLiteral("家庭住址："), kAddress, 6, 1);
  f.text(QStringLiteral("身份证号："), kIdNumber, 7, 1);
  f.text(QStringLiteral("户口所在地："), kRegistration, 8, 1);
  f.text(QStringLiteral("暂住证号："), kPermit, 9, 1);
  f.edit(QStringLiteral("备    注："), kRemarks, 11, 0, 3)->installEventFilter(this);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  grid->setColumnMinimumWidth(1, 200);
  grid->setColumnMinimumWidth(3, 200);

  save_ = new QPushButton(QStringLiteral("保存并退出"), this);
  save_->setToolTip(QStringLiteral("保存成员信息并返回业主信息登记"));
  drop_ = new QPushButton(QStringLiteral("放弃并退出"), this);
  connect(save_, &QPushButton::clicked, this, &MemberWindow::saveAndLeave);
  connect(drop_, &QPushButton::clicked, this, &MemberWindow::leave);
  setExitButton(drop_);

  auto* page = new QVBoxLayout(this);
  page->addWidget(frame_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save_);
  buttons->addWidget(drop_);
  page->addLayout(buttons);
}

void MemberWindow::startAdding(const HousePosition& position, const QString& memberCode) {
  position_ = position;
  mode_ = Mode::Adding;
  number_.clear();
  inputs_.clear();
  inputs_.setValues({{kMemberCode, memberCode}});
  bringForward();
  inputs_.widget(kName)->setFocus();
}

void MemberWindow::startEditing(const HousePosition& position, const Record& member) {
  position_ = position;
  mode_ = Mode::Editing;
  number_ = member.value(kNumber).toString().trimmed();
  inputs_.clear();
  inputs_.setValues(member);
  bringForward();
  inputs_.widget(kName)->setFocus();
}

Record MemberWindow::member() const {
  Record r = inputs_.values();
  r.insert(kEstate, position_.estate);
  r.insert(kBuilding, position_.building);
  r.insert(kRoom, position_.room);
  r.insert(kHouse, position_.house);
  return r;
}

void MemberWindow::saveAndLeave() {
  // Whatever the outcome, the window goes: a refused member is typed again.
  hide();
  for (const QString& field : {kName, kSex, kRelation, kAddress, kRegistration}) {
    if (inputs_.value(field).isEmpty()) {
      ctx_.dialogs().exclamation(this, QStringLiteral("操作失败"), QStringLiteral("请将信息填完整！"));
      return;
    }
  }
  if (mode_ == Mode::Adding) {
    if (auto added = members::add(ctx_.store(), member()); !added) return ctx_.reportError(this, added.error());
  } else {
    if (!ctx_.dialogs().question(this, QStringLiteral("家庭成员信息"), QStringLiteral("信息已修改，确定要保存吗？"))) return;
    auto changed = members::overwrite(ctx_.store(), number_, member());
    if (!changed) return ctx_.reportError(this, changed.error());
    ctx_.dialogs().exclamation(this, QStringLiteral("操作成功！"), QStringLiteral("数据保存完毕！"));
  }
  emit saved();
}

bool MemberWindow::eventFilter(QObject* watched, QEvent* event) {
  // PageDown in the remarks moves on to saving.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_PageDown &&
      watched == inputs_.widget(kRemarks)) {
    save_->setFocus();
    return true;
  }
  return ScreenWindow::eventFilter(watched, event);
}

}  // namespace quorvane
