// Workstations in processes of their own giving out numbers on the server at the same moment:
// every record kept, every number once, none skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "server_store.h"

using namespace quorvane;
using namespace quorvane::test;

using ServerNumbers = ServerStoreTest;

TEST_F(ServerNumbers, ProcessesSavingAtOnceKeepEveryRecordUnderItsOwnNumber) {
  auto store = openStore();
  ASSERT_TRUE(store);
  constexpr int kProcesses = 4, kEach = 25;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  QVector<pid_t> children;
  for (int w = 0; w < kProcesses; ++w)
    children << startChild([&, w] {
      ::close(gate[1]);  // a parent that ends early ends the wait below
      auto s = Store::open(databaseFolder(), Store::Options{10000});
      if (!s) return 2;
      char go;
      if (::read(gate[0], &go, 1) != 1) return 3;  // every workstation open before the first saves
      for (int i = 0; i < kEach; ++i)
        if (!s.value()->insertNumbered("tabsmoney", {{"户主姓名", QString::number(w)}}, "SB")) return 1;
      return 0;
    });
  ASSERT_EQ(::write(gate[1], "gggg", kProcesses), kProcesses);
  for (pid_t pid : children) EXPECT_EQ(waitForChild(pid), 0);
  ::close(gate[0]);
  ::close(gate[1]);

  QStringList numbers, expected;
  QVector<int> perWorkstation(kProcesses);
  for (const Record& r : store->select(Select("tabsmoney").orderByKey("水表编号")).value()) {
    numbers << r.value("水表编号").toString();
    ++perWorkstation[r.value("户主姓名").toInt()];
  }
  for (int n = 1; n <= kProcesses * kEach; ++n) expected << QString("SB%1").arg(n, 5, 10, QChar('0'));
  EXPECT_EQ(numbers, expected);
  EXPECT_EQ(perWorkstation, QVector<int>(kProcesses, kEach));
}
