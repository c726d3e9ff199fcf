#include "lang/codedlists.h"
#include "lang/listini.h"
#include "model/crc32.h"
#include "model/parametervalues.h"
#include "model/transfers.h"
#include "tests/common/sampleimage.h"
#include "tests/common/transfers.h"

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
    void everyByteHasOneTransfer();
    void transmitterChecksumCoversWhatAReadReplaces();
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

// A byte is moved whole: the rows that share one must say the same of it, the bytes no parameter
// covers stay uncovered (show and diff list them), and a field written only when unlocked names a
// box the write knows.
void ParameterTable::everyByteHasOneTransfer()
{
    const auto same = [](const Parameters::Transfer &a, const Parameters::Transfer &b) {
        return a.fetch == b.fetch && a.write == b.write && qstrcmp(a.unlock, b.unlock) == 0;
    };
    const auto table = Parameters::all();
    for (const Parameters::Parameter &p : table) {
        for (const Parameters::Parameter &q : table) {
            const bool shareAByte = p.address < q.address + q.width && q.address < p.address + p.width;
            QVERIFY2(!shareAByte || same(p.transfer, q.transfer), qPrintable(QString(p.name) + " / " + q.name));
        }
        const auto boxes = Parameters::UnlockBoxes();
        const bool named = std::any_of(boxes.begin(), boxes.end(),
                                       [&p](const char *box) { return qstrcmp(box, p.transfer.unlock) == 0; });
        QCOMPARE(named, p.transfer.write == Parameters::Write::Unlocked);
    }
    for (const Parameters::UnnamedBytes &bytes : Parameters::unnamed()) {
        for (int address = bytes.address; address < bytes.address + bytes.width; ++address)
            QVERIFY2(!Parameters::IsCovered(address), qPrintable(QString::number(address, 16)));
    }
}

// The checksum a site log row and show give: every byte a read replaces counts, in address
// order, and no other.
void ParameterTable::transmitterChecksumCoversWhatAReadReplaces()
{
    const ImageBytes image = SampleImage();
    QByteArray read;
    for (int address = 0; address < MemoryMap::ImageSize; ++address) {
        if (Transfers::IsReadAddress(address))
            read.append(char(image[address]));
    }
    QCOMPARE(TransmitterCrc32(image), Crc32(read));
    for (int address = 0; address < MemoryMap::ImageSize; ++address) {
        ImageBytes changed = image;
        changed[address] ^= 0x5A;
        QVERIFY2((TransmitterCrc32(changed) != TransmitterCrc32(image)) == Transfers::IsReadAddress(address),
                 qPrintable(QString::number(address, 16)));
    }
    QCOMPARE(Crc32Text(0x00C0FFEEu), QStringLiteral("0x00C0FFEE"));
}

QTEST_APPLESS_MAIN(ParameterTable)
#include "tst_parameters.moc"
