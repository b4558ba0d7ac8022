#pragma once

#include "app/IssueGroups.h"
#include "app/LoadProgress.h"
#include "app/LoadResult.h"
#include "app/OffsetAccounts.h"
#include "app/StatementJournal.h"
#include "journal/HistoryUse.h"
#include "mapping/CSVConfig.h"
#include "transactions/ParsedTransaction.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <qnamespace.h>
#include <functional>
#include <memory>
#include <vector>

// One row of the review list: the transaction it owns and its check mark.
struct TReviewRow
{
    TParsedTransaction *Transaction = nullptr;
    bool Checked = true;
    // The earlier conversion that booked this row (an index of the
    // session's History.Conversions), or -1.
    int ConvertedIn = -1;
    // The user set the row's offset account (its MappedCategory): the rules
    // no longer change it.
    bool OffsetSetByUser = false;
};

// The input options of the main window that loading reads.
struct TInputOptions
{
    QString InputDateFormat = QStringLiteral("M/D/Y"); // "M/D/Y", "D/M/Y" or "Y/M/D"
    bool NoBodyDetection = false;                      // "Parse as is"
    QString Encoding = QStringLiteral("[auto]");       // an item of InputEncodingNames()
    bool SwitchPayeeMemo = false;                      // "Switch Payee and Memo"
    QChar FieldSeparator;                              // "Field Separator"; null: detected (or the profile's)
};

// The texts the loading pipeline shows. The defaults are the window's, which
// point to its tabs; the command line puts in its own, which name the file
// and point to its options.
struct TLoadMessages
{
    std::function<QString()> NoTransactions;
    std::function<QString(const QString &reason)> CannotOpenWorkbook;
};
TLoadMessages WindowLoadMessages();

// A name=value grid of the payee and category mapping.
struct TMappingGrid
{
    QList<QPair<QString, QString>> Rows;
    QStringList Lines() const; // "name=value" lines, for the settings
    // The lines with a name and a value, in order: the rules as they apply
    // (a grid lists a load's payees without a value, waiting for one).
    QStringList RuleLines() const;
    bool HasName(const QString &name) const;
};

// The main window's way from a source to a journal, without any window: the
// source lines, the mapping, the review rows with their check marks, the
// Issues lines, account merging and numbering, and the journal list. The
// window holds one and shows what it holds; the quiet run uses it directly.
//
// Threads: a whole load (LoadSourceFile, LoadClipboardText, ReloadCSVFile)
// may run on a worker thread; it uses no event loop, timer or window. While
// it runs, no other thread may touch the session or its models (bracket the
// load with the models' beginSessionChange / endSessionChange), except
// Cancel.request(). Process-wide parse state (date orders, "Parse as is",
// registries) is shared, so run one load at a time.
class TDetectionTrace;
class TRowStore;

class TImportSession
{
public:
    TImportSession();
    ~TImportSession();
    TImportSession(const TImportSession &) = delete;
    TImportSession &operator=(const TImportSession &) = delete;

    TInputOptions Options;
    // The path of the file whose lines are held (edFileName); empty for
    // pasted text. A load sets it once the file's lines are read, so a load
    // that fails or is cancelled leaves the name of the lines still shown.
    QString FileNameBox;
    // Off where nobody reads the Issues lines (the quiet conversion): the
    // count is still kept, and a million rows do not become a million lines.
    bool CollectIssueLines = true;
    // The quiet run's way to hold rows, called before the first load: the
    // rows go packed into a TRowStore as they are read, not into the review
    // list, and the lines read are given back as the parse goes. Its journal
    // is walked over the store (TStoredJournal); the review list, the Issues
    // lines, the account mapping and the value grids stay empty.
    void PackRows();
    const TRowStore *PackedRows() const { return FStore.get(); }
    // The rows loaded: the review rows, or the packed ones.
    qsizetype RowCount() const;
    // Every row loaded, in load order, as it was read (not filled from the
    // grids): the transactions, or the packed rows unpacked one at a time
    // (each is gone once visit returns). visit returns false to stop.
    void ForEachLoadedRow(const std::function<bool(qsizetype index, const TParsedTransaction &row)> &visit) const;
    // The review state of packed rows, by index in load order: the rows
    // the history found converted before (an index of History.Conversions),
    // and the ticks the journal was made with (TStoredJournal).
    QHash<qsizetype, int> PackedConvertedIn;
    std::vector<bool> PackedChecked;
    TLoadMessages Messages = WindowLoadMessages();
    // Given, detection records in it why it chose each column (not owned).
    TDetectionTrace *DetectionTrace = nullptr;

