// Entry point: the program runs from its own folder, with database/ and images/ beside it.
#include <QApplication>

#include "data/store.h"
#include "core/app_context.h"
#include "shell/environment.h"
#include "shell/shell.h"
#include "shell/shutdown_signals.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  quorvane::applyEnvironment(app);
  const QString folder = QCoreApplication::applicationDirPath();
  quorvane::WidgetDialogs startUpDialogs;
  auto store = quorvane::openStoreAtStartUp(folder + QStringLiteral("/database"), startUpDialogs);
  // Without a store the program ends with exit code 1, before a context or a shell is built.
  if (!store) return 1;
  quorvane::AppContext context(folder, store, std::make_unique<quorvane::WidgetDialogs>(),
                               std::make_unique<quorvane::Clock>());
  quorvane::Shell shell(context);
  shell.start();
  // Declared after the shell because its callback holds a reference to it: locals are destroyed in
  // reverse order, so this object goes first, then the shell, then the context.
  quorvane::ShutdownSignals endRequests([&shell] { shell.quitBySystem(); });
  return app.exec();
}
