/*
 * Sets up the shared code list editor for fee items, each a name with its standard rate, and
 * overrides the editor's hooks so that the four names in fixedItems() can be neither deleted nor
 * renamed here.
 */
#include "finance/fee_items.h"

#include "registers/charges.h"
#include "core/app_context.h"

namespace quorvane {
namespace {

const QString kTitle = QStringLiteral("费用科目及费用标准设定");

CodeListConfig feeItemList() {
  return {kTitle,
          charges::kFeeItems,
          charges::kFeeItemName,
          QStringLiteral("科目信息："),
          QStringLiteral("科目名称："),
          QStringLiteral("科目列表："),
          {charges::kFeeItemName, charges::kFeeItemRate},
          {{CodeListExtra::Kind::Number, charges::kFeeItemRate, QStringLiteral("收费标准：")}}};
}

}  // namespace

FeeItems::FeeItems(AppContext& ctx) : CodeListEditor(ctx, feeItemList()) {}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const QStringList& FeeItems::fixedItems() {
  static const QStringList items{QStringLiteral("水费"), QStringLiteral("电费"), QStringLiteral("煤气费"),
                                 QStringLiteral("采暖费")};
  return items;
}

// The confirmation comes first, so the refusal appears only to an operator who answered yes.
// Unlike the two checks below, which compare whole names, this one compares beginnings.
bool FeeItems::approveDeletion(const QString& name) {
  if (!ctx().dialogs().question(this, kTitle, QStringLiteral("确定要删除[%1]费用科目吗？").arg(name))) return false;
  // Refused for every name that begins with a fixed item, so "水费附加" stays too.
  for (const QString& fixed : fixedItems()) {
    if (name.startsWith(fixed)) {
      ctx().dialogs().exclamation(this, QStringLiteral("操作失败"), QStringLiteral("不能删除水费、电费、煤气费、采暖费科目！"));
      rebind();
      return false;
    }
  }
  return true;
}

bool FeeItems::keptOnCancel(const QString& name) const { return fixedItems().contains(name); }

// Judges the stored name, not the typed one. An empty text means there is no objection.
QString FeeItems::renameRefusal(const QString& stored, const QString&) const {
  if (!fixedItems().contains(stored)) return {};
  return QStringLiteral("不能修改水费、电费、煤气费、采暖费科目的名称！（收费标准可以修改）");
}

void FeeItems::closing() { deleteBlankEntries(QStringLiteral("暂时不能清除未命名的科目（下次删除时一并清除）")); }

QUORVANE_SCREEN(screen::kFeeItems, FeeItems);

}  // namespace quorvane
