/*
 * Loads a source into an import session and turns it into rows ready for a journal. A source can
 * be a text file, a workbook exported to delimited lines, or clipboard text; it becomes
 * FSourceLines. A column mapping comes from a profile or from detection, and the lines are parsed
 * into transactions. Those are held as review rows, or in a packed row store once PackRows was
 * called. Every load runs through guarded, which snapshots the session into TUndo and rolls it
 * back on a cancel or when a keep test fails; nested loads run inside the outermost one. After
 * parsing come the mapping grids, account mapping, issue checks and a cached journal list.
 */
#include "app/ImportSession.h"

#include "app/AccountMerge.h"
#include "app/IssueGroups.h"
#include "app/ReviewRows.h"
#include "journal/JournalWords.h"
#include "journal/QBJParser.h"
#include "mapping/CSVDetection.h"
#include "mapping/DetectionTrace.h"
#include "services/CancelPoint.h"
#include "mapping/TextColumns.h"
#include "services/Clock.h"
#include "services/RegionalSettings.h"
#include "services/desktop.h"
#include "source/LineSplitter.h"
#include "source/SourceMessages.h"
#include "source/TextFileReader.h"
#include "source/workbook/NumberFormat.h"
#include "source/workbook/WorkbookExport.h"
#include "transactions/DateHelper.h"
#include "transactions/RowStore.h"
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

// The workbook message ignores the error text the loader passes in.
TLoadMessages WindowLoadMessages()
{
    return {[] { return kNoTransactionsMessage; }, [](const QString &) { return kCannotOpenWorkbookMessage; }};
}

