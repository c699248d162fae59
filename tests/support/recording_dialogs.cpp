#include "support/recording_dialogs.h"

#include <gtest/gtest.h>

namespace quorvane::test {

const char* boxName(Box kind) {
  switch (kind) {
    case Box::Exclamation: return "exclamation";
    case Box::Question: return "question";
    case Box::Stop: return "stop";
    case Box::Information: return "information";
    case Box::Error: return "error";
    case Box::OpenFile: return "open-file";
    case Box::SaveFile: return "save-file";
  }
  return "?";
}

RecordingDialogs::~RecordingDialogs() {
  for (const Expected& e : expected_)
    ADD_FAILURE() << "expected " << boxName(e.kind) << " box never shown: [" << e.title.toStdString() << "] "
                  << e.text.toStdString();
}

RecordingDialogs& RecordingDialogs::expect(Box kind, const QString& title, const QString& text, bool yes) {
  expected_.push_back({kind, title, text, yes, {}});
  return *this;
}

RecordingDialogs& RecordingDialogs::expectOpenFile(const QString& path) {
  expected_.push_back({Box::OpenFile, {}, {}, true, path});
  return *this;
}

RecordingDialogs& RecordingDialogs::expectSaveFile(const QString& path) {
  expected_.push_back({Box::SaveFile, {}, {}, true, path});
  return *this;
}

bool RecordingDialogs::take(Box kind, const QString& title, const QString& text) {
  shown_.push_back({kind, title, text});
  if (expected_.empty()) {
    ADD_FAILURE() << "unexpected " << boxName(kind) << " box: [" << title.toStdString() << "] " << text.toStdString();
    return false;
  }
  Expected e = expected_.front();
  expected_.pop_front();
  const bool match = e.kind == kind && (e.title.isEmpty() || e.title == title) && (e.text.isEmpty() || e.text == text);
  if (!match)
    ADD_FAILURE() << "expected " << boxName(e.kind) << " box [" << e.title.toStdString() << "] "
                  << e.text.toStdString() << ", shown " << boxName(kind) << " box [" << title.toStdString() << "] "
                  << text.toStdString();
  return e.yes;
}

QString RecordingDialogs::openFile(QWidget*, const QString& title, const QString&) {
  shown_.push_back({Box::OpenFile, title, {}});
  if (expected_.empty() || expected_.front().kind != Box::OpenFile) {
    ADD_FAILURE() << "unexpected open-file dialog: " << title.toStdString();
    return {};
  }
  const QString path = expected_.front().path;
  expected_.pop_front();
  return path;
}

QString RecordingDialogs::saveFile(QWidget*, const QString& title, const QString&) {
  shown_.push_back({Box::SaveFile, title, {}});
  if (expected_.empty() || expected_.front().kind != Box::SaveFile) {
    ADD_FAILURE() << "unexpected save-file dialog: " << title.toStdString();
    return {};
  }
  const QString path = expected_.front().path;
  expected_.pop_front();
  return path;
}

}  // namespace quorvane::test
