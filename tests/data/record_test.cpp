// Texts as the store takes them: widths count characters, and half a character is refused.
#include <gtest/gtest.h>

#include "data/record.h"
#include "data/store.h"
#include "support/test_context.h"

using namespace quorvane;

namespace {

// U+20000, stored in a QString as the pair D840 DC00: one character, but size() counts 2. The lone
// halves used in the tests below are the two units of this pair.
const QString kExtB = QString::fromUtf8("𠀀");
const QString kEmoji = QString::fromUtf8("😀");

struct TextCase {
  const char* name;
  QString text;
  std::optional<StoreError::Kind> refused;  // nullopt: stored as given
};

}  // namespace

TEST(Record, CharacterFieldsCountCharactersAndRefuseHalfCharacters) {
  // With a limit of 3, "ab" + kExtB fits although it is 4 UTF-16 units long, and "abc" + kEmoji, 4
  // characters in 5 units, does not.
  const FieldDef field{"部门名称", FieldKind::Character, 3};
  const QVector<TextCase> cases = {
      {"plain at the limit", "abc", std::nullopt},
      {"plain past the limit", "abcd", StoreError::Kind::TooLong},
      {"a character outside the BMP counts as one", "ab" + kExtB, std::nullopt},
      {"three such characters", kExtB + kEmoji + kExtB, std::nullopt},
      {"past the limit by one such character", "abc" + kEmoji, StoreError::Kind::TooLong},
      {"a lone high surrogate", "a" + QString(QChar(0xD840)), StoreError::Kind::Other},
      {"a lone low surrogate", QString(QChar(0xDC00)) + "b", StoreError::Kind::Other},
      {"the halves the wrong way round", QString(QChar(0xDC00)) + QString(QChar(0xD840)), StoreError::Kind::Other},
  };
  for (const TextCase& c : cases) {
    const auto stored = toStored(field, c.text);
    if (!c.refused) {
      // The streamed message is evaluated only when the assertion fails, so error() is not called
      // on a stored value.
      ASSERT_TRUE(stored.ok()) << c.name << ": " << stored.error().message.toStdString();
      EXPECT_EQ(stored.value().toString(), c.text) << c.name;
      continue;
    }
    // Stops the test here on an unexpected success, since the lines after it read error().
    ASSERT_FALSE(stored.ok()) << c.name;
    EXPECT_EQ(stored.error().kind, *c.refused) << c.name;
    EXPECT_TRUE(stored.error().message.contains("“部门名称”")) << c.name;
  }
  EXPECT_TRUE(toStored(field, "abcd").error().message.contains("现有4个字符"));
  // Two letters and two pairs are 6 UTF-16 units, yet the message must report 4 characters.
  EXPECT_TRUE(toStored(field, "ab" + kExtB + kExtB).error().message.contains("现有4个字符"));
  // Long texts are checked for half characters too.
  EXPECT_FALSE(toStored(FieldDef{"备注", FieldKind::Memo}, "第一行\n" + QString(QChar(0xD840))).ok());
}

TEST(Record, HalfACharacterIsNeverWritten) {
  test::TestContext t;
  const auto refused = t.store().insert("tabbminfo", {{"部门名称", "x" + QString(QChar(0xD840))}});
  ASSERT_FALSE(refused.ok());
  // The refused insert must leave no row behind, not even one with a shortened name.
  EXPECT_EQ(t.store().count(Select("tabbminfo")).value(), 0);
  // 30 characters in 31 units, with the pair last, so a cut by units would show up as a lost half
  // when the name is read back.
  const QString whole = QString(29, 'x') + kExtB;
  ASSERT_TRUE(t.store().insert("tabbminfo", {{"部门名称", whole}}).ok());
  EXPECT_EQ(t.store().first(Select("tabbminfo")).value()->value("部门名称").toString(), whole);
}
