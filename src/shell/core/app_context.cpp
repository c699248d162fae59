/*
 * Takes over the store, dialogs and clock that the screens share, and shows store failures through
 * those dialogs.
 */
#include "shell/core/app_context.h"

namespace quorvane {

AppContext::AppContext(QString programFolder, std::shared_ptr<Store> store, std::unique_ptr<Dialogs> dialogs,
                       std::unique_ptr<Clock> clock)
    : programFolder_(std::move(programFolder)),
      store_(std::move(store)),
      dialogs_(std::move(dialogs)),
      clock_(std::move(clock)),
      screens_(*this) {}

// Only the error's message reaches the user, under a fixed title.
void AppContext::reportError(QWidget* parent, const StoreError& error) {
  dialogs_->error(parent, QStringLiteral("操作失败"), error.message);
}

}  // namespace quorvane
