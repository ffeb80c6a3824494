// Draws the pictures the main window's form names: flat glyphs on a
// transparent background, one plain and one highlighted picture per toggle.
//
//   main_form_icons <resources folder>     (src/interface/resources)
//
// Writes Icons/Toolbar/*, Icons/Mapping/*, Icons/Performance/* (with the performance page's effect
// buttons), Icons/Programming/* of the visual strip and of the visual panel's check box (its play-mode
// buttons' pictures in ../visualsettings/Icons/Programming), the dialogs'
// check marks and spin box arrows in Icons/Dialogs/*, Icons/zandrel_logo.png and Icons/zandrel_letter.png
// beneath it, and the deck cell menu's light Cut picture beside its dark one in ../deck/resources.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kLight(238, 238, 240);      // glyphs on the toolbars' grey
const QColor kShadow(20, 20, 20, 150);   // keeps them apart from the light top of the bar
const QColor kFaintShadow(20, 20, 20, 60);  // under a dimmed glyph
const QColor kAccent(0, 192, 255);       // a switched-on toggle
const QColor kPlate(2, 102, 137);        // the current mode
const QColor kPanel(196, 196, 198);      // glyphs on the dark panels
const QColor kPanelOff(110, 110, 112);   // a panel button that cannot be used
const QColor kDialogOff(150, 150, 152);  // a dialog's control that cannot be used, as its label
const QColor kField(60, 60, 59);         // the visual panel's boxes (#3C3C3B)
const QColor kDeckA(0, 192, 255);
const QColor kDeckB(109, 225, 2);

// One glyph drawn in a 48 x 45 box (scaled to the picture's size) with the given colour.
using Glyph = std::function<void(QPainter&, const QColor&)>;

QString outputRoot;

void save(const QImage& image, const QString& relative) {
    QString path = outputRoot + "/" + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG")) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

QPen pen(const QColor& colour, qreal width) {
    QPen line(colour, width);
    line.setCapStyle(Qt::RoundCap);
    line.setJoinStyle(Qt::RoundJoin);
    return line;
}

// Solid shapes in the glyph's colour.
void fill(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
}

// Lines of the given width in the glyph's colour, shapes left open.
void stroke(QPainter& p, const QColor& c, qreal width) {
    p.setPen(pen(c, width));
    p.setBrush(Qt::NoBrush);
}

enum class Style { Plain, Shadowed, Plate };

// Stretch fills the picture with the glyph's box; Keep scales it evenly and
// centres it, so that circles stay round on square pictures.
enum class Fit { Stretch, Keep };

QImage render(QSize size, const Glyph& glyph, const QColor& colour, Style style, Fit fit = Fit::Stretch,
             const QColor& shadow = kShadow) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (fit == Fit::Keep) {
        qreal scale = std::min(size.width() / 48.0, size.height() / 45.0);
        painter.translate((size.width() - 48 * scale) / 2, (size.height() - 45 * scale) / 2);
        painter.scale(scale, scale);
    } else {
        painter.scale(size.width() / 48.0, size.height() / 45.0);
    }
    if (style == Style::Plate) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kPlate);
        painter.drawRoundedRect(QRectF(4, 3, 40, 39), 7, 7);
    }
    if (style == Style::Shadowed) {
        painter.save();
        painter.translate(0.8, 1.2);
        glyph(painter, shadow);
        painter.restore();
    }
    glyph(painter, colour);
    painter.end();
    return image;
}

const QSize kToolbar(48, 45);

// A toolbar toggle: the plain picture (its name, or the name and a suffix) and
// the switched-on one.
void toggle(const QString& name, const Glyph& glyph, const QString& folder = "Toolbar",
            const QString& plainSuffix = "") {
    const QString path = "Icons/" + folder + "/" + name;
    save(render(kToolbar, glyph, kLight, Style::Shadowed), path + plainSuffix + ".png");
    save(render(kToolbar, glyph, kAccent, Style::Shadowed), path + "-active.png");
}

// ---------------------------------------------------------------- glyphs

// The programming page's visual strip: clips on a lane of the grid.
void clipOnLane(QPainter& p, const QColor& c) {
    stroke(p, c, 2);
    p.drawLine(QPointF(6, 34), QPointF(42, 34));
}

void clip(QPainter& p, const QColor& c, qreal x, qreal width, bool solid = true) {
    if (solid)
        fill(p, c);
    else
        stroke(p, c, 2);
    p.drawRoundedRect(QRectF(x, 22, width, 8), 2, 2);
}

// Two strokes of a marker above the lane: a cursor or a plus.
void marks(QPainter& p, const QColor& c, const QLineF& first, const QLineF& second) {
    p.setPen(pen(c, 2.4));
    p.drawLine(first);
    p.drawLine(second);
}

void addAtCursor(QPainter& p, const QColor& c) {
    clipOnLane(p, c);
    clip(p, c, 20, 18);
    marks(p, c, QLineF(17, 8, 17, 38), QLineF(12, 8, 22, 8));
}

void addAfterSelected(QPainter& p, const QColor& c) {
    clipOnLane(p, c);
    clip(p, c, 7, 15, false);
    clip(p, c, 25, 15);
    marks(p, c, QLineF(32.5, 8, 32.5, 17), QLineF(28.5, 12.5, 36.5, 12.5));
}

