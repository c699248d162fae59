#include "estate/estate_generation.h"

#include "registers/estates.h"
#include "shell/core/app_context.h"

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
  close();
  ctx.screens().open(QStringLiteral("小区信息登记"));
}

QUORVANE_SCREEN("小区信息生成", EstateGeneration);

}  // namespace quorvane
