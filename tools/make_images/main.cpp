// Draws the program's own pictures and icons into the given images folder:
// the welcome, title, login and empty-image pictures, the desktop background, the nine
// desktop button icons, the four operator level icons, the eight screen-list icons and the
// nine pictures of the help tree.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

// The captions mix Latin and Chinese text. Where this family is not installed, Qt substitutes
// another font, and the pictures then come out with different letter shapes and widths.
const QString kFont = QStringLiteral("WenQuanYi Micro Hei");

// The size is set in pixels, not points, so text keeps its place in the fixed-size pictures
// whatever the resolution of the screen.
QFont font(int pixels, bool bold = false) {
  QFont f(kFont);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// The format is passed explicitly and is not left to the file name. A quality of -1 keeps the
// writer's default; in this program only the JPEG sets one. The folder must already exist, as the
// writer does not create it. On failure the reason goes to stderr and the caller gets false.
bool save(const QImage& image, const QString& folder, const QString& file, const char* format, int quality = -1) {
  QImageWriter writer(folder + QLatin1Char('/') + file, format);
  if (quality >= 0) writer.setQuality(quality);
  if (writer.write(image)) return true;
  std::fprintf(stderr, "make_images: %s: %s\n", qPrintable(file), qPrintable(writer.errorString()));
  return false;
}

// A new QImage holds uninitialised pixels, so it is filled first. The default RGB32 format has no
// alpha, and the pictures that use it paint over their whole area; the icons ask for ARGB32 to
// keep transparent surroundings.
QImage canvas(int w, int h, QImage::Format format = QImage::Format_RGB32) {
  QImage image(w, h, format);
  image.fill(Qt::transparent);
  return image;
}

// A two-colour gradient from one point to another over the rectangle.
void fillLinear(QPainter& p, const QRectF& r, QPointF from, QPointF to, QColor a, QColor b) {
  // The two points are in the painter's coordinates, not relative to the rectangle. The ground of
  // the background runs from y = 700 to 800 but is painted from 715, so its top edge is already
  // 15% of the way to the second colour.
  QLinearGradient g(from, to);
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  p.fillRect(r, g);
}

// One line of text in the given size.
void caption(QPainter& p, const QRect& r, int pixels, bool bold, Qt::Alignment align, const char* text) {
  // The text takes the painter's current pen, so the caller sets the colour first. The font stays
  // set on the painter afterwards.
  p.setFont(font(pixels, bold));
  p.drawText(r, align, QString::fromUtf8(text));
}

// A small block of flats: the motif of the estates the program manages.
void drawBuilding(QPainter& p, QRectF r, QColor wall, QColor window) {
  // This leaves the painter with no pen and the window colour as its brush. A caller that draws
  // text or lines next has to set a pen again, or nothing appears.
  p.setPen(Qt::NoPen);
  p.setBrush(wall);
  p.drawRect(r);
  p.setBrush(wall.darker(125));
  // The roof edge lies above the rectangle, so a building is 4 pixels taller than the height asked
  // for.
  p.drawRect(QRectF(r.left(), r.top() - 4, r.width(), 4));
  const qreal cell = 12;
  p.setBrush(window);
  // Windows of 6 by 7 repeat every 12 pixels and stop short of the walls. For the 34 by 44
  // building at (12, 22) the rows start at y = 30 and 42 and the columns at x = 18 and 30, which
  // gives four windows.
  for (qreal y = r.top() + 8; y + 8 < r.bottom() - 4; y += cell)
    for (qreal x = r.left() + 6; x + 6 < r.right() - 2; x += cell) p.drawRect(QRectF(x, y, 6, 7));
}

// Buildings stand on the line y = base. Their sizes come from fixed tables, so each run draws the
// same row. Only the buildings and gaps are scaled; windows keep their size, so a larger scale
// gives more of them.
void drawSkyline(QPainter& p, int width, int base, qreal scale, QColor wall, QColor window) {
  const int heights[] = {120, 180, 150, 230, 140, 200, 260, 170, 210, 130, 190, 240};
  const int widths[] = {70, 60, 90, 64, 80, 70, 58, 96, 66, 84, 72, 62};
  qreal x = 10 * scale;
  // The tables repeat after twelve buildings and only x ends the loop, so the scale must be
  // positive. At 0.55 the first building starts at 5.5 and is 38.5 wide, and the next starts at
  // 51.7. The last may run past the right edge, where the image clips it.
  for (int i = 0; x < width; i = (i + 1) % 12) {
    const qreal w = widths[i] * scale, h = heights[i] * scale;
    drawBuilding(p, QRectF(x, base - h, w, h), wall, window);
    x += w + 14 * scale;
  }
}

QImage welcome() {
  QImage image = canvas(560, 340);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  fillLinear(p, image.rect(), {0, 0}, {0, 340}, QColor(28, 84, 150), QColor(120, 180, 225));
  // The base of 300 is the top of the green strip drawn next. The tallest building reaches up to
  // about y = 153, clear of the captions, which end at 128.
  drawSkyline(p, 560, 300, 0.55, QColor(235, 240, 248), QColor(90, 140, 200));
  p.fillRect(QRect(0, 300, 560, 40), QColor(70, 140, 80));
  p.setPen(Qt::white);
  caption(p, QRect(0, 30, 560, 60), 46, true, Qt::AlignCenter, "Quorvane");
  caption(p, QRect(0, 92, 560, 36), 24, false, Qt::AlignCenter, "住宅小区物业管理系统");
  caption(p, QRect(0, 312, 548, 24), 14, false, Qt::AlignRight | Qt::AlignVCenter, "欢迎使用 · 正在启动……");
  return image;
}

QImage title() {
  QImage image = canvas(260, 72);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  fillLinear(p, image.rect(), {0, 0}, {260, 72}, QColor(20, 70, 140), QColor(60, 130, 200));
  drawBuilding(p, QRectF(12, 22, 34, 44), QColor(240, 244, 250), QColor(60, 120, 190));
  // Both buildings have their foot at y = 66. This one is drawn second and so stands in front
  // where they overlap.
  drawBuilding(p, QRectF(30, 34, 26, 32), QColor(220, 230, 245), QColor(60, 120, 190));
  p.setPen(Qt::white);
  caption(p, QRect(66, 4, 190, 38), 26, true, Qt::AlignLeft | Qt::AlignVCenter, "Quorvane");
  caption(p, QRect(68, 40, 190, 26), 14, false, Qt::AlignLeft | Qt::AlignVCenter, "物业管理 · 主界面");
  return image;
}

QImage background() {
  QImage image = canvas(1280, 800);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 800);
  sky.setColorAt(0, QColor(150, 200, 240));
  sky.setColorAt(0.7, QColor(225, 240, 250));
  sky.setColorAt(1, QColor(240, 246, 250));
  p.fillRect(image.rect(), sky);
  QRadialGradient sun(1080, 150, 90);
  sun.setColorAt(0, QColor(255, 250, 220));
  // The outer stop is the same colour with zero alpha, so the disc fades into the sky without a
  // visible rim.
  sun.setColorAt(1, QColor(255, 250, 220, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(sun);
  p.drawEllipse(QPointF(1080, 150), 90, 90);
  // The paler, larger row goes first so that the nearer one covers it. The ground comes last and
  // overlaps the feet of the nearer row by 5 pixels.
  drawSkyline(p, 1280, 690, 1.3, QColor(200, 214, 232), QColor(150, 180, 215));
  drawSkyline(p, 1280, 720, 0.9, QColor(245, 247, 251), QColor(110, 160, 210));
  fillLinear(p, QRect(0, 715, 1280, 85), {0, 700}, {0, 800}, QColor(110, 175, 100), QColor(70, 135, 70));
  return image;
}

QImage admin() {
  QImage image = canvas(380, 90);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  fillLinear(p, image.rect(), {0, 0}, {380, 0}, QColor(24, 80, 150), QColor(90, 160, 215));
  // A key: the ring and the bit.
  p.setPen(QPen(QColor(250, 210, 80), 7));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(42, 45), 16, 16);
  // The shaft starts at x = 58, the right edge of the ring (42 + 16).
  p.drawLine(QPointF(58, 45), QPointF(96, 45));
  p.drawLine(QPointF(86, 45), QPointF(86, 58));
  p.drawLine(QPointF(76, 45), QPointF(76, 55));
  p.setPen(Qt::white);
  caption(p, QRect(112, 8, 260, 46), 30, true, Qt::AlignLeft | Qt::AlignVCenter, "系统登录");
  caption(p, QRect(114, 52, 260, 28), 14, false, Qt::AlignLeft | Qt::AlignVCenter, "Quorvane 住宅小区物业管理");
  return image;
}

QImage emptyImage() {
  QImage image = canvas(240, 180);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(image.rect(), QColor(236, 238, 242));
  p.setPen(QPen(QColor(170, 176, 186), 2, Qt::DashLine));
  p.drawRect(QRectF(6, 6, 228, 168));
  p.setPen(QPen(QColor(150, 158, 170), 3));
  p.drawRoundedRect(QRectF(85, 45, 70, 52), 6, 6);
  p.drawEllipse(QPointF(120, 71), 15, 15);
  p.setPen(QColor(120, 128, 140));
  caption(p, QRect(0, 110, 240, 40), 18, false, Qt::AlignCenter, "暂无图片");
  return image;
}

// A rounded tile in the department's colour with its sign in white.
QImage tile(int size, QColor colour, const QString& sign, qreal signScale = 0.62) {
  QImage image = canvas(size, size, QImage::Format_ARGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QLinearGradient g(0, 0, 0, size);
  g.setColorAt(0, colour.lighter(135));
  g.setColorAt(1, colour.darker(115));
  p.setPen(QPen(colour.darker(150), size >= 24 ? 1.5 : 1));
  p.setBrush(g);
  // The inset keeps the outline, which is centred on the path, inside the image.
  const qreal m = size >= 24 ? 1.5 : 0.5;
  p.drawRoundedRect(QRectF(m, m, size - 2 * m, size - 2 * m), size * 0.22, size * 0.22);
  p.setPen(Qt::white);
  // A 32-pixel tile gets a bold sign of 20 pixels. The 16-pixel tile passes a scale of 0.75 and
  // gets a regular one of 12, since bold strokes would run together at that size.
  p.setFont(font(qRound(size * signScale), size >= 24));
  p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, sign);
  return image;
}

// An operator: head and shoulders, with the level as a badge.
QImage levelIcon(QColor colour, const QString& level) {
  const int s = 48;
  QImage image = canvas(s, s, QImage::Format_ARGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour.darker(160), 1.5));
  p.setBrush(colour);
  p.drawEllipse(QPointF(22, 15), 10, 10);
  QPainterPath body;
  body.moveTo(4, 46);
  // The curve peaks at y = 31, below the head, which ends at 25, and is centred under it at x =
  // 22.
  body.cubicTo(4, 26, 40, 26, 40, 46);
  body.closeSubpath();
  p.drawPath(body);
  p.setBrush(QColor(250, 250, 250));
  p.setPen(QPen(colour.darker(170), 1.5));
  // Drawn after the body, the badge covers the right shoulder. The level is centred in the square
  // around this circle.
  p.drawEllipse(QPointF(37, 36), 10, 10);
  p.setPen(colour.darker(170));
  p.setFont(font(14, true));
  p.drawText(QRectF(27, 26, 20, 20), Qt::AlignCenter, level);
  return image;
}

