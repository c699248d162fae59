/*
 * Takes in fee payments for a house and lists the charges recorded for it. Choosing a house loads
 * its owner, rates, start dates and former readings into one page per kind of charge; the pay
 * button then reads that house again, opens the page for entry and turns into the save button.
 * Saving hands the page's record to charges::record(), sets the fee list anew and chooses the new
 * charge for the receipt. Two states steer the buttons: ownerChosen_ for the screen and entering()
 * for a page, whose save button stays usable when the house list changes.
 */
#include "finance/charge_registration.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "data/formats.h"
#include "data/grid_model.h"
#include "data/store.h"
#include "finance/receipt_printing.h"
#include "forms/inputs/focus.h"
#include "forms/house_choice/house_choice.h"
#include "forms/widgets/record_grid.h"
#include "registers/houses.h"
#include "core/app_context.h"
#include "core/screen_registry.h"

namespace quorvane {
namespace {

using charges::Kind;

const QString kPay = QStringLiteral("交   费");
const QString kSave = QStringLiteral("保   存");
const QString kCancel = QStringLiteral("取   消");
const QString kPageTip = QStringLiteral("请先选择要交费的房间编号！");
const QString kItemTip = QStringLiteral("如此列表中无想要收取的科目，请到系统数据设定中添加新的费用科目。");
const QString kFailed = QStringLiteral("操作失败");

// Money, rates and readings on the pages: two decimals (the stored values keep theirs).
constexpr int kPageDecimals = 2;
QString money(double v) { return formatNumber(v, kPageDecimals); }

}  // namespace

// --- one page ---

ChargePage::ChargePage(AppContext& ctx, Kind kind, QWidget* parent) : QWidget(parent), kind_(kind), ctx_(ctx) {
  setToolTip(kPageTip);
  grid_ = new QGridLayout(this);
  grid_->setHorizontalSpacing(8);
  const bool metered = def().metered;
  // Metered pages caption their boxes without a colon but for the amount paid; the heating and
  // other-fees pages with one. The dates are captioned without one on every page.
  const auto c = [&](const char* text) {
    const QString s = QString::fromUtf8(text);
    return metered ? s : s + QStringLiteral("：");
  };
  const QString startCaption = QStringLiteral("计费起始日期"), endCaption = QStringLiteral("计费终止日期");
  owner_ = readOnlyBox(c("户主姓名"), 0, 0);
  using namespace charges;
  if (metered) {
    rate_ = number(c("收费标准"), kRate, 0, 1);
    reading_ = number(c("本月读数"), kReading, 1, 0);
    previous_ = number(c("上月读数"), kPrevious, 1, 1);
    usage_ = number(c("使用数"), kUsage, 2, 0);
    due_box_ = number(c("应收金额"), kDue, 2, 1);
    paid_ = number("实收金额：", kPaid, 3, 0);
    start_ = date(startCaption, 4, 0);
    end_ = date(endCaption, 4, 1);
    // Connected once the usage and due boxes exist, because recompute() writes to both and
    // empty(), at the end of this constructor, already resets the reading.
    connect(reading_, &QLineEdit::textChanged, this, [this] { recompute(); });
  } else if (kind == Kind::Heating) {
    rate_ = number(c("收费标准"), kRate, 0, 1);
    area_ = number(c("建筑面积"), kArea, 1, 0);
    due_box_ = number(c("应收金额"), kDue, 1, 1);
    paid_ = number(c("实收金额"), kPaid, 2, 0);
    start_ = date(startCaption, 3, 0);
    end_ = date(endCaption, 3, 1);
  } else {
    item_ = new QComboBox(this);
    item_->setToolTip(kItemTip);
    place(c("科目名称"), item_, 0, 1);
    rate_ = number(c("收费标准"), kRate, 1, 0);
    due_box_ = number(c("应收金额"), kDue, 1, 1);
    paid_ = number(c("实收金额"), kPaid, 2, 0);
    start_ = date(startCaption, 3, 0);
    end_ = date(endCaption, 3, 1);
    connect(item_, &QComboBox::activated, this, [this](int i) { emit itemChosen(item_->itemText(i)); });
  }
  // These boxes show looked-up or computed values, so they take neither typing nor focus. A kind
  // of charge without one of them has a null pointer here, which the loop skips.
  for (QLineEdit* never : {static_cast<QLineEdit*>(owner_), static_cast<QLineEdit*>(rate_),
                           static_cast<QLineEdit*>(previous_), static_cast<QLineEdit*>(usage_),
                           static_cast<QLineEdit*>(area_), static_cast<QLineEdit*>(start_)}) {
    if (!never) continue;
    never->setReadOnly(true);
    never->setFocusPolicy(Qt::NoFocus);
  }
  // On the other-fees page the amount due is typed by the operator; elsewhere it is computed, and
  // an edited box would disagree with due_, which is what gets saved.
  if (kind != Kind::Other) {
    due_box_->setReadOnly(true);
    due_box_->setFocusPolicy(Qt::NoFocus);
  }
  auto* buttons = new QHBoxLayout;
  pay_ = new QPushButton(kPay, this);
  cancel_ = new QPushButton(kCancel, this);
  buttons->addStretch();
  buttons->addWidget(pay_);
  buttons->addWidget(cancel_);
  // Row 5 lies below the longest page, the metered one, whose dates stand in row 4. The span of
  // four covers two caption-and-box pairs.
  grid_->addLayout(buttons, 5, 0, 1, 4);
  grid_->setRowStretch(6, 1);
  pay_->setEnabled(false);
  cancel_->setEnabled(false);
  setInputsEnabled(false);
  empty();
}

// A column here is a caption with its box, so it takes two grid columns: column 1 puts the caption
// in grid column 2 and the box in 3.
void ChargePage::place(const QString& caption, QWidget* box, int row, int column) {
  auto* label = new QLabel(caption, this);
  label->setBuddy(box);
  grid_->addWidget(label, row, column * 2);
  grid_->addWidget(box, row, column * 2 + 1);
}

QLineEdit* ChargePage::readOnlyBox(const QString& caption, int row, int column) {
  auto* box = new QLineEdit(this);
  place(caption, box, row, column);
  return box;
}

// A number box as the page's table defines the field: its digits, and its decimals up to the
// two that the page shows.
NumericBox* ChargePage::number(const QString& caption, const QString& field, int row, int column) {
  // The field must be defined in the table of this page's kind, as the lookup result is used
  // directly.
  const FieldDef& f = *tableDef(def().table).field(field);
  auto* box = new NumericBox(f.digits, std::min(f.decimals, kPageDecimals), this);
  place(caption, box, row, column);
  return box;
}

DateBox* ChargePage::date(const QString& caption, int row, int column) {
  auto* box = new DateBox(ctx_.clock().today().year(), this);
  place(caption, box, row, column);
  return box;
}

// Keeps the values at full precision in values_ and shows them with two decimals. Computing and
// saving read values_, so a rate of 0.125 still counts as 0.125. The amount due is not recomputed
// here.
void ChargePage::setValues(const Values& v) {
  values_ = v;
  owner_->setText(v.ownerName);
  rate_->setText(money(v.rate));
  start_->setDate(v.start);
  if (previous_) previous_->setText(money(v.previousReading));
  if (area_) area_->setText(money(v.area));
}

void ChargePage::empty() {
  // Comes before the boxes are reset: clearing the reading can run recompute(), which must not
  // find the former house's rate and previous reading.
  setValues({});
  // The entry's inputs too: nothing typed or computed for one house is shown for the next.
  for (NumericBox* box : {reading_, usage_, due_box_, paid_})
    if (box) box->setValue(0);
  // Set after the loop, since resetting the reading may have stored a new amount in due_.
  due_ = 0;
  end_->clearDate();
  if (item_) item_->setCurrentIndex(-1);
}

// Covers just what the operator enters. The due box is among them for other fees alone, and boxes
// that the page lacks are null and skipped.
void ChargePage::setInputsEnabled(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(reading_), static_cast<QWidget*>(paid_), static_cast<QWidget*>(end_),
                     static_cast<QWidget*>(item_), kind_ == Kind::Other ? static_cast<QWidget*>(due_box_) : nullptr})
    if (w) w->setEnabled(on);
}

