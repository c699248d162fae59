#pragma once
// 业主信息查询 and 人口信息查询: the condition-only query panel over the owner table and the
// member table, with the estate -> building -> house choice beside the result grid. Choosing a
// building shows the records of its households, clicking a house narrows them to that house;
// "查询" always searches the whole table.
#include "forms/house_choice/house_choice.h"
#include "forms/query_panel/query_panel.h"

namespace quorvane {

struct ChooserQueryConfig {
  QueryScreenConfig query;
  // The searched table's records of a building and of a house, ordered by its key.
  Select (*ofBuilding)(const QString& buildingName);
  Select (*ofHouse)(const QString& houseKey);
  bool buildingOnClick = false;
};

class ChooserQueryPanel : public QueryPanel {
  Q_OBJECT
 public:
  ChooserQueryPanel(AppContext& ctx, ChooserQueryConfig config);
  HouseChoice* choice() const { return choice_; }

 private:
  ChooserQueryConfig chooser_;
  HouseChoice* choice_;
};

class OwnerQuery : public ChooserQueryPanel {
  Q_OBJECT
 public:
  explicit OwnerQuery(AppContext& ctx);
};

class ResidentQuery : public ChooserQueryPanel {
  Q_OBJECT
 public:
  explicit ResidentQuery(AppContext& ctx);
};

}  // namespace quorvane