void repeatInLayer(QPainter& p, const QColor& c) {
    clipOnLane(p, c);
    for (int n = 0; n < 3; ++n) clip(p, c, 6 + 12.5 * n, 10.5);
    stroke(p, c, 2.2);
    p.drawArc(QRectF(13, 6, 22, 14), 30 * 16, 300 * 16);
}

void chevron(QPainter& p, const QColor& c, bool right, qreal width = 4) {
    QPolygonF arrow;
    if (right)
        arrow << QPointF(18, 12) << QPointF(31, 22.5) << QPointF(18, 33);
    else
        arrow << QPointF(30, 12) << QPointF(17, 22.5) << QPointF(30, 33);
    stroke(p, c, width);
    p.drawPolyline(arrow);
}

void ledMatrix(QPainter& p, const QColor& c) {
    stroke(p, c, 2);
    p.drawRoundedRect(QRectF(10, 8.5, 28, 28), 4, 4);
    fill(p, c);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) p.drawEllipse(QPointF(17 + 7 * column, 15.5 + 7 * row), 2.4, 2.4);
}

void timeline(QPainter& p, const QColor& c) {
    fill(p, c);
    p.drawRoundedRect(QRectF(9, 12, 18, 5), 2, 2);
    p.drawRoundedRect(QRectF(16, 20, 22, 5), 2, 2);
    p.drawRoundedRect(QRectF(9, 28, 13, 5), 2, 2);
    p.setPen(pen(c, 2));
    p.drawLine(QPointF(31, 8), QPointF(31, 37));
}

void decks(QPainter& p, const QColor& c) {
    stroke(p, c, 2.2);
    p.drawEllipse(QPointF(15.5, 18), 7.5, 7.5);
    p.drawEllipse(QPointF(32.5, 18), 7.5, 7.5);
    fill(p, c);
    p.drawEllipse(QPointF(15.5, 18), 2, 2);
    p.drawEllipse(QPointF(32.5, 18), 2, 2);
    p.setPen(pen(c, 2));
    p.drawLine(QPointF(10, 33), QPointF(38, 33));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(21, 29, 6, 8), 1.5, 1.5);
}

void keyboard(QPainter& p, const QColor& c) {
    stroke(p, c, 2);
    p.drawRoundedRect(QRectF(7, 12, 34, 21), 3, 3);
    fill(p, c);
    for (int column = 0; column < 6; ++column) {
        p.drawRect(QRectF(10.5 + 4.8 * column, 15.5, 3, 3));
        p.drawRect(QRectF(12.5 + 4.8 * column - (column == 5 ? 2 : 0), 20.5, 3, 3));
    }
    p.drawRect(QRectF(15, 26, 18, 3));
}

void leftPanel(QPainter& p, const QColor& c) {
    stroke(p, c, 2);
    p.drawRoundedRect(QRectF(8, 10, 32, 25), 3, 3);
    fill(p, c);
    p.drawRect(QRectF(9, 11, 10, 23));
}

void latch(QPainter& p, const QColor& c) {
    // A key cap held down by a bar.
    stroke(p, c, 2);
    p.drawRoundedRect(QRectF(14, 17, 20, 17), 3, 3);
    p.drawLine(QPointF(10, 11), QPointF(38, 11));
    p.drawLine(QPointF(24, 11), QPointF(24, 17));
    fill(p, c);
    QPolygonF arrow;
    arrow << QPointF(20, 22) << QPointF(28, 22) << QPointF(24, 28);
    p.drawPolygon(arrow);
}

