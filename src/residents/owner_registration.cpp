/*
 * Runs the owner register from a chooser window that makes one house list window and one owner
 * window and reuses them by showing and hiding. The estate, building and house chosen decide which
 * owners are listed and which house a new owner gets. The owner window is then filled either by
 * startNew, with empty inputs, or by load, from the store. Its member commands work on the
 * household of the house shown, and the member window's saved signal leads back to reload. Its own
 * saved signal leads to afterSave in the chooser. Store results are tested before their value is
 * used; a failed one is reported and ends the step.
 */
#include "residents/owner_registration.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/store.h"
#include "forms/widgets/record_grid.h"
#include "registers/houses.h"
#include "registers/members.h"
#include "core/app_context.h"
#include "core/screen_registry.h"

namespace quorvane {
namespace {

const QString kTitle = QStringLiteral("业主信息登记");
const QString kFailed = QStringLiteral("操作失败");
// The owner's four dates; they show this date when the screen opens and keep what they show
// from one new owner to the next.
const QDate kFirstDate(2003, 3, 22);
// The OwnerWindow constructor and startNew both loop over this list, so a date field added here
// gets the opening date and is also carried over to the next new owner.
const QStringList kDates{owners::kSigned, owners::kOccupancyStart, owners::kMovedIn, owners::kOccupancyEnd};

// The owner grid's headers, one per field of tabyzinfo in stored order.
const QStringList kOwnerHeaders{"业主代号", "业主姓名", "性别", "联系统地址", "手机", "电话/传呼", "工作单位",
                                "单位电话", "证件名", "证件号码", "签约日期", "进住日期", "进住起始日期", "进住截止日期",
                                "是否进住", "购房合同书编号", "管理协议书编号", "购入房编号", "小区名称", "大楼名称", "房间号码"};

// The parent owns the button, so callers never delete it. An empty tip, passed as {}, leaves the
// button without one.
QPushButton* commandButton(const QString& caption, const QString& tip, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  if (!tip.isEmpty()) b->setToolTip(tip);
  return b;
}

// The first page of a selection that matches no record: columns and headers, no rows.
Select nothingOf(const QString& table) { return Select(table).where(equalsAny(tableDef(table).key, {})); }

}  // namespace

// --- house list window ---

HouseListWindow::HouseListWindow(AppContext& ctx, QWidget* owner)
    : ScreenWindow(ctx, QStringLiteral("房屋信息列表"), WindowButtons::None, owner),
      model_(new GridModel(ctx.sharedStore(), this)) {
  grid_ = makeRecordGrid(ctx, model_, QStringLiteral("房屋信息列表"), this);
  auto* exit = new QPushButton(QStringLiteral("退出房屋信息列表"), this);
  // Exit hides the window and does not close it: the chooser keeps this one instance and
  // viewHouses brings it forward again.
  connect(exit, &QPushButton::clicked, this, &QWidget::hide);
  setExitButton(exit);
  auto* page = new QVBoxLayout(this);
  page->addWidget(grid_, 1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(exit);
  page->addLayout(row);
  resize(820, 420);
}

// --- owner window ---

OwnerWindow::OwnerWindow(AppContext& ctx, QWidget* owner)
    : ScreenWindow(ctx, QStringLiteral("业主信息"), WindowButtons::None, owner),
      members_(new GridModel(ctx.sharedStore(), this)) {
  using namespace owners;
  // place_ and inputs_ are two input groups over this one table. That is why a single owner record
  // can fill both in show, and why save can merge what both read into one record.
  const TableDef& table = tableDef(kTable);
  // The house's position, shown and never typed.
  place_ = new RecordInputs(ctx, table, QStringLiteral("房屋位置信息"),
                            {{.label = "小区名称：", .field = kEstate, .column = 0},
                             {.label = "大楼名称：", .field = kBuilding, .column = 1},
                             {.label = "房间号码：", .field = kRoom, .column = 2},
                             {.label = "房间编号：", .field = kHouse, .column = 3}},
                            this);
  // Owner inputs in three columns, in reading order; the dates typed, with a calendar beside.
  const InputKind list = InputKind::List;
  inputs_ = new RecordInputs(
      ctx, table, QStringLiteral("业主信息"),
      {{.label = "业主代号：", .field = kCode, .column = 0, .row = 0},
       {.label = "业主姓名：", .field = kName, .column = 1, .row = 0},
       {.label = "性别：", .field = kSex, .column = 2, .kind = list, .values = {"男", "女"}, .row = 0},
       {.label = "手机：", .field = kMobile, .column = 0, .row = 1},
       {.label = "是否进住：", .field = kOccupancy, .column = 1, .kind = list, .values = {kHasMovedIn, kNotMovedIn}, .row = 1},
       {.label = "协议书编号：", .field = kAgreement, .column = 2, .row = 1, .limit = 20},
       {.label = "传    呼：", .field = kPhone, .column = 0, .row = 2, .limit = 22},
       {.label = "证件名称：", .field = kDocumentKind, .column = 1, .kind = list, .values = {"身份证", "军人证", "警官证", "工作证"}, .row = 2},
       {.label = "合同书编号：", .field = kContract, .column = 2, .row = 2, .limit = 20},
       {.label = "联系地址：", .field = kAddress, .column = 0, .row = 3},
       {.label = "证件号码：", .field = kDocumentNumber, .column = 1, .row = 3},
       {.label = "单位电话：", .field = kEmployerPhone, .column = 2, .row = 3},
       {.label = "工作单位：", .field = kEmployer, .column = 0, .row = 4},
       {.label = "签约日期：", .field = kSigned, .column = 0, .row = 5, .calendar = true},
       {.label = "进住起始日期：", .field = kOccupancyStart, .column = 1, .row = 5, .calendar = true},
       {.label = "进住日期：", .field = kMovedIn, .column = 0, .row = 6, .calendar = true},
       {.label = "进住截止日期：", .field = kOccupancyEnd, .column = 1, .row = 6, .calendar = true}},
      this);
  inputs_->setInputsEnabled(true);
  // The code is locked after the group as a whole has been enabled; in the other order the group
  // call could open it again. It is not for typing: startNew sets it from the house key, load from
  // the stored record, and reload looks the owner up by it.
  inputs_->setInputEnabled(kCode, false);
  // These are the starting values that startNew later reads back out of the inputs, so they have
  // to be in place before the first new owner.
  for (const QString& date : kDates) inputs_->setValue(date, kFirstDate);

  auto* membersLabel = new QLabel(QStringLiteral("家庭成员信息"), this);
  memberGrid_ = makeRecordGrid(ctx, members_, QStringLiteral("家庭成员信息"), this);
  membersLabel->setBuddy(memberGrid_);
  members_->setSelection(nothingOf(members::kTable));
  // Keeps the member's number, not the row, because rows change when the grid is filled again.
  // Losing the current row gives row -1 and leaves the last number in place, so code that shows
  // another household has to clear chosenMember_ itself.
  connect(memberGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (current.row() >= 0) chosenMember_ = members_->valueAt(current.row(), members::kNumber).toString().trimmed();
  });

  auto* saveButton = commandButton(QStringLiteral("确定保存业主信息"), {}, this);
  auto* addButton = commandButton(QStringLiteral("添加成员信息"), {}, this);
  auto* editButton = commandButton(QStringLiteral("编辑成员信息"), {}, this);
  auto* deleteButton = commandButton(QStringLiteral("删除成员信息"), {}, this);
  auto* exitButton = commandButton(QStringLiteral("退出业主登记"), {}, this);
  connect(saveButton, &QPushButton::clicked, this, &OwnerWindow::save);
  connect(addButton, &QPushButton::clicked, this, &OwnerWindow::addMember);
  connect(editButton, &QPushButton::clicked, this, &OwnerWindow::editMember);
  connect(deleteButton, &QPushButton::clicked, this, &OwnerWindow::deleteMember);
  // Hiding is enough here: hideEvent takes the member window along, and the chooser uses this
  // window again.
  connect(exitButton, &QPushButton::clicked, this, &QWidget::hide);
  setExitButton(exitButton);

  auto* page = new QVBoxLayout(this);
  page->addWidget(place_);
  page->addWidget(inputs_);
  page->addWidget(membersLabel);
  page->addWidget(memberGrid_, 1);
  auto* commands = new QHBoxLayout;
  commands->addStretch(1);
  for (QPushButton* b : {saveButton, addButton, editButton, deleteButton, exitButton}) commands->addWidget(b);
  page->addLayout(commands);
  resize(960, 620);

  // hideEvent uses memberWindow_ without a test, so it has to exist before this window is first
  // shown and hidden.
  memberWindow_ = new MemberWindow(ctx, this);
  connect(memberWindow_, &MemberWindow::saved, this, &OwnerWindow::reload);
}

// A spontaneous hide comes from the window system, for example when the window is minimized, and
// leaves the member window alone. A hide by the program, such as the exit button, estateChosen or
// afterSave, is not spontaneous and hides it too.
void OwnerWindow::hideEvent(QHideEvent* event) {
  // The member window belongs to the household shown here: it goes with the owner window
  // (a window of the owner's is not hidden with it by itself).
  if (!event->spontaneous()) memberWindow_->hide();
  ScreenWindow::hideEvent(event);
}

// The position is read from the place inputs, not from a copy kept aside, so it is the one set by
// the last startNew or show. The values must stay in the order HousePosition takes them: estate,
// building, room, house.
HousePosition OwnerWindow::position() const {
  auto shown = [this](const QString& field) { return place_->value(field).toString(); };
  return {shown(owners::kEstate), shown(owners::kBuilding), shown(owners::kRoom), shown(owners::kHouse)};
}

// The choice is cleared before the grid changes, so that a number from the household shown before
// cannot reach editMember or deleteMember.
void OwnerWindow::showMembers(const QString& houseKey) {
  chosenMember_.clear();
  members_->setSelection(members::ofHouse(houseKey));
}

// This overload hides QWidget::show() inside the class, so a plain show() without a record does
// not compile here; the window itself is brought up with bringForward.
void OwnerWindow::show(const Record& owner) {
  place_->show(owner);
  inputs_->show(owner);
}

// Builds one record and resets both groups from it. The house key is used twice, as the house and
// as the owner code: house key "H7" gives owner code "H7". The room is worked out from the key by
// roomOf. The member window is hidden first because it may still show someone of the previous
// household.
void OwnerWindow::startNew(const QString& estate, const QString& building, const QString& houseKey) {
  memberWindow_->hide();
  Record kept{{owners::kEstate, estate},
              {owners::kBuilding, building},
              {owners::kRoom, owners::roomOf(houseKey, estate, building)},
              {owners::kHouse, houseKey},
              {owners::kCode, houseKey}};
  // The dates must be read before the resets below, which replace what the inputs hold. A signing
  // date of 2004-05-01 left from one owner comes up again for the next, and so do dates that load
  // has shown.
  for (const QString& date : kDates) kept.insert(date, inputs_->value(date));
  place_->reset(kept);
  inputs_->reset(kept);
  chosenMember_.clear();
  members_->setSelection(nothingOf(members::kTable));
  bringForward();
}

// There are two ways to fail. A false result means the read itself went wrong and is reported as
// an error. An empty value means the read worked but no owner has this code, for instance because
// the owner was deleted after the list was filled.
bool OwnerWindow::load(const QString& ownerCode) {
  auto found = owners::byCode(ctx_.store(), ownerCode);
  if (!found) {
    ctx_.reportError(this, found.error());
    return false;
  }
  if (!found.value()) {
    ctx_.dialogs().exclamation(this, kTitle, QStringLiteral("业主[") + ownerCode + QStringLiteral("]的信息已不在业主信息中！"));
    return false;
  }
  const Record& owner = *found.value();
  // The window comes forward only when the record is in hand, so a failed load leaves it and its
  // inputs as they were.
  bringForward();
  show(owner);
  showMembers(owner.value(owners::kHouse).toString().trimmed());
  return true;
}

// Runs after addMember, after a deletion and when the member window has saved. For a stored owner,
// show writes the stored values over the inputs, so changes typed but not yet saved are replaced.
// A failed read returns before showMembers, leaving both the grid and the chosen member untouched.
void OwnerWindow::reload() {
  const QString code = inputs_->value(owners::kCode).toString();
  auto found = owners::byCode(ctx_.store(), code);
  if (!found) return ctx_.reportError(this, found.error());
  if (found.value()) show(*found.value());
  showMembers(position().house);
}

void OwnerWindow::save() {
  using namespace owners;
  const InputValues read = inputs_->read();
  // A date that is no date is never stored, neither as another date nor as the blank one.
  if (!read.badInput.isEmpty()) return inputs_->refuseBadDate(read, this);
  // The house's position is found only in the place inputs, so it goes in first and the owner
  // inputs are laid over it. For a field present in both, the owner input wins.
  Record owner = place_->read().values;
  for (auto it = read.values.begin(); it != read.values.end(); ++it) owner.insert(it.key(), it.value());
  // These six may not be empty. The loop stops at the first gap with one general message, before
  // the store is touched. Other inputs, such as the mobile number or the employer, are not tested
  // here and may stay blank.
  for (const QString& field : {kName, kContract, kAgreement, kDocumentNumber, kDocumentKind, kPhone}) {
    if (owner.value(field).toString().isEmpty()) {
      ctx_.dialogs().exclamation(this, kFailed, QStringLiteral("请将信息添全！"));
      return;
    }
  }
  auto result = owners::save(ctx_.store(), owner);
  if (!result) return ctx_.reportError(this, result.error());
  // Only a new owner gets the message, but the signal below goes out after a change as well, since
  // the chooser's lists need it in both cases.
  if (result.value().saved == Saved::New) ctx_.dialogs().exclamation(this, kTitle, QStringLiteral("数据保存完毕！"));
  emit saved(result.value().saved);
}

// The member count does two jobs. Zero means there is no household to add to yet, so the user is
// asked for the owner's data first; otherwise the count leads to the next member code, so with 3
// members memberCodeAfter receives 3.
void OwnerWindow::addMember() {
  const HousePosition where = position();
  auto count = members::countOfHouse(ctx_.store(), where.house);
  if (!count) return ctx_.reportError(this, count.error());
  if (count.value() == 0) ctx_.dialogs().exclamation(this, kTitle, QStringLiteral("请添加业主信息！"));
  else memberWindow_->startAdding(where, members::memberCodeAfter(count.value()));
  // Runs whether or not the member window was opened, and by way of showMembers also drops the
  // chosen member.
  reload();
}

void OwnerWindow::editMember() {
  const HousePosition where = position();
  if (chosenMember_.isEmpty()) {
    ctx_.dialogs().exclamation(this, QStringLiteral("家庭成员信息"), QStringLiteral("请选择成员名称！"));
    return;
  }
  // The member is read again from the store because the grid row may be out of date. If the record
  // has gone, reload takes the row out of the grid.
  auto found = members::find(ctx_.store(), chosenMember_);
  if (!found) return ctx_.reportError(this, found.error());
  if (!found.value()) {
    ctx_.dialogs().exclamation(this, QStringLiteral("家庭成员信息"), QStringLiteral("成员[") + chosenMember_ + QStringLiteral("]的信息已不在人口信息中！"));
    return reload();
  }
  memberWindow_->startEditing(where, *found.value());
}

void OwnerWindow::deleteMember() {
  if (!ctx_.dialogs().question(this, QStringLiteral("成员信息"), QStringLiteral("确定要删除吗？"))) return;
  // A failed removal returns here, before the message and the reload, so the choice stays and the
  // command can be tried again.
  if (auto removed = members::remove(ctx_.store(), chosenMember_); !removed) return ctx_.reportError(this, removed.error());
  ctx_.dialogs().exclamation(this, QStringLiteral("操作成功！"), QStringLiteral("删除完毕"));
  reload();
  // reload returns early when the owner cannot be read and then does not reach showMembers, so the
  // deleted member's number is dropped here too.
  chosenMember_.clear();
}

// --- chooser window ---

OwnerRegistration::OwnerRegistration(AppContext& ctx) : ScreenWindow(ctx, kTitle, WindowButtons::None) {
  choice_ = new HouseChoice(ctx, {.rules = {.reach = HouseChoiceReach::House}}, this);
  choice_->setFixedWidth(280);

  auto* listFrame = new QGroupBox(QStringLiteral("业主信息列表："), this);
  shown_ = new QButtonGroup(this);
  auto* options = new QHBoxLayout;
  int id = 0;
  // The ids 0, 1 and 2 follow the order of the captions, and showOwners casts the checked id
  // straight to owners::Shown. A caption moved or inserted here must therefore match the order of
  // that enum.
  for (const char* caption : {"显示全部业主", "显示已进住业主", "显示未进住业主"}) {
    auto* option = new QRadioButton(QString::fromUtf8(caption), listFrame);
    shown_->addButton(option, id++);
    options->addWidget(option);
  }
  options->addStretch(1);
  shown_->button(0)->setChecked(true);
  owners_ = new GridModel(ctx.sharedStore(), this);
  ownerGrid_ = makeRecordGrid(ctx, owners_, QStringLiteral("业主信息列表："), listFrame);
  owners_->setSelection(nothingOf(owners::kTable), {}, kOwnerHeaders);
  auto* listLayout = new QVBoxLayout(listFrame);
  listLayout->addLayout(options);
  listLayout->addWidget(ownerGrid_, 1);

  auto* viewButton = commandButton(QStringLiteral("查看房屋详细信息"), {}, this);
  auto* commands = new QGroupBox(this);
  auto* addButton = commandButton(QStringLiteral("添加新业主"), QStringLiteral("请先选择房屋编号"), commands);
  auto* modifyButton = commandButton(QStringLiteral("修改业主信息"), QStringLiteral("请先选择业主代号"), commands);
  auto* deleteButton = commandButton(QStringLiteral("删除业主信息"), QStringLiteral("请先选择要删除的业主代号"), commands);
  auto* exitButton = commandButton(QStringLiteral("退出业主登记管理"), QStringLiteral("退出业主信息登记"), commands);
  auto* commandRow = new QHBoxLayout(commands);
  for (QPushButton* b : {addButton, modifyButton, deleteButton, exitButton}) commandRow->addWidget(b);
  setExitButton(exitButton);

  auto* page = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(choice_);
  top->addWidget(listFrame, 1);
  page->addLayout(top, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(viewButton);
  bottom->addStretch(1);
  bottom->addWidget(commands);
  page->addLayout(bottom);
  resize(1000, 560);

  houseList_ = new HouseListWindow(ctx, this);
  ownerWindow_ = new OwnerWindow(ctx, this);

  connect(choice_, &HouseChoice::estateChosen, this, &OwnerRegistration::estateChosen);
  connect(choice_, &HouseChoice::buildingChosen, this, &OwnerRegistration::showOwners);
  // idClicked is sent for the user's clicks only, so checking a button from code does not fill the
  // list.
  connect(shown_, &QButtonGroup::idClicked, this, &OwnerRegistration::showOwners);
  // Only a click in the owner code column chooses the owner.
  connect(ownerGrid_, &QTableView::clicked, this, [this](const QModelIndex& i) {
    if (i.column() == 0) chosenOwner_ = owners_->valueAt(i.row(), owners::kCode).toString().trimmed();
  });
  connect(viewButton, &QPushButton::clicked, this, &OwnerRegistration::viewHouses);
  connect(addButton, &QPushButton::clicked, this, &OwnerRegistration::addOwner);
  connect(modifyButton, &QPushButton::clicked, this, &OwnerRegistration::modifyOwner);
  connect(deleteButton, &QPushButton::clicked, this, &OwnerRegistration::deleteOwner);
  // The chooser really closes, while the exit buttons of the other two windows here only hide
  // them.
  connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
  connect(ownerWindow_, &OwnerWindow::saved, this, &OwnerRegistration::afterSave);
}

// The owner and household on display may belong to the estate just left, so both windows go and
// the list stays empty until a building is chosen.
void OwnerRegistration::estateChosen() {
  ownerWindow_->memberWindow()->hide();
  ownerWindow_->hide();
  owners_->setSelection(nothingOf(owners::kTable), {}, kOwnerHeaders);
}

// Serves both the building choice and the option buttons. Without a building the list is left
// alone; the option clicked then takes effect once a building is chosen.
void OwnerRegistration::showOwners() {
  const QString building = choice_->model()->building();
  if (building.isEmpty()) return;
  // checkedId is -1 when no button is checked, and qMax turns that into 0, the option for all
  // owners. The third option gives id 2.
  const auto shown = static_cast<owners::Shown>(qMax(0, shown_->checkedId()));
  owners_->setSelection(owners::ofBuilding(building, shown), {}, kOwnerHeaders);
}

// A chosen building narrows the list to its houses; with none chosen the whole house table is
// listed. For a building without houses the message appears and the list keeps its earlier
// selection.
void OwnerRegistration::viewHouses() {
  const QString building = choice_->model()->building();
  if (!building.isEmpty()) {
    auto any = houses::buildingHasHouses(ctx_.store(), building);
    if (!any) return ctx_.reportError(this, any.error());
    if (!any.value())
      ctx_.dialogs().exclamation(this, kFailed, QStringLiteral("请先生成大楼[") + building + QStringLiteral("]的房屋信息！"));
    else
      houseList_->model()->setSelection(houses::ofBuilding(building));
  } else {
    houseList_->model()->setSelection(Select(houses::kTable));
  }
  houseList_->bringForward();
}

void OwnerRegistration::addOwner() {
  HouseChoiceModel* m = choice_->model();
  if (m->estate().isEmpty() || m->building().isEmpty() || m->house().isEmpty()) {
    ctx_.dialogs().exclamation(this, kFailed, QStringLiteral("请选择小区名称、大楼名称和房屋编号！"));
    return;
  }
  // The owner code is the house key, so two owners of one house would share a code; an occupied
  // house is refused before the owner window opens.
  auto taken = owners::houseHasOwner(ctx_.store(), m->house());
  if (!taken) return ctx_.reportError(this, taken.error());
  if (taken.value()) {
    ctx_.dialogs().exclamation(this, kTitle, QStringLiteral("此房屋已住人！"));
    return;
  }
  ownerWindow_->startNew(m->estate(), m->building(), m->house());
}

void OwnerRegistration::modifyOwner() {
  if (chosenOwner_.isEmpty()) {
    ctx_.dialogs().exclamation(this, kTitle, QStringLiteral("请选择业主代号！"));
    return;
  }
  // The result can be ignored because load has already told the user why it failed.
  ownerWindow_->load(chosenOwner_);
}

void OwnerRegistration::deleteOwner() {
  if (!ctx_.dialogs().question(this, kTitle, QStringLiteral("确定要删除吗？"))) return;
  if (auto removed = owners::remove(ctx_.store(), chosenOwner_); !removed) return ctx_.reportError(this, removed.error());
  ctx_.dialogs().exclamation(this, QStringLiteral("操作成功！"), QStringLiteral("删除完毕"));
  // The list is read again only after a successful removal. The code is then cleared, so that
  // modifyOwner asks for a choice and does not look for an owner who has gone.
  showOwners();
  chosenOwner_.clear();
}

void OwnerRegistration::afterSave(owners::Saved how) {
  // The house list and the owner list as when moving to the building's row.
  const QString building = choice_->model()->building();
  if (!building.isEmpty()) choice_->model()->chooseBuilding(building);
  // After a change the owner window stays open with its household; only a newly added owner ends
  // the work there.
  if (how == owners::Saved::New) ownerWindow_->hide();
}

QUORVANE_SCREEN(screen::kOwnerRegistration, OwnerRegistration);

}  // namespace quorvane
