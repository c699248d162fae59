#pragma once
// The browse window of a record editor: a read-only grid over the whole edited table (one
// column per field, headed by the field names, rows fetched as the grid scrolls) and an exit
// button that hides it. Choosing a row makes that record the table's current record; while it
// is open the grid follows the entry window (its writes and the record it shows).
#include "forms/widgets/grid_window.h"
#include "forms/widgets/screen_window.h"

class QPushButton;

namespace quorvane {

class AppContext;
class GridModel;
class RecordCursor;

class BrowseWindow : public ScreenWindow {
  Q_OBJECT
 public:
  // The exit button reads exitCaption, by default "退出" + the title.
  BrowseWindow(AppContext& ctx, RecordCursor& tableCursor, const QString& title, QWidget* owner,
               const QString& exitCaption = {});

  // Reads the table afresh and shows the window with the current record's row chosen when it
  // is among the rows read.
  void open();
  // Highlights the row of the record with this row key (none when it is absent), reading the
  // table again first when asked (after a write). Only an open window follows; open() reads
  // afresh anyway. The highlight moving here is no choice: the table's current record stays.
  void follow(qint64 rowKey, bool readAgain);
  WindowedGrid* grid() const { return grid_; }
  GridModel* model() const { return model_; }

 private:
  void choose(int row);

  RecordCursor& cursor_;
  GridModel* model_;
  WindowedGrid* grid_;
  bool following_ = false;  // the highlight is being moved by the program, not by the user
};

}  // namespace quorvane