// Works from the typed reading and the stored previous one. due_ keeps the result as computed, for
// charge() to save, while the boxes show it with two decimals.
void ChargePage::recompute() {
  if (!reading_) return;
  const double used = charges::usage(reading_->value(), values_.previousReading);
  due_ = charges::amountDue(values_.rate, used);
  usage_->setText(money(used));
  due_box_->setText(money(due_));
}

// Expects setValues() to have brought in the house's values already, since the first amount due is
// worked out from them.
void ChargePage::beginEntry(const QDate& today, const QStringList& otherItems) {
  entering_ = true;
  pay_->setText(kSave);
  cancel_->setEnabled(true);
  setInputsEnabled(true);
  paid_->setValue(0);
  end_->setDate(today);
  if (def().metered) {
    reading_->setValue(0);
    // Called outright because QLineEdit signals a change only when its text differs: a reading
    // already at 0 would leave usage and amount due as they were.
    recompute();  // a reset of the reading is a change of it
    giveFocus(reading_);
  } else if (kind_ == Kind::Heating) {
    // Heating has no reading to wait for: rate and area are known, so the amount due stands at
    // once and the entry starts at the end date.
    due_ = charges::amountDue(values_.rate, values_.area);
    due_box_->setText(money(due_));
    giveFocus(end_);
  } else {
    // Rate and start date depend on the item, so both stay blank until chooseItem() fills them in.
    // House and owner name are kept from the copied values.
    Values v = values_;
    v.rate = 0;
    v.start = QDate();
    setValues(v);
    due_box_->setValue(0);
    item_->clear();
    item_->addItems(otherItems);
    // Must follow addItems(), which makes the first item of an empty combo box current. Without
    // this the charge could be saved under an item nobody picked.
    item_->setCurrentIndex(-1);
    giveFocus(item_);
  }
}

