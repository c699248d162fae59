#pragma once
// 大楼信息登记: the building register. The chooser window "现有小区列表：" comes first; "确 定"
// forms the selection of the buildings of the chosen estates and shows it in the entry window
// "大楼信息登记", a record editor over tabdlinfo with a typed building number.
#include "forms/house_choice/chooser_window.h"
#include "forms/record_editor/record_editor.h"

namespace quorvane {

class BuildingEntry;

class BuildingRegistration : public ChooserWindow {
  Q_OBJECT
 public:
  explicit BuildingRegistration(AppContext& ctx);
  BuildingEntry* entry() const { return entry_; }

 private:
  void showBuildings(const QStringList& estates);

  BuildingEntry* entry_;
};

// The entry window: navigation moves through the buildings of the chosen estates, while save,
// cancel and delete show the table's own current record.
class BuildingEntry : public RecordEditor {
  Q_OBJECT
 public:
  BuildingEntry(AppContext& ctx, QWidget* chooser);
  static RecordEditorConfig config();

  // Forms the selection of the buildings whose 所属区域 equals one of the names, in 大楼编号
  // order, and shows its first building. False (nothing changed) when no building belongs to
  // the estates or the store failed.
  bool showEstates(const QStringList& estates);

 protected:
  void leave() override;
};

}  // namespace quorvane
