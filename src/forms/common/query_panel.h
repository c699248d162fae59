#pragma once
// The query panel: a read-only grid over one table, a condition (field, operator, value) and a
// range of dates over one date field, each behind its own check box, and "查询" / "退出".
// A query screen states only what differs from one screen to the next (QueryScreenSpec).
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QWidget>

#include "data/grid_model.h"
#include "data/query.h"
#include "forms/common/inputs.h"
#include "forms/common/query_condition_inputs.h"
#include "forms/common/query_search.h"
#include "forms/common/screen_window.h"

namespace quorvane {

class AppContext;

struct QueryScreenSpec {
  QString caption;      // window title
  QString table;
  QueryStyle style = QueryStyle::Keyed;
  QStringList fields;   // the field list, first shown at opening
  QString key;          // order of the results sorted by key
  QString listLabel;    // heading of the result grid
  QString dateField;
  QString dateCaption;  // caption of the date check box
  QString startLabel = QStringLiteral("起始日期：");
  QString endLabel = QStringLiteral("结束日期：");
  bool maximisable = false;
};

class QueryPanel : public ScreenWindow {
  Q_OBJECT
 public:
  QueryPanel(AppContext& ctx, QueryScreenSpec spec, QWidget* parent = nullptr);

  const QueryScreenSpec& spec() const { return spec_; }
  GridModel* results() const { return model_; }
  QTableView* grid() const { return grid_; }
  QueryConditionInputs* conditionInputs() const { return condition_; }

  // The "查询" button's work.
  void search();

 private:
  void buildLayout();
  void conditionToggled(bool on);
  void dateToggled(bool on);
  QueryInputs inputs() const;
  void refuse(const QueryRefusal& refusal);
  // False when the result could not be read (reported; the previous result stays shown).
  bool showResult(const Select& selection);
  void sizeColumns();

  QueryScreenSpec spec_;
  const TableDef& table_;
  GridModel* model_;
  QLabel* listLabel_;
  QTableView* grid_;
  QCheckBox* conditionBox_;
  QueryConditionInputs* condition_;
  QCheckBox* dateBox_;
  QLabel* startLabel_;
  DateBox* start_;
  QLabel* endLabel_;
  DateBox* end_;
  QPushButton* searchButton_;
  QPushButton* exitButton_;
};

// A query screen defined by its QueryScreenSpec alone:
// QUORVANE_SCREEN(screen::kWaterChargeQuery, QueryScreen<waterChargeQuery>)
template <QueryScreenSpec (*Spec)()>
class QueryScreen : public QueryPanel {
 public:
  explicit QueryScreen(AppContext& ctx) : QueryPanel(ctx, Spec()) {}
};

}  // namespace quorvane
