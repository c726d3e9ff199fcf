#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>
#include <vector>

// The range checks of the editor's decimal fields.
namespace EditorRange {
inline constexpr int Lowest = 0;
inline constexpr int ByteHighest = 255;   // the fields that hold one byte
inline constexpr int CountHighest = 15;   // max short / long transmissions, one nibble each
} // namespace EditorRange

// The transmitter's parameters, each described once: where it lies in the memory map, how the
// editor shows it (its control, its label and the label's text in the language files, its page
// and group), the rule a value is held to, the key filter of its field and how the device moves
// its bytes. The image <-> editor conversion, the window's controls, key filters, range checks
// and labels, the command line's show, set and diff, the language inventory and the device's
// jobs are all derived from this table.
//
// Adding a parameter: see "Adding a transmitter field" in the README, which names every file.
namespace Parameters {

enum class Format {
    Decimal,   // a big-endian number shown in decimal, from 0 to limit
    Count,     // a count in some bits of a byte, 0 to limit; the counts sharing a byte may not all be 0
    RadioId,   // four hex digits (letters upper-cased), not 0000 or FFFF; 0000 shows as an empty field
    Hex,       // limit hex digits (letters upper-cased), two per byte
    Date,      // six decimal digits, YYMMDD, BCD
    Version,   // "vX.Y", X and Y from 0 to 15: the high and the low nibble
    Choice,    // an entry of a coded list picked from a drop-down list: the field is its index
    TypeName,  // an entry of a coded list shown by its text: the field is that text
    Flag,      // one check box
    Bits,      // limit check boxes, the highest bit first
};

enum class List { None, RadioBand, YesNo, AlarmType, LinkMode, ProductType, FirmwareType };

// What may be typed into a field; a display-only field has none.
enum class KeyFilter { None, Decimal, Hex };

// Where a control is shown: a page of the editor and a group box on it, each with its caption's
// text in the language files (no section: the caption stays the form's own).
struct Caption
{
    const char *control;  // objectName
    const char *section;
    const char *key;
};

struct Group
{
    Caption page;
    Caption box;
    bool debugOnly;  // shown only with the diagnostic controls
};

// Which of a transmitter's data records bring a byte into the image.
enum class Fetch {
    Never,           // no transfer reads it
    Capture,         // identification that only the capture fetches, from whichever transmitter answers
    CaptureAndRead,  // identification that a read fetches again
    Read,            // fetched by a read
    EveryRecord,     // every record names its transmitter by it: the radio ID
};

// When a write sends a byte to the transmitter.
enum class Write {
    Never,
    Always,
    WithRadioId,  // only when the transmitter's radio ID is being changed
    Unlocked,     // only when the unlock box the transfer names is checked
};

// How the device moves the bytes of a row.
struct Transfer
{
    Fetch fetch;
    Write write;
    const char *unlock = nullptr;  // Write::Unlocked: the objectName of the box that lets a write send it
};

// Bytes that transfers move but no parameter covers: the editor neither shows nor changes them,
// and show and diff count them among the bytes no parameter covers.
struct UnnamedBytes
{
    int address;
    int width;
    Transfer transfer;
};

struct Parameter
{
    const char *name;   // stable snake_case name for the command line and files
    int address;
    int width;          // bytes
    std::uint8_t mask;  // the bits of its byte that a one-byte parameter holds
    Format format;
    int limit;          // Decimal, Count: the highest value; Hex and Bits: the number of digits
    List list;          // Choice, TypeName: the list of its codes; Hex: the list of what it decides
    const char *control;  // objectName of its editor control; Bits: of the boxes, less the bit number
    Caption label;
    KeyFilter filter;
    const Group *group;
    int row;            // its row in the group, from the top
    bool debugOnly;     // shown only with the diagnostic controls
    Transfer transfer;
};

// In the order of the memory map.
std::span<const Parameter> all();
// The editor's groups, page by page, from the top.
std::span<const Group> groups();
// The parameters in the editor's order: group by group, row by row.
std::vector<const Parameter *> InEditorOrder();
// The position of a row in all().
std::size_t IndexOf(const Parameter &parameter);
// Names compare exactly; nullptr for an unknown name.
const Parameter *find(QStringView name);
// True when a parameter holds the byte at address.
bool IsCovered(int address);
// In the order of the memory map.
std::span<const UnnamedBytes> unnamed();
// The unlock boxes of the write, in the order a write sends the fields they unlock.
std::span<const char *const> UnlockBoxes();
// False for a field that no write ever sends: a write leaves the transmitter's own value.
bool IsWritten(const Parameter &parameter);

// Shown in the editor but never written back: the link mode that the group code (and the serial
// number) decide, displayed beside the group code.
inline constexpr const char *LinkModeControl = "cbbxLinkMode";

// The objectName of bit box i (0 = the highest bit) of a Bits parameter.
QString BitControl(const Parameter &parameter, int i);
// The bit of its byte that box i (0 = the highest) of a Bits parameter shows.
int BitOf(const Parameter &parameter, int i);

} // namespace Parameters
