#include "papers/configurationsheet.h"

#include "lang/codedlists.h"
#include "lang/listini.h"
#include "model/crc32.h"
#include "model/parametervalues.h"
#include "papers/paperwording.h"

#include <QDir>
#include <QFileInfo>

#include <map>

namespace {

using Parameters::Parameter;
using Parameters::Shown;
using enum Parameters::Format;

const QString Section = QStringLiteral("PAPERS");
constexpr int BytesPerRow = 16;

QString Text(const ListIni &texts, const Parameters::Caption &caption)
{
    return texts.GetText(QLatin1String(caption.section), QLatin1String(caption.key));
}

QString PaperText(const ListIni &texts, const char *key, const QStringList &values = {})
{
    return texts.Format(Section, QLatin1String(key), values);
}

// What the field's control shows: a list's text where one applies (after the value where the
// editor shows the text beside it, as the link mode beside the group code), else the value.
QString ShownValue(const Parameter &parameter, const Shown &shown, const CodedLists &lists)
{
    switch (parameter.format) {
    case Flag: {
        const QString text = CodedList::TextOfCode(lists.YesNoList, shown.value.toBool() ? 1 : 0);
        return text.isEmpty() ? QVariant(shown.value.toBool()).toString() : text;
    }
    case Choice:
    case TypeName: return shown.text.isEmpty() ? shown.value.toString() : shown.text;
    default:
        return shown.text.isEmpty() ? shown.value.toString()
                                    : shown.value.toString() + QStringLiteral(" (") + shown.text + u')';
    }
}

// The fields the sheet lists: those the editor shows without its diagnostic controls.
bool OnSheet(const Parameter &parameter)
{
    return !parameter.debugOnly && !parameter.group->debugOnly;
}

// The editor's pages, each under its heading, with its groups of shown fields in the editor's order.
Paper::Body Pages(const std::vector<Shown> &shown, const ListIni &texts, const CodedLists &lists)
{
    std::map<const Parameters::Group *, Paper::Rows> rows;
    for (const Parameter *parameter : Parameters::InEditorOrder()) {
        if (!OnSheet(*parameter))
            continue;
        rows[parameter->group].emplace_back(Text(texts, parameter->label),
                                            ShownValue(*parameter, shown[Parameters::IndexOf(*parameter)], lists));
    }
    Paper::Body body;
    std::vector<Paper::FieldGroup> page;
    const auto endPage = [&] {
        if (!page.empty())
            body.Fields(page);
        page.clear();
    };
    const char *pageControl = nullptr;
    for (const Parameters::Group &group : Parameters::groups()) {
        const auto found = rows.find(&group);
        if (found == rows.end())
            continue;
        if (!pageControl || std::string_view(pageControl) != group.page.control) {
            endPage();
            pageControl = group.page.control;
            body.Heading(2, Text(texts, group.page));
        }
        page.push_back({Text(texts, group.box), found->second});
    }
    endPage();
    return body;
}

// The fields on the sheet that no write sends, which a transmitter written with the configuration
// keeps as they are.
void NotWritten(Paper::Body &body, const ListIni &texts)
{
    QStringList labels;
    for (const Parameter *parameter : Parameters::InEditorOrder()) {
        if (OnSheet(*parameter) && !Parameters::IsWritten(*parameter))
            labels.append(Text(texts, parameter->label));
    }
    if (!labels.isEmpty())
        body.SmallPrint(PaperText(texts, "TEXT-NOT_WRITTEN_NN", {labels.join(QStringLiteral(", "))}));
}

// The bytes as vantiro-cli show lists them: the value of a byte no parameter holds, ".." for a
// parameter's byte.
void UncoveredBytes(Paper::Body &body, const ImageBytes &image, const ListIni &texts)
{
    body.Heading(2, PaperText(texts, "HEADING-UNCOVERED_BYTES"));
    QStringList header{QString()};
    for (int column = 0; column < BytesPerRow; ++column)
        header.append(QString::number(column, 16).toUpper());
    std::vector<QStringList> rows;
    for (int row = 0; row < MemoryMap::ImageSize; row += BytesPerRow) {
        QStringList cells{QStringLiteral("0x") + ProgData::ByteToHex(std::uint8_t(row))};
        for (int address = row; address < row + BytesPerRow; ++address)
            cells.append(Parameters::IsCovered(address) ? QStringLiteral("..")
                                                         : ProgData::ByteToHex(image[std::size_t(address)]));
        rows.push_back(cells);
    }
    body.Grid(header, rows);
}

} // namespace

Paper::Document ConfigurationSheet(const SheetSource &source, const ListIni &texts, Paper::Size size)
{
    const CodedLists lists = CodedListsOf(texts);
    const std::vector<Shown> shown = Parameters::Show(source.image, lists);
    const auto field = [&](const char *name) -> Paper::Rows::value_type {
        const Parameter &parameter = *Parameters::find(QString::fromLatin1(name));
        return {Text(texts, parameter.label), ShownValue(parameter, shown[Parameters::IndexOf(parameter)], lists)};
    };

    const QFileInfo file(source.filePath);
    QString fileText = source.filePath.isEmpty() ? source.origin : file.fileName();
    if (source.unsaved)
        fileText = PaperText(texts, "TEXT-FILE_NN_NOT_SAVED", {fileText});
    Paper::Rows origin{{PaperText(texts, "LABEL-FILE"), fileText}};
    if (!source.filePath.isEmpty())
        origin.emplace_back(PaperText(texts, "LABEL-FOLDER"), QDir::toNativeSeparators(file.absolutePath()));
    origin.emplace_back(PaperText(texts, "LABEL-DATE"), PaperDate(source.made));
    // As the site log's column gives it, so that a sheet and a log row can be matched.
    origin.emplace_back(PaperText(texts, "LABEL-CONFIGURATION_CHECKSUM"), Crc32Text(ImageCrc32(source.image)));

    const QString title = texts.GetText(QLatin1String(SheetWording.title.section), QLatin1String(SheetWording.title.key));
    Paper::Body body;
    body.Heading(1, title);
    body.SideBySide({field("radio_id_code"), field("product_type"), field("firmware_type"), field("firmware_version")},
                    origin);
    body.Append(Pages(shown, texts, lists));
    NotWritten(body, texts);
    UncoveredBytes(body, source.image, texts);
    return Paper::Compose(title + QStringLiteral(" - ") + fileText, size, PageFrameOf(texts, source.made), body);
}
