#pragma once
// The chooser window that comes before the entry window of a registration over a selection
// (buildings of chosen estates, houses of chosen buildings): a grid of candidates (several rows
// selectable), the list of chosen names, and "确 定" "加 入" "去 除" "退 出". The screen supplies
// the candidates and what "确 定" does with the chosen names.
#include <QGridLayout>
#include <QListWidget>
#include <QTableView>
#include <QWidget>
#include <functional>

#include "data/grid_model.h"
#include "forms/widgets/screen_window.h"

namespace quorvane {

class AppContext;

class ChooserWindow : public ScreenWindow {
  Q_OBJECT
 public:
  struct Captions {
    QString window;       // "现有小区列表："
    QString candidates;   // frame over the candidate grid
    QString chosen;       // frame over the chosen list
    QString nameField;    // the candidates' field whose value is chosen
    QStringList columns;  // the candidate grid's columns
    QString nothingChosen;  // the message of "确 定" with an empty chosen list
  };
  ChooserWindow(AppContext& ctx, Captions captions);

  // Candidates shown in the grid (a selection of the candidates' table); an empty selection
  // empties the grid.
  void showCandidates(const Select& selection);
  void clearCandidates();
  QStringList chosenNames() const;
  void clearChosen();
  // What "确 定" does with the chosen names (never called with an empty list).
  void onConfirm(std::function<void(const QStringList&)> confirm) { confirm_ = std::move(confirm); }
  // Room above the two lists for the screen's own inputs (an estate list).
  QGridLayout* header() { return header_; }

  // The buttons' work, also reached by double clicks.
  void addSelected();
  void removeSelected();
  void confirm();

 private:
  Captions captions_;
  GridModel* candidates_;
  QTableView* grid_;
  QListWidget* chosen_;
  QGridLayout* header_;
  std::function<void(const QStringList&)> confirm_;
};

}  // namespace quorvane
