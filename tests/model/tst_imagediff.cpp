// Where two configurations differ, as vantiro-cli diff lists it: parameters by their values as the
// language's lists show them, bytes no parameter holds in runs of neighbours.
#include "lang/codedlists.h"
#include "lang/listini.h"
#include "model/imagediff.h"
#include "model/parameters.h"
#include "tests/common/sampleimage.h"

#include <QtTest>

using Changes = QList<std::pair<int, int>>;  // address, new byte

class ImageDiffTest : public QObject
{
    Q_OBJECT

private slots:
    void differences_data();
    void differences();
};

void ImageDiffTest::differences_data()
{
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("runs");  // "address+length ..."

    // Each row lists the bytes written into a copy of the sample image, the parameter names the
    // diff should report in table order, and the uncovered runs as hex address plus length; no
    // changes give neither.
    QTest::newRow("equal") << Changes{} << QStringList() << "";
    QTest::newRow("a field and the free bytes around it")
        << Changes{{MemoryMap::AlarmTypeNormal, 2}, {0x36, 1}, {0x37, 1}, {0x38, 1}, {0x3F, 9}}
        << QStringList{"alarm_type_normal"} << "0x36+3 0x3F+1";
    // Writing code 67 to the product type is reported by its field name alone, with no uncovered
    // run, whatever text the list shows for that code.
    QTest::newRow("a code the list names otherwise") << Changes{{MemoryMap::ProductType, 67}}
                                                     << QStringList{"product_type"} << "";
    // Byte 0x01 stays as the sample has it, so changes at 0x00, 0x02 and 0x03 give two runs, not
    // one of length four.
    QTest::newRow("a run broken by an equal byte") << Changes{{0x00, 1}, {0x02, 1}, {0x03, 1}} << QStringList()
                                                   << "0x0+1 0x2+2";
}

void ImageDiffTest::differences()
{
    QFETCH(Changes, changes);
    QFETCH(QStringList, fields);
    QFETCH(QString, runs);
    ListIni texts;
    texts.LoadLanguageFile(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang"));
    const CodedLists lists = CodedListsOf(texts);
    const ImageBytes a = SampleImage();
    ImageBytes b = a;
    for (const auto &[address, value] : changes)
        b[std::size_t(address)] = std::uint8_t(value);

    const ImageDiff diff = DiffImages(a, Parameters::Show(a, lists), b, Parameters::Show(b, lists));
    QStringList named;
    for (const std::size_t i : diff.fields)
        named.append(QLatin1String(Parameters::all()[i].name));
    QCOMPARE(named, fields);
    QStringList found;
    for (const auto &[address, length] : diff.uncovered)
        found.append(QStringLiteral("0x%1+%2").arg(QString::number(address, 16).toUpper()).arg(length));
    QCOMPARE(found.join(u' '), runs);
    // Count is one per named field plus one per run, not one per byte: the second row gives 1 + 2
    // = 3.
    QCOMPARE(diff.Count(), std::size_t(fields.size() + found.size()));
}

QTEST_GUILESS_MAIN(ImageDiffTest)
#include "tst_imagediff.moc"