    // Progress of a load, called on the loading thread; returning false
    // stops the load like Cancel. Empty: no reports.
    TLoadProgressHandler OnProgress;
    // Set from any thread to stop the running load. Cleared when a load
    // starts and when it ends: a request counts only while a load runs.
    TLoadCancel Cancel;

    // Loading. Each returns how it went and shows no message box; a
    // cancelled load leaves every row, line, mapping and issue as it was.
    // A missing file or an unknown extension is Failed with its message (the
    // refresh steps run in every case but the cancelled one).
    TLoadResult LoadSourceFile(const QString &fileName);
    // Browse, Enter, drop: the files one after the other, the list cleared
    // first when asked, as one load: a cancel puts back what was shown
    // before the first file, and so does a load in which no file could be
    // read (each result still says why). One result per file tried.
    QList<TLoadResult> LoadSourceFiles(const QStringList &files, bool clearFirst);
    TLoadResult LoadTextFile(const QString &fileName);
    TLoadResult LoadWorkbookFile(const QString &fileName);
    // Pasted text: read with TAB as the list separator for its duration.
    TLoadResult LoadClipboardText(const QString &text);
    // Re-parses the held source lines with the current options (nothing
    // happens without lines: NothingFound, no message).
    TLoadResult ReloadCSVFile();
    // The pipeline step under the loaders: parses Lines and appends the
    // transactions; the result counts them.
    TLoadResult LoadTransactions(const QString &aLabel, QStringList *Lines, const QString &ProfileName,
                                 bool RemapOnEmpty);

    // Profiles.
    void SetProfilesFolder(const QString &folder);
    const QString &ProfilesFolder() const { return FProfilesFolder; }
    void UpdateProfileList();
    const QStringList &ProfileItems() const { return FProfileItems; }
    int ProfileIndex() const { return FProfileIndex; }
    // Selects the entry of that name when it is listed, else entry 0.
    void SelectProfile(const QString &name);
    void SelectProfileIndex(int index);
    QString CurrentProfileName() const;
    bool ProfileExists(const QString &name) const;
    QString ProfilePath(const QString &name) const;
    // "Mapping" + i, the first i whose profile file does not exist.
    QString NextMappingName() const;
    // Stores a reviewed mapping as a profile, selects it and re-parses;
    // reparse (optional) receives how the re-parse went (NothingFound with
    // no message when the profile could not be selected).
    bool SaveReviewedMapping(const QString &name, const TCSVConfig &config, QString &error,
                             TLoadResult *reparse = nullptr);

    // Review list.
    void UpdateTransactionsView();
    void FillTransactionListItem(TReviewRow &row);
    // The same with the two category grids' rules already taken, for loops
    // over every row.
    void FillTransactionListItem(TReviewRow &row, const QStringList &payeeCategoryRules,
                                 const QStringList &categoryRules);
    void RepopulateItems();
    void ClearListView();
    // The rows in display order (load order until sorted).
    const QList<TReviewRow> &ReviewRows() const { return FRows; }
    // Whoever may change the rows makes the journal list stale.
    QList<TReviewRow> &ReviewRows()
    {
        journalChanged();
        return FRows;
    }
    // Double-click: the row's amount changes sign (in <-> out); the row is refilled.
    void NegateRow(int index);
    // The selection panel's "Check" / "Uncheck" on display positions.
    void SetRowsChecked(const QList<int> &rows, bool checked);
    // The selection panel's "Change + / -": each row's amount and its split
    // parts' amounts change sign; the rows are refilled.
    void ChangeSign(const QList<int> &rows);
    // Header click: a stable re-sort of the display order. Row #, dates and
    // amounts compare by value, other columns by their text; only display
    // order changes (the journal has its own order).
    void SortReviewRows(int column, Qt::SortOrder order);
    // The text of one cell in the view formats ("Show Dates:"), computed now.
    QString CellText(int row, int column) const;

