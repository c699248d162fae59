/*
 * Parses a CSV file in one pass and, at the first broken rule, adds a test failure and returns no
 * lines. The bytes are checked first; then one index walks the decoded text field by field.
 */
#include "support/csv_reader.h"

#include <gtest/gtest.h>

#include <QFile>

namespace quorvane::test {

QVector<QStringList> readCsv(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << path.toStdString();
    return {};
  }
  const QByteArray bytes = file.readAll();
  if (!bytes.startsWith("\xEF\xBB\xBF")) {
    ADD_FAILURE() << "no byte-order mark";
    return {};
  }
  const QString text = QString::fromUtf8(bytes.mid(3));
  // Decoding replaces invalid bytes, so only valid UTF-8 encodes back to the same bytes.
  if (text.toUtf8() != bytes.mid(3)) {
    ADD_FAILURE() << "not valid UTF-8";
    return {};
  }
  QVector<QStringList> lines;
  QStringList line;
  QString field;
  qsizetype i = 0;
  const qsizetype n = text.size();
  // The character is counted from 0 over the whole text after the mark, not within the line.
  auto fail = [&](const char* what) {
    ADD_FAILURE() << what << " at character " << i << " of line " << lines.size() + 1;
    return QVector<QStringList>();
  };
  while (i < n) {
    field.clear();
    if (text[i] == u'"') {
      // Commas and line breaks are plain text in here; "a""b" yields a"b.
      for (++i;; ++i) {
        if (i >= n) return fail("unterminated quoted field");
        if (text[i] != u'"') {
          field += text[i];
        } else if (i + 1 < n && text[i + 1] == u'"') {
          field += u'"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else {
      for (; i < n && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n'; ++i) {
        if (text[i] == u'"') return fail("quote inside a bare field");
        field += text[i];
      }
    }
    line << field;
    // After a comma another field must follow: "a,"+CRLF gives two fields, the second empty.
    if (i < n && text[i] == u',') {
      ++i;
      continue;
    }
    if (i + 1 < n && text[i] == u'\r' && text[i + 1] == u'\n') {
      i += 2;
      lines << line;
      line.clear();
      continue;
    }
    return fail("a field not followed by a comma or CRLF");
  }
  // Fields still pending mean the text ended after a comma.
  if (!line.isEmpty()) return fail("last line without CRLF");
  return lines;
}

}  // namespace quorvane::test
