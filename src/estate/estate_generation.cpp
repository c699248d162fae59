#include "estate/estate_generation.h"

#include <sqlite3.h>

#include <memory>

#include "data/store.h"
#include "shell/core/app_context.h"

namespace quorvane {

StoreResult<int> generateEstates(Store& store, const QString& emptyImage, int first, int last) {
  // A bulk write straight through the C API on the store's own handle, inside the store's
  // transaction. Every field the statement leaves out takes the empty value the table gives it
  // (empty texts, zero figures, blank dates); a number already present is passed over by the
  // key's unique index and its record left as it is.
  auto tx = store.transaction(Database::Main);
  if (!tx) return tx.error();
  sqlite3* h = store.handle(Database::Main);
  sqlite3_stmt* st = nullptr;
  const char* sql = "INSERT INTO tabxqinfo (小区编号, 照片) VALUES (?, ?) ON CONFLICT(小区编号) DO NOTHING";
  if (int rc = sqlite3_prepare_v2(h, sql, -1, &st, nullptr); rc != SQLITE_OK)
    return StoreError::fromSqlite(rc, QString::fromUtf8(sqlite3_errmsg(h)));
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(st, sqlite3_finalize);
  const QByteArray picture = emptyImage.toUtf8();
  sqlite3_bind_text(st, 2, picture.constData(), int(picture.size()), SQLITE_STATIC);
  int inserted = 0;
  for (int i = first; i <= last; ++i) {
    const QByteArray number = QByteArray::number(i);
    sqlite3_bind_text(st, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
    if (int rc = sqlite3_step(st); rc != SQLITE_DONE) return StoreError::fromSqlite(rc, QString::fromUtf8(sqlite3_errmsg(h)));
    inserted += sqlite3_changes(h);
    sqlite3_reset(st);
  }
  statement.reset();
  if (auto c = tx.value().commit(); !c) return c.error();
  return inserted;
}

EstateGeneration::EstateGeneration(AppContext& ctx)
    : GenerationWindow(ctx, QStringLiteral("小区信息生成"), QStringLiteral("小区信息生成"), true) {
  numbers_ = addRange(addGroup(QStringLiteral("选择生成区域数量：")), 0, QStringLiteral("小区编号："), 1, 4, 99999);
}

void EstateGeneration::generate() {
  const int first = numbers_.first->value(), last = numbers_.last->value();
  if (!confirm(QStringLiteral("确认生成编号为 %1至 %2的小区信息吗？").arg(first).arg(last), numbers_.first)) return;
  if (auto r = generateEstates(ctx_.store(), ctx_.imagePath(QStringLiteral("emptyimage.bmp")), first, last); !r) {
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
