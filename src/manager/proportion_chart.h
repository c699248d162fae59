#pragma once
// The pie chart of the estate statistics: one slice per row of a statistics table, sized by its
// count and labelled with the row's label, its count and its share of the whole, under a title
// and beside a legend that lists every row (a row of 0 too, whose slice has no area).
#include <QChartView>
#include <QVector>

#include "registers/statistics.h"

class QPieSeries;

namespace quorvane {

class ProportionChart : public QChartView {
  Q_OBJECT
 public:
  explicit ProportionChart(QWidget* parent = nullptr);

  // Shows the chart with these rows in their order under the title, replacing the last drawing.
  void draw(const QString& title, const QVector<statistics::Slice>& rows);
  // "已签约 4 (40.0%)": the label, the count and the share, to one decimal.
  static QString sliceText(const statistics::Slice& row, qint64 total);

  QPieSeries* series() const { return series_; }

 private:
  QPieSeries* series_;
};

}  // namespace quorvane