// Leaves the pay button enabled whatever the chosen house; the callers then disable it when no
// owner is chosen.
void ChargePage::endEntry() {
  entering_ = false;
  pay_->setText(kPay);
  cancel_->setEnabled(false);
  setInputsEnabled(false);
}

// Gives nothing when the end date box holds no valid date. Owner, rate and start date come from
// values_ and not from the boxes, so the two-decimal display does not round what is saved.
std::optional<Record> ChargePage::charge() const {
  const std::optional<QDate> end = end_->date();
  if (!end) return std::nullopt;
  using namespace charges;
  Record r{{kHouse, values_.house}, {kOwnerName, values_.ownerName}, {kRate, values_.rate},
           {kStart, values_.start}, {kEnd, *end}, {kPaid, paid_->value()}};
  if (def().metered) {
    const double reading = reading_->value();
    r.insert(kReading, reading);
    r.insert(kPrevious, values_.previousReading);
    r.insert(kUsage, usage(reading, values_.previousReading));
    r.insert(kDue, due_);
  } else if (kind_ == Kind::Heating) {
    r.insert(kArea, values_.area);
    r.insert(kDue, due_);
  } else {
    r.insert(kItem, item_->currentIndex() >= 0 ? item_->currentText().trimmed() : QString());
    // Here the box itself is the source, because the amount is typed and due_ is not kept up to
    // date on this page.
    r.insert(kDue, due_box_->value());
  }
  return r;
}

// --- the screen ---

