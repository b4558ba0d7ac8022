#include "services/settings_helper.h"

#include "services/Clock.h"
#include "services/IniFile.h"
#include "services/RegionalSettings.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <cmath>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

const QString kMainSection = u"main"_s;
const QString kListSectionPrefix = u"main_"_s;
constexpr qsizetype kMaxValueLength = 2047; // longer stored values are cut
const QDate kDateZero(1899, 12, 30);
// Dates are stored in one form whatever the locale, with the whole year, so
// they read back the same after the regional format changes.
const QString kStoredDateFormat = u"yyyy-MM-dd"_s;
// A two-digit year means the year within this many years of now.
constexpr int kTwoDigitYearWindow = 50;
const QString kUnableToWrite = u"Unable to write to %1"_s; // %1: the file path

// One lock for every store: a change reads the whole file and writes it
// back, so two threads changing one file at once (a load on its worker, the
// language on the window's thread) would lose one change without it.
std::unique_lock<std::recursive_mutex> lockFiles()
{
    // Never destroyed: the stores flush in their destructors at exit.
    static auto *files = new std::recursive_mutex;
    return std::unique_lock(*files);
}

QString listSection(const QString &key)
{
    return kListSectionPrefix + key;
}

// Decimal, or hexadecimal after "0x"; nullopt when unreadable.
std::optional<int> parseInteger(const QString &text)
{
    bool ok = false;
    if (text.size() > 2 && (text.startsWith(u"0x") || text.startsWith(u"0X"))) {
        const uint value = QStringView(text).mid(2).toUInt(&ok, 16);
        return ok ? std::optional<int>(static_cast<int>(value)) : std::nullopt;
    }
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Dates stored by older versions, in the regional short format. A two-digit
// year reads as the year nearest to now, not as 19xx.
QDate regionalDate(const QString &text)
{
    const QString &format = RegionalSettings().ShortDateFormat;
    QDate date = QDate::fromString(text, format);
    if (!date.isValid() || format.contains(u"yyyy"_s) || !format.contains(u"yy"_s))
        return date;
    const int oldest = Clock().CurrentYear() - kTwoDigitYearWindow;
    while (date.year() < oldest)
        date = date.addYears(100);
    return date;
}

} // namespace

TStorage::TStorage() = default;

TStorage::~TStorage()
{
    Flush();
}

void TStorage::AssignFile(const QString &aFileName)
{
    const auto lock = lockFiles();
    Flush();
    FIni.reset();
    FIniFileName = aFileName;
    FLastError.clear();
    if (!aFileName.isEmpty())
        FIni = std::make_unique<TIniFile>(aFileName);
    Flush();
}

QString TStorage::FileName() const
{
    const auto lock = lockFiles();
    return FIniFileName;
}