void padlock(QPainter& p, const QColor& c, bool open) {
    stroke(p, c, 2.6);
    QPainterPath shackle;
    if (open) {
        // Lifted out of the body on the left.
        shackle.moveTo(30.5, 21);
        shackle.lineTo(30.5, 11);
        shackle.arcTo(QRectF(17.5, 4, 13, 14), 0, 180);
        shackle.lineTo(17.5, 14);
    } else {
        shackle.moveTo(17.5, 21);
        shackle.lineTo(17.5, 15);
        shackle.arcTo(QRectF(17.5, 8, 13, 14), 180, -180);
        shackle.lineTo(30.5, 21);
    }
    p.drawPath(shackle);
    fill(p, c);
    p.drawRoundedRect(QRectF(13, 21, 22, 16), 3, 3);
    p.setBrush(Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawEllipse(QPointF(24, 28), 2.4, 2.4);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Four by four lines with the painter's pen.
void gridLines(QPainter& p) {
    for (int i = 0; i < 4; ++i) {
        p.drawLine(QPointF(11 + 8.7 * i, 9.5), QPointF(11 + 8.7 * i, 35.5));
        p.drawLine(QPointF(11, 9.5 + 8.7 * i), QPointF(37, 9.5 + 8.7 * i));
    }
}

void grid(QPainter& p, const QColor& c) {
    stroke(p, c, 1.8);
    gridLines(p);
}

void snapGrid(QPainter& p, const QColor& c) {
    QColor faint = c;
    faint.setAlphaF(c.alphaF() * 0.55);
    p.setPen(pen(faint, 1.4));
    gridLines(p);
    // A corner pulled onto a grid point.
    p.setPen(pen(c, 2.6));
    p.drawLine(QPointF(19.7, 18.2), QPointF(34, 18.2));
    p.drawLine(QPointF(19.7, 18.2), QPointF(19.7, 32));
    fill(p, c);
    p.drawEllipse(QPointF(19.7, 18.2), 3.4, 3.4);
}

void canvasSize(QPainter& p, const QColor& c) {
    stroke(p, c, 2);
    p.drawRect(QRectF(9, 9, 30, 27));
    p.drawLine(QPointF(15, 30), QPointF(33, 15));
    fill(p, c);
    QPolygonF head1, head2;
    head1 << QPointF(34.5, 13.5) << QPointF(27, 15) << QPointF(32.5, 20.5);
    head2 << QPointF(13.5, 31.5) << QPointF(21, 30) << QPointF(15.5, 24.5);
    p.drawPolygon(head1);
    p.drawPolygon(head2);
}

void crop(QPainter& p, const QColor& c) {
    stroke(p, c, 2.6);
    QPolygonF first, second;
    first << QPointF(16, 7) << QPointF(16, 31) << QPointF(40, 31);
    second << QPointF(8, 15) << QPointF(32, 15) << QPointF(32, 39);
    p.drawPolyline(first);
    p.drawPolyline(second);
    fill(p, c);
    p.drawRect(QRectF(19, 18, 10, 10));
}

void solidOutput(QPainter& p, const QColor& c) {
    fill(p, c);
    p.drawEllipse(QPointF(24, 22.5), 11, 11);
}

void noOutput(QPainter& p, const QColor& c) {
    stroke(p, c, 2.6);
    p.drawEllipse(QPointF(24, 22.5), 12, 12);
    p.drawLine(QPointF(15.5, 31), QPointF(32.5, 14));
}

void flashingOutput(QPainter& p, const QColor& c) {
    fill(p, c);
    p.drawEllipse(QPointF(24, 22.5), 6.5, 6.5);
    p.setPen(pen(c, 2.4));
    for (int ray = 0; ray < 8; ++ray) {
        double angle = ray * M_PI / 4;
        p.drawLine(QPointF(24 + 10 * std::cos(angle), 22.5 + 10 * std::sin(angle)),
                   QPointF(24 + 15 * std::cos(angle), 22.5 + 15 * std::sin(angle)));
    }
}

void pencil(QPainter& p, const QColor& c) {
    p.save();
    p.translate(24, 22.5);
    p.rotate(-45);
    fill(p, c);
    p.drawRoundedRect(QRectF(-9, -4, 21, 8), 1.5, 1.5);
    QPolygonF tip;
    tip << QPointF(-11, -4) << QPointF(-18, 0) << QPointF(-11, 4);
    p.drawPolygon(tip);
    p.drawRect(QRectF(14, -4, 3, 8));
    p.restore();
}

void connector(QPainter& p, const QColor& c, int pins) {
    stroke(p, c, 2.4);
    p.drawEllipse(QPointF(24, 22.5), 13, 13);
    fill(p, c);
    p.drawRect(QRectF(22, 8, 4, 4));
    if (pins == 5) {
        // The DIN socket's pins on a half circle below the key.
        for (int pin = 0; pin < 5; ++pin) {
            double angle = pin * M_PI / 4;
            p.drawEllipse(QPointF(24 + 8 * std::cos(angle), 21 + 8 * std::sin(angle)), 2, 2);
        }
    } else {
        p.drawEllipse(QPointF(18, 20), 2.2, 2.2);
        p.drawEllipse(QPointF(30, 20), 2.2, 2.2);
        p.drawEllipse(QPointF(24, 29), 2.2, 2.2);
    }
}

void wave(QPainter& p, const QColor& c) {
    QPainterPath path;
    path.moveTo(8, 22.5);
    for (double x = 8; x <= 40; x += 0.5) path.lineTo(x, 22.5 - 9 * std::sin((x - 8) / 32 * 2 * M_PI));
    stroke(p, c, 2.6);
    p.drawPath(path);
}

void magnifier(QPainter& p, const QColor& c, bool plus) {
    stroke(p, c, 2.6);
    p.drawEllipse(QPointF(21, 19.5), 10, 10);
    p.setPen(pen(c, 4.5));
    p.drawLine(QPointF(28.5, 27), QPointF(37, 35.5));
    p.setPen(pen(c, 2.4));
    p.drawLine(QPointF(16, 19.5), QPointF(26, 19.5));
    if (plus) p.drawLine(QPointF(21, 14.5), QPointF(21, 24.5));
}

void mapDevice(QPainter& p, const QColor& c) {
    // An arrow into a framed canvas.
    stroke(p, c, 2.2);
    p.drawRect(QRectF(17, 10, 24, 24));
    p.drawLine(QPointF(6, 22), QPointF(27, 22));
    fill(p, c);
    QPolygonF head;
    head << QPointF(30, 22) << QPointF(23, 16.5) << QPointF(23, 27.5);
    p.drawPolygon(head);
}

void clearDevices(QPainter& p, const QColor& c) {
    stroke(p, c, 2.2);
    p.drawLine(QPointF(12, 13), QPointF(36, 13));
    p.drawLine(QPointF(20, 13), QPointF(21, 9));
    p.drawLine(QPointF(21, 9), QPointF(27, 9));
    p.drawLine(QPointF(27, 9), QPointF(28, 13));
    QPolygonF bin;
    bin << QPointF(15, 16) << QPointF(17, 37) << QPointF(31, 37) << QPointF(33, 16);
    p.drawPolyline(bin);
    p.drawLine(QPointF(21, 20), QPointF(21.5, 33));
    p.drawLine(QPointF(27, 20), QPointF(26.5, 33));
}

void addZone(QPainter& p, const QColor& c) {
    QPen dashed = pen(c, 2);
    dashed.setDashPattern({2.0, 1.6});
    dashed.setCapStyle(Qt::FlatCap);
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(7, 9, 26, 22));
    p.setPen(pen(c, 3));
    p.drawLine(QPointF(35, 26), QPointF(35, 40));
    p.drawLine(QPointF(28, 33), QPointF(42, 33));
}

void sequentialPlay(QPainter& p, const QColor& c) {
    fill(p, c);
    for (int i = 0; i < 2; ++i) {
        QPolygonF play;
        play << QPointF(11 + 13 * i, 12) << QPointF(23 + 13 * i, 22.5) << QPointF(11 + 13 * i, 33);
        p.drawPolygon(play);
    }
}

void randomPlay(QPainter& p, const QColor& c) {
    stroke(p, c, 2.6);
    QPainterPath first, second;
    first.moveTo(8, 14);
    first.cubicTo(20, 14, 24, 31, 34, 31);
    second.moveTo(8, 31);
    second.cubicTo(20, 31, 24, 14, 34, 14);
    p.drawPath(first);
    p.drawPath(second);
    fill(p, c);
    for (double y : {14.0, 31.0}) {
        QPolygonF head;
        head << QPointF(41, y) << QPointF(33, y - 5) << QPointF(33, y + 5);
        p.drawPolygon(head);
    }
}

void manualPlay(QPainter& p, const QColor& c) {
    // A finger pressing a cell.
    stroke(p, c, 2.2);
    p.drawRoundedRect(QRectF(10, 24, 28, 13), 2.5, 2.5);
    fill(p, c);
    p.drawRoundedRect(QRectF(20.5, 6, 7, 17), 3.5, 3.5);
    p.drawRect(QRectF(14, 28, 20, 5));
}

void sliderArrow(QPainter& p, const QColor& c, bool left) {
    fill(p, c);
    QPolygonF head;
    if (left) {
        head << QPointF(10, 22.5) << QPointF(22, 12) << QPointF(22, 33);
        p.drawRect(QRectF(22, 19.5, 12, 6));
        p.drawRect(QRectF(36, 12, 3, 21));
    } else {
        head << QPointF(38, 22.5) << QPointF(26, 12) << QPointF(26, 33);
        p.drawRect(QRectF(14, 19.5, 12, 6));
        p.drawRect(QRectF(9, 12, 3, 21));
    }
    p.drawPolygon(head);
}

// ---------------------------------------------------------------- the performance page's effect buttons

const QColor kOnAccent(24, 24, 26);  // glyph of a switched-on effect button, on its accent background

// A star of four points, for the effect list's effect.
void sparkle(QPainter& p, const QColor& c, QPointF centre, qreal radius) {
    fill(p, c);
    QPolygonF star;
    for (int point = 0; point < 8; ++point) {
        double angle = point * M_PI / 4 - M_PI / 2;
        qreal r = point % 2 ? radius * 0.28 : radius;
        star << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    p.drawPolygon(star);
}

void bolt(QPainter& p, const QColor& c) {
    fill(p, c);
    QPolygonF shape;
    shape << QPointF(29, 4) << QPointF(13, 25) << QPointF(22.5, 25) << QPointF(18, 41) << QPointF(35, 18.5)
          << QPointF(25.5, 18.5) << QPointF(31, 4);
    p.drawPolygon(shape);
}

// The screen switched to black: a monitor struck through.
void blackout(QPainter& p, const QColor& c) {
    stroke(p, c, 2.6);
    p.drawRoundedRect(QRectF(8, 8, 32, 22), 2.5, 2.5);
    p.drawLine(QPointF(24, 30), QPointF(24, 35.5));
    p.drawLine(QPointF(16, 36.5), QPointF(32, 36.5));
    p.setPen(pen(c, 3));
    p.drawLine(QPointF(10, 38), QPointF(38, 5));
}

void snowflake(QPainter& p, const QColor& c) {
    const QPointF centre(24, 22.5);
    p.setPen(pen(c, 2.6));
    for (int arm = 0; arm < 6; ++arm) {
        double angle = arm * M_PI / 3 - M_PI / 2;
        QPointF along(std::cos(angle), std::sin(angle));
        p.drawLine(centre, centre + 16 * along);
        // A twig on each side, two thirds out.
        QPointF fork = centre + 10 * along;
        for (double side : {-1.0, 1.0}) {
            double twig = angle + side * M_PI / 4;
            p.drawLine(fork, fork + 6 * QPointF(std::cos(twig), std::sin(twig)));
        }
    }
}

void effectOn(QPainter& p, const QColor& c) {
    sparkle(p, c, QPointF(20, 25), 16);
    sparkle(p, c, QPointF(35, 10), 7);
    sparkle(p, c, QPointF(37, 32), 4.5);
}

// Bars of a sound level, loudest in the middle: the beat heard in the input.
void soundLevel(QPainter& p, const QColor& c) {
    const qreal heights[] = {6, 14, 24, 32, 22, 12, 5};
    p.setPen(pen(c, 3.4));
    for (int bar = 0; bar < 7; ++bar) {
        qreal x = 9 + 5 * bar;
        p.drawLine(QPointF(x, 22.5 - heights[bar] / 2), QPointF(x, 22.5 + heights[bar] / 2));
    }
}

// A hand tapping with its forefinger, the beat rippling out round the tip.
void tap(QPainter& p, const QColor& c, const QColor& ripple) {
    fill(p, c);
    p.drawRoundedRect(QRectF(20, 9, 8, 22), 4, 4);
    p.drawRoundedRect(QRectF(15, 23, 22, 19), 6, 6);
    p.drawRoundedRect(QRectF(10, 26, 9, 7), 3.5, 3.5);
    stroke(p, ripple, 2.4);
    for (qreal radius : {8.0, 13.0}) {
        QRectF around(24 - radius, 13 - radius, 2 * radius, 2 * radius);
        p.drawArc(around, 115 * 16, 50 * 16);
        p.drawArc(around, 15 * 16, 50 * 16);
    }
}

// A colour palette with its thumb hole and three paints.
void palette(QPainter& p, const QColor& c) {
    QPainterPath board;
    board.addEllipse(QRectF(5, 6, 38, 33));
    QPainterPath hole;
    hole.addEllipse(QPointF(29, 30), 4.2, 4.2);
    fill(p, c);
    p.drawPath(board.subtracted(hole));
    const QColor paints[] = {QColor(255, 70, 60), kDeckB, kAccent};
    const QPointF spots[] = {{14, 18}, {23.5, 13}, {33, 17}};
    for (int paint = 0; paint < 3; ++paint) {
        p.setBrush(paints[paint]);
        p.drawEllipse(spots[paint], 4, 4);
    }
}

// A reset: an arrow turning back round a small picture of what it resets.
void resetArrow(QPainter& p, const QColor& c) {
    const QPointF centre(24, 22.5);
    const qreal radius = 17;
    stroke(p, c, 2.6);
    QPainterPath arc;
    arc.arcMoveTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 60);
    arc.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 60, 290);
    p.drawPath(arc);
    // The head where the arc ends, pointing along it.
    double end = (60 + 290) * M_PI / 180;
    QPointF tip = centre + radius * QPointF(std::cos(end), -std::sin(end));
    QPointF along(-std::sin(end), -std::cos(end));  // the arc's direction of travel
    QPointF across(-along.y(), along.x());
    fill(p, c);
    QPolygonF head;
    head << tip + 5 * along << tip - 3 * along + 5.5 * across << tip - 3 * along - 5.5 * across;
    p.drawPolygon(head);
}