// A help-tree department: a closed book in the department's colour.
QImage bookIcon(QColor colour) {
  QImage image = canvas(16, 16, QImage::Format_ARGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(150, 150, 150), 1));
  p.setBrush(QColor(252, 252, 248));
  // A one-pixel pen on half coordinates fills whole pixels and stays sharp despite antialiasing.
  // The cover drawn later leaves the pages showing at the right and bottom.
  p.drawRect(QRectF(4.5, 2.5, 10, 12));  // the pages
  p.setPen(QPen(colour.darker(160), 1));
  p.setBrush(colour);
  p.drawRoundedRect(QRectF(2.5, 1.5, 10, 12), 1.5, 1.5);  // the cover
  p.setPen(Qt::NoPen);
  p.setBrush(colour.darker(135));
  p.drawRect(QRectF(3, 2, 2, 11));  // the spine
  p.setBrush(QColor(255, 255, 255, 200));
  p.drawRect(QRectF(6.5, 4.5, 4, 2));  // the label
  return image;
}

// A help-tree screen: a page of text with a folded corner.
QImage pageIcon() {
  QImage image = canvas(16, 16, QImage::Format_ARGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath page;
  page.moveTo(3.5, 1.5);
  page.lineTo(10.5, 1.5);
  page.lineTo(13.5, 4.5);
  page.lineTo(13.5, 14.5);
  page.lineTo(3.5, 14.5);
  page.closeSubpath();
  p.setPen(QPen(QColor(100, 110, 130), 1));
  p.setBrush(Qt::white);
  p.drawPath(page);
  p.setBrush(QColor(210, 218, 230));
  p.drawPolygon(QPolygonF({QPointF(10.5, 1.5), QPointF(10.5, 4.5), QPointF(13.5, 4.5)}));
  p.setPen(QPen(QColor(60, 110, 190), 1));
  for (qreal y : {7.5, 9.5, 11.5}) p.drawLine(QPointF(5.5, y), QPointF(11.5, y));
  return image;
}

struct Tile {
  const char* file;
  QColor colour;
  const char* sign;
};

}  // namespace

