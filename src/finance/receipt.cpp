/*
 * Turns a charge record into a printable receipt in two steps. makeReceipt() checks the amounts
 * and converts everything to finished text, or returns the message that explains a refusal.
 * receiptPdf() then only lays that text out, from top to bottom, on one A5 landscape page. Its
 * small drawing helpers share the painter's current font and the running height y, so their calls
 * must stay in the order of the page.
 */
#include "finance/receipt.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include "data/formats.h"
#include "data/table_def.h"
#include "finance/amount_in_words.h"

namespace quorvane {
namespace {

using charges::Kind;

// Chinese fonts of Debian packages, the first one found is embedded (fonts-wqy-microhei, which
// the program installs, then fonts-wqy-zenhei and fonts-noto-cjk).
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc",
};

// The family of the receipt's font, loaded from its file once; empty when none is there.
QString receiptFontFamily() {
  // The search runs once and its result is kept, even an empty one: a font installed while the
  // program runs is found only after a restart.
  static const QString family = [] {
    for (const char* file : kFontFiles) {
      if (!QFile::exists(QString::fromLatin1(file))) continue;
      const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
      const QStringList families = QFontDatabase::applicationFontFamilies(id);
      // A file that exists but cannot be loaded gives a negative id, and the search goes on with
      // the next one.
      if (id >= 0 && !families.isEmpty()) return families.first();
    }
    return QString();
  }();
  return family;
}

// A measure with the decimals its field keeps, but no trailing zeros beyond two.
QString measure(double value, const QString& table, const QString& field) {
  const FieldDef* f = tableDef(table).field(field);
  // At least two decimals are requested because the loop below needs a decimal point: without one
  // indexOf() gives -1, and "100" would be cut to "10". With four decimals, 3.5 starts as "3.5000"
  // and loses zeros until "3.50", where the point is third from the end.
  QString s = formatNumber(value, qMax(2, f ? f->decimals : 2));
  while (s.endsWith(QLatin1Char('0')) && s.indexOf(QLatin1Char('.')) < s.size() - 3) s.chop(1);
  return s;
}

QString dateText(const QDate& d) { return d.isValid() ? formatDate(d) : QStringLiteral("（空）"); }

}  // namespace

std::variant<Receipt, QString> makeReceipt(Kind kind, const Record& charge, const receipts::Issuer& issuer,
                                           const QDate& issued, const QString& operatorName) {
  using namespace charges;
  const KindDef& def = charges::kind(kind);
  const double due = charge.value(kDue).toDouble();
  const double paid = charge.value(kPaid).toDouble();
  // The amount due is printed in figures only, so conversion to fen is its whole check; the amount
  // paid must also be writable in words.
  const std::optional<qint64> dueFen = money::toFen(due);
  if (!dueFen)
    return QStringLiteral("应收金额 %1 超出收据能写的范围，收据未生成。").arg(formatNumber(due, 2));
  const std::optional<QString> words = money::inWords(paid);
  if (!words)
    return QStringLiteral("实收金额 %1 无法写成大写金额（只能是 0 至 99999999999999.99 元），收据未生成。")
        .arg(formatNumber(paid, 2));

  Receipt r;
  r.issuer = issuer;
  r.number = charge.value(def.key).toString().trimmed();
  r.issued = issued;
  r.house = charge.value(kHouse).toString().trimmed();
  r.owner = charge.value(kOwnerName).toString().trimmed();
  // Only other fees carry their item in the record; the remaining kinds take the fixed name from
  // their definition.
  r.item = kind == Kind::Other ? charge.value(kItem).toString().trimmed() : def.feeItem;
  r.start = charge.value(kStart).toDate();
  r.end = charge.value(kEnd).toDate();
  // The field name doubles as the printed caption, and the order of the calls is the order on the
  // receipt.
  const auto add = [&](const QString& field) {
    r.basis.push_back({field, measure(charge.value(field).toDouble(), def.table, field)});
  };
  if (def.metered) {
    for (const QString& field : {kPrevious, kReading, kUsage, kRate}) add(field);
  } else if (kind == Kind::Heating) {
    for (const QString& field : {kArea, kRate}) add(field);
  } else {
    add(kRate);
  }
  r.due = money::figures(*dueFen);
  // Dereferenced directly, which relies on money::inWords() accepting only amounts that
  // money::toFen() can convert. Anyone who widens the one must widen the other.
  r.paid = money::figures(*money::toFen(paid));
  r.paidInWords = *words;
  r.operatorName = operatorName;
  return r;
}