// A row whose date cell holds no digit ("", "Pending") has no date yet; a
// date text with digits that cannot be read is a different fault, which the
// row itself names (ReadFaults).
bool IsUndatedRow(const TParsedTransaction &t)
{
    // Example: raw text "Pending" with date 0 counts as undated; raw "32.13." with date 0 does
    // not, since it holds digits.
    if (t.Date() != 0)
        return false;
    const QString &text = t.RawDate();
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

namespace {

const QString kProfileExtension = QStringLiteral(".csvmap");
const QString kJournalExtension = QStringLiteral(".qbj");
// Minimum time between two "Loaded row" texts in LoadCSVRow; the reports themselves still come
// every kProgressRows rows.
constexpr uint32_t kProgressIntervalMs = 1000;
// Generated account IDs count up from here by mapping index: index 0 gives "10000001", index 2
// gives "10000003".
constexpr int kFirstAccountNumber = 10000001;
// How much of a file's start is read to tell a workbook from text.
constexpr qint64 kWorkbookSniffBytes = 4096;
// Rows between two progress reports (and cancel checks) in long loops.
constexpr int kProgressRows = 4096;
// Lines between two looks at a cancel request while a source is parsed.
constexpr qsizetype kStopCheckLines = 1024;

QString upperExtension(const QString &fileName)
{
    // Only the file name is searched, so a dot in a folder name is ignored; the last dot wins, so
    // "a.tar.csv" gives ".CSV" and "README" gives an empty string.
    const QString name = QFileInfo(fileName).fileName();
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

// Text exports go by these names too; their content says how to read them.
bool isTextExtension(const QString &upperExtension)
{
    // The empty entry makes a file without extension count as text, unless its content sniffs as a
    // workbook.
    static const QStringList extensions = {QStringLiteral(".CSV"), QStringLiteral(".TXT"), QStringLiteral(".TSV"),
                                           QStringLiteral(".TAB"), QStringLiteral(".DAT"), QString()};
    return extensions.contains(upperExtension);
}

// Workbook exports repeat the comma for every empty cell; such lines carry
// nothing (lines of other separators are kept and skipped later).
bool isOnlyCommas(const QString &line)
{
    // An empty line is not counted here; the caller drops blank lines by its own trimmed test.
    if (line.isEmpty() || line.size() > 92)
        return false;
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c == u','; });
}

QStringList splitExportedLines(const QString &text)
{
    // "\r\n" comes first in the alternation, so a CRLF is one break and not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // A final line break would leave an empty last element: "a\nb\n" gives ["a", "b"].
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Content decides: a workbook saved under a text file's name is still read as
// the workbook it is.
bool holdsWorkbook(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened is not a workbook, so it goes on as text and its read reports
    // the error.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const TWorkbookContent content = SniffWorkbookContent(file.read(kWorkbookSniffBytes));
    return content == TWorkbookContent::OfficeOpenXml || content == TWorkbookContent::CompoundFile;
}

TLoadResult failedLoad(const QString &message, uint16_t flags)
{
    TLoadResult result;
    result.Outcome = TLoadOutcome::Failed;
    result.Message = message;
    result.MessageFlags = flags;
    return result;
}

// A profile that sets no column would read every row as an empty
// transaction dated today: it is not a mapping.
bool mapsAnyColumn(const TCSVConfig &conf)
{
    // The profile is written out as KEY=value lines. Any line whose key is not one of these layout
    // keys counts as a mapped column.
    static const QStringList layoutKeys = {QStringLiteral("HASHEADER"), QStringLiteral("STARTLINE"),
                                           QStringLiteral("FIELDSEPARATOR")};
    QStringList lines;
    CSVConfigToStrings(conf, lines);
    return std::any_of(lines.begin(), lines.end(),
                       [](const QString &line) { return !layoutKeys.contains(line.section(u'=', 0, 0)); });
}

} // namespace

// What a cancelled load puts back. The old rows' transactions stay alive
// until the load is committed, so putting them back is cheap.
struct TImportSession::TUndo
{
    // Copies of the session lists. Rows and Transactions hold the same transaction pointers as the
    // live lists, not copies of the objects.
    QStringList SourceLines, SourceHeader, LoadList, Issues, SourceWarnings, LoadWarnings;
    QList<int> SourceRowLines;
    QList<TIssueGroup> IssueGroups;
    TCSVConfig Conf;
    int ProfileIndex = -1;
    int IssueCount = 0;
    QString LastLabel, FileNameBox, SourceEncoding;
    QList<TReviewRow> Rows;
    QList<TParsedTransaction *> Transactions;
    QList<TParsedAccount *> MappedAccounts;
    TMappingGrid Payee, PayeeCategory, Category;
    // Accounts first mapped during the load, with the fields mapping set.
    struct TAccountFields
    {
        TParsedAccount *Account;
        int OrderID;
        QString GeneratedAccountID, TargetAccountID;
    };
    // Replayed by rollBack to undo what AddAccountMapping set on each account.
    QList<TAccountFields> NewlyMapped;
    // A re-parse frees the rows it replaces only once it is committed.
    QList<TReviewRow> Replaced;
    // Row-store size when the load began; rollBack trims the store back to it.
    qsizetype PackedRows = 0;
};

QStringList TMappingGrid::Lines() const
{
    // Every row goes out, including ones with an empty side, which give "name=".
    QStringList lines;
    lines.reserve(Rows.size());
    for (const auto &row : Rows)
        lines << row.first + u'=' + row.second;
    return lines;
}

QStringList TMappingGrid::RuleLines() const
{
    // Only rows with both a name and a value count as rules.
    QStringList lines;
    for (const auto &row : Rows)
        if (!row.first.isEmpty() && !row.second.isEmpty())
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
    // A contains test, so ".XLSX", ".XLSM" and ".XLSB" also count as workbooks. A text extension
    // counts only when its content sniffs as one; any other extension gives None.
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
    // Frees the transactions the review rows own.
    ClearListView();
}

// ---- load transactions: progress, cancel, undo ---------------------------------

// Outside a load (a rebuild the window asks for) nothing can be undone, so
// nothing stops.
bool TImportSession::report(TLoadStage stage, int64_t done, int64_t total, const QString &text)
{
    // Outside a load every report returns true. Inside one, FStopped is sticky: after a cancel
    // request or a false return from OnProgress, no more progress calls are made and every later
    // report returns false.
    if (!FUndo)
        return true;
    if (!FStopped && (Cancel.requested() || (OnProgress && !OnProgress({stage, done, total, text}))))
        FStopped = true;
    return !FStopped;
}

void TImportSession::beginUndo()
{
    // The snapshot copies each list. The transactions are shared, so they must stay alive until
    // guarded either commits or rolls back.
    FUndo = std::make_unique<TUndo>();
    TUndo &u = *FUndo;
    u.SourceLines = FSourceLines;
    u.SourceHeader = FSourceHeader;
    u.SourceRowLines = FSourceRowLines;
    u.LoadList = FLoadList;
    u.Issues = FIssues;
    u.IssueGroups = FIssueGroups;
    u.SourceWarnings = FSourceWarnings;
    u.SourceEncoding = FSourceEncoding;
    u.LoadWarnings = FLoadWarnings;
    u.IssueCount = FIssueCount;
    u.Conf = FConf;
    u.ProfileIndex = FProfileIndex;
    u.LastLabel = LastLabel;
    u.FileNameBox = FileNameBox;
    u.Rows = FRows;
    u.Transactions = FTransactions;
    u.MappedAccounts = FMappedAccounts;
    u.Payee = PayeeMapping;
    u.PayeeCategory = PayeeCategoryMapping;
    u.Category = CategoryMapping;
    u.PackedRows = FStore ? FStore->size() : 0;
}

void TImportSession::rollBack()
{
    TUndo &u = *FUndo;
    // The new transactions follow the kept ones; a re-parse kept none.
    const qsizetype kept = u.Replaced.isEmpty() ? u.Transactions.size() : 0;
    for (qsizetype i = FTransactions.size() - 1; i >= kept; --i)
        delete FTransactions.at(i);
    while (FStore && FStore->size() > u.PackedRows)
        FStore->removeLast();
    // Reverse order, so an account recorded more than once ends with the values it had before its
    // first record.
    for (auto it = u.NewlyMapped.rbegin(); it != u.NewlyMapped.rend(); ++it) {
        it->Account->SetOrderID(it->OrderID);
        it->Account->SetGeneratedAccountID(it->GeneratedAccountID);
        it->Account->SetTargetAccountID(it->TargetAccountID);
    }
    // The replaced rows are back in FRows through u.Rows, so they are no longer due to be freed.
    u.Replaced.clear();
    FRows = std::move(u.Rows);
    // Their row numbers are as they were: a load numbers only the
    // transactions it adds after them.
    FTransactions = std::move(u.Transactions);
    FMappedAccounts = std::move(u.MappedAccounts);
    // The set is not snapshotted; it is rebuilt from the restored list.
    FMappedAccountSet = QSet<TParsedAccount *>(FMappedAccounts.begin(), FMappedAccounts.end());
    FSourceLines = std::move(u.SourceLines);
    FSourceHeader = std::move(u.SourceHeader);
    FSourceRowLines = std::move(u.SourceRowLines);
    FLoadList = std::move(u.LoadList);
    FIssues = std::move(u.Issues);
    FIssueGroups = std::move(u.IssueGroups);
    FSourceWarnings = std::move(u.SourceWarnings);
    FSourceEncoding = u.SourceEncoding;
    FLoadWarnings = std::move(u.LoadWarnings);
    FIssueCount = u.IssueCount;
    FConf = u.Conf;
    FProfileIndex = u.ProfileIndex;
    LastLabel = u.LastLabel;
    FileNameBox = u.FileNameBox;
    PayeeMapping = std::move(u.Payee);
    PayeeCategoryMapping = std::move(u.PayeeCategory);
    CategoryMapping = std::move(u.Category);
}

// The engine's long loops ask this at their cancel points; a request seen
// there stops the load as a report would.
bool TImportSession::stopRequested()
{
    // Only the cancel request is checked here; OnProgress is not asked.
    if (!FStopped && Cancel.requested())
        FStopped = true;
    return FStopped;
}

TLoadResult TImportSession::guarded(const std::function<TLoadResult()> &load, const std::function<bool()> &keep)
{
    // Only the outermost call snapshots, commits or rolls back; a nested call just runs.
    if (FUndo)
        return load(); // inside a load already: the outer one decides
    FStopped = false;
    // Cleared before the snapshot, so only a request made during this load can stop it.
    Cancel.clear(); // a request left from before this load is not for it
    journalChanged();
    beginUndo();
    TLoadResult result;
    {
        // For the length of the load, the engine's cancel points call stopRequested.
        const TCancelScope cancelPoints([this] { return stopRequested(); });
        result = load();
    }
    // A Cancel pressed during the last steps, after their last report, still
    // counts: nothing of the load has been shown yet.
    if (stopRequested()) {
        rollBack();
        journalChanged();
        result = {};
        result.Outcome = TLoadOutcome::Cancelled;
    } else if (keep && !keep()) {
        rollBack(); // the result stays: it says why nothing changed
        journalChanged();
    } else {
        // Committed: the rows a re-parse replaced go now, last to first.
        for (auto it = FUndo->Replaced.rbegin(); it != FUndo->Replaced.rend(); ++it)
            delete it->Transaction;
    }
    FUndo.reset();
    // Both are reset, so the next load starts with no stop and no pending request.
    FStopped = false;
    Cancel.clear();
    return result;
}

// ---- loading ---------------------------------------------------------------

TLoadResult TImportSession::LoadSourceFile(const QString &fileName)
{
    return guarded([&] {
        TLoadResult result;
        if (!QFileInfo(fileName).isFile()) {
            result = failedLoad(QStringLiteral("The file ") + fileName + QStringLiteral(" does not exist."),
                                MB_ICONERROR);
        } else {
            switch (SourceKindOf(fileName)) {
            case TSourceKind::Workbook: result = LoadWorkbookFile(fileName); break;
            case TSourceKind::Text: result = LoadTextFile(fileName); break;
            case TSourceKind::None:
                result = failedLoad(fileName + QStringLiteral(" is neither a CSV or TXT file nor a workbook."),
                                    MB_ICONERROR);
                break;
            }
        }
        // A stopped load is left as it is; the enclosing guarded rolls it back.
        if (FStopped)
            return result;
        // NothingFound still names the file. When several files load, the last one not failed
        // stays in the box.
        if (result.Outcome != TLoadOutcome::Failed)
            FileNameBox = fileName;
        refreshAfterLoad();
        return result;
    });
}

QList<TLoadResult> TImportSession::LoadSourceFiles(const QStringList &files, bool clearFirst)
{
    QList<TLoadResult> results;
    const auto anyRead = [&results] {
        return std::any_of(results.cbegin(), results.cend(),
                           [](const TLoadResult &result) { return result.Outcome != TLoadOutcome::Failed; });
    };
    const TLoadResult last = guarded(
        [&] {
            if (clearFirst)
                releaseRows();
            for (const QString &file : files) {
                results << LoadSourceFile(file);
                if (FStopped)
                    break;
            }
            // An empty file list yields a default result.
            return results.isEmpty() ? TLoadResult() : results.last();
        },
        anyRead);
    // A cancel reports only the cancellation, not the per-file results.
    if (last.cancelled())
        results = {last};
    return results;
}

void TImportSession::refreshAfterLoad()
{
    // In packed mode no review rows exist to check or fill grids from.
    if (FStore)
        return; // the journal of packed rows is checked when it is made
    // Each report may stop the load; what is skipped comes back with the rollback.
    if (!report(TLoadStage::Checking, 0, FRows.size()))
        return;
    CheckForIssues();
    if (!report(TLoadStage::Checking, FRows.size(), FRows.size()))
        return;
    FillPayeeCategoryMapping();
    // The review rows were rebuilt by the load and the grids only gained rows
    // without values, so the rows need no second rebuild here.
    UpdateAccountMapping();
}

TLoadResult TImportSession::LoadTextFile(const QString &fileName)
{
    return guarded([&] {
        if (!report(TLoadStage::Reading, 0, 0))
            return TLoadResult();
        QStringList lines;
        QString error;
        // Set by the reader to the line of an unclosed quote; 0 means there is none.
        qsizetype unclosedQuoteLine = 0;
        QString encoding;
        if (!ReadTextFileLines(fileName, Options.Encoding, lines, error, &unclosedQuoteLine, &encoding))
            return failedLoad(error, MB_ICONERROR);
        if (!report(TLoadStage::Reading, lines.size(), lines.size()))
            return TLoadResult();
        // replaceSourceLines clears FSourceEncoding, so the encoding is stored after it.
        replaceSourceLines(std::move(lines), unclosedQuoteLine, QFileInfo(fileName).fileName());
        FSourceEncoding = encoding;
        // The session's own FSourceLines is parsed by pointer; a packed parse empties that list as
        // it reads.
        return LoadTransactions(QFileInfo(fileName).fileName(), &FSourceLines, CurrentProfileName(), true);
    });
}

TLoadResult TImportSession::LoadWorkbookFile(const QString &fileName)
{
    return guarded([&] { return loadWorkbook(fileName); });
}

TLoadResult TImportSession::loadWorkbook(const QString &fileName)
{
    if (!report(TLoadStage::Reading, 0, 0))
        return {};
    QString text;
    QString error;
    TWorkbookContent content = TWorkbookContent::Unknown;
    bool exported = false;
    {
        // The guard is in force only while the sheet is exported.
        TShortDateFormatGuard dates;
        // The regional list separator is used to join the cells.
        exported = ExportActiveSheet(fileName, RegionalSettings().ListSeparator, text, error, &content);
    }
    // A nested load, so LoadTextFile's guarded just runs inside this one.
    if (!exported && content == TWorkbookContent::DelimitedText) {
        // Saved as text under a workbook name: read it as the text it is.
        return LoadTextFile(fileName);
    }
    if (!exported)
        return failedLoad(Messages.CannotOpenWorkbook(error), MB_ICONINFORMATION);
    QStringList lines = splitExportedLines(text);
    // Frees the whole export text before the lines are worked on.
    text.clear();
    // Joined first, so a blank or comma-only line inside a quoted cell is kept as part of that
    // cell and not dropped below. Example: ",,,," and "   " are removed afterwards.
    const qsizetype unclosedQuoteLine = JoinQuotedLines(lines);
    DropLeadingBlankLines(lines);
    lines.removeIf([](const QString &line) { return line.trimmed().isEmpty() || isOnlyCommas(line); });
    if (!report(TLoadStage::Reading, lines.size(), lines.size()))
        return {};
    replaceSourceLines(std::move(lines), unclosedQuoteLine, QFileInfo(fileName).fileName());
    return LoadTransactions(QFileInfo(fileName).fileName(), &FSourceLines, CurrentProfileName(), true);
}

TLoadResult TImportSession::LoadClipboardText(const QString &text)
{
    return guarded([&] {
        // Tab is the list separator for the whole clipboard load.
        const TListSeparatorScope tab(u'\t');
        // Clipboard text always replaces what was loaded, and has no file name.
        releaseRows();
        replaceSourceLines(splitExportedLines(text));
        FileNameBox.clear();
        return LoadTransactions(QStringLiteral("Clipboard"), &FSourceLines, CurrentProfileName(), true);
    });
}

void TImportSession::replaceSourceLines(QStringList lines, qsizetype unclosedQuoteLine, const QString &label)
{
    FSourceLines = std::move(lines);
    FSourceWarnings.clear();
    FSourceEncoding.clear();
    // A line number of 0 means no unclosed quote, so no warning.
    if (unclosedQuoteLine > 0)
        AddIssue(&FSourceWarnings, 0, JournalSeverity::Warning,
                 MsgUnclosedQuote.arg(QString::number(unclosedQuoteLine), label));
}

// Words no column carries to the journal are named, never dropped in silence.
void TImportSession::warnUnreadText(const QStringList &lines, const QString &label)
{
    // In packed mode the parse has emptied the lines, so the words found before it are used.
    // Example: unread "a" and "b" are named as "a", "b".
    const QStringList unread = FStore ? FPackedUnreadText : UnreadTextColumns(lines, FConf);
    if (unread.isEmpty())
        return;
    AddIssue(&FLoadWarnings, 0, JournalSeverity::Warning,
             MsgTextColumnsUnread.arg(u'"' + unread.join(QStringLiteral("\", \"")) + u'"', label));
}

void TImportSession::applyParseOptions()
{
    // These are process-wide settings of the date helper and parser, set again for each parse.
    SetNoBodyDetection(Options.NoBodyDetection);
    TDateHelper::SetPreferredDateFormat(Options.InputDateFormat);
    TDateHelper::ConsiderDotAsSeparator(true);
}

void TImportSession::detectMapping()
{
    if (Options.FieldSeparator.isNull())
        DetectCSVConfig(FSourceLines, TDateHelper::GetCurrentDateFormat(), FConf, DetectionTrace);
    else
        DetectCSVConfigWithSeparator(FSourceLines, TDateHelper::GetCurrentDateFormat(), Options.FieldSeparator, FConf,
                                     DetectionTrace);
    // The encoding is noted in the detection trace only when a text read found one.
    if (DetectionTrace && !FSourceEncoding.isEmpty())
        DetectionTrace->Note(FSourceEncoding);
}

// False when the named profile cannot serve as a mapping; the reason is in
// result.ProfileProblem.
bool TImportSession::chooseMapping(const QString &ProfileName, TLoadResult &result)
{
    // No profile name means detection.
    if (ProfileName.isEmpty()) {
        detectMapping();
        return true;
    }
    const QString path = ProfilePath(ProfileName);
    if (!QFileInfo(path).isFile())
        return true; // a vanished profile keeps the previous mapping
    // Loaded into a copy, so a failing or empty profile leaves FConf as it was.
    TCSVConfig loaded = FConf;
    QString error;
    if (!LoadProfileFile(path, loaded, error)) {
        result.ProfileProblem = error;
        return false;
    }
    if (!mapsAnyColumn(loaded)) {
        result.ProfileProblem = u'"' + path + QStringLiteral("\" is not a mapping profile: it maps no column.");
        return false;
    }
    FConf = loaded;
    // The profile's date format is replaced by the one currently in force.
    FConf.CDateFormat = TDateHelper::GetCurrentDateFormat();
    if (!Options.FieldSeparator.isNull())
        FConf.CFieldSeparator = Options.FieldSeparator; // the user's choice wins over the profile's
    result.UsedProfile = ProfileName;
    return true;
}

int TImportSession::parse(const QString &aLabel, QStringList &Lines)
{
    // Returns the number of transactions read; unusable input gives 0.
    if (FStore) {
        // The packed parse gives the lines back as it reads them.
        FPackedUnreadText = UnreadTextColumns(Lines, FConf);
        return parsePacked(aLabel, Lines);
    }
    // Non-packed rows are appended to FTransactions, and the parse stops once FStopped is set.
    return ParseTransactions(
        Lines, FConf, nullptr, aLabel,
        [this](int rowIndex, const QStringList &, const QString &fileName, const TCSVConfig &,
               const QStringList &) { LoadCSVRow(rowIndex, fileName); },
        [this](const QStringList &header) { LoadCSVHeader(header); }, &FTransactions,
        [this] { return FStopped; });
}

namespace {

// Rows into the store, numbered by their place in it.
class TPackedRows : public TReadRows
{
public:
    explicit TPackedRows(TRowStore &store) : FStore(store) {}

    qsizetype size() const override { return FStore.size(); }
    void add(std::unique_ptr<TParsedTransaction> row, uint8_t marks) override
    {
        // Rows are numbered from 1 by store position: a store of 10 rows numbers the next one 11.
        row->SetRow(int(FStore.size()) + 1);
        FStore.append(std::move(row), marks);
    }
    uint8_t marks(qsizetype index) const override { return FStore.tag(index); }
    void dropLast() override { FStore.removeLast(); }

private:
    TRowStore &FStore;
};

} // namespace

// Each row goes into the store as it is read, and the lines the reading is
// done with are given back as it goes: the source and its rows never stand
// whole side by side.
int TImportSession::parsePacked(const QString &aLabel, QStringList &Lines)
{
    TPackedRows rows(*FStore);
    // The return value counts only the rows this parse added after the ones already stored.
    const qsizetype first = FStore->size();
    TSourceRowReader reader(Lines, FConf, nullptr, aLabel, [this](const QStringList &header) { LoadCSVHeader(header); },
                            &rows);
    const TParseRowCallback rowRead = [this](int rowIndex, const QStringList &, const QString &fileName,
                                             const TCSVConfig &, const QStringList &) { LoadCSVRow(rowIndex, fileName); };
    qsizetype given = 0; // lines before this one are given back
    for (qsizetype i = reader.firstLine(); i <= reader.lastLine(); ++i) {
        if (i % kStopCheckLines == 0) {
            if (FStopped)
                return int(FStore->size() - first);
            for (const qsizetype settled = reader.settledLine(); given < settled; ++given)
                Lines[given] = QString();
        }
        if (!reader.read(i, rowRead))
            break;
    }
    TSourceEnd end = reader.finish();
    // finish gives changes that apply only to the rows whose marks it selects, and those rows are
    // rewritten in the store.
    for (qsizetype i = first; i < FStore->size(); ++i)
        if (const uint8_t marks = FStore->tag(i); end.changes(marks))
            FStore->update(i, [&end, i, marks](TParsedTransaction &t) { return end.apply(t, i, marks); });
    // Once any line was given back, the rest is emptied too, so FSourceLines is left empty and
    // ReloadCSVFile finds nothing to re-parse.
    if (given > 0 || reader.settledLine() > 0)
        Lines.clear();
    return int(FStore->size() - first);
}

TLoadResult TImportSession::LoadTransactions(const QString &aLabel, QStringList *Lines,
                                             const QString &ProfileName, bool RemapOnEmpty)
{
    return guarded([&] {
        TLoadResult result;
        applyParseOptions();
        if (!Lines || !report(TLoadStage::Detecting, 0, 0))
            return result;
        // Its accounts must not take in the rows about to be parsed.
        dropJournal();
        // The scope holds for detection and both parse attempts.
        const TDateDotRuleScope dateDotRule;
        bool usable = chooseMapping(ProfileName, result);
        // Source warnings are added to the load warnings on every call, so each load lists its
        // own.
        FLoadWarnings << FSourceWarnings;
        if (!report(TLoadStage::Parsing, 0, Lines->size()))
            return result;
        // An unusable profile leaves the count at 0, which falls through to detection below.
        if (usable)
            result.Transactions = parse(aLabel, *Lines);
        if (FStopped)
            return result;
        // With no rows found, detection always gets one more try; a named profile is then reported
        // as dropped.
        if (result.Transactions == 0) {
            FProfileIndex = -1; // the selector's text is emptied without a re-parse
            if (!ProfileName.isEmpty()) {
                result.DroppedProfile = ProfileName;
                result.DetectionTookOver = true;
                result.UsedProfile.clear();
            }
            if (!report(TLoadStage::Detecting, 0, 0))
                return result;
            detectMapping();
            result.Transactions = parse(aLabel, *Lines);
            if (FStopped)
                return result;
        }
        result.Outcome = result.Transactions > 0 ? TLoadOutcome::Found : TLoadOutcome::NothingFound;
        if (result.Transactions > 0)
            warnUnreadText(*Lines, aLabel);
        UpdateTransactionsView();
        if (FStopped)
            return result;
        // ReloadCSVFile passes false, so a re-parse that finds nothing gets no message.
        if (RemapOnEmpty && result.Transactions == 0) {
            result.Message = Messages.NoTransactions();
            result.MessageFlags = MB_ICONINFORMATION;
        }
        UpdateAccountMapping();
        // RowCount counts every row in the session, so after several files each entry is a running
        // total.
        FLoadList << QString::number(RowCount());
        return result;
    });
}

void TImportSession::LoadCSVHeader(const QStringList &Header)
{
    FSourceHeader = Header;
    FSourceRowLines.clear();
}

void TImportSession::LoadCSVRow(int RowNumber, const QString &)
{
    FSourceRowLines.append(RowNumber);
    // Only every kProgressRows-th row reports.
    if (FSourceRowLines.size() % kProgressRows != 0)
        return;
    QString text;
    const uint32_t now = Clock().TickCount();
    // Unsigned subtraction still works when the tick count wraps: lasttick 4294967000 and now 500
    // differ by 796, under the interval, so no text is set.
    if (now - lasttick > kProgressIntervalMs) {
        lasttick = now;
        text = QStringLiteral("Loaded row: ") + QString::number(RowNumber);
    }
    // The report is made even when the text is empty, so cancel is still checked.
    report(TLoadStage::Parsing, RowNumber, FSourceLines.size(), text);
}

TLoadResult TImportSession::ReloadCSVFile()
{
    // Without source lines there is nothing to re-parse, and no load is started.
    if (FSourceLines.isEmpty())
        return {};
    return guarded([&] {
        releaseRows();
        TLoadResult result = LoadTransactions(LastLabel, &FSourceLines, CurrentProfileName(), false);
        if (!FStopped && report(TLoadStage::Checking, 0, FRows.size()))
            CheckForIssues();
        // Made even after a stop; report then just returns false.
        report(TLoadStage::Checking, FRows.size(), FRows.size());
        return result;
    });
}

// ---- profiles --------------------------------------------------------------

void TImportSession::SetProfilesFolder(const QString &folder)
{
    FProfilesFolder = folder;
    // An empty folder stays empty, so profile paths become bare "name.csvmap".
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
    // With no profile files, the earlier list stays as it was.
    if (files.isEmpty())
        return;
    // Index 0 is always "[auto]"; profiles follow from index 1 in name order, and "a.b.csvmap" is
    // listed as "a.b".
    FProfileItems = {QStringLiteral("[auto]")};
    for (const QFileInfo &file : files)
        FProfileItems << file.completeBaseName();
}

void TImportSession::SelectProfileIndex(int index)
{
    // An index outside the list gives -1, no selection.
    FProfileIndex = (index >= 0 && index < FProfileItems.size()) ? index : -1;
}

void TImportSession::SelectProfile(const QString &name)
{
    const int index = FProfileItems.indexOf(name);
    // An unknown name, or "[auto]" itself, selects "[auto]".
    SelectProfileIndex(index >= 1 ? index : 0);
}

QString TImportSession::CurrentProfileName() const
{
    // Index 0 or -1 gives an empty name, which LoadTransactions treats as detection.
    return FProfileIndex >= 1 ? FProfileItems.at(FProfileIndex) : QString();
}

QString TImportSession::NextMappingName() const
{
    // The first free number wins: with Mapping1 and Mapping2 saved, the name is "Mapping3".
    for (int i = 1;; ++i) {
        const QString name = QStringLiteral("Mapping") + QString::number(i);
        if (!QFileInfo::exists(ProfilePath(name)))
            return name;
    }
}

bool TImportSession::SaveReviewedMapping(const QString &name, const TCSVConfig &config, QString &error,
                                         TLoadResult *reparse)
{
    // FConf takes the config before the save, so a failed save still leaves it in force.
    FConf = config;
    if (!SaveProfileFile(ProfilePath(name), config, error))
        return false;
    UpdateProfileList();
    TLoadResult result;
    // A re-parse runs only when the saved profile is selected or can now be selected; otherwise
    // reparse gets a default result.
    if (CurrentProfileName() == name) {
        result = ReloadCSVFile();
    } else if (const int index = FProfileItems.indexOf(name); index >= 1) {
        SelectProfileIndex(index);
        result = ReloadCSVFile();
    }
    if (reparse)
        *reparse = result;
    return true;
}

// ---- review list -----------------------------------------------------------

void TImportSession::UpdateTransactionsView()
{
    journalChanged();
    FRows.clear();
    // Packed rows get no review rows here.
    if (FStore)
        return; // packed rows are numbered and filled as they are walked
    FRows.reserve(FTransactions.size());
    const QStringList payeeCategoryRules = PayeeCategoryMapping.RuleLines();
    const QStringList categoryRules = CategoryMapping.RuleLines();
    const qsizetype total = FTransactions.size();
    if (!report(TLoadStage::Rebuilding, 0, total))
        return;
    // A statement row without a date (a pending one) is not booked until the
    // user ticks it; journal lines stay, as leaving one out unbalances its entry.
    const bool statementRows = FConf.EntryField.isEmpty();
    for (TParsedTransaction *t : std::as_const(FTransactions)) {
        // Rows are renumbered from 1 in FTransactions order, so each rebuild restores parse order.
        t->SetRow(static_cast<int>(FRows.size()) + 1);
        FRows.append({t, !statementRows || !IsUndatedRow(*t)});
        FillTransactionListItem(FRows.last(), payeeCategoryRules, categoryRules);
        if (FRows.size() % kProgressRows == 0 && !report(TLoadStage::Rebuilding, FRows.size(), total))
            return;
    }
}

void TImportSession::FillTransactionListItem(TReviewRow &row)
{
    FillTransactionListItem(row, PayeeCategoryMapping.RuleLines(), CategoryMapping.RuleLines());
}

void TImportSession::FillTransactionListItem(TReviewRow &row, const QStringList &payeeCategoryRules,
                                             const QStringList &categoryRules)
{
    journalChanged(); // the category names a statement row's offset
    TParsedTransaction *t = row.Transaction;
    // SwitchPayeeMemo takes the memo from the raw name instead.
    t->SetMemo(Options.SwitchPayeeMemo ? t->RawName() : t->RawMemo());
    t->SetMappedPayee(t->Payee());
    // An offset the user chose is kept; only rule-mapped offsets are recomputed.
    if (!row.OffsetSetByUser)
        t->SetMappedCategory(MappedOffsetText(*t, payeeCategoryRules, categoryRules));
}

void TImportSession::RepopulateItems()
{
    // The rule lists are built once for all rows, not once per row.
    const QStringList payeeCategoryRules = PayeeCategoryMapping.RuleLines();
    const QStringList categoryRules = CategoryMapping.RuleLines();
    for (TReviewRow &row : FRows)
        FillTransactionListItem(row, payeeCategoryRules, categoryRules);
}

void TImportSession::PackRows()
{
    // Later loads put their rows into a fresh store; any earlier store is replaced.
    FStore = std::make_unique<TRowStore>();
}

qsizetype TImportSession::RowCount() const
{
    return FStore ? FStore->size() : FRows.size();
}

void TImportSession::ForEachLoadedRow(
    const std::function<bool(qsizetype index, const TParsedTransaction &row)> &visit) const
{
    // Non-packed rows are visited in FTransactions order, not review order; visit returning false
    // stops the walk.
    if (!FStore) {
        for (qsizetype i = 0; i < FTransactions.size(); ++i)
            if (!visit(i, *FTransactions.at(i)))
                return;
        return;
    }
    // Every packed row is read through this one scratch transaction.
    TParsedTransaction scratch;
    for (qsizetype i = 0; i < FStore->size(); ++i)
        if (!visit(i, FStore->load(i, scratch)))
            return;
}

void TImportSession::ClearListView()
{
    if (FStore) {
        // A fresh empty store keeps the session in packed mode.
        FStore = std::make_unique<TRowStore>();
        PackedConvertedIn.clear();
        PackedChecked.clear();
    }
    // Freed last to first, so each transaction leaves its account from the end.
    for (auto it = FRows.rbegin(); it != FRows.rend(); ++it)
        delete it->Transaction;
    dropJournal();
    FRows.clear();
    FLoadList.clear();
    FLoadWarnings.clear();
    FTransactions.clear();
    FMappedAccounts.clear();
    FMappedAccountSet.clear();
}

// A load in progress keeps the rows it replaces until it is committed, so
// a cancel can put them back; otherwise they are freed at once.
void TImportSession::releaseRows()
{
    // Outside a load nothing can be undone, so the rows are freed at once.
    if (!FUndo) {
        ClearListView();
        return;
    }
    journalChanged();
    // Appended, so several re-parses in one load keep every replaced row.
    FUndo->Replaced += std::exchange(FRows, {});
    FLoadList.clear();
    FLoadWarnings.clear();
    FTransactions.clear();
    FMappedAccounts.clear();
    FMappedAccountSet.clear();
}

void TImportSession::NegateRow(int index)
{
    // Out-of-range indices are ignored here and in the row methods below.
    if (index < 0 || index >= FRows.size())
        return;
    NegateAmount(*FRows[index].Transaction);
    FillTransactionListItem(FRows[index]);
}

void TImportSession::SetRowsChecked(const QList<int> &rows, bool checked)
{
    journalChanged();
    for (int index : rows)
        if (index >= 0 && index < FRows.size())
            FRows[index].Checked = checked;
}

void TImportSession::ChangeSign(const QList<int> &rows)
{
    const QStringList payeeCategoryRules = PayeeCategoryMapping.RuleLines();
    const QStringList categoryRules = CategoryMapping.RuleLines();
    for (int index : rows) {
        if (index < 0 || index >= FRows.size())
            continue;
        // Unlike NegateRow, the split parts are negated with the amount.
        NegateWithSplitParts(*FRows[index].Transaction);
        FillTransactionListItem(FRows[index], payeeCategoryRules, categoryRules);
    }
}

void TImportSession::SortReviewRows(int column, Qt::SortOrder order)
{
    journalChanged(); // generated entry numbers follow the review order
    // The offset column sorts by the resolved account name, since the rows hold only its text.
    if (column == ReviewOffsetColumn()) {
        const TStatementChoices choices = EffectiveStatementChoices();
        SortReviewRowList(FRows, order,
                          [&choices](const TParsedTransaction &t) { return ResolveOffsetAccount(t, choices).Name; });
        return;
    }
    SortReviewRowList(FRows, column, order);
}

QString TImportSession::CellText(int row, int column) const
{
    if (row < 0 || row >= FRows.size())
        return {};
    // Empty when the layout has no offset accounts.
    if (column == ReviewOffsetColumn())
        return HasOffsetAccounts() ? OffsetAccountOf(row).Name : QString();
    return ReviewCellText(*FRows[row].Transaction, column);
}

// ---- offset accounts ---------------------------------------------------------

bool TImportSession::HasOffsetAccounts() const
{
    // Only a layout with neither an entry nor a credit-account column has offset accounts.
    return FConf.EntryField.isEmpty() && FConf.CreditAccountField.isEmpty();
}

TAccountAndType TImportSession::OffsetAccountOf(int row) const
{
    if (row < 0 || row >= FRows.size())
        return {};
    return ResolveOffsetAccount(*FRows[row].Transaction, EffectiveStatementChoices());
}

TOffsetOrigin TImportSession::OffsetOriginOf(int row) const
{
    if (row < 0 || row >= FRows.size())
        return {};
    // A user choice has no rule behind it, so the index is -1.
    if (FRows[row].OffsetSetByUser)
        return {TOffsetSource::User, -1, {}};
    TOffsetOrigin origin;
    MappedOffsetText(*FRows[row].Transaction, PayeeCategoryMapping.RuleLines(), CategoryMapping.RuleLines(), &origin);
    return origin;
}

void TImportSession::SetOffsetAccount(int row, const QString &name, const QString &type)
{
    if (row < 0 || row >= FRows.size())
        return;
    journalChanged();
    TReviewRow &review = FRows[row];
    // A blank name gives up the user's choice and maps the offset from the rules again.
    review.OffsetSetByUser = !name.trimmed().isEmpty();
    if (review.OffsetSetByUser)
        review.Transaction->SetMappedCategory(JoinOffsetAccount(name, type));
    else
        FillTransactionListItem(review);
}

namespace {

void addRuleAccounts(const TMappingGrid &grid, QSet<QString> &names)
{
    for (const auto &rule : grid.Rows)
        if (const QString name = SplitOffsetAccount(rule.second).Name; !name.isEmpty())
            names.insert(name);
}

} // namespace

QStringList TImportSession::KnownOffsetAccounts() const
{
    // QSet compares case-sensitively, so names that differ only in case are both listed.
    QSet<QString> names = {DefaultExpenseOffsetName(), DefaultIncomeOffsetName()};
    addRuleAccounts(PayeeCategoryMapping, names);
    addRuleAccounts(CategoryMapping, names);
    const QString chosen = EffectiveStatementChoices().OffsetAccountName;
    if (!chosen.isEmpty())
        names.insert(chosen);
    // Rows share few accounts: each distinct text is split once.
    QSet<QString> mapped;
    for (const TReviewRow &row : FRows)
        mapped.insert(row.Transaction->MappedCategory());
    for (const QString &text : std::as_const(mapped))
        if (const QString name = SplitOffsetAccount(text).Name; !name.isEmpty())
            names.insert(name);
    QStringList sorted(names.begin(), names.end());
    sorted.sort(Qt::CaseInsensitive);
    return sorted;
}

QString TImportSession::KnownOffsetType(const QString &name) const
{
    const TStatementChoices choices = EffectiveStatementChoices();
    // The statement's own offset account wins; after it, the first typed rule in the
    // payee-category grid and then the category grid. No match gives an empty string.
    if (name.compare(choices.OffsetAccountName, Qt::CaseInsensitive) == 0)
        return StatementAccountTypeWord(choices.OffsetAccountType);
    for (const TMappingGrid *grid : {&PayeeCategoryMapping, &CategoryMapping})
        for (const auto &rule : grid->Rows) {
            const TAccountAndType account = SplitOffsetAccount(rule.second);
            if (!account.Type.isEmpty() && account.Name.compare(name, Qt::CaseInsensitive) == 0)
                return account.Type;
        }
    return {};
}

void TImportSession::AddOffsetRule(const QString &pattern, const QString &name, const QString &type)
{
    const QString key = pattern.trimmed();
    const QString value = JoinOffsetAccount(name, type);
    if (key.isEmpty() || value.isEmpty())
        return;
    auto &rules = PayeeCategoryMapping.Rows;
    // A rule with the same trimmed key, whatever its case, is replaced.
    rules.removeIf([&key](const QPair<QString, QString> &rule) {
        return rule.first.trimmed().compare(key, Qt::CaseInsensitive) == 0;
    });
    // The new rule goes to the front of the payee-category grid, and every row not set by the user
    // is mapped again.
    rules.prepend({key, value});
    RepopulateItems();
}

// ---- accounts and grids ------------------------------------------------------

void TImportSession::UpdateAccountMapping()
{
    // Inside a load, the merge runs at each cancel point.
    if (FStore)
        return; // the stored rows' accounts are merged when the journal is made
    TAccountMerge merge;
    qsizetype seen = 0;
    for (TParsedTransaction *t : std::as_const(FTransactions)) {
        if (CancelRequestedAt(seen++))
            return; // a cancelled load: its rows go, the kept ones were merged before
        // The merge gives the account a row should use; rows whose account was merged into another
        // switch to it, and only the kept accounts are mapped.
        TParsedAccount *target = merge.visit(t->Account());
        if (target != t->Account())
            t->SwitchAccount(target);
    }
    for (TParsedAccount *account : merge.kept())
        AddAccountMapping(account);
}

void TImportSession::AddAccountMapping(TParsedAccount *A)
{
    // A null or already mapped account is skipped, so each account gets one index.
    if (!A || FMappedAccountSet.contains(A))
        return;
    const int index = static_cast<int>(FMappedAccounts.size());
    // The old values are kept for rollBack only while a load is running.
    if (FUndo)
        FUndo->NewlyMapped.append({A, A->OrderID(), A->GeneratedAccountID(), A->TargetAccountID()});
    FMappedAccounts << A;
    FMappedAccountSet.insert(A);
    A->SetOrderID(index);
    if (A->AccountID().isEmpty())
        A->SetGeneratedAccountID(QString::number(kFirstAccountNumber + index));
    // The key joins 'A', the account's raw type word and its index, so a memorized target applies
    // to the account in the same place with the same type.
    const QString key = u'A' + TParsedAccount::GetAccountRawType(A->AccountType()) + QString::number(index);
    A->SetTargetAccountID(memorizedAccountMapping.value(key, A->AccountID()));
}

void TImportSession::MemorizeAccountMapping()
{
    for (TParsedAccount *account : std::as_const(FMappedAccounts)) {
        const QString target = account->TargetAccountID();
        // Only targets that differ from the account's own ID are memorized, newest first and
        // without duplicates; the list keeps the ten most recent.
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
    qsizetype seen = 0;
    for (const TParsedTransaction *t : std::as_const(FTransactions)) {
        // Checked at each cancel point during a load.
        if (CancelRequestedAt(seen++))
            return; // the grids come back with the rest of the cancelled load
        if (!t->Payee().isEmpty())
            payeeSet.insert(t->Payee());
        if (!t->RawJustCategory().isEmpty())
            categorySet.insert(t->RawJustCategory());
    }
    // The names arrive sorted; only those not yet in the grid are added, with an empty value.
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
    // Each sorts its names, a long step on a million payees.
    for (const auto &[grid, names] : {std::pair{&PayeeCategoryMapping, &payeeSet}, std::pair{&PayeeMapping, &payeeSet},
                                      std::pair{&CategoryMapping, &categorySet}}) {
        if (CancelRequested())
            return;
        addMissing(*grid, *names);
    }
}

// ---- conversion and issues -------------------------------------------------

QList<TParsedTransaction *> TImportSession::PrepareTransactionList() const
{
    const TStatementChoices choices = EffectiveStatementChoices();
    // The cached list is reused while it is current and the statement choices are unchanged.
    if (FJournalCurrent && choices == FJournalChoices)
        return FJournal;
    // The old entries go first, so the new accounts are numbered alike.
    dropJournal();
    QList<TParsedTransaction *> list;
    list.reserve(FRows.size());
    // Only ticked rows, in review order.
    for (const TReviewRow &row : FRows)
        if (row.Checked && row.Transaction)
            list << row.Transaction;
    if (choices.HasStatementAccount()) {
        // With a statement account, the journal lines come from TStatementJournal, which the
        // session keeps alive in FStatementJournal; otherwise the checked transactions are sorted
        // themselves.
        FStatementJournal = std::make_unique<TStatementJournal>(choices, list);
        FJournal = FStatementJournal->Lines();
    } else {
        SortJournalList(list);
        FJournal = std::move(list);
    }
    FJournalChoices = choices;
    FJournalCurrent = true;
    return FJournal;
}

void TImportSession::dropJournal() const
{
    FJournalCurrent = false;
    FJournal.clear();
    FStatementJournal.reset();
}

TStatementChoices TImportSession::EffectiveStatementChoices() const
{
    // Incomplete choices are filled in from what the mapping implies.
    if (StatementChoicesComplete)
        return StatementChoices;
    return MergeStatementChoices(StatementChoices, StatementChoicesFromConfig(FConf));
}

QStringList TImportSession::UndatedRowWarnings() const
{
    QStringList warnings;
    for (const TReviewRow &row : FRows)
        if (!row.Checked && row.Transaction && IsUndatedRow(*row.Transaction))
            AddIssue(&warnings, row.Transaction->Row(), JournalSeverity::Warning, IssueUndatedRowLeftOut());
    return warnings;
}

namespace {

bool hasReadFault(const TReviewRow &row)
{
    // Only ticked rows count, so unticking a row takes its read faults out of the issues and the
    // ready check.
    return row.Checked && row.Transaction && !row.Transaction->ReadFaults().isEmpty();
}

// Appends a line while fewer than limit are there (a negative limit: always).
void keepLine(QStringList *lines, qsizetype limit, int row, JournalSeverity severity, const QString &text)
{
    if (lines && (limit < 0 || lines->size() < limit))
        AddIssue(lines, row, severity, text);
}

} // namespace

qsizetype TImportSession::ReadFaultIssues(QStringList *lines, qsizetype limit) const
{
    qsizetype count = 0;
    for (const TReviewRow &row : FRows) {
        if (!hasReadFault(row))
            continue;
        for (const QString &fault : row.Transaction->ReadFaults())
            keepLine(lines, limit, row.Transaction->Row(), JournalSeverity::Critical, fault);
        // The count includes every fault, even those past the limit.
        count += row.Transaction->ReadFaults().size();
    }
    return count;
}

qsizetype TImportSession::LeaveOutUnreadableRows(QStringList *warnings, qsizetype limit)
{
    qsizetype count = 0;
    for (TReviewRow &row : FRows) {
        if (!hasReadFault(row))
            continue;
        journalChanged();
        // Unticks each ticked row with a read fault and returns how many rows were left out.
        row.Checked = false;
        keepLine(warnings, limit, row.Transaction->Row(), JournalSeverity::Warning,
                 IssueRowLeftOut() + row.Transaction->ReadFaults().join(QStringLiteral("; ")));
        ++count;
    }
    return count;
}

bool TImportSession::IsReady() const
{
    // A ticked row with a read fault is never ready, whatever the journal check says.
    return std::none_of(FRows.cbegin(), FRows.cend(), hasReadFault) && IsJournalReady(PrepareTransactionList(), 9);
}

int TImportSession::CheckForIssues()
{
    FIssues.clear();
    FIssueGroups.clear();
    const TStatementChoices choices = EffectiveStatementChoices();
    TIssueGrouper grouper({IsStatementLayout(FConf), choices.HasStatementAccount()});
    TJournalIssueSink found;
    if (CollectIssueLines)
        found = [&grouper](const TJournalIssue &issue) { grouper.Add(issue); };
    // The count covers every issue even when no lines are collected; journal issues reach the
    // grouper through the sink.
    FIssueCount = CheckJournalEntries(PrepareTransactionList(), CollectIssueLines ? &FIssues : nullptr, 1, found);
    // Cells that could not be read come first: they are what needs the user.
    QStringList faults;
    FIssueCount += int(ReadFaultIssues(CollectIssueLines ? &faults : nullptr));
    // Read faults go ahead of the journal issues, then load warnings, undated rows and history
    // follow.
    if (!faults.isEmpty())
        FIssues = faults + FIssues;
    const QStringList undated = UndatedRowWarnings();
    const QStringList history = HistoryWarnings();
    FIssueCount += int(FLoadWarnings.size() + undated.size() + history.size());
    if (CollectIssueLines) {
        FIssues << FLoadWarnings << undated << history;
        // These lines were not seen by the sink, so the grouper gets them here.
        for (const QString &line : std::as_const(faults) + FLoadWarnings + undated + history)
            grouper.AddLine(line);
        FIssueGroups = grouper.TakeGroups();
    }
    return FIssueCount;
}

QString TImportSession::IssuesCaption() const
{
    return QStringLiteral("Issues (") + QString::number(FIssueCount) + u')';
}

QString ProposeOutputFileName(const QString &fileNameBox)
{
    // Returns a bare file name without a folder; an empty box gives "file1.qbj".
    if (fileNameBox.trimmed().isEmpty())
        return QStringLiteral("file1.qbj");
    const QFileInfo source(fileNameBox);
    QString proposal = source.completeBaseName() + kJournalExtension;
    // Example: "bank.csv" gives "bank.qbj", and "Bank.QBJ" gives "Bank-new.qbj", since the test
    // ignores case.
    if (proposal.compare(source.fileName(), Qt::CaseInsensitive) == 0)
        proposal = source.completeBaseName() + QStringLiteral("-new") + kJournalExtension;
    return proposal;
}

QString ForceJournalExtension(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    // Only the last dot is replaced and the folder is kept: "/x/a.b.csv" gives "/x/a.b.qbj", and
    // "/x/a" gives "/x/a.qbj".
    const int dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    const QString folder = fileName.left(fileName.size() - name.size());
    return folder + base + kJournalExtension;
}
