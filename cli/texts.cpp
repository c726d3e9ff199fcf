#include "cli/texts.h"

#include "cli/command.h"
#include "cli/inputfile.h"
#include "config/datafolders.h"
#include "lang/commanderror.h"
#include "lang/languageinventory.h"
#include "lang/textformat.h"

namespace {
// The shipped English file, or nothing when the installation lacks it.
std::shared_ptr<const ListIni> LoadEnglish()
{
    auto english = std::make_shared<ListIni>();
    try {
        english->LoadLanguageFile(Texts::ShippedEnglishFile());
    } catch (const CommandError &) {
        english = std::make_shared<ListIni>();
    }
    return english;
}
} // namespace

Texts::Texts() : m_english(LoadEnglish()), m_texts(*m_english)
{
}

void Texts::Load(const QString &path)
{
    RequireReadableFile(path, *this);
    ListIni texts;
    try {
        texts.LoadLanguageFile(path);
    } catch (const CommandError &error) {
        throw CommandFailure(ExitStatus::Failure, error.message());
    }
    RequireLanguageFile(path, texts);
    texts.SetFallback(m_english);
    m_texts = std::move(texts);
    m_loaded = path;
}

void Texts::RequireLanguageFile(const QString &path, const ListIni &read) const
{
    for (const LanguageInventory::Text &text : LanguageInventory::everyText()) {
        if (read.Keys(QLatin1String(text.section)).contains(QLatin1String(text.key), Qt::CaseInsensitive))
            return;
    }
    throw CommandFailure(ExitStatus::Failure, Cli(QStringLiteral("MESSAGE-FILE_NN_NOT_A_LANGUAGE_FILE"), {path}));
}

QStringList Texts::Files() const
{
    QStringList files{ShippedEnglishFile()};
    if (!m_loaded.isEmpty())
        files.append(m_loaded);
    return files;
}

QString Texts::Get(const QString &section, const QString &key) const
{
    return m_texts.GetText(section, key);
}

QString Texts::Format(const QString &section, const QString &key, const QStringList &values) const
{
    const QString pattern = Get(section, key);
    try {
        return FormatText(pattern, values);
    } catch (const CommandError &) {
        // Most texts report work already done (a transmitter written, a file saved): a broken
        // translation must not turn that into a failure. The English text says it instead;
        // check-language names the broken one.
        const QString english = m_english->GetText(section, key);
        if (english == pattern)
            throw;
        return FormatText(english, values);
    }
}

QString Texts::Cli(const QString &key, const QStringList &values) const
{
    return Format(QStringLiteral("CLI"), key, values);
}

QString Texts::Outcome(DeviceOperation operation, const OperationResult &result) const
{
    const OutcomeMessage message = MessageFor(operation, result.outcome);
    return message.key ? Format(QLatin1String(message.section), QLatin1String(message.key), result.values) : QString();
}

CodedLists Texts::Lists() const
{
    return CodedLists::FromLanguage(m_texts);
}

QString Texts::ShippedEnglishFile()
{
    return DataFolders::ShippedDataFolder() + QStringLiteral("English-1033.lang");
}