ChargeRegistration::ChargeRegistration(AppContext& ctx) : ScreenWindow(ctx, QStringLiteral("收费登记管理")) {
  HouseChoiceConfig config;
  config.rules.firstHouseChosen = false;
  config.rules.houseHeaders = {QStringLiteral("房间编号"), QStringLiteral("房主姓名")};
  choice_ = new HouseChoice(ctx, config, this);
  choice_->setFixedWidth(340);

  auto* feeFrame = new QGroupBox(QStringLiteral("费用收取："), this);
  tabs_ = new QTabWidget(feeFrame);
  for (const charges::KindDef& k : charges::kinds()) {
    auto* page = new ChargePage(ctx, k.kind, tabs_);
    // Stored by the kind's number but read by tab index when the tab changes, so charges::kinds()
    // must list the kinds in the order of their numbers, starting at 0.
    pages_[static_cast<int>(k.kind)] = page;
    tabs_->addTab(page, k.page);
    tabs_->setTabToolTip(tabs_->count() - 1, kPageTip);
    // One button has two roles, told apart at the moment of the click: it saves while the page is
    // in entry and starts an entry otherwise.
    connect(page->payButton(), &QPushButton::clicked, this, [this, page] {
      if (page->entering()) save(page);
      else pay(page);
    });
    connect(page->cancelButton(), &QPushButton::clicked, this, [this, page] { cancel(page); });
    connect(page, &ChargePage::itemChosen, this, [this, page](const QString& item) { chooseItem(page, item); });
  }
  auto* feeColumn = new QVBoxLayout(feeFrame);
  feeColumn->addWidget(tabs_);

  fees_ = new GridModel(ctx.sharedStore(), this);
  feeGrid_ = makeRecordGrid(ctx, fees_, QStringLiteral("费用列表："), this);
  // The fee list's house keys are read whole as well.
  feeGrid_->horizontalHeader()->setResizeContentsPrecision(200);
  // The column is looked up by its header after each reset, because every selection of fees resets
  // the model and a width set once would not follow the new keys.
  connect(fees_, &QAbstractItemModel::modelReset, feeGrid_, [this] {
    for (int c = 0; c < fees_->columnCount(); ++c)
      if (fees_->headerData(c, Qt::Horizontal).toString() == charges::kHouse) feeGrid_->resizeColumnToContents(c);
  });
  auto* feeLabel = new QLabel(QStringLiteral("费用列表："), this);
  feeLabel->setBuddy(feeGrid_);
  receipt_ = new ReceiptButton(ctx, feeGrid_, fees_, this);
  auto* feeHeading = new QHBoxLayout;
  feeHeading->addWidget(feeLabel);
  feeHeading->addStretch();
  feeHeading->addWidget(receipt_);
  exit_ = new QPushButton(QStringLiteral("退出收费登记管理"), this);
  setExitButton(exit_);

  auto* top = new QHBoxLayout;
  top->addWidget(choice_);
  top->addWidget(feeFrame, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(exit_);
  auto* column = new QVBoxLayout(this);
  column->addLayout(top, 3);
  column->addLayout(feeHeading);
  column->addWidget(feeGrid_, 2);
  column->addLayout(bottom);
  resize(960, 660);

  connect(choice_, &HouseChoice::houseChosen, this, [this](const QString& house) { chooseHouse(house); });
  connect(choice_, &HouseChoice::estateChosen, this, [this] {
    fees_->clear();
    houseListChanged();
  });
  connect(choice_, &HouseChoice::buildingChosen, this, [this] { houseListChanged(); });
  // Connected after the tabs are added: adding the first one already emits currentChanged, and
  // activatePage() needs fees_, which is created later than the tabs.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) { activatePage(pages_[i]); });
  connect(exit_, &QPushButton::clicked, this, &QWidget::close);
  tabs_->setCurrentIndex(0);
}

QPushButton* ChargeRegistration::receiptButton() const { return receipt_; }

// ActivationChange also arrives when the window loses activation, hence the second test. On
// return, the idle pages' pay buttons are set again from ownerChosen_.
void ChargeRegistration::changeEvent(QEvent* event) {
  ScreenWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) setPayEnabled(ownerChosen_);
}

// A page entering keeps its "保   存": only idle pages follow whether an owner is chosen.
void ChargeRegistration::setPayEnabled(bool on) {
  for (ChargePage* p : pages_)
    if (!p->entering()) p->payButton()->setEnabled(on);
}

void ChargeRegistration::houseListChanged() {
  ownerChosen_ = false;
  setPayEnabled(false);
}

// Reads the grid's current row rather than a remembered house. Empty when no row is current or the
// row lies beyond the list.
QString ChargeRegistration::highlightedHouse() const {
  const QModelIndex current = choice_->houseGrid()->currentIndex();
  GridModel* list = choice_->model()->houses();
  if (!current.isValid() || current.row() >= list->rowCount()) return QString();
  return list->recordAt(current.row()).value(houses::kKey).toString().trimmed();
}

void ChargeRegistration::showFees(Kind kind, const QString& house) {
  if (house.isEmpty()) return fees_->clear();
  fees_->setSelection(charges::ofHouse(kind, house));
}

