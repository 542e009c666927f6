#include "app/ShapedTextLabel.h"

#include "core/ui/LayoutFonts.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

// The value labels keep their glyphs between paints; what they draw must be what a QLabel
// draws, pixel for pixel, whatever the text, font, alignment and size.
class TestShapedTextLabel : public QObject {
    Q_OBJECT

    static QImage rendered(QLabel& label) {
        QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // The same label twice: the plain QLabel and the one that keeps its glyphs.
    static void configure(QLabel& label, const QFont& font, Qt::Alignment alignment, const QSize& size) {
        label.setFont(font);
        label.setAlignment(alignment);
        label.resize(size);
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, QColor(0x00, 0x33, 0x99));
        label.setPalette(palette);
    }

    static void compare(const QString& text, const QFont& font, Qt::Alignment alignment, const QSize& size) {
        QLabel reference(text);
        ShapedTextLabel shaped(text);
        configure(reference, font, alignment, size);
        configure(shaped, font, alignment, size);
        QCOMPARE(rendered(shaped), rendered(reference));
    }

private slots:
    void drawsWhatALabelDraws_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QSize>("size");
        const QFont value = LayoutFonts::consolas(24, true); // fixed pitch: shaped by character
        const QFont name = LayoutFonts::system(16);          // proportional: shaped as a whole
        const int right = Qt::AlignRight | Qt::AlignVCenter;
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        const QSize valueSize(80, 24);
        QTest::newRow("value, right") << "48.80" << value << right << valueSize;
        QTest::newRow("negative value with a unit") << "-12.5 V" << value << right << QSize(164, 24);
        QTest::newRow("degree sign") << "25.0 °C" << value << right << QSize(164, 24);
        QTest::newRow("mode word, left") << "Pompage" << value << left << QSize(164, 24);
        QTest::newRow("too long: clipped") << "123456789.0" << value << right << valueSize;
        QTest::newRow("centred, top") << "1450" << value << int(Qt::AlignHCenter | Qt::AlignTop) << valueSize;
        QTest::newRow("bottom left") << "7" << value << int(Qt::AlignLeft | Qt::AlignBottom) << QSize(80, 40);
        QTest::newRow("name, kerned") << "Tension d'entrée AV" << name << left << QSize(185, 24);
        QTest::newRow("name, clipped") << "Output voltage, a rather long caption" << name << left
                                       << QSize(185, 24);
        QTest::newRow("ampersand") << "A&B" << name << left << QSize(185, 24);
        QTest::newRow("outside Latin") << "Pitch 角度 ok" << value << left << QSize(200, 24);
    }

    void drawsWhatALabelDraws() {
        QFETCH(QString, text);
        QFETCH(QFont, font);
        QFETCH(int, alignment);
        QFETCH(QSize, size);
        compare(text, font, Qt::Alignment(alignment), size);
    }

    // A new text, or a new font, is shaped anew: no glyph of the old one remains.
    void followsTextAndFont() {
        ShapedTextLabel shaped(QStringLiteral("48.80"));
        configure(shaped, LayoutFonts::consolas(24, true), Qt::AlignRight | Qt::AlignVCenter, QSize(80, 24));
        QVERIFY(shaped.drawsKeptGlyphs());
        rendered(shaped);
        const auto matches = [&shaped] {
            QLabel reference(shaped.text());
            configure(reference, shaped.font(), shaped.alignment(), shaped.size());
            return rendered(shaped) == rendered(reference);
        };
        shaped.setText(QStringLiteral("1.25"));
        QVERIFY(matches());
        shaped.setFont(LayoutFonts::consolas(18, false));
        QVERIFY(matches());
        shaped.setFont(LayoutFonts::system(16));
        shaped.setText(QStringLiteral("Wave"));
        QVERIFY(matches());
        shaped.setText(QString());
        QVERIFY(matches());
    }

    // What it does not cover, QLabel paints: the comparison above would not notice.
    void leavesTheRestToQLabel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("kept");
        QTest::newRow("plain") << "48.80 V" << true;
        QTest::newRow("rich text") << "<b>48.80</b>" << false;
        QTest::newRow("two lines") << "48.80\nV" << false;
        QTest::newRow("a tab") << "48.80\tV" << false;
        QTest::newRow("trailing space") << "48.80 " << false;
        QTest::newRow("right to left") << QStringLiteral("\u05D0\u05D1") << false;
        QTest::newRow("empty") << "" << false;
    }

    void leavesTheRestToQLabel() {
        QFETCH(QString, text);
        QFETCH(bool, kept);
        ShapedTextLabel shaped(text);
        QCOMPARE(shaped.drawsKeptGlyphs(), kept);
        if (kept) {
            shaped.setWordWrap(true);
            QVERIFY(!shaped.drawsKeptGlyphs());
            shaped.setWordWrap(false);
            shaped.setTextInteractionFlags(Qt::TextSelectableByMouse);
            QVERIFY(!shaped.drawsKeptGlyphs());
            shaped.setTextInteractionFlags(Qt::LinksAccessibleByMouse);
            shaped.setEnabled(false);
            QVERIFY(!shaped.drawsKeptGlyphs());
        }
        compare(text, LayoutFonts::consolas(24, true), Qt::AlignLeft | Qt::AlignVCenter, QSize(120, 48));
    }
};

QTEST_MAIN(TestShapedTextLabel)
#include "tst_shapedtextlabel.moc"
