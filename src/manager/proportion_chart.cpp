#include "manager/proportion_chart.h"

#include <QChart>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>

namespace quorvane {

ProportionChart::ProportionChart(QWidget* parent) : QChartView(parent) {
  auto* chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);  // the figures are there at once
  QFont title = font();
  title.setPointSizeF(title.pointSizeF() * 1.3);
  title.setBold(true);
  chart->setTitleFont(title);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->legend()->setShowToolTips(true);
  chart->setMargins(QMargins(4, 4, 4, 4));
  series_ = new QPieSeries(chart);
  // Room around the pie for the labels outside it.
  series_->setPieSize(0.5);
  chart->addSeries(series_);
  // The view made a chart of its own, whose ownership setChart hands back: it goes here.
  QChart* made = this->chart();
  setChart(chart);
  delete made;
  setRenderHint(QPainter::Antialiasing);
  setAccessibleName(QStringLiteral("小区信息比例图"));
  hide();  // nothing is drawn before the first analysis
}

QString ProportionChart::sliceText(const statistics::Slice& row, qint64 total) {
  const double share = total > 0 ? 100.0 * static_cast<double>(row.value) / static_cast<double>(total) : 0.0;
  return QStringLiteral("%1 %2 (%3%)").arg(row.label).arg(row.value).arg(share, 0, 'f', 1);
}

void ProportionChart::draw(const QString& title, const QVector<statistics::Slice>& rows) {
  series_->clear();
  qint64 total = 0;
  for (const statistics::Slice& row : rows) total += row.value;
  for (const statistics::Slice& row : rows) {
    QPieSlice* slice = series_->append(sliceText(row, total), static_cast<qreal>(row.value));
    // A slice without area would put its label on top of its neighbour's; the legend lists it.
    slice->setLabelVisible(row.value > 0);
    slice->setLabelPosition(QPieSlice::LabelOutside);
    slice->setLabelFont(font());
  }
  chart()->setTitle(title);
  show();
}

}  // namespace quorvane