void contrastDisc(QPainter& p, const QColor& c) {
    stroke(p, c, 2.2);
    p.drawEllipse(QPointF(24, 22.5), 8, 8);
    fill(p, c);
    QPainterPath half;
    half.moveTo(24, 14.5);
    half.arcTo(QRectF(16, 14.5, 16, 16), 90, 180);
    half.closeSubpath();
    p.drawPath(half);
}

// A glyph made smaller in the middle of the box, to fit inside a reset arrow.
void shrunk(QPainter& p, const QColor& c, const Glyph& glyph) {
    p.save();
    p.translate(24, 22.5);
    p.scale(0.6, 0.6);
    p.translate(-24, -22.5);
    glyph(p, c);
    p.restore();
}

void dial(QPainter& p, const QColor& c) {
    stroke(p, c, 2.2);
    p.drawEllipse(QPointF(24, 22.5), 7.5, 7.5);
    p.setPen(pen(c, 2.6));
    p.drawLine(QPointF(24, 22.5), QPointF(28.5, 16.5));
}

// Turns what is drawn next about the middle of the glyph's box.
void turnAboutCentre(QPainter& p, qreal degrees) {
    p.translate(24, 22.5);
    p.rotate(degrees);
    p.translate(-24, -22.5);
}

// The fold arrow of a section's title bar: a solid head pointing right at a
// folded section, down at an open one.
void foldArrow(QPainter& p, const QColor& c, bool open) {
    p.save();
    if (open) turnAboutCentre(p, 90);
    fill(p, c);
    p.drawPolygon(QPolygonF() << QPointF(17, 12) << QPointF(32, 22.5) << QPointF(17, 33));
    p.restore();
}

