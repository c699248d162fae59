#include "estate/estate_generation.h"

#include "forms/record_editor/record_cursor.h"
#include "forms/record_editor/record_editor.h"
#include "registers/estates.h"
#include "core/app_context.h"
#include "core/screen_names.h"

namespace quorvane {

EstateGeneration::EstateGeneration(AppContext& ctx)
    : GenerationWindow(ctx, QStringLiteral("小区信息生成"), QStringLiteral("小区信息生成"), true) {
  numbers_ = addRange(addGroup(QStringLiteral("选择生成区域数量：")), 0, QStringLiteral("小区编号："), 1, 4, 99999);
}

void EstateGeneration::generate() {
  const int first = numbers_.first->value(), last = numbers_.last->value();
  if (!confirm(QStringLiteral("确认生成编号为 %1至 %2的小区信息吗？").arg(first).arg(last), numbers_.first)) return;
  if (auto r = estates::generate(ctx_.store(), ctx_.imagePath(QStringLiteral("emptyimage.bmp")), first, last); !r) {
    ctx_.reportError(this, r.error());  // nothing was inserted; the screen stays open
    return;
  }
  tell(QStringLiteral("小区信息生成"), QStringLiteral("数据保存成功！"));
  AppContext& ctx = ctx_;
  const QString registration = screen::kEstateRegistration.toString();
  auto* open = qobject_cast<RecordEditor*>(ctx.screens().shown(registration));
  close();
  if (!open) {
    ctx.screens().open(registration);  // opens on the first estate, the new ones among the rest
    return;
  }
  // The registration open already is brought forward (one copy per screen) and, unless an
  // entry is under way there, shows the first of the new estates.
  ctx.screens().open(registration);
  if (open->editing()) return;
  auto found = estates::rowKeyOfNumber(ctx.store(), first);
  if (!found) return ctx.reportError(open, found.error());
  if (!found.value()) return;
  if (auto moved = open->tableCursor().moveToRowKey(*found.value()); !moved)
    return ctx.reportError(open, moved.error());
  open->showRecord();
}

QUORVANE_SCREEN(screen::kEstateGeneration, EstateGeneration);

}  // namespace quorvane
