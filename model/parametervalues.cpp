/*
 * Turns an image into the texts the command line shows, and turns typed text back into editor
 * field values. Show decodes the whole image once with EditorMapping::ImageToFields, then pairs
 * each row's field with its raw bytes and, for coded values, with the code read from the image.
 * Assign picks a path by the row's format: flags, list entries and bit strings are parsed here,
 * and every typed format goes through CheckText. The field changes only after the text passes.
 */
#include "model/parametervalues.h"

#include "model/codedlist.h"
#include "model/radioid.h"

#include <QRegularExpression>

#include <algorithm>
#include <bit>

namespace {

using namespace Parameters;
using enum Format;

constexpr int DateDigits = 6;

// Entry texts by position; any index outside the list, -1 included, gives an empty string.
QString TextAt(const QStringList &list, int index)
{
    const QStringList texts = CodedList::ListTexts(list);
    return index >= 0 && index < texts.size() ? texts.at(index) : QString();
}

// Each byte of the row as two hex digits, first address first: the bytes 0x12 0xAB give 12AB.
QString RawHex(const ImageBytes &image, const Parameter &parameter)
{
    QString raw;
    for (int i = 0; i < parameter.width; ++i)
        raw += ProgData::ByteToHex(image[static_cast<std::size_t>(parameter.address + i)]);
    return raw;
}

// The code a one-byte parameter holds: its bits of the byte, shifted down.
int Code(const ImageBytes &image, const Parameter &parameter)
{
    const int byte = image[static_cast<std::size_t>(parameter.address)];
    // For max_short_tx (mask 0xF0), a byte 0x35 gives 0x30 shifted down by four, which is 3; for
    // max_long_tx (mask 0x0F) the same byte gives 5.
    return (byte & parameter.mask) >> std::countr_zero(parameter.mask);
}

QString BitsText(const QList<bool> &bits)
{
    QString text;
    for (bool bit : bits)
        text += bit ? u'1' : u'0';
    return text;
}

Shown ShowOne(const Parameter &parameter, const ImageBytes &image, const CodedLists &lists, const FieldValue &field,
              int linkMode)
{
    Shown shown{RawHex(image, parameter), {}, {}};
    const QStringList &list = EditorMapping::ListOf(parameter.list, lists);
    switch (parameter.format) {
    case Decimal:
    // QString::toInt yields 0 for an empty or non-numeric field.
    case Count: shown.value = field.text.toInt(); break;
    case TypeName:
        // The value is the code in the image, while the text is the entry that the editor's field
        // shows.
        shown.value = Code(image, parameter);
        shown.text = field.text;
        break;
    // The editor shows radio ID 0000 as an empty field.
    case RadioId: shown.value = field.text.isEmpty() ? shown.raw : field.text; break;
    case Hex:
        shown.value = field.text;
        // Only a Hex row with a list shows the link mode, using the index that Show passes in from
        // the fields' LinkMode.
        if (parameter.list != List::None)
            shown.text = TextAt(list, linkMode);
        break;
    case Date:
    case Version: shown.value = field.text; break;
    case Choice:
        shown.value = Code(image, parameter);
        shown.text = TextAt(list, field.index);
        break;
    case Flag: shown.value = field.checked; break;
    case Bits: shown.value = BitsText(field.bits); break;
    }
    return shown;
}

// Every character as the editor's typing filter would let it in: printable and accepted.
bool Typed(const QString &text, bool (*filter)(QChar &), QString &typed)
{
    // Stops at the first control character or refused key and reports false. The filter takes the
    // key by reference, so it may rewrite the key before it is appended.
    typed.clear();
    for (QChar key : text) {
        // Control codes are refused here, although ProgData's key checks let editing codes
        // through.
        if (key.unicode() < 0x20 || !filter(key))
            return false;
        typed += key;
    }
    return true;
}

bool DecimalDigit(QChar &key)
{
    return key >= u'0' && key <= u'9';
}

Refusal Broke(Rule rule, QStringList values = {})
{
    return {rule, std::move(values)};
}

// The list entry a value names: its text (letter case ignored), else its code.
int EntryIndex(const QStringList &list, const QString &text)
{
    // Empty entry texts are skipped, so an empty value never matches them. When no text matches, a
    // value made of decimal digits only is looked up as a code; for example, 7 finds the entry
    // coded 7.
    const QStringList texts = CodedList::ListTexts(list);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (!texts.at(i).isEmpty() && texts.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    QString digits;
    bool ok = false;
    const int code = Typed(text, DecimalDigit, digits) && !digits.isEmpty() ? digits.toInt(&ok) : 0;
    return ok ? CodedList::IndexOfCode(list, code) : -1;
}

std::optional<Refusal> CheckDecimal(const Parameter &parameter, const QString &text, QString &typed)
{
    if (!Typed(text, DecimalDigit, typed) || typed.isEmpty())
        return Broke(Rule::Digits);
    bool ok = false;
    const qlonglong value = typed.toLongLong(&ok);
    // No lower check is needed, because digits alone cannot be negative. Too many digits make
    // toLongLong fail, which is refused as out of range.
    if (!ok || value > parameter.limit)
        return Broke(Rule::Range, {QString::number(EditorRange::Lowest), QString::number(parameter.limit)});
    // Drops leading zeros: 007 is stored as 7.
    typed = QString::number(value);
    return std::nullopt;
}

std::optional<Refusal> CheckText(const Parameter &parameter, const QString &text, QString &typed)
{
    switch (parameter.format) {
    case Decimal:
    case Count: return CheckDecimal(parameter, text, typed);
    case RadioId:
    case Hex:
        // The digit count must equal limit: four for the radio ID and eight for the group code.
        if (!Typed(text, RadioId::FilterTypedKey, typed) || typed.size() != parameter.limit)
            return Broke(Rule::HexDigits, {QString::number(parameter.limit)});
        if (parameter.format == RadioId && RadioId::IsOutOfEditorRange(typed))
            return Broke(Rule::RadioIdRange, {RadioId::LowestText, RadioId::HighestText});
        return std::nullopt;
    case Date:
        if (!Typed(text, DecimalDigit, typed) || typed.size() != DateDigits)
            return Broke(Rule::Date);
        return std::nullopt;
    case Version: {
        static const QRegularExpression pattern(QStringLiteral("^v([0-9]{1,2})\\.([0-9]{1,2})$"));
        const QRegularExpressionMatch match = pattern.match(text);
        if (!match.hasMatch() || match.captured(1).toInt() > 15 || match.captured(2).toInt() > 15)
            return Broke(Rule::Version);
        // Stored without leading zeros: v01.02 becomes v1.2.
        typed = u'v' + QString::number(match.captured(1).toInt()) + u'.' + QString::number(match.captured(2).toInt());
        return std::nullopt;
    }
    // Choice, TypeName, Flag and Bits are handled by Assign before it would call here.
    default: return std::nullopt;
    }
}

// Only an exact 1 or 0 is accepted as a digit, while the words true and false ignore letter case.
std::optional<bool> FlagOfText(const QString &text)
{
    if (text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (text == u"0" || text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<Refusal> AssignBits(const QString &text, QList<bool> &bits)
{
    // The whole text is checked before any bit changes. The first character sets the highest box,
    // so 101101 fills six boxes from the top.
    const auto binary = [](QChar c) { return c == u'0' || c == u'1'; };
    if (text.size() != bits.size() || !std::all_of(text.begin(), text.end(), binary))
        return Broke(Rule::BinaryDigits, {QString::number(bits.size())});
    for (qsizetype i = 0; i < bits.size(); ++i)
        bits[i] = text.at(i) == u'1';
    return std::nullopt;
}

} // namespace

namespace Parameters {

std::vector<Shown> Show(const ImageBytes &image, const CodedLists &lists)
{
    EditorFields fields;
    EditorMapping::ImageToFields(image, lists, fields);
    std::vector<Shown> shown;
    shown.reserve(all().size());
    // Indexes the fields by the row and hands every row the same link mode.
    for (const Parameter &parameter : all())
        shown.push_back(ShowOne(parameter, image, lists, fields[parameter], fields.LinkMode));
    return shown;
}

QStringList Choices(const Parameter &parameter, const CodedLists &lists)
{
    return parameter.format == Choice || parameter.format == TypeName ? EditorMapping::ListOf(parameter.list, lists)
                                                                       : QStringList();
}

std::optional<Refusal> Assign(const Parameter &parameter, const QString &text, const CodedLists &lists,
                              EditorFields &fields)
{
    // Taken before the check, but each branch writes it only after the text passes, so a refusal
    // leaves the field as it was.
    FieldValue &field = fields[parameter];
    switch (parameter.format) {
    case Flag: {
        const std::optional<bool> flag = FlagOfText(text);
        if (!flag)
            return Broke(Rule::Flag);
        field.checked = *flag;
        return std::nullopt;
    }
    case Choice:
    case TypeName: {
        const QStringList &list = EditorMapping::ListOf(parameter.list, lists);
        const int index = EntryIndex(list, text);
        if (index < 0)
            return Broke(Rule::ListEntry, list);
        // A Choice field holds the entry's index, while a TypeName field holds the entry's text,
        // as the editor shows it.
        if (parameter.format == Choice)
            field.index = index;
        else
            field.text = TextAt(list, index);
        return std::nullopt;
    }
    case Bits: return AssignBits(text, field.bits);
    default: {
        QString typed;
        if (std::optional<Refusal> refusal = CheckText(parameter, text, typed))
            return refusal;
        field.text = typed;
        return std::nullopt;
    }
    }
}

} // namespace Parameters