// The effect selector's steps through the list: the toolbar's chevron turned
// to point up or down, bolder for its smaller picture.
void verticalChevron(QPainter& p, const QColor& c, bool up) {
    p.save();
    turnAboutCentre(p, up ? -90 : 90);
    chevron(p, c, true, 7);
    p.restore();
}

// The whole list of effects: lines of a list with a pointer at the first.
void listOfEffects(QPainter& p, const QColor& c) {
    QPen line = pen(c, 4);
    line.setCapStyle(Qt::RoundCap);
    p.setPen(line);
    for (qreal y : {10.0, 22.5, 35.0}) p.drawLine(QPointF(19, y), QPointF(41, y));
    fill(p, c);
    QPolygonF pointer;
    pointer << QPointF(6, 4.5) << QPointF(14, 10) << QPointF(6, 15.5);
    p.drawPolygon(pointer);
}

// ---------------------------------------------------------------- dialogs

// A ticked check box.
void tick(QPainter& p, const QColor& c) {
    stroke(p, c, 8);
    QPolygonF line;
    line << QPointF(7, 23) << QPointF(19, 35) << QPointF(41, 10);
    p.drawPolyline(line);
}

// The chosen radio button.
void dot(QPainter& p, const QColor& c) {
    fill(p, c);
    p.drawEllipse(QPointF(24, 22.5), 15, 15);
}

