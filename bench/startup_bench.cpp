// Start of the program up to the welcome screen on the screen: opening the store (first
// start: creating both databases; later starts: opening them), the application context and
// the shell's start-up steps, with the welcome screen shown and painted. Beside it, the floor
// of the toolkit: a bare window with the same picture shown and painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include "core/app_context.h"
#include "support/bench_context.h"
#include "support/bench_support.h"
#include "shell/shell.h"
#include "shell/welcome_screen.h"

using namespace quorvane;

namespace {

// A program folder with the welcome picture in images/ (and optionally a database already made).
struct ProgramFolder {
  QTemporaryDir dir;
  explicit ProgramFolder(bool withDatabase) {
    QDir(dir.path()).mkpath(QStringLiteral("images"));
    QImage welcome(560, 340, QImage::Format_RGB32);
    welcome.fill(Qt::darkBlue);
    welcome.save(dir.path() + QStringLiteral("/images/welcome.bmp"));
    if (withDatabase) Store::open(dir.path() + QStringLiteral("/database"));
  }
};

// Only the start is timed: the folder is made before and the program taken down after, both
// with the timer stopped.
void startToWelcome(benchmark::State& state, bool firstStart) {
  for (auto _ : state) {
    state.PauseTiming();
    auto folder = std::make_unique<ProgramFolder>(!firstStart);
    state.ResumeTiming();
    auto opened = Store::open(folder->dir.path() + QStringLiteral("/database"));
    if (!opened) {
      state.SkipWithError(qPrintable(opened.error().message));
      break;
    }
    std::shared_ptr<Store> store = std::move(opened).value();
    auto ctx = bench::benchContext(folder->dir.path(), store);
    auto shell = std::make_unique<Shell>(*ctx, Shell::Options{5000, [] {}});
    shell->start();
    QCoreApplication::processEvents();  // the welcome screen is exposed and painted
    state.PauseTiming();
    if (!shell->welcome() || !shell->welcome()->isVisible()) {
      state.SkipWithError("no welcome screen");
      break;
    }
    if (!bench::dialogsOf(*ctx).boxes().isEmpty()) {
      state.SkipWithError(qPrintable(bench::dialogsOf(*ctx).boxes().first()));
      break;
    }
    shell->quit();
    shell.reset();
    ctx.reset();
    store.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    folder.reset();
    state.ResumeTiming();
  }
}

void StartToWelcome_FirstStart(benchmark::State& state) { startToWelcome(state, true); }
void StartToWelcome_LaterStart(benchmark::State& state) { startToWelcome(state, false); }

void BareWindowWithPicture(benchmark::State& state) {
  ProgramFolder folder(false);
  for (auto _ : state) {
    auto label = std::make_unique<QLabel>();
    label->setPixmap(QPixmap(folder.dir.path() + QStringLiteral("/images/welcome.bmp")));
    label->show();
    QCoreApplication::processEvents();
    state.PauseTiming();
    if (label->pixmap().isNull() || !label->isVisible()) {
      state.SkipWithError("no picture shown");
      break;
    }
    label.reset();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(StartToWelcome_FirstStart)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(StartToWelcome_LaterStart)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BareWindowWithPicture)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) { return quorvane::bench::runBenchmarks(argc, argv); }
