#pragma once
// An overview picture input: the picture stretched to fill the box, with the buttons
// "追加图片" (choose a BMP or JPG file) and "清除图片" (back to the empty-image picture).
// Its value is the full path of the file.
#include <QWidget>

class QLabel;
class QPushButton;

class QImage;

namespace quorvane {

class Dialogs;

// The open-file filter of every picture dialog of the program.
QString pictureFilter();

class PictureBox : public QWidget {
  Q_OBJECT
 public:
  PictureBox(Dialogs& dialogs, QString emptyImage, QWidget* parent = nullptr);

  QString path() const { return path_; }
  // Shows the file; a file that cannot be read shows a note in the box, and the path is kept
  // as it is, so saving the record does not lose it.
  void setPath(const QString& path);
  void clearPicture() { setPath(emptyImage_); }
  QWidget* picture() const;
  QPushButton* addButton() const { return add_; }
  QPushButton* clearButton() const { return clear_; }
  // The buttons follow the editing state; the picture stays visible and undimmed.
  void setEditable(bool editable);

 private:
  void choose();
  // Shows the picture read from path_ (a null one when it could not be read).
  void display(const QImage& image);

  Dialogs& dialogs_;
  QString emptyImage_;
  QString path_;
  QLabel* view_;
  QPushButton* add_;
  QPushButton* clear_;
};

}  // namespace quorvane