// A spin box's step up or down: a triangle filling its picture.
void spinArrow(QPainter& p, const QColor& c, bool up) {
    fill(p, c);
    QPolygonF triangle;
    if (up)
        triangle << QPointF(0, 45) << QPointF(24, 0) << QPointF(48, 45);
    else
        triangle << QPointF(0, 0) << QPointF(48, 0) << QPointF(24, 45);
    p.drawPolygon(triangle);
}

// The visual panel's check box: a light-edged field like the panel's boxes,
// drawn square on the pixel grid so that its edge stays one sharp pixel; the
// tick is the dialogs' one, in the accent.
QImage panelCheckBox(bool checked) {
    const int side = 17;
    QImage image(QSize(side, side), QImage::Format_ARGB32_Premultiplied);
    image.fill(kPanel);
    QPainter p(&image);
    p.fillRect(QRect(1, 1, side - 2, side - 2), kField);
    if (checked) {
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(3, 3);
        p.scale((side - 6) / 48.0, (side - 6) / 45.0);
        tick(p, kAccent);
    }
    p.end();
    return image;
}

// The visual panel's play modes: a dark pad with the mode's arrows, the
// chosen one ringed and lit in the accent. The three 30 x 23 buttons share a
// one-pixel black frame; a picture wider than 28 or higher than 21 would
// paint over it, as the style draws a button's picture unclipped.
enum class PlayArrows { Forward, Backward, Both };

