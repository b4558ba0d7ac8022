#include "app/ImportSession.h"

#include "journal/QBJParser.h"
#include "mapping/CSVDetection.h"
#include "services/Clock.h"
#include "services/RegionalSettings.h"
#include "services/desktop.h"
#include "source/LineSplitter.h"
#include "source/SourceMessages.h"
#include "source/TextFileReader.h"
#include "source/workbook/NumberFormat.h"
#include "source/workbook/WorkbookExport.h"
#include "transactions/DateHelper.h"
#include "transactions/TextCleanup.h"
#include "transactions/TransactionParser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

const QString kNoTransactionsMessage =
    QStringLiteral("I could not find any transactions in this file. Please check the source tab.");
const QString kNotReadyMessage = QStringLiteral(
    "The file is not ready for conversion.\r\nPlease check the issues tab, adjust the file and load it again.");

TLoadMessages WindowLoadMessages()
{
    return {[] { return kNoTransactionsMessage; }, [](const QString &) { return kCannotOpenWorkbookMessage; }};
}

namespace {

const QString kProfileExtension = QStringLiteral(".csvmap");
const QString kJournalExtension = QStringLiteral(".qbj");
constexpr uint32_t kProgressIntervalMs = 1000;
constexpr int kFirstAccountNumber = 10000001;
constexpr qint64 kWorkbookSniffBytes = 4096;

QString upperExtension(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

// Text exports go by these names too; their content says how to read them.
bool isTextExtension(const QString &upperExtension)
{
    static const QStringList extensions = {QStringLiteral(".CSV"), QStringLiteral(".TXT"), QStringLiteral(".TSV"),
                                           QStringLiteral(".TAB"), QStringLiteral(".DAT"), QString()};
    return extensions.contains(upperExtension);
}

// Workbook exports repeat the comma for every empty cell; such lines carry
// nothing (lines of other separators are kept and skipped later).
bool isOnlyCommas(const QString &line)
{
    if (line.isEmpty() || line.size() > 92)
        return false;
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c == u','; });
}

QStringList splitExportedLines(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Content decides: a workbook saved under a text file's name is still read as
// the workbook it is.
bool holdsWorkbook(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const TWorkbookContent content = SniffWorkbookContent(file.read(kWorkbookSniffBytes));
    return content == TWorkbookContent::OfficeOpenXml || content == TWorkbookContent::CompoundFile;
}

} // namespace

QStringList TMappingGrid::Lines() const
{
    QStringList lines;
    lines.reserve(Rows.size());
    for (const auto &row : Rows)
        lines << row.first + u'=' + row.second;
    return lines;
}

bool TMappingGrid::HasName(const QString &name) const
{
    return std::any_of(Rows.begin(), Rows.end(), [&](const auto &row) { return row.first == name; });
}

TSourceKind SourceKindOf(const QString &fileName)
{
    const QString extension = upperExtension(fileName);
    const bool text = isTextExtension(extension);
    if (extension.contains(QStringLiteral(".XLS")) || (text && holdsWorkbook(fileName)))
        return TSourceKind::Workbook;
    return text ? TSourceKind::Text : TSourceKind::None;
}

TImportSession::TImportSession()
{
    ClearCSVConfig(FConf);
}

TImportSession::~TImportSession()
{
    ClearListView();
}

// ---- loading ---------------------------------------------------------------

void TImportSession::LoadSourceFile(const QString &fileName)
{
    if (QFileInfo(fileName).isFile()) {
        switch (SourceKindOf(fileName)) {
        case TSourceKind::Workbook: LoadWorkbookFile(fileName); break;
        case TSourceKind::Text: LoadTextFile(fileName); break;
        case TSourceKind::None: break;
        }
    }
    refreshAfterLoad();
}

void TImportSession::refreshAfterLoad()
{
    CheckForIssues();
    if (OnProgress)
        OnProgress(QString());
    FillPayeeCategoryMapping();
    // The review rows were rebuilt by the load and the grids only gained rows
    // without values, so the rows need no second rebuild here.
    UpdateAccountMapping();
}

