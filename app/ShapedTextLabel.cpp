#include "app/ShapedTextLabel.h"

#include <QEvent>
#include <QFontInfo>
#include <QPainter>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Wider than any label: the line never wraps, as in a QLabel without word wrap.
constexpr qreal kUnwrappedWidth = 0x01000000;

struct LaidOutLine {
    QList<QGlyphRun> runs;
    qreal advance = 0;
    qreal height = 0;
    bool valid = false;
};

LaidOutLine layOut(const QString& text, const QFont& font, QPaintDevice* device) {
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return {};
    }
    line.setLineWidth(kUnwrappedWidth);
    line.setPosition(QPointF(0, 0));
    const bool single = !layout.createLine().isValid();
    layout.endLayout();
    if (!single)
        return {};
    // The line's exact height: QTextLine::height() rounds it up, QPainter::drawText does not.
    return {layout.glyphRuns(), line.horizontalAdvance(), line.ascent() + line.descent(), true};
}

// Characters that a fixed-pitch font shapes one by one: Latin letters, digits, signs and the
// degree sign, with no combining mark, no control and no surrogate.
bool isSimpleCharacter(QChar character) {
    return character.unicode() >= 0x20 && character.unicode() < 0x300 && character.unicode() != 0x7F &&
           character.category() != QChar::Other_Control;
}

} // namespace

ShapedTextLabel::ShapedTextLabel(QWidget* parent)
    : QLabel(parent) {}

ShapedTextLabel::ShapedTextLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {}

void ShapedTextLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        forgetShapes();
    QLabel::changeEvent(event);
}

void ShapedTextLabel::forgetShapes() {
    line_ = ShapedLine();
    characters_.clear();
    fixedPitchKnown_ = false;
}

bool ShapedTextLabel::drawsKeptGlyphs() const {
    const QString& shown = text();
    if (shown.isEmpty() || !pixmap().isNull() || movie() || wordWrap() || buddy() || !isEnabled() ||
        isRightToLeft() || frameWidth() != 0 || margin() != 0 || indent() > 0)
        return false;
    if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
        return false;
    if (textFormat() == Qt::RichText || textFormat() == Qt::MarkdownText ||
        (textFormat() == Qt::AutoText && Qt::mightBeRichText(shown)))
        return false;
    const QFont& shownFont = font();
    if (shownFont.underline() || shownFont.overline() || shownFont.strikeOut())
        return false;
    // One line, written left to right, with nothing at its ends that QPainter measures apart.
    if (shown.front().isSpace() || shown.back().isSpace() || shown.isRightToLeft())
        return false;
    for (QChar character : shown) {
        if (character == QLatin1Char('\n') || character == QLatin1Char('\r') || character == QLatin1Char('\t') ||
            character == QChar::LineSeparator || character == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

const ShapedTextLabel::ShapedLine& ShapedTextLabel::shapedLine() {
    if (line_.text == text() && line_.valid)
        return line_;
    line_ = ShapedLine();
    line_.text = text();
    if (!fixedPitchKnown_) {
        const QFont& shownFont = font();
        fixedPitch_ = QFontInfo(shownFont).fixedPitch() && shownFont.letterSpacing() == 0 &&
                      shownFont.wordSpacing() == 0;
        fixedPitchKnown_ = true;
    }
    if (!fixedPitch_ || !shapeByCharacter(line_))
        shapeWhole(line_);
    return line_;
}

void ShapedTextLabel::shapeWhole(ShapedLine& line) {
    const LaidOutLine laidOut = layOut(line.text, font(), this);
    line.runs = laidOut.runs;
    line.advance = laidOut.advance;
    line.height = laidOut.height;
    line.valid = laidOut.valid;
}

bool ShapedTextLabel::shapeByCharacter(ShapedLine& line) {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    QRawFont runFont;
    qreal pen = 0;
    qreal height = -1;
    qreal baseline = -1;
    for (QChar character : std::as_const(line.text)) {
        if (!isSimpleCharacter(character))
            return false;
        const ShapedCharacter* shaped = shapedCharacter(character);
        if (!shaped)
            return false;
        if (height < 0)
            height = shaped->height;
        if (shaped->height != height)
            return false;
        if (shaped->font.isValid()) {
            // One font and one baseline: a character from a fallback font would change the
            // line's height, which only shaping the whole line gets right.
            if (!runFont.isValid())
                runFont = shaped->font;
            if (!(shaped->font == runFont))
                return false;
            if (baseline < 0)
                baseline = shaped->offset.y();
            if (shaped->offset.y() != baseline)
                return false;
            glyphs.append(shaped->glyph);
            positions.append(QPointF(pen + shaped->offset.x(), shaped->offset.y()));
        }
        pen += shaped->advance;
    }
    line.runs.clear();
    if (!glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(runFont);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        line.runs.append(run);
    }
    line.advance = pen;
    line.height = height;
    line.valid = true;
    return true;
}

const ShapedTextLabel::ShapedCharacter* ShapedTextLabel::shapedCharacter(QChar character) {
    const auto known = characters_.constFind(character.unicode());
    if (known != characters_.constEnd())
        return &known.value();
    const LaidOutLine laidOut = layOut(QString(character), font(), this);
    if (!laidOut.valid)
        return nullptr;
    ShapedCharacter shaped;
    shaped.advance = laidOut.advance;
    shaped.height = laidOut.height;
    if (laidOut.runs.size() == 1 && laidOut.runs.front().glyphIndexes().size() == 1) {
        const QGlyphRun& run = laidOut.runs.front();
        shaped.font = run.rawFont();
        shaped.glyph = run.glyphIndexes().front();
        shaped.offset = run.positions().front();
    } else if (!laidOut.runs.isEmpty() || !character.isSpace()) {
        return nullptr; // more than one glyph for one character: not a simple cell
    }
    return &characters_.insert(character.unicode(), shaped).value();
}

void ShapedTextLabel::paintEvent(QPaintEvent* event) {
    if (!drawsKeptGlyphs()) {
        QLabel::paintEvent(event);
        return;
    }
    const ShapedLine& shaped = shapedLine();
    if (!shaped.valid) {
        QLabel::paintEvent(event);
        return;
    }
    // Where QPainter::drawText puts one unwrapped line in the label's rectangle.
    const QRectF area = contentsRect();
    const Qt::Alignment align = alignment();
    qreal x = 0;
    qreal y = 0;
    if (align & Qt::AlignRight)
        x = area.width() - shaped.advance;
    else if (align & Qt::AlignHCenter)
        x = (area.width() - shaped.advance) / 2;
    if (align & Qt::AlignBottom)
        y = area.height() - shaped.height;
    else if (align & Qt::AlignVCenter)
        y = (area.height() - shaped.height) / 2;
    const QPointF origin(area.x() + x, area.y() + y);

    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), 1));
    if (!area.contains(QRectF(origin, QSizeF(shaped.advance, shaped.height))))
        painter.setClipRect(area, Qt::IntersectClip);
    for (const QGlyphRun& run : shaped.runs)
        painter.drawGlyphRun(origin, run);
}
