// The program open on a screen while the server is stopped and started: the save pressed next
// is told with the lost connection's message, never as saved, the screen shows what is stored,
// and the change typed again is written once.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "core/app_context.h"
#include "core/clock.h"
#include "core/screen_registry.h"
#include "server_store.h"
#include "support/recording_dialogs.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

using ServerScreen = ServerStoreTest;

TEST_F(ServerScreen, ASaveAfterARestartIsToldAndTheScreenShowsWhatIsStored) {
  auto store = openStore();
  ASSERT_TRUE(store);
  auto dialogs = std::make_unique<RecordingDialogs>();
  RecordingDialogs& boxes = *dialogs;
  AppContext ctx(programFolder(), store, std::move(dialogs),
                 std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 22), QTime(10, 0))));
  QPointer<QWidget> screen = ctx.screens().open(QStringLiteral("房屋朝向设定"));
  ASSERT_TRUE(screen);
  settle();
  click(screen, "添 加");
  auto* box = inputAs<QLineEdit>(screen, "房屋朝向：");
  ASSERT_TRUE(box);
  typeInto(box, "东");
  shutDown();
  startUp();

  boxes.expect(Box::Error, "操作失败", "");
  click(screen, "保 存");
  ASSERT_TRUE(boxes.allShown());
  EXPECT_TRUE(boxes.shown().back().text.contains("连接已中断")) << boxes.shown().back().text.toStdString();
  // The entry the add made stays as stored, without the typed change, and the screen shows it.
  EXPECT_EQ(db().rows("SELECT 房屋朝向 FROM quorvane.tabfrontage"), (QVector<QStringList>{{""}}));
  EXPECT_EQ(box->text(), "");

  // Typed again, the change is written once.
  typeInto(box, "东");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_TRUE(boxes.allShown());
  EXPECT_EQ(db().rows("SELECT 房屋朝向 FROM quorvane.tabfrontage"), (QVector<QStringList>{{"东"}}));
  ctx.screens().closeAll();
  settle();
}