    // The offset account of statement rows (a file without an entry or a
    // credit account column): what each row gets, and why. The review list
    // may set it; clearing it gives the row back to the rules.
    bool HasOffsetAccounts() const;
    TAccountAndType OffsetAccountOf(int row) const;
    TOffsetOrigin OffsetOriginOf(int row) const;
    void SetOffsetAccount(int row, const QString &name, const QString &type);
    // Every account an offset may name: the rules' accounts, the rows', the
    // chosen offset account and the two defaults; sorted, each once.
    QStringList KnownOffsetAccounts() const;
    // The type the rules or the choices give an account name, if any.
    QString KnownOffsetType(const QString &name) const;
    // A payee rule "pattern=account[:type]" goes first among the rules (one
    // for the same pattern is replaced) and every row not set by the user
    // follows the rules again.
    void AddOffsetRule(const QString &pattern, const QString &name, const QString &type);

    // Accounts and value grids.
    void UpdateAccountMapping();
    void AddAccountMapping(TParsedAccount *A);
    void MemorizeAccountMapping();
    void FillPayeeCategoryMapping();
    static void MappingCleanup(TMappingGrid &grid);
    TMappingGrid PayeeMapping, PayeeCategoryMapping, CategoryMapping;
    QStringList memorizedAccounts;
    QHash<QString, QString> memorizedAccountMapping;
    const QList<TParsedAccount *> &mappedAccounts() const { return FMappedAccounts; }

    // The statement account and offset chosen for this session; each choice
    // not made here is taken from the profile in use, unless these are all
    // the choices (the window, whose boxes show the profile's and give back
    // what the user left in them, cleared boxes included).
    TStatementChoices StatementChoices;
    bool StatementChoicesComplete = false;
    TStatementChoices EffectiveStatementChoices() const;

    // Conversion and issues. The journal list: the checked rows in journal
    // order or, with a statement account chosen, their two-line entries,
    // which stay valid until the next call or load. Built once and given
    // again until the rows, their marks or the choices change, so the checks
    // and the write of one conversion share one journal.
    QList<TParsedTransaction *> PrepareTransactionList() const;
    int CheckForIssues();
    // One Warning for each unticked row without a date: it is not booked.
    QStringList UndatedRowWarnings() const;
    // One Critical issue for each cell of a ticked row that could not be
    // read (an amount that is no amount, a date that is no date): returns
    // how many, and appends the first (at most limit, -1: all) to lines.
    qsizetype ReadFaultIssues(QStringList *lines, qsizetype limit = -1) const;
    // Unticks every row with such a cell and names each in a Warning: what
    // a forced conversion leaves out instead of booking it wrong. Returns
    // how many rows, and appends the first warnings as above.
    qsizetype LeaveOutUnreadableRows(QStringList *warnings, qsizetype limit = -1);
    // Convert may write: no ticked row holds a cell that could not be read,
    // and the journal has no Critical issue.
    bool IsReady() const;
    // The conversion history: its settings, and what it said of the rows.
    THistoryUse History;
    // One Warning for each row converted before, and one when the history
    // could not be used.
    QStringList HistoryWarnings() const;
    const QStringList &Issues() const { return FIssues; }
    // The same issues grouped for the Issues tab (only while lines are collected).
    const QList<TIssueGroup> &IssueGroups() const { return FIssueGroups; }
    int IssueCount() const { return FIssueCount; } // counted also when lines are not collected
    QString IssuesCaption() const;                 // "Issues (N)"