QString TStorage::StorageFolder() const
{
    const auto lock = lockFiles();
    if (FIniFileName.isEmpty())
        return QString();
    const QString folder = QFileInfo(FIniFileName).path();
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString TStorage::ReadString(const QString &key, const QString &defaultValue) const
{
    const auto lock = lockFiles();
    if (!FIni)
        return defaultValue;
    const std::optional<QString> value = FIni->read().value(kMainSection, key);
    return value ? value->left(kMaxValueLength) : defaultValue;
}

bool TStorage::WriteString(const QString &key, const QString &value)
{
    const auto lock = lockFiles();
    if (!FIni)
        return true;
    TIniDocument document = FIni->read();
    document.setValue(kMainSection, key, value);
    return commit(document);
}

int TStorage::ReadInteger(const QString &key, int defaultValue) const
{
    const auto lock = lockFiles();
    if (!FIni)
        return defaultValue;
    const std::optional<QString> text = FIni->read().value(kMainSection, key);
    if (!text)
        return defaultValue;
    return parseInteger(text->left(kMaxValueLength)).value_or(defaultValue);
}

bool TStorage::WriteInteger(const QString &key, int value)
{
    return WriteString(key, QString::number(value));
}

bool TStorage::ReadBoolean(const QString &key, bool defaultValue) const
{
    return ReadInteger(key, defaultValue ? 1 : 0) != 0;
}

bool TStorage::WriteBoolean(const QString &key, bool value)
{
    return WriteString(key, value ? u"1"_s : u"0"_s);
}

double TStorage::ReadDate(const QString &key, double defaultValue) const
{
    const QString text = ReadString(key, QString()).trimmed();
    if (text.isEmpty())
        return defaultValue;
    QDate date = QDate::fromString(text, kStoredDateFormat);
    if (!date.isValid())
        date = regionalDate(text);
    return date.isValid() ? static_cast<double>(kDateZero.daysTo(date)) : defaultValue;
}

bool TStorage::WriteDate(const QString &key, double value)
{
    const QDate date = kDateZero.addDays(static_cast<qint64>(std::floor(value)));
    return WriteString(key, date.toString(kStoredDateFormat));
}

double TStorage::ReadFloat(const QString &key, double defaultValue) const
{
    QString text = ReadString(key, QString()).trimmed();
    if (text.isEmpty())
        return defaultValue;
    const QChar decimal = RegionalSettings().DecimalSeparator;
    if (decimal != u'.') {
        if (text.contains(u'.'))
            return defaultValue;
        text.replace(decimal, u'.');
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : defaultValue;
}

bool TStorage::WriteFloat(const QString &key, double value)
{
    // 15 significant digits, as the desktop platform writes a float.
    QString text = QString::number(value, 'g', 15);
    text.replace(u'.', RegionalSettings().DecimalSeparator);
    return WriteString(key, text);
}

void TStorage::ReadStringList(const QString &key, QStringList &value) const
{
    const auto lock = lockFiles();
    if (!FIni)
        return;
    value.clear();
    const TIniDocument document = FIni->read();
    const std::optional<QString> countText = document.value(kMainSection, key);
    const int count = countText ? parseInteger(*countText).value_or(0) : 0;
    if (count <= 0)
        return;
    // Walks the entries present instead of asking for every number below the
    // stored count, so a damaged count cannot make this loop for ages.
    QMap<int, QString> items;
    for (const auto &[name, text] : document.entries(listSection(key))) {
        bool ok = false;
        const int index = name.toInt(&ok);
        if (ok && index >= 0 && index < count && name == QString::number(index)
            && !items.contains(index))
            items.insert(index, text.left(kMaxValueLength));
    }
    for (const QString &item : std::as_const(items))
        if (!item.isEmpty())
            value.append(item);
}

bool TStorage::WriteStringList(const QString &key, const QStringList &value)
{
    const auto lock = lockFiles();
    if (!FIni)
        return true;
    TIniDocument document = FIni->read();
    if (value.isEmpty())
        document.removeValue(kMainSection, key);
    else
        document.setValue(kMainSection, key, QString::number(value.size()));
    const QString section = listSection(key);
    document.eraseSection(section);
    for (qsizetype i = 0; i < value.size(); ++i)
        document.setValue(section, QString::number(i), value[i]);
    return commit(document);
}

void TStorage::DeleteValue(const QString &key)
{
    const auto lock = lockFiles();
    if (!FIni)
        return;
    TIniDocument document = FIni->read();
    if (!document.value(kMainSection, key))
        return;
    document.removeValue(kMainSection, key);
    FIni->write(document);
}

bool TStorage::ValueStored(const QString &key) const
{
    const auto lock = lockFiles();
    return FIni && FIni->read().value(kMainSection, key).has_value();
}

bool TStorage::Flush()
{
    const auto lock = lockFiles();
    // Every change is written when it is made, so nothing is ever pending.
    return FLastError.isEmpty();
}

void TStorage::Reload()
{
    AssignFile(FIniFileName);
}

QString TStorage::LastError() const
{
    const auto lock = lockFiles();
    return FLastError;
}

bool TStorage::commit(const TIniDocument &document)
{
    if (FIni->write(document)) {
        FLastError.clear();
        return true;
    }
    FLastError = kUnableToWrite.arg(FIniFileName);
    return false;
}

TStorage &AppStorage()
{
    static TStorage storage;
    return storage;
}

TStorage &CompanyStorage()
{
    static TStorage storage;
    return storage;
}

namespace {

const QString kMakerFolderName = u"Tallyworks"_s;
const QString kMakerFileName = u"tallyworks.ini"_s;

QString roamingDataFolder()
{
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        folder = QDir::homePath() + u"/.config"_s;
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// D itself when fileName is already there (an older installation), else the
// maker folder under D, created.
QString folderFor(const QString &roaming, const QString &fileName)
{
    if (QFileInfo::exists(roaming + fileName))
        return roaming;
    const QString makerFolder = roaming + kMakerFolderName + u'/';
    QDir().mkpath(makerFolder);
    return makerFolder;
}

} // namespace

void InitSettingsStorage(const QString &AppName)
{
    const QString roaming = roamingDataFolder();
    const QString appFile = AppName + u".ini"_s;
    AppStorage().AssignFile(folderFor(roaming, appFile) + appFile);
    CompanyStorage().AssignFile(folderFor(roaming, kMakerFileName) + kMakerFileName);
}

void ResetSettingsStorage()
{
    AppStorage().AssignFile(QString());
    CompanyStorage().AssignFile(QString());
}
