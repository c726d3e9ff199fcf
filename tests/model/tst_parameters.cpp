#include "lang/codedlists.h"
#include "lang/listini.h"
#include "model/parametervalues.h"
#include "tests/common/sampleimage.h"

#include <QtTest>

#include <set>

namespace {

CodedLists EnglishLists()
{
    ListIni texts;
    texts.LoadLanguageFile(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang"));
    return CodedListsOf(texts);
}

QString AsTyped(const QVariant &value)
{
    return value.typeId() == QMetaType::Bool ? (value.toBool() ? "true" : "false") : value.toString();
}

} // namespace

class ParameterTable : public QObject
{
    Q_OBJECT

private slots:
    void everyBitBelongsToTheParametersThatHoldIt();
    void everyShownValueSetsBackTheSameBytes();
};

// Flipping a bit changes the value of exactly the parameters whose bytes and mask hold it; a bit
// of a byte no parameter covers changes none. This pins address, width and mask of every row.
void ParameterTable::everyBitBelongsToTheParametersThatHoldIt()
{
    const CodedLists lists = EnglishLists();
    const ImageBytes image = SampleImage();
    const std::vector<Parameters::Shown> before = Parameters::Show(image, lists);
    const auto table = Parameters::all();
    for (int address = 0; address < MemoryMap::ImageSize; ++address) {
        for (int bit = 0; bit < 8; ++bit) {
            ImageBytes flipped = image;
            flipped[address] ^= std::uint8_t(1 << bit);
            const std::vector<Parameters::Shown> after = Parameters::Show(flipped, lists);
            std::set<QString> changed;
            std::set<QString> holding;
            for (std::size_t i = 0; i < table.size(); ++i) {
                const Parameters::Parameter &p = table[i];
                if (before[i].value != after[i].value)
                    changed.insert(p.name);
                if (address >= p.address && address < p.address + p.width && (p.width > 1 || (p.mask >> bit) & 1))
                    holding.insert(p.name);
            }
            QVERIFY2(changed == holding,
                     qPrintable("address " + QString::number(address) + " bit " + QString::number(bit)));
        }
        bool held = false;
        for (const Parameters::Parameter &p : table)
            held = held || (address >= p.address && address < p.address + p.width);
        QCOMPARE(Parameters::IsCovered(address), held);
    }
}

// What show prints for a parameter is a value set accepts, and setting it changes no byte.
void ParameterTable::everyShownValueSetsBackTheSameBytes()
{
    const CodedLists lists = EnglishLists();
    const ImageBytes image = SampleImage();
    const std::vector<Parameters::Shown> shown = Parameters::Show(image, lists);
    const auto table = Parameters::all();
    for (std::size_t i = 0; i < table.size(); ++i) {
        EditorFields fields;
        EditorMapping::ImageToFields(image, lists, fields);
        const std::optional<Parameters::Refusal> refusal =
            Parameters::Assign(table[i], AsTyped(shown[i].value), lists, fields);
        QVERIFY2(!refusal, table[i].name);
        ImageBytes stored = image;
        QCOMPARE(EditorMapping::FieldsToImage(fields, lists, stored), EditorMapping::Converted);
        QVERIFY2(stored == image, table[i].name);
    }
}

QTEST_APPLESS_MAIN(ParameterTable)
#include "tst_parameters.moc"
