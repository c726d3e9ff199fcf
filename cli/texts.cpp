#include "cli/texts.h"

#include "cli/command.h"
#include "cli/inputfile.h"
#include "config/datafolders.h"
#include "lang/commanderror.h"
#include "lang/codedlists.h"
#include "lang/devicewording.h"
#include "lang/languageinventory.h"

namespace {
// The shipped English file; an empty reader when the installation lacks it.
std::shared_ptr<const ListIni> LoadEnglish()
{
    std::shared_ptr<const ListIni> english = ListIni::LoadFallback(Texts::ShippedEnglishFile());
    return english ? english : std::make_shared<const ListIni>();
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
        if (read.HasKey(QLatin1String(text.section), QLatin1String(text.key)))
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

// Most texts report work already done (a transmitter written, a file saved): a broken
// translation must not turn that into a failure. The English text says it instead;
// check-language names the broken one.
QString Texts::Format(const QString &section, const QString &key, const QStringList &values) const
{
    return m_texts.Format(section, key, values, ListIni::PatternFault::UseFallback);
}

QString Texts::Cli(const QString &key, const QStringList &values) const
{
    return Format(QStringLiteral("CLI"), key, values);
}

QString Texts::Outcome(DeviceOperation operation, const OperationResult &result) const
{
    return OutcomeText(m_texts, operation, result, ListIni::PatternFault::UseFallback);
}

CodedLists Texts::Lists() const
{
    return CodedListsOf(m_texts);
}

QString Texts::ShippedEnglishFile()
{
    return DataFolders::ShippedDataFolder() + QStringLiteral("English-1033.lang");
}
