/*
 * Keeps the path of one picture and shows the file it names. A path arrives in two ways: setPath
 * stores whatever it is given and then tries to read it, while choose stores a path only after its
 * file has been decoded. Both end in display, which needs path_ set beforehand, because the tool
 * tip and the choice between a bare box, a note and the picture depend on it.
 */
#include "forms/inputs/picture_box.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dialogs.h"

namespace quorvane {

QString pictureFilter() { return QStringLiteral("图片 (*.bmp *.jpg)"); }

PictureBox::PictureBox(Dialogs& dialogs, QString emptyImage, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), emptyImage_(std::move(emptyImage)) {
  view_ = new QLabel(this);
  view_->setFrameShape(QFrame::StyledPanel);
  view_->setAlignment(Qt::AlignCenter);
  view_->setScaledContents(true);
  view_->setMinimumSize(160, 110);
  view_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  view_->setFocusPolicy(Qt::NoFocus);
  add_ = new QPushButton(QStringLiteral("追加图片"), this);
  clear_ = new QPushButton(QStringLiteral("清除图片"), this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add_);
  buttons->addWidget(clear_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);

  connect(add_, &QPushButton::clicked, this, &PictureBox::choose);
  connect(clear_, &QPushButton::clicked, this, &PictureBox::clearPicture);
}

QWidget* PictureBox::picture() const { return view_; }

void PictureBox::setPath(const QString& path) {
  path_ = path;
  display(path_.isEmpty() ? QImage() : QImageReader(path_).read());
}

void PictureBox::display(const QImage& image) {
  // Drops the previous picture or note first, so an empty path leaves the box bare.
  view_->clear();
  view_->setToolTip(QDir::toNativeSeparators(path_));
  if (path_.isEmpty()) return;
  if (!image.isNull()) {
    // An earlier note may have turned the scaling off.
    view_->setScaledContents(true);
    view_->setPixmap(QPixmap::fromImage(image));
    return;
  }
  // The empty-image picture stands for "no picture"; a missing copy of it needs no note.
  if (path_ == emptyImage_) return;
  view_->setScaledContents(false);
  view_->setText(QStringLiteral("无法显示图片"));
}

void PictureBox::choose() {
  const QString file = dialogs_.openFile(window(), QStringLiteral("追加图片"), pictureFilter());
  if (file.isEmpty()) return;  // cancelled: the picture stays as it was
  const QImage image = QImageReader(file).read();  // read once: checked, then shown
  if (image.isNull()) {
    dialogs_.exclamation(window(), QStringLiteral("操作失败"),
                         QStringLiteral("图片文件“%1”无法读取，概貌图未改变。").arg(QDir::toNativeSeparators(file)));
    return;
  }
  // The path is made absolute, so it does not depend on the working directory; setPath would read
  // the file a second time.
  path_ = QFileInfo(file).absoluteFilePath();
  display(image);
}

void PictureBox::setEditable(bool editable) {
  add_->setEnabled(editable);
  clear_->setEnabled(editable);
}

}  // namespace quorvane