    // What the loads said about their sources (an unclosed quote).
    const QStringList &LoadWarnings() const { return FLoadWarnings; }
    const QStringList &SourceLines() const { return FSourceLines; }
    // The Table View of the last parse: its column names, and for each row
    // that was read the index of its line in SourceLines().
    const QStringList &SourceHeader() const { return FSourceHeader; }
    const QList<int> &SourceRowLines() const { return FSourceRowLines; }
    const TCSVConfig &conf() const { return FConf; }
    const QList<TParsedTransaction *> &transactions() const { return FTransactions; }
    const QStringList &LoadList() const { return FLoadList; }
    QString LastLabel;

private:
    struct TUndo;
    void applyParseOptions();
    bool chooseMapping(const QString &ProfileName, TLoadResult &result);
    void detectMapping();
    int parse(const QString &aLabel, QStringList &Lines);
    int parsePacked(const QString &aLabel, QStringList &Lines);
    void LoadCSVRow(int RowNumber, const QString &aLabel);
    void LoadCSVHeader(const QStringList &Header);
    void refreshAfterLoad();
    void warnUnreadText(const QStringList &lines, const QString &label);
    void replaceSourceLines(QStringList lines, qsizetype unclosedQuoteLine = 0, const QString &label = {});
    bool report(TLoadStage stage, int64_t done, int64_t total, const QString &text = QString());
    void beginUndo();
    void rollBack();
    // Runs load as one undoable step: a cancel, or keep() answering false,
    // rolls it back. Inside a guarded load it only runs load.
    TLoadResult guarded(const std::function<TLoadResult()> &load, const std::function<bool()> &keep = {});
    bool stopRequested();
    TLoadResult loadWorkbook(const QString &fileName);
    void releaseRows();
    void journalChanged() const { FJournalCurrent = false; }
    void dropJournal() const;

    QStringList FSourceHeader;
    QList<int> FSourceRowLines;
    std::unique_ptr<TUndo> FUndo; // what a cancel restores, kept during a load
    bool FStopped = false;

    QStringList FSourceLines;
    TCSVConfig FConf;
    QList<TParsedTransaction *> FTransactions; // load order, not owning
    QList<TReviewRow> FRows;                   // owning
    std::unique_ptr<TRowStore> FStore;         // PackRows
    QStringList FPackedUnreadText; // text columns no mapping reads, taken before a packed parse
    QStringList FLoadList;
    QStringList FIssues;
    QList<TIssueGroup> FIssueGroups;
    QStringList FSourceWarnings; // about the current source lines, kept for re-parses
    QString FSourceEncoding;     // why their code page was told by content, for --explain
    QStringList FLoadWarnings;   // about every source of the listed rows
    int FIssueCount = 0;
    QString FProfilesFolder;
    QStringList FProfileItems;
    int FProfileIndex = -1;
    QList<TParsedAccount *> FMappedAccounts;
    QSet<TParsedAccount *> FMappedAccountSet;
    mutable std::unique_ptr<TStatementJournal> FStatementJournal;
    mutable QList<TParsedTransaction *> FJournal; // the last journal list built
    mutable TStatementChoices FJournalChoices;    // the choices it was built with
    mutable bool FJournalCurrent = false;
    uint32_t lasttick = 0;
};

// A row without a date yet (its date cell holds no digit): a pending one.
bool IsUndatedRow(const TParsedTransaction &t);

// The reader LoadSourceFile chooses: by the extension, except that a
// workbook under a text file's name is read as the workbook it is.
enum class TSourceKind { None, Text, Workbook };
TSourceKind SourceKindOf(const QString &fileName);

// The name Convert proposes for the journal of the source in the file name
// box: its name with ".qbj", "file1.qbj" without a source, "-new" added when
// the source itself was a ".qbj" file.
QString ProposeOutputFileName(const QString &fileNameBox);
// A chosen output name with its extension forced to ".qbj".
QString ForceJournalExtension(const QString &fileName);
// The messages the loading pipeline shows.
extern const QString kNoTransactionsMessage;
extern const QString kNotReadyMessage;
