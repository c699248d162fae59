/*
 * Streams selected records into a CSV file that replaces its target only on commit. runExport
 * drives a job through start, repeated step calls until atEnd, then finish. Each step reads one
 * page after the last row written, turns its values into display texts and hands them to CsvFile,
 * which escapes them and gathers bytes until a block is full. Errors travel back as status values,
 * and the failing path discards the temporary file.
 */
#include "data/csv_export.h"

#include <QDir>

#include "data/grid_model.h"
#include "data/store.h"

namespace quorvane {

namespace {

// Written in blocks of about this size: few system calls, and memory that does not grow.
constexpr qsizetype kBlockBytes = 1 << 16;

QString shownPath(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

bool isTextKind(FieldKind kind) { return kind == FieldKind::Character || kind == FieldKind::Memo; }

// The guard goes in before the quoting, so the apostrophe lands inside the quotes: a guarded
// =1,"a" becomes "'=1,""a""", while a guarded -5 becomes '-5 without quotes. Empty text stays
// empty.
QString csvField(const QString& text, bool guardFormula) {
  QString s = text;
  if (guardFormula && !s.isEmpty()) {
    const QChar c = s.front();
    if (c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r') s.prepend(u'\'');
  }
  const bool quoted = s.contains(u',') || s.contains(u'"') || s.contains(u'\r') || s.contains(u'\n');
  if (!quoted) return s;
  s.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + s + u'"';
}

CsvFile::CsvFile(const QString& path) : path_(path), file_(path) {}

StoreStatus CsvFile::open() {
  if (!file_.open(QIODevice::WriteOnly)) return failure();
  pending_ = QByteArrayLiteral("\xEF\xBB\xBF");
  return done();
}

StoreStatus CsvFile::writeLine(const QStringList& fields, const QVector<bool>& guarded) {
  QString line;
  for (int i = 0; i < fields.size(); ++i) {
    if (i > 0) line += u',';
    // value(i) gives false past the end, so a shorter guard list leaves the remaining fields
    // unguarded.
    line += csvField(fields[i], guarded.value(i));
  }
  line += QStringLiteral("\r\n");
  pending_ += line.toUtf8();
  // Below 65536 bytes the line only waits in memory, so success here does not mean it was written;
  // a full disk may surface on a later line or in commit.
  if (pending_.size() < kBlockBytes) return done();
  return writePending();
}

StoreStatus CsvFile::writePending() {
  if (!pending_.isEmpty() && file_.write(pending_) != pending_.size()) return failure();
  pending_.clear();
  return done();
}

StoreStatus CsvFile::commit() {
  if (StoreStatus s = writePending(); !s) {
    // The status was already built from the file's error, so discarding now cannot change the
    // message.
    discard();
    return s;
  }
  if (!file_.commit()) return failure();
  return done();
}

void CsvFile::discard() {
  pending_.clear();
  // After cancelWriting, commit does not replace the target: it closes and removes the temporary
  // file. The isOpen test makes a repeated discard harmless.
  if (file_.isOpen()) file_.cancelWriting(), file_.commit();
}

StoreError CsvFile::failure() const {
  switch (file_.error()) {
    case QFileDevice::ResourceError:
      return {StoreError::Kind::DiskFull, QStringLiteral("磁盘已满，文件“%1”没有写成，也没有留下。").arg(shownPath(path_))};
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
      return {StoreError::Kind::ReadOnly,
              QStringLiteral("文件“%1”不能写入：文件夹不存在或没有写入权限。").arg(shownPath(path_))};
    default:
      return {StoreError::Kind::Other,
              QStringLiteral("文件“%1”写入失败（%2），没有留下文件。").arg(shownPath(path_), file_.errorString())};
  }
}

SelectionExport::SelectionExport(const Store& store, const Select& selection, QVector<ExportColumn> columns,
                                 const QString& path)
    : store_(store), selection_(selection), columns_(std::move(columns)), file_(path) {}

StoreStatus SelectionExport::start() {
  const TableDef& table = selection_.table();
  QStringList names, headers;
  for (const ExportColumn& c : columns_) names << c.field, headers << c.header;
  // Names, selection and count are checked before the file is opened, so a refusal here has
  // nothing to clean up.
  if (StoreStatus s = checkFieldNames(table, names); !s) return s;
  if (StoreStatus s = selection_.check(); !s) return s;
  fields_.clear();
  guarded_.clear();
  for (const QString& name : names) {
    fields_ << table.field(name);
    guarded_ << isTextKind(fields_.back()->kind);
  }
  auto n = store_.count(selection_);
  if (!n) return n.error();
  total_ = n.value();
  if (StoreStatus s = file_.open(); !s) return s;
  // Headers are texts like any other: a header beginning with "=" is shown, not run.
  if (StoreStatus s = file_.writeLine(headers, QVector<bool>(headers.size(), true)); !s) {
    file_.discard();
    return s;
  }
  return done();
}

StoreStatus SelectionExport::step() {
  if (atEnd_) return done();
  Select page = selection_;
  // The key stays -1 until a row has been written, so the first page starts at the beginning.
  // Later pages resume after the last sort value and row key together, since rows may share a sort
  // value.
  if (lastRowKey_ >= 0) page.afterRow(lastSortValue_, lastRowKey_);
  auto rows = store_.select(page.limit(kPageSize));
  if (!rows) return rows.error();
  const QString sortField = selection_.order().field;
  QStringList line;
  for (const Record& r : rows.value()) {
    line.clear();
    for (const FieldDef* f : fields_) line << displayText(*f, r.value(f->name));
    if (StoreStatus s = file_.writeLine(line, guarded_); !s) return s;
  }
  written_ += rows.value().size();
  // A short page ends the export: 4500 records take pages of 2000, 2000 and 500. Exactly 4000 need
  // a third, empty page, which leaves the saved position untouched.
  atEnd_ = rows.value().size() < kPageSize;
  if (!rows.value().isEmpty()) {
    const Record& last = rows.value().back();
    lastRowKey_ = last.value(kRowKey).toLongLong();
    if (!sortField.isEmpty()) lastSortValue_ = last.value(sortField);
  }
  return done();
}

StoreStatus SelectionExport::finish() { return file_.commit(); }

void SelectionExport::cancel() { file_.discard(); }

StoreResult<std::optional<qint64>> runExport(SelectionExport& job, const ExportProgress& progress) {
  if (StoreStatus s = job.start(); !s) return s.error();
  while (!job.atEnd()) {
    if (StoreStatus s = job.step(); !s) {
      job.cancel();
      return s.error();
    }
    // Asked after the last page too, so a false answer still cancels before finish puts the file
    // in place.
    if (progress && !progress(job.written(), job.total())) {
      job.cancel();
      return std::optional<qint64>();
    }
  }
  if (StoreStatus s = job.finish(); !s) return s.error();
  return std::optional<qint64>(job.written());
}

StoreResult<std::optional<qint64>> exportTable(const Store& store, const TableDef& table, const QString& path,
                                               const ExportProgress& progress) {
  QVector<ExportColumn> columns;
  for (const FieldDef& f : table.fields) columns << ExportColumn{f.name, f.name};
  SelectionExport job(store, Select(table).orderByRowKey(), std::move(columns), path);
  return runExport(job, progress);
}

}  // namespace quorvane