int main(int argc, char** argv) {
  // Drawing text needs the application object. It also removes Qt's own options from argc and
  // argv, so it comes before the arguments are read.
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_images IMAGES_FOLDER\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  // The chain stops at the first failure; pictures already written stay in the folder.
  bool ok = save(welcome(), out, QStringLiteral("welcome.bmp"), "bmp") &&
            save(title(), out, QStringLiteral("title.bmp"), "bmp") &&
            save(background(), out, QStringLiteral("mainbg.jpg"), "jpg", 88) &&
            save(admin(), out, QStringLiteral("admin.bmp"), "bmp") &&
            save(emptyImage(), out, QStringLiteral("emptyimage.bmp"), "bmp");

  // Desktop buttons, in their order on the panel; the screen list uses the first eight small.
  const Tile buttons[] = {
      {"be draw.ico", QColor(40, 110, 190), "经"},   {"browser.ico", QColor(30, 150, 120), "管"},
      {"config.ico", QColor(200, 120, 30), "工"},    {"money ba.ico", QColor(200, 160, 20), "财"},
      {"bebox wa.ico", QColor(70, 90, 120), "保"},   {"monitor.ico", QColor(130, 70, 170), "理"},
      {"ico02 035.ico", QColor(90, 110, 130), "系"}, {"be bulb.ico", QColor(240, 170, 30), "帮"},
      {"apps sto.ico", QColor(200, 50, 50), "退"},
  };
  // The first eight entries each give three files, for example help1.ico, "be draw.ico" and
  // list1.ico. The ninth gives only its 32-pixel button. The order of the table therefore decides
  // the numbers in the file names.
  for (int i = 0; i < 9; ++i) {
    const Tile& t = buttons[i];
    // The help tree's pictures: a book per department node, a page for every screen node.
    if (i < 8) ok = ok && save(bookIcon(t.colour), out, QStringLiteral("help%1.ico").arg(i + 1), "ico");
    ok = ok && save(tile(32, t.colour, QString::fromUtf8(t.sign)), out, QString::fromUtf8(t.file), "ico");
    if (i < 8)
      ok = ok && save(tile(16, t.colour, QString::fromUtf8(t.sign), 0.75), out,
                      QStringLiteral("list%1.ico").arg(i + 1), "ico");
  }
  ok = ok && save(pageIcon(), out, QStringLiteral("help9.ico"), "ico");
  const QColor levels[] = {QColor(200, 60, 50), QColor(40, 110, 190), QColor(30, 150, 100), QColor(130, 130, 140)};
  for (int i = 0; i < 4; ++i)
    ok = ok && save(levelIcon(levels[i], QString::number(i + 1)), out, QStringLiteral("level%1.ico").arg(i + 1), "ico");
  // The exit code is 1 when a picture could not be written and 2 when the folder argument is
  // missing.
  return ok ? 0 : 1;
}
