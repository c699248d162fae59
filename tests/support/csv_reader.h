#pragma once
// A strict reader of the CSV files the program writes: UTF-8 behind a byte-order mark, lines
// ended by CRLF, fields either bare (no quote inside) or quoted with quotes doubled. Anything
// else fails the test that reads it, so a file a spreadsheet would misread never passes.
#include <QString>
#include <QStringList>
#include <QVector>

namespace quorvane::test {

// The lines of the file, each its fields; empty with a test failure when the file breaks a rule.
QVector<QStringList> readCsv(const QString& path);

}  // namespace quorvane::test
