#pragma once
// The frame of a generation screen: a window of fixed size kept above the others, holding the
// screen's captioned input groups and the buttons "开始生成" and "返回主系统". A screen adds its
// inputs and says how its records are formed; asking, saving in one transaction and telling the
// user are done here.
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVector>
#include <QWidget>

#include "forms/widgets/screen_window.h"

#include "data/record.h"

namespace quorvane {

class AppContext;

class GenerationWindow : public ScreenWindow {
  Q_OBJECT
 public:
  // windowTitle is the caption of the window, boxTitle the title of its message boxes.
  GenerationWindow(AppContext& ctx, const QString& windowTitle, const QString& boxTitle, bool minimiseButton = false);

 protected:
  // A captioned group of inputs, laid out as a grid, added below the groups before it.
  QGridLayout* addGroup(const QString& caption);
  // Puts the screen's groups into a layout of its own making instead (called once, before show).
  void setBody(QLayout* body);

  virtual void generate() = 0;

  // The confirmation question; on No the focus goes back to the given input.
  bool confirm(const QString& question, QWidget* focusOnNo);
  // Inserts every record whose key is not yet in the table, all in one transaction, and says
  // "数据保存成功！"; a failure is reported and nothing is inserted. True when saved.
  bool insertMissing(const QString& table, const QVector<Record>& records);
  void tell(const QString& title, const QString& text);

  // At the first showing the focus is on the first input, and Tab goes through the inputs
  // before the buttons.
  void showEvent(QShowEvent* event) override;

 private:
  QString boxTitle_;
  QVBoxLayout* groups_;
  QPushButton* start_ = nullptr;
  QPushButton* back_ = nullptr;
  bool ordered_ = false;
};

// A labelled input in a grid row: the label's buddy is the input, so it is met by its caption.
void addLabelled(QGridLayout* grid, int row, int column, const QString& caption, QWidget* input);

// The two spinners of a numbered range, "第一个 至 最后一个", in one grid row.
struct RangeSpinners {
  QSpinBox* first;
  QSpinBox* last;
};
RangeSpinners addRange(QGridLayout* grid, int row, const QString& caption, int first, int last, int maximum);

}  // namespace quorvane
