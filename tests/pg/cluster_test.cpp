// The tests' own server: it starts, takes a connection through libpq on its socket and keeps
// what a transaction writes.
#include <gtest/gtest.h>

#include "support/pg_cluster.h"

using namespace quorvane::test;

using PgServer = PgTest;

TEST_F(PgServer, StartsOnItsOwnSocketAndKeepsATable) {
  PgConnection& c = db();

  // No TCP port, UTF-8 and byte order for text, as the tests expect of it.
  EXPECT_EQ(c.rows("SHOW listen_addresses"), (QVector<QStringList>{{""}}));
  EXPECT_EQ(c.rows("SELECT current_setting('server_encoding'), datcollate FROM pg_database WHERE datname = current_database()"),
            (QVector<QStringList>{{"UTF8", "C"}}));

  ASSERT_EQ(c.run("BEGIN; CREATE TABLE t (name text NOT NULL); INSERT INTO t VALUES ('张三'), ('李四'); COMMIT"), "");
  EXPECT_EQ(c.rows("SELECT name FROM t ORDER BY name DESC"), (QVector<QStringList>{{"李四"}, {"张三"}}));  // code point order
  EXPECT_EQ(c.rows("SELECT count(*) FROM t WHERE name = $1", {QByteArray("张三")}), (QVector<QStringList>{{"1"}}));
}
