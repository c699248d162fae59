/*
 * Turns a screen name into a window. An already visible window of that name is brought forward;
 * otherwise a factory builds one, the registry's own taking precedence over the shared catalogue.
 * Windows delete themselves on closing, so the list holds guarded pointers that turn null, which
 * lookups and closeAll skip through openScreens.
 */
#include "core/screen_registry.h"

#include "core/app_context.h"

namespace quorvane {
namespace {
QMap<QString, ScreenFactory>& catalogue() {
  // Built on first use, because registrars in other source files call add before main in no fixed
  // order.
  static QMap<QString, ScreenFactory> entries;
  return entries;
}
}  // namespace

void ScreenCatalogue::add(const QString& name, ScreenFactory factory) { catalogue().insert(name, std::move(factory)); }

const QMap<QString, ScreenFactory>& ScreenCatalogue::entries() { return catalogue(); }

ScreenRegistry::~ScreenRegistry() {
  for (const QPointer<QWidget>& w : open_) delete w.data();
}

bool ScreenRegistry::knows(const QString& name) const { return own_.contains(name) || catalogue().contains(name); }

QWidget* ScreenRegistry::shown(const QString& name) const {
  for (QWidget* w : openScreens())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}

QWidget* ScreenRegistry::open(const QString& name) {
  if (QWidget* w = shown(name)) {
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
    return w;
  }
  // A name in neither map yields an empty factory, which the test below reports.
  ScreenFactory factory = own_.value(name, catalogue().value(name));
  if (!factory) {
    context_.dialogs().stop(owner_, QStringLiteral("系统提示"), QStringLiteral("“%1”功能尚未提供，无法打开。").arg(name));
    return nullptr;
  }
  QWidget* w = factory(context_);
  if (!w) return nullptr;
  if (owner_ && !w->parent()) {
    // setParent clears the window type, which would embed the screen in its owner, so the flags
    // are saved first.
    const Qt::WindowFlags flags = w->windowFlags();
    w->setParent(owner_);
    w->setWindowFlags(flags | Qt::Window);
  }
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->setObjectName(name);
  open_.removeAll(nullptr);
  open_ << w;
  // A screen may close itself while it opens (nothing to show); only a live one is shown.
  QPointer<QWidget> guard(w);
  if (guard && !w->property("quorvane.noAutoShow").toBool()) w->show();
  return guard;
}

QList<QWidget*> ScreenRegistry::openScreens() const {
  QList<QWidget*> list;
  for (const QPointer<QWidget>& w : open_)
    if (w) list << w;
  return list;
}

void ScreenRegistry::closeAll() {
  for (QWidget* w : openScreens()) w->close();
}

}  // namespace quorvane