void TImportSession::LoadTextFile(const QString &fileName)
{
    QStringList lines;
    QString error;
    qsizetype unclosedQuoteLine = 0;
    if (!ReadTextFileLines(fileName, Options.Encoding, lines, error, &unclosedQuoteLine)) {
        ShowMessageBox(error, MB_ICONERROR);
        return;
    }
    replaceSourceLines(std::move(lines), unclosedQuoteLine, QFileInfo(fileName).fileName());
    LoadTransactions(QFileInfo(fileName).fileName(), &FSourceLines, CurrentProfileName(), true);
}

void TImportSession::LoadWorkbookFile(const QString &fileName)
{
    QString text;
    QString error;
    TWorkbookContent content = TWorkbookContent::Unknown;
    bool exported = false;
    {
        TShortDateFormatGuard dates;
        exported = ExportActiveSheet(fileName, RegionalSettings().ListSeparator, text, error, &content);
    }
    if (!exported && content == TWorkbookContent::DelimitedText) {
        // Saved as text under a workbook name: read it as the text it is.
        LoadTextFile(fileName);
        return;
    }
    if (!exported) {
        ShowMessageBox(Messages.CannotOpenWorkbook(error), MB_ICONINFORMATION);
        return;
    }
    QStringList lines = splitExportedLines(text);
    text.clear();
    const qsizetype unclosedQuoteLine = JoinQuotedLines(lines);
    DropLeadingBlankLines(lines);
    lines.removeIf([](const QString &line) { return line.trimmed().isEmpty() || isOnlyCommas(line); });
    replaceSourceLines(std::move(lines), unclosedQuoteLine, QFileInfo(fileName).fileName());
    LoadTransactions(QFileInfo(fileName).fileName(), &FSourceLines, CurrentProfileName(), true);
}

void TImportSession::LoadClipboardText(const QString &text)
{
    TRegionalSettings &regional = MutableRegionalSettings();
    const QChar remembered = regional.ListSeparator;
    regional.ListSeparator = u'\t';
    ClearListView();
    replaceSourceLines(splitExportedLines(text));
    LoadTransactions(QStringLiteral("Clipboard"), &FSourceLines, CurrentProfileName(), true);
    MutableRegionalSettings().ListSeparator = remembered;
}

void TImportSession::replaceSourceLines(QStringList lines, qsizetype unclosedQuoteLine, const QString &label)
{
    FSourceLines = std::move(lines);
    FSourceWarnings.clear();
    if (unclosedQuoteLine > 0)
        AddIssue(&FSourceWarnings, 0, JournalSeverity::Warning,
                 MsgUnclosedQuote.arg(QString::number(unclosedQuoteLine), label));
}

void TImportSession::applyParseOptions()
{
    SetNoBodyDetection(Options.NoBodyDetection);
    TDateHelper::SetPreferredDateFormat(Options.InputDateFormat);
    TDateHelper::ConsiderDotAsSeparator(true);
}

void TImportSession::detectMapping()
{
    DetectCSVConfig(FSourceLines, TDateHelper::GetCurrentDateFormat(), FConf);
}

void TImportSession::chooseMapping(const QString &ProfileName)
{
    if (ProfileName.isEmpty()) {
        detectMapping();
        return;
    }
    const QString path = ProfilePath(ProfileName);
    if (!QFileInfo(path).isFile())
        return; // a vanished profile keeps the previous mapping
    TCSVConfig loaded = FConf;
    QString error;
    if (LoadProfileFile(path, loaded, error)) {
        FConf = loaded;
        FConf.CDateFormat = TDateHelper::GetCurrentDateFormat();
    }
}

int TImportSession::parse(const QString &aLabel, QStringList &Lines)
{
    return ParseTransactions(
        Lines, FConf, nullptr, aLabel,
        [this](int rowIndex, const QStringList &header, const QString &fileName, const TCSVConfig &,
               const QStringList &cells) { LoadCSVRow(rowIndex, header, cells, fileName); },
        [this](const QStringList &header) {
            if (OnSourceHeader)
                OnSourceHeader(header);
        },
        &FTransactions);
}

