#pragma once
// A context of the program for one test: a fresh temporary program folder with database/ and
// images/, the recording dialogs service and a fixed clock (22 December 2026, 10:00). In the
// pass on the server database/server.ini names a fresh database of the run's server.
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "data/store.h"
#include "core/app_context.h"
#include "support/recording_dialogs.h"
#include "support/server_pass.h"

namespace quorvane::test {

class TestContext {
 public:
  explicit TestContext(ServerDatabase::Start start = ServerDatabase::Start::Ready);
  // A second workstation: its own store connections on the same database folder.
  std::shared_ptr<Store> openSecondStore(int busyTimeoutMs = 200) const;

  AppContext& ctx() { return *context_; }
  Store& store() { return context_->store(); }
  RecordingDialogs& dialogs() { return *dialogs_; }
  FixedClock& clock() { return *clock_; }
  QString folder() const { return dir_.path(); }
  QString databaseFolder() const { return dir_.path() + QStringLiteral("/database"); }

 private:
  QTemporaryDir dir_;
  ServerDatabase server_;  // before the store, which opens on it, and dropped after it
  RecordingDialogs* dialogs_ = nullptr;
  FixedClock* clock_ = nullptr;
  std::unique_ptr<AppContext> context_;
};

// Another workstation in the middle of writing to a table: its transaction is open and has
// changed the table (no record of it, so nothing is left to see once it ends). On the files this
// holds the whole database; on the server the table, so that taking it for sole use waits.
StoreResult<Transaction> holdWriting(Store& workstation, const QString& table);

// Adds an operator through the data layer with a real (quickly made) password hash.
void addOperator(Store& store, const QString& number, const QString& name, const QString& password,
                 const QString& level, const Rights& rights);

}  // namespace quorvane::test

// Failure messages show texts as texts, not as code units.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
