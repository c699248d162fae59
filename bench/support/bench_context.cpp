#include "bench_context.h"

#include <QDir>

#include "bench_support.h"

namespace quorvane::bench {
namespace {

class YesDialogs : public Dialogs {
 public:
  void exclamation(QWidget*, const QString&, const QString&) override {}
  bool question(QWidget*, const QString&, const QString&) override { return true; }
  void stop(QWidget*, const QString&, const QString&) override {}
  void information(QWidget*, const QString&, const QString&) override {}
  void error(QWidget*, const QString&, const QString& text) override { qFatal("%s", qPrintable(text)); }
  QString openFile(QWidget*, const QString&, const QString&) override { return {}; }
};

}  // namespace

std::unique_ptr<AppContext> benchContext(const QString& programFolder) {
  QDir().mkpath(programFolder + QStringLiteral("/database"));
  return std::make_unique<AppContext>(programFolder, openStore(programFolder + QStringLiteral("/database")),
                                      std::make_unique<YesDialogs>(), std::make_unique<Clock>());
}

}  // namespace quorvane::bench