// The caller may pass null for failure when it does not need the message.
std::optional<QByteArray> receiptPdf(const Receipt& r, QString* failure) {
  const QString family = receiptFontFamily();
  if (family.isEmpty()) {
    if (failure) *failure = QStringLiteral("找不到收据所用的中文字体（请安装 fonts-wqy-microhei），收据未生成。");
    return std::nullopt;
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The writer and painter live in a block of their own: the painter is destroyed first and ends
    // the page, then the writer completes the document in the buffer. Only after that does bytes
    // hold a whole PDF.
    QPdfWriter writer(&buffer);
    writer.setTitle(QStringLiteral("收据 %1").arg(r.number));
    writer.setCreator(QStringLiteral("Quorvane"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(12, 10, 12, 10),
                                     QPageLayout::Millimeter));
    QPainter p(&writer);
    const qreal width = writer.width();
    // Device units per millimetre: 300 / 25.4 is about 11.8, so the 2 mm gaps are about 24 units.
    const qreal mm = writer.resolution() / 25.4;
    // Sets the painter's font as well as returning its line height in the writer's units. In a
    // call such as centred(text, font(15, true) * 1.2) the argument is evaluated first, so the
    // text is drawn in that font.
    const auto font = [&](qreal points, bool bold = false) {
      QFont f(family);
      f.setPointSizeF(points);
      f.setBold(bold);
      p.setFont(f);
      return QFontMetricsF(f, &writer).height();
    };
    qreal y = 0;
    const auto centred = [&](const QString& text, qreal height) {
      p.drawText(QRectF(0, y, width, height), Qt::AlignCenter, text);
      y += height;
    };

    // The issuing office, or the note that none is registered.
    if (r.issuer.registered()) {
      centred(r.issuer.name, font(15, true) * 1.2);
      QStringList details;
      details << QStringLiteral("地址：%1").arg(r.issuer.address) << QStringLiteral("电话：%1").arg(r.issuer.phone);
      centred(details.join(QStringLiteral("    ")), font(9) * 1.3);
    } else {
      centred(kNoIssuer, font(13) * 1.2);
      // Keeps the height of the details line free, so the title below stays at nearly the same
      // place with or without an office.
      y += font(9) * 1.3;
    }
    y += 2 * mm;
    centred(QStringLiteral("收  据"), font(22, true) * 1.3);
    y += 2 * mm;

    const qreal line = font(10) * 1.4;
    p.drawText(QRectF(0, y, width / 2, line), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("收据号：%1").arg(r.number));
    p.drawText(QRectF(width / 2, y, width / 2, line), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("开票日期：%1").arg(formatDate(r.issued)));
    y += line + 1 * mm;

    // The table: rows of caption and value, two pairs a row or one pair across the row.
    const qreal rowHeight = font(10.5) * 1.8;
    // Caption and value together take half the width (0.18 + 0.32), so two pairs fill a row
    // exactly.
    const qreal captionWidth = width * 0.18;
    const qreal valueWidth = width * 0.32;
    const qreal pad = 2 * mm;
    p.setPen(QPen(Qt::black, 0.3 * mm));
    const auto cell = [&](qreal x, qreal w, const QString& text, bool caption) {
      const QRectF box(x, y, w, rowHeight);
      // The grey is filled before the frame and text are drawn, or it would cover them.
      if (caption) p.fillRect(box, QColor(0xf0, 0xf0, 0xf0));
      p.drawRect(box);
      p.drawText(box.adjusted(pad, 0, -pad, 0), (caption ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter), text);
    };
    using Pair = std::pair<QString, QString>;
    const auto row = [&](const Pair& a, const std::optional<Pair>& b = std::nullopt) {
      cell(0, captionWidth, a.first, true);
      if (b) {
        cell(captionWidth, valueWidth, a.second, false);
        cell(captionWidth + valueWidth, captionWidth, b->first, true);
        cell(2 * captionWidth + valueWidth, valueWidth, b->second, false);
      } else {
        // A single pair gives its value all the width that the caption leaves.
        cell(captionWidth, width - captionWidth, a.second, false);
      }
      y += rowHeight;
    };
    row({QStringLiteral("房间编号"), r.house});
    row({QStringLiteral("户主姓名"), r.owner}, Pair{QStringLiteral("收费科目"), r.item});
    row({QStringLiteral("计费起始日期"), dateText(r.start)}, Pair{QStringLiteral("计费终止日期"), dateText(r.end)});
    // Two entries share a row and an odd last one gets a full row: a metered charge's four entries
    // make two rows, heating's two make one, and the lone rate of another fee stretches across.
    for (int i = 0; i < r.basis.size(); i += 2) {
      if (i + 1 < r.basis.size()) row(r.basis[i], r.basis[i + 1]);
      else row(r.basis[i]);
    }
    row({QStringLiteral("应收金额"), QStringLiteral("¥%1").arg(r.due)}, Pair{QStringLiteral("实收金额"), QStringLiteral("¥%1").arg(r.paid)});
    // Called only to switch to bold for the row in words; the row height was fixed earlier and
    // does not change.
    font(10.5, true);
    row({QStringLiteral("实收金额（大写）"), r.paidInWords});

    // Back to the size from which the height in line was measured, since the foot reuses it.
    font(10);
    y += 3 * mm;
    p.drawText(QRectF(0, y, width / 2, line), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("收款单位（盖章）："));
    p.drawText(QRectF(width / 2, y, width / 2, line), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("操作员：%1").arg(r.operatorName));
  }
  return bytes;
}

}  // namespace quorvane
