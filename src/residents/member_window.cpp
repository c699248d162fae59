/*
 * Takes in one household member for the owner window. startAdding or startEditing must come first:
 * they set the house position, the mode and the member number that saveAndLeave relies on. Saving
 * reads the inputs, checks them, joins the position to them and then adds or overwrites by the
 * mode. The window hides itself and can be started again, so each start has to replace everything
 * the last one left.
 */
#include "residents/member_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "forms/inputs/focus.h"
#include "registers/members.h"
#include "core/app_context.h"

namespace quorvane {
namespace {

using namespace members;

}  // namespace

MemberWindow::MemberWindow(AppContext& ctx, QWidget* owner)
    : ScreenWindow(ctx, QStringLiteral("家庭成员信息"), WindowButtons::None, owner) {
  const InputKind list = InputKind::List, free = InputKind::EditableList;
  // Left column the person, right column where they work and how to reach them.
  inputs_ = new RecordInputs(
      ctx, tableDef(kTable), QStringLiteral("成员信息栏："),
      {{.label = "姓    名：", .field = kName, .column = 0, .row = 0},
       {.label = "职务：", .field = kPost, .column = 1, .row = 0},
       {.label = "性别：", .field = kSex, .column = 0, .kind = list, .values = {"男", "女"}, .row = 1},
       {.label = "职称：", .field = kTitle, .column = 1, .kind = list,
        .values = {"高级工程师", "工程师", "助理工程师", "技师", "技工", "其它"}, .row = 1},
       {.label = "出生日期：", .field = kBirth, .column = 0, .row = 2, .calendar = true},
       {.label = "家庭电话：", .field = kHomePhone, .column = 1, .row = 2},
       {.label = "成员代号：", .field = kMemberCode, .column = 0, .row = 3},
       {.label = "单位电话：", .field = kEmployerPhone, .column = 1, .row = 3},
       {.label = "文化程度：", .field = kEducation, .column = 0, .kind = list,
        .values = {"博士", "硕士", "研究生", "本科", "专科", "高中/中专", "中学", "其它"}, .row = 4},
       {.label = "手    机：", .field = kMobile, .column = 1, .row = 4},
       {.label = "与户主关系：", .field = kRelation, .column = 0, .kind = free,
        .values = {"户主", "妻子", "丈夫", "子女", "朋友", "亲戚", "其它"}, .row = 5},
       {.label = "传    呼：", .field = kPager, .column = 1, .row = 5},
       {.label = "籍贯：", .field = kNativePlace, .column = 0, .kind = free,
        .values = {"吉林", "辽宁", "黑龙江", "北京", "上海", "湖南", "湖北", "广东", "广西", "河南", "河北", "山东", "山西", "四川", "其它"},
        .row = 6},
       {.label = "家庭住址：", .field = kAddress, .column = 1, .row = 6},
       {.label = "国籍：", .field = kNationality, .column = 0, .kind = free,
        .values = {"中国", "加拿大", "韩国", "日本", "英国", "美国", "俄罗斯", "朝鲜", "其它"}, .row = 7},
       {.label = "身份证号：", .field = kIdNumber, .column = 1, .row = 7},
       {.label = "婚姻状况：", .field = kMarital, .column = 0, .kind = list, .values = {"未婚", "已婚"}, .row = 8},
       {.label = "户口所在地：", .field = kRegistration, .column = 1, .row = 8},
       {.label = "工作单位：", .field = kEmployer, .column = 0, .row = 9, .limit = 50},
       {.label = "暂住证号：", .field = kPermit, .column = 1, .row = 9},
       {.label = "职业：", .field = kOccupation, .column = 0, .kind = list, .values = {"工人", "教师", "医生", "护士", "学生", "其它"}, .row = 10},
       {.label = "备    注：", .field = kRemarks, .column = 0, .row = 11, .columns = 2}},
      this);
  // Everything is opened for typing first and the member code shut again after it; in the other
  // order the code would become editable.
  inputs_->setInputsEnabled(true);
  inputs_->setInputEnabled(kMemberCode, false);
  // Lets eventFilter below see the keys pressed in the remarks before the input itself does.
  inputs_->input(kRemarks)->installEventFilter(this);

  save_ = new QPushButton(QStringLiteral("保存并退出"), this);
  save_->setToolTip(QStringLiteral("保存成员信息并返回业主信息登记"));
  drop_ = new QPushButton(QStringLiteral("放弃并退出"), this);
  connect(save_, &QPushButton::clicked, this, &MemberWindow::saveAndLeave);
  connect(drop_, &QPushButton::clicked, this, &MemberWindow::leave);
  // The drop button doubles as the window's exit button, so it must have been created by now.
  setExitButton(drop_);

  auto* page = new QVBoxLayout(this);
  page->addWidget(inputs_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save_);
  buttons->addWidget(drop_);
  page->addLayout(buttons);
}

void MemberWindow::startAdding(const HousePosition& position, const QString& memberCode) {
  position_ = position;
  mode_ = Mode::Adding;
  // A new member has no number yet; one left from an earlier edit must not linger.
  number_.clear();
  // Only the member code is handed in; the user can't type it, as its input is disabled.
  inputs_->reset({{kMemberCode, memberCode}});
  bringForward();
  giveFocus(inputs_->input(kName));
}

void MemberWindow::startEditing(const HousePosition& position, const Record& member) {
  position_ = position;
  mode_ = Mode::Editing;
  // No input shows the number, so it is kept here: it is the only link from the typed values to
  // the stored record when saving.
  number_ = member.value(kNumber).toString().trimmed();
  inputs_->show(member);
  bringForward();
  giveFocus(inputs_->input(kName));
}

void MemberWindow::saveAndLeave() {
  // Read before the window is hidden, because a bad date has to leave it open.
  const InputValues read = inputs_->read();
  // A date that is no date is never stored: the window stays open with what was typed, so
  // that the user corrects the date and saves again.
  if (!read.badInput.isEmpty()) return inputs_->refuseBadDate(read, this);
  // Otherwise, whatever the outcome, the window goes: a refused member is typed again.
  hide();
  Record member = read.values;
  // These five must not be empty. The check comes after hide(), so a gap shows the message over a
  // closed form and nothing is stored.
  for (const QString& field : {kName, kSex, kRelation, kAddress, kRegistration}) {
    if (member.value(field).toString().isEmpty()) {
      ctx_.dialogs().exclamation(this, QStringLiteral("操作失败"), QStringLiteral("请将信息填完整！"));
      return;
    }
  }
  // The four position fields have no inputs. They come from the position given at the start, so in
  // editing too they replace those of the record passed in.
  member.insert(kEstate, position_.estate);
  member.insert(kBuilding, position_.building);
  member.insert(kRoom, position_.room);
  member.insert(kHouse, position_.house);
  if (mode_ == Mode::Adding) {
    // Adding asks nothing and shows no message when it succeeds; the saved signal is the only
    // sign.
    if (auto added = members::add(ctx_.store(), member); !added) return ctx_.reportError(this, added.error());
  } else {
    // Answering no leaves the stored member as it was, drops the typed changes and emits no
    // signal.
    if (!ctx_.dialogs().question(this, QStringLiteral("家庭成员信息"), QStringLiteral("信息已修改，确定要保存吗？"))) return;
    // The record is found by the number remembered in startEditing, not by anything typed.
    auto changed = members::overwrite(ctx_.store(), number_, member);
    if (!changed) return ctx_.reportError(this, changed.error());
    ctx_.dialogs().exclamation(this, QStringLiteral("操作成功！"), QStringLiteral("数据保存完毕！"));
  }
  // Reached only after a successful add or overwrite, since each refusal and error has returned
  // before it. A listener can therefore take it that the stored members have changed.
  emit saved();
}

bool MemberWindow::eventFilter(QObject* watched, QEvent* event) {
  // PageDown in the remarks moves on to saving.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_PageDown &&
      watched == inputs_->input(kRemarks)) {
    giveFocus(save_);
    // True ends the handling here, so the remarks don't scroll as well.
    return true;
  }
  // Other events go to the base class, so that any filtering it does still works.
  return ScreenWindow::eventFilter(watched, event);
}

}  // namespace quorvane