int TImportSession::LoadTransactions(const QString &aLabel, QStringList *Lines, const QString &ProfileName,
                                     bool RemapOnEmpty)
{
    applyParseOptions();
    if (!Lines)
        return 0;
    // Its accounts must not take in the rows about to be parsed.
    FStatementJournal.reset();
    chooseMapping(ProfileName);
    FLoadWarnings << FSourceWarnings;
    int result = parse(aLabel, *Lines);
    if (result == 0) {
        FProfileIndex = -1; // the selector's text is emptied without a re-parse
        detectMapping();
        result = parse(aLabel, *Lines);
    }
    UpdateTransactionsView();
    if (RemapOnEmpty && result == 0)
        ShowMessageBox(Messages.NoTransactions(), MB_ICONINFORMATION);
    UpdateAccountMapping();
    FLoadList << QString::number(FRows.size());
    return result;
}

void TImportSession::LoadCSVRow(int RowNumber, const QStringList &Header, const QStringList &Row,
                                const QString &aLabel)
{
    const uint32_t now = Clock().TickCount();
    if (OnProgress && now - lasttick > kProgressIntervalMs) {
        lasttick = now;
        OnProgress(QStringLiteral("Loaded row: ") + QString::number(RowNumber));
    }
    if (OnSourceRow)
        OnSourceRow(RowNumber, Header, Row, aLabel);
}

void TImportSession::ReloadCSVFile()
{
    if (FSourceLines.isEmpty())
        return;
    ClearListView();
    LoadTransactions(LastLabel, &FSourceLines, CurrentProfileName(), false);
    CheckForIssues();
}

// ---- profiles --------------------------------------------------------------

void TImportSession::SetProfilesFolder(const QString &folder)
{
    FProfilesFolder = folder;
    if (!FProfilesFolder.isEmpty() && !FProfilesFolder.endsWith(u'/'))
        FProfilesFolder += u'/';
}

QString TImportSession::ProfilePath(const QString &name) const
{
    return FProfilesFolder + name + kProfileExtension;
}

bool TImportSession::ProfileExists(const QString &name) const
{
    return !name.isEmpty() && QFileInfo(ProfilePath(name)).isFile();
}

