#pragma once
// Screens are opened by their Chinese names. The catalogue holds a factory per name, filled
// by registrars beside each screen class; the registry of a running program (or of a test)
// opens screens from it and keeps the list of open screens for the shutdown.
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QWidget>
#include <functional>

#include "core/screen_names.h"

namespace quorvane {

class AppContext;

// Makes the first window of a screen; the screen's other windows are its children.
using ScreenFactory = std::function<QWidget*(AppContext&)>;

// Name -> factory of every screen compiled into the program (fixed after start-up).
class ScreenCatalogue {
 public:
  static void add(const QString& name, ScreenFactory factory);
  static const QMap<QString, ScreenFactory>& entries();
};

// Put beside a screen class, with its name from core/screen_names.h:
// QUORVANE_SCREEN(screen::kEstateRegistration, EstateRegistration)
// The class needs a constructor taking (AppContext&). The name is taken inside the program's
// namespace, so a text written in place of a name of that list does not compile.
struct ScreenRegistrar {
  ScreenRegistrar(QStringView name, ScreenFactory factory) { ScreenCatalogue::add(name.toString(), std::move(factory)); }
};
#define QUORVANE_SCREEN_CAT2(a, b) a##b
#define QUORVANE_SCREEN_CAT(a, b) QUORVANE_SCREEN_CAT2(a, b)
#define QUORVANE_SCREEN(name, Class)                                                           \
  static const ::quorvane::ScreenRegistrar QUORVANE_SCREEN_CAT(screenRegistrar_, __LINE__)( \
      ::quorvane::name, [](::quorvane::AppContext& ctx) -> QWidget* { return new Class(ctx); })

class ScreenRegistry {
 public:
  explicit ScreenRegistry(AppContext& context) : context_(context) {}
  // The screens still open go with the registry: they hold the context it belongs to.
  ~ScreenRegistry();
  ScreenRegistry(const ScreenRegistry&) = delete;
  ScreenRegistry& operator=(const ScreenRegistry&) = delete;

  // Factories of this registry take precedence over the catalogue (tests use them).
  void add(const QString& name, ScreenFactory factory) { own_.insert(name, std::move(factory)); }
  bool knows(const QString& name) const;
  // Opens the screen and shows its first window; an unknown name is reported through the
  // dialogs service and opens nothing (returns nullptr). A screen has one copy: when it is
  // open already, its window is brought forward (and returned) instead.
  QWidget* open(const QString& name);
  // The first window of the open (shown) screen of this name, or nullptr.
  QWidget* shown(const QString& name) const;
  // Windows of the screens open at this moment, in the order they were opened.
  QList<QWidget*> openScreens() const;
  // Closes every open screen (each closes the tables it opened).
  void closeAll();
  // The main window, owner of every screen window (may be null in tests).
  void setOwner(QWidget* owner) { owner_ = owner; }
  QWidget* owner() const { return owner_; }

 private:
  AppContext& context_;
  QMap<QString, ScreenFactory> own_;
  QList<QPointer<QWidget>> open_;
  QPointer<QWidget> owner_;
};

}  // namespace quorvane
