/*
 * Table-driven check of UnifyLineBreaks. Each row pairs a text with the text it must become: a CR
 * and an LF next to each other, in either order, count as one break, and a lone CR or LF counts as
 * one break. Two LFs in a row stay two breaks.
 */
#include "lang/linebreaks.h"

#include <QTest>

class LineBreaks : public QObject
{
    Q_OBJECT

private slots:
    void each_break_becomes_one_line_feed_data();
    void each_break_becomes_one_line_feed();
};

void LineBreaks::each_break_becomes_one_line_feed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("line feed, carriage return") << "a\n\rb\n\rc" << "a\nb\nc";
    QTest::newRow("carriage return, line feed") << "a\r\nb" << "a\nb";
    QTest::newRow("lone breaks") << "a\nb\rc" << "a\nb\nc";
    QTest::newRow("empty line between pairs") << "a\r\n\r\nb" << "a\n\nb";
    // Three break characters that hold one CR–LF pair and one lone LF become two line feeds,
    // whichever pair is taken.
    QTest::newRow("three in a row") << "a\n\r\nb" << "a\n\nb";
    QTest::newRow("two line feeds stay two") << "a\n\nb" << "a\n\nb";
    QTest::newRow("break at the end") << "a\n\r" << "a\n";
    QTest::newRow("none") << "a b" << "a b";
}

void LineBreaks::each_break_becomes_one_line_feed()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(UnifyLineBreaks(text), shown);
}

QTEST_GUILESS_MAIN(LineBreaks)
#include "tst_linebreaks.moc"
