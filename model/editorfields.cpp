/*
 * Converts a configuration image to plain editor values and back, driven by the Parameters table:
 * each entry's format, address, width, mask, limit and coded list decide how its bytes are read
 * and written. EditorFields keeps one FieldValue per table entry, found by the entry's position in
 * the table. ImageToFields fills every value from the image; FieldsToImage writes them into an
 * image the caller supplies, so bytes and bits outside every mask keep what the caller put there.
 * Codes go through the coded lists both ways, from code to index or text and back.
 */
#include "model/editorfields.h"


#include <algorithm>
#include <bit>
#include <optional>

namespace {

using namespace MemoryMap;

std::uint8_t &At(ImageBytes &image, int position)
{
    return image[static_cast<std::size_t>(position)];
}

int At(const ImageBytes &image, int position)
{
    return image[static_cast<std::size_t>(position)];
}

// A byte receives the low 8 bits of an integer.
std::uint8_t Low8(long long value)
{
    // 300 gives 44 and -1 gives 255.
    return static_cast<std::uint8_t>(value & 0xFF);
}

// The text read as a signed decimal integer; 0 when it is not one.
std::optional<int> StrictInteger(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int IntegerOfText(const QString &text)
{
    return StrictInteger(text).value_or(0);
}

QString Decimal(int value)
{
    return QString::number(value);
}

QString HexPairs(const ImageBytes &image, int position, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += ProgData::ByteToHex(image[static_cast<std::size_t>(position + i)]);
    return text;
}

void StoreHexPairs(const QString &text, ImageBytes &image, int position, int count)
{
    for (int i = 0; i < count; ++i)
        At(image, position + i) = Low8(ProgData::HexByteAt(text, 2 * i + 1));
}

// A date is taken only when all six digits are there; any other length clears it.
void StoreDate(const QString &text, ImageBytes &image, int position)
{
    constexpr int DateBytes = 3;
    // Six hex characters for three bytes: "240131" is stored, "24013" zeroes all three.
    if (text.size() == 2 * DateBytes)
        StoreHexPairs(text, image, position, DateBytes);
    else
        std::fill_n(image.begin() + position, DateBytes, 0);
}

int BigEndian(const ImageBytes &image, int position, int count)
{
    int value = 0;
    // Most significant byte first: bytes 01 02 give 1 * 256 + 2 = 258.
    for (int i = 0; i < count; ++i)
        value = value * 256 + At(image, position + i);
    return value;
}

void StoreBigEndian(int value, ImageBytes &image, int position, int count)
{
    // Filled from the last byte back, so 258 over two bytes gives 01 02; bits above count bytes
    // are dropped.
    for (int i = count - 1; i >= 0; --i) {
        At(image, position + i) = Low8(value);
        value >>= 8;
    }
}

// The code behind a combo box selection; none when nothing is selected (the image's code had
// no entry), so the caller keeps the code it has.
std::optional<int> CodeOfIndex(const QStringList &list, int index)
{
    // The code is looked up again by the selected item's text, so of two entries with the same
    // text the first one's code is used.
    const QStringList texts = CodedList::ListTexts(list);
    if (index < 0 || index >= texts.size())
        return std::nullopt;
    return CodedList::CodeOfText(list, texts.at(index));
}

// The code behind a type text; none when the text names no entry (the image's code had none).
std::optional<int> CodeOfTypeText(const QStringList &list, const QString &text)
{
    // The text must be one of the list's texts exactly; its code then comes from the first entry
    // with that text.
    if (text.isEmpty() || !CodedList::ListTexts(list).contains(text))
        return std::nullopt;
    return CodedList::CodeOfText(list, text);
}

void StoreCode(std::optional<int> code, ImageBytes &image, int position)
{
    // No code leaves the byte as it is.
    if (code)
        At(image, position) = Low8(*code);
}

QString FirmwareVersionText(int version)
{
    // High nibble major, low nibble minor: 0x23 gives v2.3.
    return QStringLiteral("v") + Decimal(version >> 4) + QLatin1Char('.') + Decimal(version & 0x0F);
}

// "v<major>.<minor>" of 4 to 6 characters; anything else gives 0.
std::uint8_t FirmwareVersionOfText(const QString &text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    // The length test allows "v2.3" up to "v15.15"; "v2." is too short.
    if (!text.startsWith(QLatin1Char('v')) || dot < 0 || text.size() < 4 || text.size() > 6)
        return 0;
    const std::optional<int> major = StrictInteger(text.mid(1, dot - 1));
    const std::optional<int> minor = StrictInteger(text.mid(dot + 1));
    if (!major || !minor)
        return 0;
    // v2.3 gives 16 * 2 + 3 = 35, that is 0x23; the sum is cut to its low 8 bits.
    return Low8(16LL * *major + *minor);
}

bool Bit(int value, int bit)
{
    return (value >> bit) & 1;
}

// The lowest bit of a mask: how far a code is shifted into its byte.
int ShiftOf(std::uint8_t mask)
{
    // For mask 0x30 it is 4; for a mask of 0 it is 8.
    return std::countr_zero(mask);
}

// Stores value into the bits of mask, keeping the byte's other bits.
void StoreMasked(ImageBytes &image, int position, std::uint8_t mask, int value)
{
    // value must already be at the mask's position; its bits outside mask are dropped.
    At(image, position) = static_cast<std::uint8_t>((At(image, position) & ~mask) | (value & mask));
}

// The code a list entry gives the bits of mask: the whole byte takes its low 8 bits; fewer bits
// take a code that fits them, and 0 for one that does not (a yes/no bit is set only by code 1).
int MaskedCode(int code, std::uint8_t mask)
{
    if (mask == 0xFF)
        return Low8(code);
    // highest is the largest code the bits hold: for mask 0x30 it is 3, so codes 0 to 3 become
    // 0x00 to 0x30 and code 5 becomes 0.
    const int highest = mask >> ShiftOf(mask);
    return (code >= 0 && code <= highest ? code : 0) << ShiftOf(mask);
}

// The counts that share a byte: each within its limit and not all 0, else the byte is 0.
bool StoreCounts(const EditorFields &fields, int address, ImageBytes &image)
{
    long long byte = 0;
    bool withinLimits = true;
    bool anyCount = false;
    // Each Count at this address adds its value shifted to its mask's lowest bit; the limit test,
    // not masking, is what keeps a value within its bits.
    for (const Parameters::Parameter &p : Parameters::all()) {
        if (p.format != Parameters::Format::Count || p.address != address)
            continue;
        const int value = IntegerOfText(fields[p].text);
        withinLimits = withinLimits && value <= p.limit;
        anyCount = anyCount || value != 0;
        byte += static_cast<long long>(value) * (1LL << ShiftOf(p.mask));
    }
    const bool valid = withinLimits && anyCount;
    // Counts at shifts 0 and 4 with values 3 and 2 give 0x23; all zero, or any above its limit,
    // store 0 and return false.
    At(image, address) = valid ? Low8(byte) : 0;
    return valid;
}

bool IsFirstCountOf(const Parameters::Parameter &parameter)
{
    // Identity with the table's first Count at this address, so FieldsToImage builds each shared
    // byte once.
    for (const Parameters::Parameter &p : Parameters::all()) {
        if (p.format == Parameters::Format::Count && p.address == parameter.address)
            return &p == &parameter;
    }
    return false;
}

} // namespace

// Each Bits field gets limit false entries, one per bit, so ImageToFields can assign them by
// index.
EditorFields::EditorFields() : m_values(Parameters::all().size())
{
    for (const Parameters::Parameter &p : Parameters::all()) {
        if (p.format == Parameters::Format::Bits)
            (*this)[p].bits = QList<bool>(p.limit, false);
    }
}

FieldValue &EditorFields::operator[](const Parameters::Parameter &parameter)
{
    // IndexOf gives the parameter's position in the table, the same position the vector was sized
    // from.
    return m_values[Parameters::IndexOf(parameter)];
}

const FieldValue &EditorFields::operator[](const Parameters::Parameter &parameter) const
{
    return m_values[Parameters::IndexOf(parameter)];
}

FieldValue &EditorFields::operator[](QStringView name)
{
    const Parameters::Parameter *parameter = Parameters::find(name);
    // An unknown name is caught only by the assertion, in debug builds.
    Q_ASSERT(parameter);
    return (*this)[*parameter];
}

const FieldValue &EditorFields::operator[](QStringView name) const
{
    const Parameters::Parameter *parameter = Parameters::find(name);
    Q_ASSERT(parameter);
    return (*this)[*parameter];
}

namespace EditorMapping {

const QStringList &ListOf(Parameters::List list, const CodedLists &lists)
{
    // A static empty list, so the reference returned for None stays valid after the call.
    static const QStringList none;
    switch (list) {
    case Parameters::List::None: return none;
    case Parameters::List::RadioBand: return lists.RadioBandList;
    case Parameters::List::YesNo: return lists.YesNoList;
    case Parameters::List::AlarmType: return lists.AlarmTypeList;
    case Parameters::List::LinkMode: return lists.LinkModeList;
    case Parameters::List::ProductType: return lists.ProductTypeList;
    case Parameters::List::FirmwareType: return lists.FirmwareTypeList;
    }
    return none;
}

int ImageToFields(const ImageBytes &image, const CodedLists &lists, EditorFields &fields)
{
    using enum Parameters::Format;
    int result = Converted;
    for (const Parameters::Parameter &p : Parameters::all()) {
        FieldValue &field = fields[p];
        // Read for every format, including those that use more bytes from this address.
        const int byte = At(image, p.address);
        const QStringList &list = ListOf(p.list, lists);
        switch (p.format) {
        case Decimal: field.text = QString::number(BigEndian(image, p.address, p.width)); break;
        // Count and Choice take the bits under mask shifted down: mask 0x30 over byte 0x27 gives
        // 2.
        case Count: field.text = QString::number((byte & p.mask) >> ShiftOf(p.mask)); break;
        case RadioId: field.text = ProgData::RadioIdToText(&image[static_cast<std::size_t>(p.address)]); break;
        case Hex:
        case Date: field.text = HexPairs(image, p.address, p.width); break;
        case Version: field.text = FirmwareVersionText(byte); break;
        // A code with no entry gives index -1, which FieldsToImage reads as nothing selected and
        // then keeps the image's bits.
        case Choice: field.index = CodedList::IndexOfCode(list, (byte & p.mask) >> ShiftOf(p.mask)); break;
        case TypeName:
            field.text = CodedList::TextOfCode(list, byte);
            // Only the product type parameter reports a code without text; other type names are
            // just left empty.
            if (p.address == UnknownProductType && field.text.isEmpty())
                result = UnknownProductType;
            break;
        case Flag: field.checked = (byte & p.mask) != 0; break;
        case Bits:
            for (int i = 0; i < p.limit; ++i)
                field.bits[i] = Bit(byte, Parameters::BitOf(p, i));
            break;
        }
    }
    // The link mode comes from the group code and the serial number together, not from one
    // parameter.
    fields.LinkMode = LinkModeOfImage(image);
    return result;
}

int FieldsToImage(const EditorFields &fields, const CodedLists &lists, ImageBytes &image)
{
    using enum Parameters::Format;
    int result = Converted;
    for (const Parameters::Parameter &p : Parameters::all()) {
        const FieldValue &field = fields[p];
        const QStringList &list = ListOf(p.list, lists);
        switch (p.format) {
        case Decimal: StoreBigEndian(IntegerOfText(field.text), image, p.address, p.width); break;
        case Count:
            // Counts that share a byte are stored once, at the first of them; an invalid set makes
            // the result that byte's address.
            if (IsFirstCountOf(p) && !StoreCounts(fields, p.address, image))
                result = p.address;
            break;
        case RadioId: ProgData::TextToRadioId(field.text, &image[static_cast<std::size_t>(p.address)]); break;
        case Hex: StoreHexPairs(field.text, image, p.address, p.width); break;
        case Date: StoreDate(field.text, image, p.address); break;
        case Version: At(image, p.address) = FirmwareVersionOfText(field.text); break;
        case Choice:
            if (const std::optional<int> code = CodeOfIndex(list, field.index))
                StoreMasked(image, p.address, p.mask, MaskedCode(*code, p.mask));
            break;
        case TypeName: StoreCode(CodeOfTypeText(list, field.text), image, p.address); break;
        // A checked flag sets every bit of its mask; an unchecked one clears them.
        case Flag: StoreMasked(image, p.address, p.mask, field.checked ? p.mask : 0); break;
        case Bits:
            for (int i = 0; i < p.limit; ++i) {
                const int bit = 1 << Parameters::BitOf(p, i);
                // value(i) gives false for a missing entry, so a short list clears the remaining
                // bits.
                StoreMasked(image, p.address, static_cast<std::uint8_t>(bit), field.bits.value(i) ? bit : 0);
            }
            break;
        }
    }
    return result;
}

int LinkModeOfImage(const ImageBytes &image)
{
    const auto groupCode = image.begin() + GroupCode;
    // Four zero group code bytes give mode 0 whatever the serial number is.
    if (std::all_of(groupCode, groupCode + 4, [](std::uint8_t b) { return b == 0; }))
        return 0;
    // With serial bytes 12 34 56, group code 01 12 34 56 gives 1 and 02 12 34 56 gives 2.
    const bool ownSerial = At(image, GroupCode) == 1
        && At(image, GroupCode + 1) == At(image, SerialNumber)
        && At(image, GroupCode + 2) == At(image, SerialNumber + 1)
        && At(image, GroupCode + 3) == At(image, SerialNumber + 2);
    return ownSerial ? 1 : 2;
}

} // namespace EditorMapping
