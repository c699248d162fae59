/*
 * Turns the SQL the query builders write into what libpq sends. renderStatement first has the
 * engine markers spelled for the server, then walks the result once to number the parameters,
 * noting for each the form its value must take. ServerParams then needs those forms together with
 * the binds, in the same order, to build the parallel arrays of values, lengths and formats. Two
 * private-use characters carry the sort-key request from the first step to the second and never
 * reach the finished text.
 */
#include "data/postgres/pg_statement.h"

#include <QDate>
#include <QLocale>

#include "data/engine.h"
#include "data/postgres/pg_schema.h"
#include "data/query.h"
#include "data/text_order.h"

namespace quorvane::postgres {
namespace {

// Placed before a "?" by the rendering of the markers: the value goes as its sort key.
constexpr QChar kSortKeyMark(0xE000), kStarredMark(0xE001);

// A quoted name back as the name ("a""b" -> a"b).
QString unquoted(QStringView quoted) {
  // Expects a quote at both ends, since it drops the first and last character unseen.
  QString name = quoted.mid(1, quoted.size() - 2).toString();
  name.replace(QLatin1String("\"\""), QLatin1String("\""));
  return name;
}

QString renderMarker(QStringView kind, QStringView expr, bool& ordered) {
  if (kind == QLatin1String("key")) return QStringLiteral("rowid");
  if (kind == QLatin1String("none")) return QStringLiteral("false");
  if (kind == QLatin1String("order")) {
    // The parameter has no number yet, so the mark travels in front of it until the numbering pass
    // reads it.
    if (expr == QLatin1Char('?')) return QString(kSortKeyMark) + QLatin1Char('?');
    ordered = true;
    return quoteName(sortKeyColumn(unquoted(expr)));
  }
  if (kind == QLatin1String("starred")) return QString(kStarredMark) + QLatin1Char('?');
  if (kind == QLatin1String("trim")) return QStringLiteral("rtrim(") + expr.toString() + QStringLiteral(", ' ')");
  // The star lets an empty text count as digits too.
  if (kind == QLatin1String("digits")) return QStringLiteral("(") + expr.toString() + QStringLiteral(" ~ '^[0-9]*$')");
  if (kind == QLatin1String("position")) return QStringLiteral("strpos(") + expr.toString() + QLatin1Char(')');
  return QStringLiteral("length(") + expr.toString() + QLatin1Char(')');
}

// The table named after the first FROM, as the builders write it: FROM "name".
QString tableAfterFrom(const QString& sql) {
  const qsizetype from = sql.indexOf(QLatin1String(" FROM \""));
  if (from < 0) return {};
  // Six characters on from the match stands the opening quote of the name, which unquoted needs to
  // be included.
  const qsizetype begin = from + 6;
  qsizetype end = begin + 1;
  while (end < sql.size()) {
    if (sql[end] == QLatin1Char('"')) {
      // A doubled quote belongs to the name, so both halves are stepped over; a single one ends
      // it.
      if (end + 1 < sql.size() && sql[end + 1] == QLatin1Char('"')) {
        end += 2;
        continue;
      }
      break;
    }
    ++end;
  }
  return unquoted(QStringView(sql).mid(begin, end - begin + 1));
}

}  // namespace

ServerStatement renderStatement(const QString& sql) {
  bool ordered = false;
  const QString marked = spell::render(sql, [&](QStringView kind, QStringView expr) { return renderMarker(kind, expr, ordered); });
  ServerStatement st;
  // Read from the statement as given, before any rewriting, and only when a sort-key column was
  // really used.
  if (ordered) st.orderedTable = tableAfterFrom(sql);
  QString out;
  out.reserve(marked.size() + 16);
  int highest = 0;
  QChar quote;  // inside '...' or "...": no parameters there
  ParamForm form = ParamForm::AsGiven;
  for (qsizetype i = 0; i < marked.size(); ++i) {
    const QChar c = marked[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      out += c;
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
      out += c;
      continue;
    }
    if (c == kSortKeyMark || c == kStarredMark) {
      // Held until the next "?" takes it; the mark itself is not copied out.
      form = c == kSortKeyMark ? ParamForm::SortKey : ParamForm::StarredSortKey;
      continue;
    }
    if (c != QLatin1Char('?')) {
      out += c;
      continue;
    }
    int n = 0;
    while (i + 1 < marked.size() && marked[i + 1].isDigit()) n = n * 10 + marked[++i].digitValue();
    // A bare "?" takes the number after the highest so far, so "?, ?3, ?" becomes $1, $3, $4.
    if (n == 0) n = highest + 1;
    highest = qMax(highest, n);
    // Grows to the highest number; a number passed over, such as $2 in that case, stays AsGiven.
    if (st.forms.size() < n) st.forms.resize(n, ParamForm::AsGiven);
    if (form != ParamForm::AsGiven) st.forms[n - 1] = form;
    form = ParamForm::AsGiven;
    out += QLatin1Char('$') + QString::number(n);
  }
  st.reads = sql.startsWith(QLatin1String("SELECT "));
  // An insert gives its row's key back (the files tell the last one inserted).
  st.returnsKey = sql.startsWith(QLatin1String("INSERT ")) && !sql.contains(QLatin1String(" RETURNING "));
  if (st.returnsKey) out += QStringLiteral(" RETURNING rowid");
  st.text = out.toUtf8();
  return st;
}

QByteArray serverText(const QVariant& v, bool& binary) {
  binary = false;
  if (v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::QByteArray:
      binary = true;
      return v.toByteArray();
    case QMetaType::Bool:
      // The server reads these digits both as a logical and as a figure.
      return v.toBool() ? "1" : "0";
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return QByteArray::number(v.toLongLong());
    case QMetaType::Double:
      // The fewest digits that still read back as the same double, so 0.1 goes as "0.1".
      return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
      return v.toDate().toString(Qt::ISODate).toUtf8();
    default: {
      QByteArray text = v.toString().toUtf8();
      if (text.isNull()) text = QByteArray("");  // an empty text is no NULL
      return text;
    }
  }
}

ServerParams::ServerParams(const QVariantList& binds, const QVector<ParamForm>& forms) {
  const qsizetype n = forms.size();
  // Sized once before the loop, because values_ points into these arrays and they must outlive its
  // use.
  data_.resize(n);
  values_.resize(n);
  lengths_.resize(n);
  formats_.resize(n);
  for (qsizetype i = 0; i < n; ++i) {
    // A parameter without a bind goes as NULL; binds beyond the forms are ignored.
    const QVariant v = i < binds.size() ? binds[i] : QVariant();
    bool binary = false;
    if (forms[i] != ParamForm::AsGiven && !v.isNull()) {
      QString text = v.toString();
      if (forms[i] == ParamForm::StarredSortKey) text += QLatin1Char('*');
      data_[i] = sortKey(text);
      binary = true;
    } else {
      data_[i] = serverText(v, binary);
      if (!binary && data_[i].contains('\0')) holdsNul_ = true;
    }
    // libpq takes a null pointer as NULL, while an empty array still gives a pointer and stays an
    // empty text.
    values_[i] = data_[i].isNull() ? nullptr : data_[i].constData();
    lengths_[i] = int(data_[i].size());
    formats_[i] = binary ? 1 : 0;
  }
}

}  // namespace quorvane::postgres
