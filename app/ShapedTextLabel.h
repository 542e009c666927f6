#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QLabel>
#include <QList>

// A label that shapes its text when the text changes, not at every paint. A QLabel lays its
// text out again at each paint, shaping it with HarfBuzz, and the values page repaints at every
// converter frame, a name label with the value label that overlaps it: that was half of the
// window's instructions at the installation's pace. This label keeps the glyphs of the text it
// shows. In a fixed-pitch font, where each character sits in its own cell with no kerning and no
// ligature, it keeps each character's glyph as well, so a new value needs no shaping at all.
// It draws the same pixels as a QLabel (tst_shapedtextlabel compares them); whatever it does not
// cover (rich text, word wrap, pictures, a frame, a margin or indent, a buddy's mnemonic, a
// disabled label, right-to-left) is painted by QLabel itself.
class ShapedTextLabel : public QLabel {
    Q_OBJECT
public:
    explicit ShapedTextLabel(QWidget* parent = nullptr);
    explicit ShapedTextLabel(const QString& text, QWidget* parent = nullptr);

    // Whether a paint now draws the kept glyphs; false where QLabel paints the text itself.
    bool drawsKeptGlyphs() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // One character of a fixed-pitch font, shaped on its own.
    struct ShapedCharacter {
        QRawFont font;
        quint32 glyph = 0;
        QPointF offset; // the glyph's position from the pen: the baseline's height
        qreal advance = 0;
        qreal height = 0; // the line's, ascent and descent
    };
    // The current text, ready to draw from the top left of its line.
    struct ShapedLine {
        QString text;
        QList<QGlyphRun> runs;
        qreal advance = 0;
        qreal height = 0;
        bool valid = false;
    };

    const ShapedLine& shapedLine();
    bool shapeByCharacter(ShapedLine& line);
    void shapeWhole(ShapedLine& line);
    const ShapedCharacter* shapedCharacter(QChar character);
    void forgetShapes();

    ShapedLine line_;
    QHash<char16_t, ShapedCharacter> characters_;
    bool fixedPitch_ = false;
    bool fixedPitchKnown_ = false;
};
