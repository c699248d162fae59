// Entry point: the program runs from its own folder, with database/ and images/ beside it.
#include <QApplication>
#include <QDir>
#include <QMainWindow>

#include "data/store.h"
#include "shell/core/app_context.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString folder = QCoreApplication::applicationDirPath();
  QDir::setCurrent(folder);

  auto store = quorvane::Store::open(folder + QStringLiteral("/database"));
  if (!store) {
    quorvane::WidgetDialogs().error(nullptr, QStringLiteral("Quorvane"), store.error().message);
    return 1;
  }
  quorvane::AppContext context(folder, store.value(), std::make_unique<quorvane::WidgetDialogs>(),
                               std::make_unique<quorvane::Clock>());
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Quorvane"));
  context.screens().setOwner(&window);
  window.showMaximized();
  return app.exec();
}