QImage visualPlayMode(PlayArrows arrows, bool chosen) {
    const QSize size(28, 21);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pad(0.5, 0.5, size.width() - 1, size.height() - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(45, 45, 45, 230));
    p.drawRoundedRect(pad, 3, 3);
    if (chosen) {
        p.setPen(QPen(QColor(0, 192, 255, 150), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(pad.adjusted(0.25, 0.25, -0.25, -0.25), 3, 3);
    }
    fill(p, chosen ? kAccent : QColor(150, 150, 152));
    auto triangle = [&p](qreal flat, qreal tip, qreal top, qreal bottom) {
        QPolygonF shape;
        shape << QPointF(flat, top) << QPointF(tip, (top + bottom) / 2) << QPointF(flat, bottom);
        p.drawPolygon(shape);
    };
    switch (arrows) {
    case PlayArrows::Forward: triangle(9, 20, 4, 17); break;
    case PlayArrows::Backward: triangle(19, 8, 4, 17); break;
    case PlayArrows::Both:
        triangle(13, 4, 5, 16);
        triangle(15, 24, 5, 16);
        break;
    }
    p.end();
    return image;
}

// The deck letters, in the deck's colour.
void deckLetter(QPainter& p, const QColor& c, const QString& letter) {
    QFont font("DejaVu Sans");
    font.setPixelSize(40);
    font.setBold(true);
    QPainterPath path;
    path.addText(0, 0, font, letter);
    QRectF bounds = path.boundingRect();
    path.translate(24 - bounds.center().x(), 22.5 - bounds.center().y());
    fill(p, c);
    p.drawPath(path);
}

void letterZ(QImage& image, const QColor& background, const QColor& colour) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    qreal s = image.width();
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
    QPolygonF z;
    z << QPointF(0.22, 0.2) << QPointF(0.78, 0.2) << QPointF(0.78, 0.33) << QPointF(0.42, 0.67) << QPointF(0.78, 0.67)
      << QPointF(0.78, 0.8) << QPointF(0.22, 0.8) << QPointF(0.22, 0.67) << QPointF(0.58, 0.33) << QPointF(0.22, 0.33);
    for (QPointF& point : z) point *= s;
    p.setBrush(colour);
    p.drawPolygon(z);
}

void logo() {
    QImage image(QSize(150, 45), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QImage letter(QSize(34, 34), QImage::Format_ARGB32_Premultiplied);
    letter.fill(Qt::transparent);
    letterZ(letter, kPlate, kLight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.drawImage(QPointF(4, 5.5), letter);
    QFont font("DejaVu Sans");
    font.setPixelSize(19);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    p.setFont(font);
    p.setPen(kLight);
    p.drawText(QRectF(44, 0, 106, 45), Qt::AlignVCenter | Qt::AlignLeft, "ZANDREL");
    p.end();
    save(image, "Icons/zandrel_logo.png");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    outputRoot = QString::fromLocal8Bit(argv[1]);

    // Mode switch: the current mode shows on an accent plate.
    const std::pair<const char*, Glyph> modes[] = {
        {"mapping_mode", ledMatrix}, {"programming_mode", timeline}, {"performance_mode", decks}};
    for (const auto& [name, glyph] : modes) {
        save(render(kToolbar, glyph, kLight, Style::Shadowed), QString("Icons/Toolbar/%1.png").arg(name));
        save(render(kToolbar, glyph, QColor(Qt::white), Style::Plate), QString("Icons/Toolbar/%1-active.png").arg(name));
    }
    save(render(kToolbar, [](QPainter& p, const QColor& c) { chevron(p, c, true); }, kLight, Style::Shadowed),
         "Icons/Toolbar/mode_arrow_right.png");
    save(render(kToolbar, [](QPainter& p, const QColor& c) { chevron(p, c, false); }, kLight, Style::Shadowed),
         "Icons/Toolbar/mode_arrow_left.png");
    save(render(kToolbar, [](QPainter& p, const QColor& c) { padlock(p, c, false); }, kLight, Style::Shadowed),
         "Icons/Toolbar/lock.png");
    save(render(kToolbar, [](QPainter& p, const QColor& c) { padlock(p, c, true); }, kLight, Style::Shadowed),
         "Icons/Toolbar/unlock.png");

    toggle("keyboard", keyboard);
    toggle("latch", latch);
    toggle("snap-to-grid", snapGrid);
    toggle("show-grid", grid);
    toggle("canvas-size", canvasSize);
    toggle("crop-canvas-to-device", crop);
    toggle("solid-color-output", solidOutput);
    toggle("no-output", noOutput);
    toggle("flashing-output", flashingOutput);
    toggle("edit", pencil);
    toggle("midi", [](QPainter& p, const QColor& c) { connector(p, c, 5); });
    toggle("dmx", [](QPainter& p, const QColor& c) { connector(p, c, 3); });
    toggle("osc", wave);
    // The left panel toggle's plain picture is its switched-off state.
    toggle("left", leftPanel, "Toolbar", "-disabled");

    toggle("zoom-in", [](QPainter& p, const QColor& c) { magnifier(p, c, true); }, "Mapping");
    toggle("zoom-out", [](QPainter& p, const QColor& c) { magnifier(p, c, false); }, "Mapping");
    const QSize kButton(24, 24);
    save(render(kButton, mapDevice, kPanel, Style::Plain), "Icons/Mapping/mapping-devices.png");
    save(render(kButton, mapDevice, kPanelOff, Style::Plain), "Icons/Mapping/mapping-devices-disabled.png");
    save(render(kButton, clearDevices, kPanel, Style::Plain), "Icons/Mapping/clear-devices.png");
    save(render(kButton, addZone, kPanel, Style::Plain), "Icons/Mapping/add-zone.png");
    save(render(kButton, [](QPainter& p, const QColor& c) { foldArrow(p, c, true); }, kPanel, Style::Plain, Fit::Keep),
         "Icons/Mapping/down-arrow.png");
    save(render(kButton, [](QPainter& p, const QColor& c) { foldArrow(p, c, false); }, kPanel, Style::Plain, Fit::Keep),
         "Icons/Mapping/right-arrow.png");

    // The dialogs' check boxes, radio buttons and spin boxes show these through
    // the dialogs' style sheet, on its dark grounds; a control that cannot be
    // used is grey.
    const QSize kMark(11, 11);
    const QSize kStep(9, 5);
    const std::pair<QString, QColor> usable[] = {{"", kAccent}, {"-disabled", kDialogOff}};
    for (const auto& [suffix, colour] : usable) {
        save(render(kMark, tick, colour, Style::Plain, Fit::Keep), "Icons/Dialogs/check" + suffix + ".png");
        save(render(kMark, dot, colour, Style::Plain, Fit::Keep), "Icons/Dialogs/radio-dot" + suffix + ".png");
    }
    const std::pair<QString, QColor> steps[] = {{"", kPanel}, {"-disabled", kDialogOff}};
    for (const auto& [suffix, colour] : steps) {
        save(render(kStep, [](QPainter& p, const QColor& c) { spinArrow(p, c, true); }, colour, Style::Plain),
             "Icons/Dialogs/spin-up" + suffix + ".png");
        save(render(kStep, [](QPainter& p, const QColor& c) { spinArrow(p, c, false); }, colour, Style::Plain),
             "Icons/Dialogs/spin-down" + suffix + ".png");
    }
    // The deck cell menu is dark: its Cut is the light-menu picture with its
    // colours turned over, light blades and dark handle holes.
    QImage cut(outputRoot + "/../deck/resources/Icons/Common/cut.png");
    if (cut.isNull()) {
        std::fprintf(stderr, "cannot read the deck's cut.png\n");
    } else {
        cut = cut.convertToFormat(QImage::Format_ARGB32);
        cut.invertPixels(QImage::InvertRgb);
        save(cut, "../deck/resources/Icons/Common/cut-light.png");
    }

    const QSize kPlayMode(32, 30);
    const std::pair<const char*, Glyph> playModes[] = {
        {"sequential-play", sequentialPlay}, {"random-play", randomPlay}, {"manual-play", manualPlay}};
    for (const auto& [name, glyph] : playModes) {
        save(render(kPlayMode, glyph, kPanel, Style::Plain), QString("Icons/Performance/%1.png").arg(name));
        save(render(kPlayMode, glyph, kDeckA, Style::Plain), QString("Icons/Performance/%1-deck-A-active.png").arg(name));
        save(render(kPlayMode, glyph, kDeckB, Style::Plain), QString("Icons/Performance/%1-deck-B-active.png").arg(name));
    }
    // The visual strip's buttons show these through the main style sheet.
    const QSize kStrip(40, 38);
    const std::pair<const char*, Glyph> strip[] = {{"add-at-cursor-position", addAtCursor},
                                                    {"add-after-selected", addAfterSelected},
                                                    {"repeat-in-available-layer", repeatInLayer}};
    for (const auto& [name, glyph] : strip) {
        save(render(kStrip, glyph, kAccent, Style::Plain), QString("Icons/Programming/%1.png").arg(name));
        save(render(kStrip, glyph, QColor(Qt::white), Style::Plain), QString("Icons/Programming/%1-active.png").arg(name));
    }
    // The visual panel's Fill Sequence check box shows these through the main style sheet.
    save(panelCheckBox(false), "Icons/Programming/checkbox.png");
    save(panelCheckBox(true), "Icons/Programming/checkbox-checked.png");
    // The visual panel's play-mode buttons show these from its form.
    const std::pair<const char*, PlayArrows> visualPlayModes[] = {
        {"visual-play", PlayArrows::Forward}, {"visual-play-back", PlayArrows::Backward}, {"visual-playplay", PlayArrows::Both}};
    for (const auto& [name, arrows] : visualPlayModes) {
        const QString path = QString("../visualsettings/Icons/Programming/%1").arg(name);
        save(visualPlayMode(arrows, false), path + ".png");
        save(visualPlayMode(arrows, true), path + "-active.png");
    }
    const QSize kArrow(36, 36);
    save(render(kArrow, [](QPainter& p, const QColor& c) { sliderArrow(p, c, true); }, kPanel, Style::Plain),
         "Icons/Performance/deck-slider-left-arrow.png");
    save(render(kArrow, [](QPainter& p, const QColor& c) { sliderArrow(p, c, false); }, kPanel, Style::Plain),
         "Icons/Performance/deck-slider-right-arrow.png");

    // The performance page's buttons without text show these through the main
    // style sheet. A switched-on button's background is the accent, so its
    // glyph turns dark; a reset is an accent arrow round what it resets.
    const QSize kEffectButton(24, 24);  // on the 32 x 32 buttons
    const QSize kBeatButton(28, 28);    // on the 35 x 35 buttons
    const struct {
        const char* name;
        QSize size;
        Glyph glyph;
    } switches[] = {{"blackout", kEffectButton, blackout},
                    {"freeze", kEffectButton, snowflake},
                    {"strobe", kEffectButton, bolt},
                    {"effect-on-off", kEffectButton, effectOn},
                    {"beat-detect", kBeatButton, soundLevel}};
    for (const auto& button : switches) {
        save(render(button.size, button.glyph, kPanel, Style::Plain, Fit::Keep),
             QString("Icons/Performance/%1.png").arg(button.name));
        save(render(button.size, button.glyph, kOnAccent, Style::Plain, Fit::Keep),
             QString("Icons/Performance/%1-active.png").arg(button.name));
    }
    const std::pair<const char*, Glyph> resets[] = {
        {"reset-brightness-contrast", contrastDisc},
        {"reset-strobe", [](QPainter& p, const QColor& c) { shrunk(p, c, bolt); }},
        {"reset-effect", [](QPainter& p, const QColor& c) { shrunk(p, c, effectOn); }},
        {"reset-parameter", dial}};
    for (const auto& [name, inner] : resets) {
        Glyph glyph = [inner](QPainter& p, const QColor& c) {
            resetArrow(p, kAccent);
            inner(p, c);
        };
        save(render(kEffectButton, glyph, kPanel, Style::Plain, Fit::Keep), QString("Icons/Performance/%1.png").arg(name));
    }
    save(render(kEffectButton, palette, kPanel, Style::Plain, Fit::Keep), "Icons/Performance/strobe-color-picker.png");
    save(render(kBeatButton, [](QPainter& p, const QColor& c) { tap(p, c, kAccent); }, kPanel, Style::Plain, Fit::Keep),
         "Icons/Performance/tap-beat.png");
    // The effect selector's buttons, on both pages it shows on; dimmed while
    // no cue's effect can be chosen.
    QColor dimPanel = kPanel;
    dimPanel.setAlphaF(0.5);
    const struct {
        const char* name;
        QSize size;
        Glyph glyph;
    } selector[] = {{"effect-previous", QSize(18, 18), [](QPainter& p, const QColor& c) { verticalChevron(p, c, true); }},
                    {"effect-next", QSize(18, 18), [](QPainter& p, const QColor& c) { verticalChevron(p, c, false); }},
                    {"effect-browse", QSize(20, 30), listOfEffects}};
    for (const auto& button : selector) {
        save(render(button.size, button.glyph, kPanel, Style::Plain, Fit::Keep),
             QString("Icons/Performance/%1.png").arg(button.name));
        save(render(button.size, button.glyph, dimPanel, Style::Plain, Fit::Keep),
             QString("Icons/Performance/%1-disabled.png").arg(button.name));
    }
    // The deck letters stand on the light top of the decks' header bars, hence
    // the shadow; a letter that cannot be clicked is dimmed.
    const QSize kLetter(28, 28);
    const std::pair<QString, QColor> deckLetters[] = {{"A", kDeckA}, {"B", kDeckB}};
    for (const auto& [name, colour] : deckLetters) {
        Glyph glyph = [name](QPainter& p, const QColor& c) { deckLetter(p, c, name); };
        QColor dim = colour;
        dim.setAlphaF(0.55);
        save(render(kLetter, glyph, colour, Style::Shadowed, Fit::Keep), "Icons/Performance/deck-" + name + "-letter.png");
        save(render(kLetter, glyph, dim, Style::Shadowed, Fit::Keep, kFaintShadow),
             "Icons/Performance/deck-" + name + "-letter-disabled.png");
    }

    logo();
    QImage letter(QSize(64, 64), QImage::Format_ARGB32_Premultiplied);
    letter.fill(Qt::transparent);
    letterZ(letter, kPlate, kLight);
    save(letter, "Icons/zandrel_letter.png");
    return 0;
}
