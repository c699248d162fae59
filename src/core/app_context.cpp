/*
 * Shows the busy cursor while the store waits, for as long as the context lives, and opens the
 * store at start-up with retries on request. The constructor installs the wait hook and the
 * destructor removes it; with a null store both do nothing.
 */
#include "core/app_context.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include "data/store.h"

namespace quorvane {

AppContext::AppContext(QString programFolder, std::shared_ptr<Store> store, std::unique_ptr<Dialogs> dialogs,
                       std::unique_ptr<Clock> clock)
    : programFolder_(std::move(programFolder)),
      store_(std::move(store)),
      dialogs_(std::move(dialogs)),
      clock_(std::move(clock)),
      screens_(*this) {
  if (!store_) return;
  store_->setWaitHook([](bool waiting) {
    // Override cursors need a GUI application. They also stack, so each one set must be matched by
    // one restore.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (waiting) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else QGuiApplication::restoreOverrideCursor();
  });
}

AppContext::~AppContext() {
  if (!store_) return;
  // The store is shared and may outlive this context, so the hook is cleared; the wait is ended
  // first, while the hook that restores the cursor is still installed.
  store_->endWait();
  store_->setWaitHook({});
}

std::shared_ptr<Store> openStoreAtStartUp(const QString& databaseFolder, Dialogs& dialogs, StoreOptions options) {
  const QString title = QStringLiteral("Quorvane");
  for (;;) {
    auto store = Store::open(databaseFolder, options);
    if (store) return store.value();
    // Another workstation's lock and a server not reached yet may pass: asked to try again. A
    // refused login, missing rights and everything else end with their own message.
    const StoreError::Kind kind = store.error().kind;
    if (kind != StoreError::Kind::Busy && kind != StoreError::Kind::ServerUnreachable) {
      dialogs.error(nullptr, title, store.error().message);
      return nullptr;
    }
    if (!dialogs.question(nullptr, title, store.error().message + QStringLiteral("\n\n是否重试？（选择“否”结束程序）")))
      return nullptr;
  }
}

void AppContext::reportError(QWidget* parent, const StoreError& error) {
  dialogs_->error(parent, QStringLiteral("操作失败"), error.message);
}

}  // namespace quorvane
