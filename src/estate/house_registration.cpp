#include "estate/house_registration.h"

#include <QCloseEvent>
#include <QFocusEvent>

#include "forms/inputs/focus.h"
#include "forms/inputs/value_lists.h"
#include "registers/buildings.h"
#include "registers/code_values.h"
#include "registers/houses.h"
#include "core/app_context.h"

namespace quorvane {
namespace {

const QString& kTable = houses::kTable;
const QString& kKey = houses::kKey;
const QString& kEstate = houses::kEstate;
const QString& kBuilding = houses::kBuilding;
const QString& kRoom = houses::kRoom;
const QString kFailed = QStringLiteral("操作失败");

// Leaving an input for another input (by key or mouse); a message box or the list's own
// drop-down taking the focus for a moment is no leaving.
bool leftInput(QEvent* event) {
  if (event->type() != QEvent::FocusOut) return false;
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

// --- entry window ---

RecordEditorConfig HouseEntry::config() {
  const auto list = [](const char* label, const QString& field, const char* values = nullptr) {
    return InputConfig{.label = QString::fromUtf8(label), .field = field, .column = 1, .kind = InputKind::List,
                     .values = values ? QString::fromUtf8(values).split(QLatin1Char(',')) : QStringList()};
  };
  return {
      .table = kTable,
      .title = "房屋信息登记",
      .browseTitle = "房屋信息浏览",
      .exitCaption = "退出房屋登记",
      .frameCaption = "房屋信息栏：",
      .inputs = {
          {.label = "房间编号：", .field = kKey},
          {.label = "单    元：", .field = houses::kUnit},
          {.label = "楼    层：", .field = houses::kFloor},
          {.label = "建筑面积：", .field = "建筑面积"},
          {.label = "使用面积：", .field = "使用面积"},
          {.label = "公产面积：", .field = "公产面积"},
          {.label = "私产面积：", .field = "私产面积"},
          {.label = "用    途：", .field = "用途"},
          {.label = "房间号码：", .field = kRoom},
          list("房屋状态：", houses::kState, "空闲,入住,签约,施工,装修"),
          list("朝    向：", houses::kOrientation),
          list("小区名称：", kEstate),
          list("权属类型：", houses::kOwnership),
          list("大楼名称：", kBuilding),
          list("房间结构：", houses::kStructure, "简易房,楼房,砖房"),
          list("配备设施：", houses::kFacilities, "三气,有线"),
          list("房间类别：", houses::kCategory, "单层,多层"),
          {.label = "备    注：", .field = "备注", .rows = 3},
      },
      .key = KeyProduction::Composed,
      .required = {kKey},
      .firstInput = houses::kUnit,
      .firstModifyInput = houses::kUnit,
  };
}

HouseEntry::HouseEntry(AppContext& ctx, QWidget* owner)
    : RecordEditor(ctx, config(), owner),
      // The estate and building lists follow the one house choice: every building until an
      // estate is chosen, then that estate's buildings.
      choice_(new HouseChoiceModel(ctx.sharedStore(), {.reach = HouseChoiceReach::Building, .allBuildingsBeforeEstate = true}, this)) {
  fillLists();
  for (const QString& f : {kRoom, kEstate, kBuilding}) inputs()->input(f)->installEventFilter(this);
  // Choosing an estate offers its buildings (the user's choice only, not a record being shown).
  connect(inputs()->list(kEstate), &QComboBox::activated, this, [this] { offerBuildings(); });
}

void HouseEntry::fillLists() {
  Store& store = ctx_.store();
  choice_->chooseEstate(QString());
  const std::pair<QString, StoreResult<QStringList>> lists[] = {
      {houses::kOrientation, codes::orientations(store)},
      {houses::kOwnership, codes::ownershipTypes(store)},
      {kEstate, choice_->estateNames()},
      {kBuilding, choice_->buildingNames()},  // equally named buildings of several estates are one choice
  };
  for (const auto& [field, values] : lists) {
    if (!values) return ctx_.reportError(this, values.error());
    inputs()->setListValues(field, values.value());
  }
}

QString HouseEntry::shown(const QString& field) const { return inputs()->value(field).toString().trimmed(); }

void HouseEntry::offerBuildings() {
  const QString estate = shown(kEstate);
  if (estate.isEmpty()) return;
  choice_->chooseEstate(estate);
  auto names = choice_->buildingNames();
  if (!names) return ctx_.reportError(this, names.error());
  // A building of another estate stays no choice: the list offers this estate's buildings,
  // keeping the one shown only when it belongs to them.
  QComboBox* list = inputs()->list(kBuilding);
  const QString building = shown(kBuilding);
  setListValues(list, names.value());
  if (names.value().contains(building)) list->setCurrentIndex(list->findText(building));
  if (names.value().isEmpty())
    ctx_.dialogs().exclamation(this, kFailed, QStringLiteral("请先生成[") + estate + QStringLiteral("]小区的大楼信息！"));
}

bool HouseEntry::composeKey() {
  const auto key = houses::composeKey(shown(kEstate), shown(kBuilding), shown(kRoom));
  if (!key) return false;
  inputs()->setValue(kKey, *key);
  return true;
}

bool HouseEntry::eventFilter(QObject* watched, QEvent* event) {
  if (editing() && leftInput(event)) {
    if (watched == inputs()->input(kRoom)) {
      if (!composeKey())
        ctx_.dialogs().exclamation(this, kFailed, QStringLiteral("小区名称、大楼名称和房间号码不能为空！"));
    } else if (watched == inputs()->input(kEstate)) {
      offerBuildings();
      composeKey();
    } else if (watched == inputs()->input(kBuilding)) {
      // A building changed while modifying moves the house to a new number as well.
      composeKey();
    }
  }
  return RecordEditor::eventFilter(watched, event);
}

// By building name alone, so the houses of an equally named building of another estate come too.
StoreResult<bool> HouseEntry::showHouses(const QStringList& buildings) {
  return showSelection(houses::ofBuildings(buildings), kKey);
}

// A house added here is not free and has no owner yet.
Record HouseEntry::recordToInsert(const Record& values) const { return houses::addedByHand(values); }

void HouseEntry::leave() {
  if (mode() != Mode::Browsing) cancel();  // leaving ends the editing; nothing is saved
  if (browseWindow()) browseWindow()->hide();
  hide();
  emit left();
}

// --- chooser window ---

HouseRegistration::HouseRegistration(AppContext& ctx)
    : ChooserWindow(ctx, {QStringLiteral("大楼列表："), QStringLiteral("区内楼房列表："), QStringLiteral("被选中楼房："), buildings::kName,
                          {buildings::kName, buildings::kHead}, QStringLiteral("请选择大楼名称！")}) {
  // The estate list of the one house choice; its buildings are candidates of the chooser.
  choice_ = new HouseChoice(ctx, {.rules = {.reach = HouseChoiceReach::Estate}, .frame = QStringLiteral("小区列表："), .estateCaption = {}}, this);
  header()->addWidget(choice_, 0, 0);
  giveFocus(choice_->estateList());  // the work starts with the estate
  connect(choice_, &HouseChoice::estateChosen, this, [this] {
    clearChosen();
    showBuildingsOfShownEstate();
  });

  entry_ = new HouseEntry(ctx, this);
  entry_->hide();
  connect(entry_, &HouseEntry::left, this, &HouseRegistration::backFromEntry);
  onConfirm([this](const QStringList& names) { confirmBuildings(names); });
}

void HouseRegistration::showBuildingsOfShownEstate() {
  const QString estate = choice_->model()->estate();
  if (estate.isEmpty()) return clearCandidates();
  auto any = buildings::estateHasBuildings(ctx_.store(), estate);
  if (!any) return ctx_.reportError(this, any.error());
  if (!any.value()) {
    clearCandidates();
    ctx_.dialogs().exclamation(this, kFailed, QStringLiteral("请先生成大楼信息！"));
    return;
  }
  showCandidates(buildings::ofEstate(estate));
}

void HouseRegistration::confirmBuildings(const QStringList& names) {
  auto found = entry_->showHouses(names);
  if (!found) return ctx_.reportError(this, found.error());
  if (!found.value()) {
    ctx_.dialogs().exclamation(this, kFailed, QStringLiteral("请先生成房屋信息！"));
    return;
  }
  entry_->fillLists();
  entry_->bringForward();
}

void HouseRegistration::backFromEntry() {
  clearChosen();
  showBuildingsOfShownEstate();
  bringForward();
}

// "退 出" ends the screen: its entry and browse windows go with it.
void HouseRegistration::closeEvent(QCloseEvent* event) {
  entry_->close();
  ChooserWindow::closeEvent(event);
}

QUORVANE_SCREEN(screen::kHouseRegistration, HouseRegistration);

}  // namespace quorvane