// A failed lookup leaves ownerChosen_ and the pages as they were. A house without a record or an
// owner name bars paying on the idle pages.
void ChargeRegistration::chooseHouse(const QString& house) {
  auto found = charges::houseChoice(ctx_.store(), house);
  if (!found) return ctx_.reportError(this, found.error());
  if (!found.value() || found.value()->ownerName.isEmpty()) {
    ownerChosen_ = false;
    setPayEnabled(false);
    return;
  }
  const charges::HouseFacts& facts = *found.value();
  ownerChosen_ = true;
  setPayEnabled(true);
  // Every idle page is emptied first, its entry's inputs included: no value of the house chosen
  // before stays beside the new owner's name. A page entering keeps what is typed into it.
  for (ChargePage* p : pages_) {
    if (!p->entering()) p->empty();
    ChargePage::Values v;
    v.house = house;
    // The water page gets its name from the water offer below. Without that offer the name stays
    // empty, and activatePage() then disables the idle page's pay button.
    if (p->kind() != Kind::Water) v.ownerName = facts.ownerName;
    p->setValues(v);
  }
  showFees(Kind::Water, house);
  // Other fees are left out because their rate and start date follow from the item chosen later. A
  // missing offer is announced for water alone, so one house does not bring up four messages.
  for (Kind k : {Kind::Water, Kind::Electricity, Kind::Gas, Kind::Heating}) {
    const charges::Offer& offer = facts.offer(k);
    if (!offer.found) {
      if (k == Kind::Water) ctx_.dialogs().exclamation(this, kFailed, QStringLiteral("此房间未住进人！"));
      continue;
    }
    // Starts from the values set above, so the house number is kept while the offer fills in the
    // rest.
    ChargePage::Values v = page(k)->values();
    v.ownerName = offer.ownerName;
    v.rate = offer.rate;
    v.start = offer.start;
    v.previousReading = offer.previousReading;
    v.area = offer.area;
    page(k)->setValues(v);
  }
}

void ChargeRegistration::activatePage(ChargePage* page) {
  if (page->values().ownerName.isEmpty() && !page->entering()) page->payButton()->setEnabled(false);
  page->setInputsEnabled(false);
  showFees(page->kind(), page->values().house);
}

// Loads the highlighted house afresh, so the entry starts from the stored rates and readings of
// this moment.
void ChargeRegistration::pay(ChargePage* page) {
  const QString house = highlightedHouse();
  if (house.isEmpty()) return houseListChanged();  // see the header: no house in the list, no charge
  chooseHouse(house);
  if (!ownerChosen_) return;
  // chooseHouse() puts the water charges into the fee list, so another kind must bring back its
  // own. This has to precede beginEntry(), because activatePage() switches the inputs off.
  if (page->kind() != Kind::Water) activatePage(page);
  QStringList items;
  if (page->kind() == Kind::Other) {
    auto names = charges::otherItems(ctx_.store());
    if (!names) return ctx_.reportError(this, names.error());
    items = names.value();
  }
  page->beginEntry(ctx_.clock().today(), items);
}

// The start date is the latest end date found for this house and item, or the owner's move-in date
// when there is none. The page is written last, so a failed lookup leaves its rate and start date
// unchanged.
void ChargeRegistration::chooseItem(ChargePage* page, const QString& item) {
  ChargePage::Values v = page->values();
  auto rate = charges::rateOf(ctx_.store(), item);
  if (!rate) return ctx_.reportError(this, rate.error());
  auto latest = charges::latestOtherEnd(ctx_.store(), v.house, item);
  if (!latest) return ctx_.reportError(this, latest.error());
  v.rate = rate.value();
  v.start = latest.value();
  if (!v.start.isValid()) {
    auto owner = charges::movedInOwner(ctx_.store(), v.house);
    if (!owner) return ctx_.reportError(this, owner.error());
    if (owner.value()) v.start = owner.value()->moveInDate;
  }
  page->setValues(v);
}

void ChargeRegistration::save(ChargePage* page) {
  const std::optional<Record> charge = page->charge();
  if (!charge) {
    ctx_.dialogs().exclamation(this, kFailed, QStringLiteral("计费终止日期不是有效的日期，请重新输入（月.日.年）。"));
    return;
  }
  // A failed save keeps the entry, so the operator can save it again.
  auto number = charges::record(ctx_.store(), page->kind(), *charge);
  if (!number) return ctx_.reportError(this, number.error());
  // Reached only after the charge is stored. The fee list is then set anew before the receipt
  // button looks for the new number in it.
  page->endEntry();
  activatePage(page);
  receipt_->choose(number.value());  // the charge just saved is the one "打印收据" prints
  // setPayEnabled() passes over a page in entry. If another estate was picked meanwhile, this
  // button missed the disabling and catches up here.
  if (!ownerChosen_) page->payButton()->setEnabled(false);
}

// Nothing is stored. The typed values stay visible, though disabled, until the next entry or house
// choice resets them.
void ChargeRegistration::cancel(ChargePage* page) {
  page->endEntry();
  if (!ownerChosen_) page->payButton()->setEnabled(false);
}

QUORVANE_SCREEN(screen::kChargeRegistration, ChargeRegistration);

}  // namespace quorvane
