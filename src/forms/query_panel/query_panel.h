#pragma once
// The query panel: a read-only grid over one table, a condition (field, operator, value) and a
// range of dates over one date field, each behind its own check box, and "查询" / "退出".
// A query screen states only what differs from one screen to the next (QueryScreenConfig).
// The condition-only variant has no check boxes and no date range: the condition inputs are
// always enabled under "查询条件：", the grid is empty at opening, and the screen may put a
// chooser of its own beside the grid (sideLayout()) and show selections of its own.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include "data/grid_model.h"
#include "data/query.h"
#include "forms/widgets/grid_window.h"
#include "forms/inputs/inputs.h"
#include "forms/query_panel/query_condition_inputs.h"
#include "forms/query_panel/query_search.h"
#include "forms/widgets/screen_window.h"

namespace quorvane {

class AppContext;

struct QueryScreenConfig {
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
  // The condition-only variant (dateField and dateCaption stay empty).
  bool conditionOnly = false;
};

class QueryPanel : public ScreenWindow {
  Q_OBJECT
 public:
  QueryPanel(AppContext& ctx, QueryScreenConfig config, QWidget* parent = nullptr);

  const QueryScreenConfig& config() const { return config_; }
  GridModel* results() const { return model_; }
  // Told only the rows it shows: a result of millions of charges costs the screen a screenful.
  WindowedGrid* grid() const { return grid_; }
  QueryConditionInputs* conditionInputs() const { return condition_; }

  // The "查询" button's work.
  void search();
  // Shows a selection of the searched table in the result grid (the records of a building
  // chosen beside it, say); false when it could not be read (reported).
  bool showSelection(const Select& selection) { return showResult(selection); }
  // An empty result grid (headers kept).
  void clearResults();

 protected:
  // Condition-only variant: the column left of the grid, for the screen's own chooser.
  QVBoxLayout* sideLayout() const { return side_; }

 private:
  void buildLayout();
  void buildConditionOnlyLayout();
  void conditionToggled(bool on);
  void dateToggled(bool on);
  QueryInputs inputs() const;
  void refuse(const QueryRefusal& refusal);
  // False when the result could not be read (reported; the previous result stays shown).
  bool showResult(const Select& selection);
  void sizeColumns();

  QueryScreenConfig config_;
  const TableDef& table_;
  GridModel* model_;
  QLabel* listLabel_;
  WindowedGrid* grid_;
  QCheckBox* conditionBox_ = nullptr;
  QueryConditionInputs* condition_;
  QLabel* conditionLabel_ = nullptr;
  QCheckBox* dateBox_ = nullptr;
  QLabel* startLabel_ = nullptr;
  DateBox* start_ = nullptr;
  QLabel* endLabel_ = nullptr;
  DateBox* end_ = nullptr;
  QVBoxLayout* side_ = nullptr;
  QPushButton* searchButton_;
  QPushButton* exitButton_;
};

// A query screen defined by its QueryScreenConfig alone:
// QUORVANE_SCREEN(screen::kWaterChargeQuery, QueryScreen<waterChargeQuery>)
template <QueryScreenConfig (*Config)()>
class QueryScreen : public QueryPanel {
 public:
  explicit QueryScreen(AppContext& ctx) : QueryPanel(ctx, Config()) {}
};

}  // namespace quorvane
