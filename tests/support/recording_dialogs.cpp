/*
 * Stands in for the user at dialogs: the expect calls queue answers, and each dialog opened is
 * recorded, checked against the front of the queue and answered from it. Boxes with a yes/no
 * answer or none pass through take, choices, save-file and show-file dialogs through takeOf, while
 * openFile checks the queue itself. Only the front entry is compared, so expectations must be
 * queued in the order the boxes come up. A mismatch is a non-fatal failure and the caller still
 * gets an answer, so the test runs on.
 */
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
    case Box::Choice: return "choice";
    case Box::SaveFile: return "save-file";
    case Box::ShowFile: return "show-file";
  }
  return "?";
}

RecordingDialogs::~RecordingDialogs() {
  // Expectations still queued when the object goes are boxes the program failed to show, and each
  // is reported on its own.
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

bool RecordingDialogs::take(Box kind, const QString& title, const QString& text) {
  shown_.push_back({kind, title, text});
  if (expected_.empty()) {
    ADD_FAILURE() << "unexpected " << boxName(kind) << " box: [" << title.toStdString() << "] " << text.toStdString();
    return false;
  }
  Expected e = expected_.front();
  // The entry is used up even when the box turns out not to match; takeOf and openFile leave it
  // queued when the kind differs.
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
  // Only the kind is checked. The empty path returned on a mismatch reads to the caller as a
  // cancelled dialog.
  if (expected_.empty() || expected_.front().kind != Box::OpenFile) {
    ADD_FAILURE() << "unexpected open-file dialog: " << title.toStdString();
    return {};
  }
  const QString path = expected_.front().path;
  expected_.pop_front();
  return path;
}

RecordingDialogs& RecordingDialogs::expectChoice(const QString& title, const QString& text, const QString& answer) {
  // The caption of the button to press travels in the path field, where choose looks it up.
  expected_.push_back({Box::Choice, title, text, true, answer});
  return *this;
}

RecordingDialogs& RecordingDialogs::expectSaveFile(const QString& path) {
  expected_.push_back({Box::SaveFile, {}, {}, true, path});
  return *this;
}

RecordingDialogs& RecordingDialogs::expectShowFile(bool opened) {
  // The outcome travels in the yes field, which showFile hands back.
  expected_.push_back({Box::ShowFile, {}, {}, opened, {}});
  return *this;
}

std::optional<RecordingDialogs::Expected> RecordingDialogs::takeOf(Box kind, const QString& title, const QString& text) {
  shown_.push_back({kind, title, text});
  if (expected_.empty() || expected_.front().kind != kind) {
    ADD_FAILURE() << "unexpected " << boxName(kind) << " box: [" << title.toStdString() << "] " << text.toStdString();
    return std::nullopt;
  }
  Expected e = expected_.front();
  expected_.pop_front();
  if ((!e.title.isEmpty() && e.title != title) || (!e.text.isEmpty() && e.text != text))
    ADD_FAILURE() << "expected " << boxName(kind) << " box [" << e.title.toStdString() << "] " << e.text.toStdString()
                  << ", shown [" << title.toStdString() << "] " << text.toStdString();
  return e;
}

int RecordingDialogs::choose(QWidget*, const QString& title, const QString& text, const QStringList& buttons) {
  const std::optional<Expected> e = takeOf(Box::Choice, title, text);
  // An unexpected choice is answered with the last button: of three buttons, index 2.
  if (!e) return static_cast<int>(buttons.size()) - 1;
  const int answer = static_cast<int>(buttons.indexOf(e->path));
  if (answer < 0) ADD_FAILURE() << "choice box has no button " << e->path.toStdString();
  return answer < 0 ? static_cast<int>(buttons.size()) - 1 : answer;
}

QString RecordingDialogs::saveFile(QWidget*, const QString& title, const QString& proposed, const QString&) {
  // The proposed path is passed as the text so that it is recorded; expectSaveFile leaves its text
  // empty, so any proposal matches.
  const std::optional<Expected> e = takeOf(Box::SaveFile, title, proposed);
  return e ? e->path : QString();
}

bool RecordingDialogs::showFile(QWidget*, const QString& path) {
  const std::optional<Expected> e = takeOf(Box::ShowFile, {}, path);
  return e && e->yes;
}

}  // namespace quorvane::test
