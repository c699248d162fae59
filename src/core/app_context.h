#pragma once
// One per running program (and one per test): the store, the dialogs service, the clock, the
// screen registry, the program folder and the process-wide values. Screens take what they
// need from it; there are no hidden globals.
#include <QString>
#include <memory>

#include "data/store_error.h"
#include "data/store_options.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/screen_registry.h"
#include "core/session.h"

namespace quorvane {

class Store;

// Opens the store of the program's database folder at start-up. While another workstation holds
// the database the user is told so and asked whether to try again (Yes) or to end the program
// (No); any other failure is reported with its cause. Null means the program ends.
std::shared_ptr<Store> openStoreAtStartUp(const QString& databaseFolder, Dialogs& dialogs,
                                          StoreOptions options = StoreOptions());

class AppContext {
 public:
  // While a store operation waits for another workstation's lock, the busy cursor is shown.
  AppContext(QString programFolder, std::shared_ptr<Store> store, std::unique_ptr<Dialogs> dialogs,
             std::unique_ptr<Clock> clock);
  ~AppContext();

  const QString& programFolder() const { return programFolder_; }
  QString imagesFolder() const { return programFolder_ + QStringLiteral("/images"); }
  // Full path of a picture in images/ (the form stored in picture fields).
  QString imagePath(const QString& file) const { return imagesFolder() + QLatin1Char('/') + file; }

  Store& store() { return *store_; }
  const std::shared_ptr<Store>& sharedStore() const { return store_; }
  Dialogs& dialogs() { return *dialogs_; }
  const Clock& clock() const { return *clock_; }
  ScreenRegistry& screens() { return screens_; }
  ProcessValues& processValues() { return processValues_; }

  // Tells the user about a failed store operation ("操作失败" box with the store's message).
  void reportError(QWidget* parent, const StoreError& error);

 private:
  QString programFolder_;
  std::shared_ptr<Store> store_;
  std::unique_ptr<Dialogs> dialogs_;
  std::unique_ptr<Clock> clock_;
  ScreenRegistry screens_;
  ProcessValues processValues_;
};

}  // namespace quorvane