void TImportSession::UpdateProfileList()
{
    const QFileInfoList files = QDir(FProfilesFolder).entryInfoList(
        {u'*' + kProfileExtension}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    if (files.isEmpty())
        return;
    FProfileItems = {QStringLiteral("[auto]")};
    for (const QFileInfo &file : files)
        FProfileItems << file.completeBaseName();
}

void TImportSession::SelectProfileIndex(int index)
{
    FProfileIndex = (index >= 0 && index < FProfileItems.size()) ? index : -1;
}

void TImportSession::SelectProfile(const QString &name)
{
    const int index = FProfileItems.indexOf(name);
    SelectProfileIndex(index >= 1 ? index : 0);
}

QString TImportSession::CurrentProfileName() const
{
    return FProfileIndex >= 1 ? FProfileItems.at(FProfileIndex) : QString();
}

QString TImportSession::NextMappingName() const
{
    for (int i = 1;; ++i) {
        const QString name = QStringLiteral("Mapping") + QString::number(i);
        if (!QFileInfo::exists(ProfilePath(name)))
            return name;
    }
}

bool TImportSession::SaveReviewedMapping(const QString &name, const TCSVConfig &config, QString &error)
{
    FConf = config;
    if (!SaveProfileFile(ProfilePath(name), config, error))
        return false;
    UpdateProfileList();
    if (CurrentProfileName() == name) {
        ReloadCSVFile();
        return true;
    }
    const int index = FProfileItems.indexOf(name);
    if (index >= 1) {
        SelectProfileIndex(index);
        ReloadCSVFile();
    }
    return true;
}

// ---- review list -----------------------------------------------------------

void TImportSession::UpdateTransactionsView()
{
    FRows.clear();
    FRows.reserve(FTransactions.size());
    const QStringList payeeCategoryRules = PayeeCategoryMapping.Lines();
    const QStringList categoryRules = CategoryMapping.Lines();
    for (TParsedTransaction *t : std::as_const(FTransactions)) {
        t->SetRow(static_cast<int>(FRows.size()) + 1);
        FRows.append({t, true});
        FillTransactionListItem(FRows.last(), payeeCategoryRules, categoryRules);
    }
}

void TImportSession::FillTransactionListItem(TReviewRow &row)
{
    FillTransactionListItem(row, PayeeCategoryMapping.Lines(), CategoryMapping.Lines());
}

void TImportSession::FillTransactionListItem(TReviewRow &row, const QStringList &payeeCategoryRules,
                                             const QStringList &categoryRules)
{
    TParsedTransaction *t = row.Transaction;
    t->SetMemo(Options.SwitchPayeeMemo ? t->RawName() : t->RawMemo());
    t->SetMappedPayee(t->Payee());
    const QString byPayee = ApplyMappingRules(t->Payee(), payeeCategoryRules, t->RawJustCategory());
    t->SetMappedCategory(ApplyMappingRules(t->RawJustCategory(), categoryRules, byPayee));
}

void TImportSession::RepopulateItems()
{
    const QStringList payeeCategoryRules = PayeeCategoryMapping.Lines();
    const QStringList categoryRules = CategoryMapping.Lines();
    for (TReviewRow &row : FRows)
        FillTransactionListItem(row, payeeCategoryRules, categoryRules);
}

void TImportSession::ClearListView()
{
    // Freed last to first, so each transaction leaves its account from the end.
    for (auto it = FRows.rbegin(); it != FRows.rend(); ++it)
        delete it->Transaction;
    FStatementJournal.reset();
    FRows.clear();
    FLoadList.clear();
    FLoadWarnings.clear();
    FTransactions.clear();
    FMappedAccounts.clear();
    FMappedAccountSet.clear();
}

void TImportSession::NegateRow(int index)
{
    if (index < 0 || index >= FRows.size())
        return;
    TParsedTransaction *t = FRows[index].Transaction;
    t->SetAmount(-t->Amount());
    FillTransactionListItem(FRows[index]);
}

// ---- accounts and grids ------------------------------------------------------

void TImportSession::UpdateAccountMapping()
{
    QHash<QString, TParsedAccount *> firstByLabel;
    QHash<TParsedAccount *, TParsedAccount *> keptFor; // one label computation per account
    QList<TParsedAccount *> kept;
    // Rows of one account mostly follow each other: the last answer is kept
    // at hand instead of asking the hash for each row.
    TParsedAccount *lastAccount = nullptr;
    TParsedAccount *lastTarget = nullptr;
    for (TParsedTransaction *t : std::as_const(FTransactions)) {
        TParsedAccount *account = t->Account();
        if (!account)
            continue;
        if (account != lastAccount) {
            auto known = keptFor.constFind(account);
            if (known == keptFor.cend()) {
                const QString label = account->AccountLabel();
                TParsedAccount *&first = firstByLabel[label];
                if (!first) {
                    first = account;
                    kept << account;
                }
                known = keptFor.insert(account, first);
            }
            lastAccount = account;
            lastTarget = known.value();
        }
        if (lastTarget != account)
            t->SwitchAccount(lastTarget);
    }
    for (TParsedAccount *account : std::as_const(kept))
        AddAccountMapping(account);
}

void TImportSession::AddAccountMapping(TParsedAccount *A)
{
    if (!A || FMappedAccountSet.contains(A))
        return;
    const int index = static_cast<int>(FMappedAccounts.size());
    FMappedAccounts << A;
    FMappedAccountSet.insert(A);
    A->SetOrderID(index);
    if (A->AccountID().isEmpty())
        A->SetGeneratedAccountID(QString::number(kFirstAccountNumber + index));
    const QString key = u'A' + TParsedAccount::GetAccountRawType(A->AccountType()) + QString::number(index);
    A->SetTargetAccountID(memorizedAccountMapping.value(key, A->AccountID()));
}

void TImportSession::MemorizeAccountMapping()
{
    for (TParsedAccount *account : std::as_const(FMappedAccounts)) {
        const QString target = account->TargetAccountID();
        if (!target.isEmpty() && target != account->AccountID() && !memorizedAccounts.contains(target))
            memorizedAccounts.prepend(target);
    }
    while (memorizedAccounts.size() > 10)
        memorizedAccounts.removeLast();
}

void TImportSession::MappingCleanup(TMappingGrid &grid)
{
    auto &rows = grid.Rows;
    for (qsizetype i = 0; i < rows.size();) {
        if (!rows[i].first.isEmpty() && !rows[i].second.isEmpty()) {
            ++i;
        } else if (rows.size() + 1 < 3) { // the title row counts; one data row stays
            rows[i] = {};
            ++i;
        } else {
            rows.removeAt(i);
        }
    }
}

void TImportSession::FillPayeeCategoryMapping()
{
    MappingCleanup(CategoryMapping);
    MappingCleanup(PayeeCategoryMapping);
    MappingCleanup(PayeeMapping);
    QSet<QString> payeeSet;
    QSet<QString> categorySet;
    for (const TParsedTransaction *t : std::as_const(FTransactions)) {
        if (!t->Payee().isEmpty())
            payeeSet.insert(t->Payee());
        if (!t->RawJustCategory().isEmpty())
            categorySet.insert(t->RawJustCategory());
    }
    auto addMissing = [](TMappingGrid &grid, QSet<QString> names) {
        QStringList sorted(names.begin(), names.end());
        sorted.sort();
        QSet<QString> present;
        for (const auto &row : std::as_const(grid.Rows))
            present.insert(row.first);
        for (const QString &name : std::as_const(sorted))
            if (!present.contains(name))
                grid.Rows.append({name, QString()});
    };
    addMissing(PayeeCategoryMapping, payeeSet);
    addMissing(PayeeMapping, payeeSet);
    addMissing(CategoryMapping, categorySet);
}

// ---- conversion and issues -------------------------------------------------

QList<TParsedTransaction *> TImportSession::PrepareTransactionList() const
{
    QList<TParsedTransaction *> list;
    list.reserve(FRows.size());
    for (const TReviewRow &row : FRows)
        if (row.Checked && row.Transaction)
            list << row.Transaction;
    const TStatementChoices choices = EffectiveStatementChoices();
    if (choices.HasStatementAccount()) {
        // The old entries go first, so the new accounts are numbered alike.
        FStatementJournal.reset();
        FStatementJournal = std::make_unique<TStatementJournal>(choices, list);
        return FStatementJournal->Lines();
    }
    SortJournalList(list);
    return list;
}

TStatementChoices TImportSession::EffectiveStatementChoices() const
{
    return MergeStatementChoices(StatementChoices, StatementChoicesFromConfig(FConf));
}

int TImportSession::CheckForIssues()
{
    FIssues.clear();
    FIssueCount = CheckJournalEntries(PrepareTransactionList(), CollectIssueLines ? &FIssues : nullptr, 1);
    if (CollectIssueLines)
        FIssues << FLoadWarnings;
    FIssueCount += int(FLoadWarnings.size());
    return FIssueCount;
}

QString TImportSession::IssuesCaption() const
{
    return QStringLiteral("Issues (") + QString::number(FIssueCount) + u')';
}

QString ProposeOutputFileName(const QString &fileNameBox)
{
    if (fileNameBox.trimmed().isEmpty())
        return QStringLiteral("file1.qbj");
    const QFileInfo source(fileNameBox);
    QString proposal = source.completeBaseName() + kJournalExtension;
    if (proposal.compare(source.fileName(), Qt::CaseInsensitive) == 0)
        proposal = source.completeBaseName() + QStringLiteral("-new") + kJournalExtension;
    return proposal;
}

QString ForceJournalExtension(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    const QString folder = fileName.left(fileName.size() - name.size());
    return folder + base + kJournalExtension;
}
