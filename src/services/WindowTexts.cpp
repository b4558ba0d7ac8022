/*
 * Holds the texts the windows show. A constant table maps integer keys to built-in English texts,
 * and a process-wide hash of replacements overrides them key by key. WindowText reads the
 * replacement first and falls back to the table. ReplaceWindowText and ResetWindowTexts change
 * only the replacements. BuiltInWindowText, HasWindowText and WindowTextKeys look only at the
 * table. WindowMessage runs the other way: it finds the key of an English text that arrives as
 * plain text, so that text can be shown in its replaced form.
 */
#include "services/WindowTexts.h"

#include <QHash>

#include <algorithm>

namespace {

// One table row. text points at a null-terminated UTF-16 literal with static storage, so the table
// needs no allocation and can be constexpr.
struct TBuiltInText
{
    // Lookups compare keys with == in table order. The table need not be sorted, since
    // WindowTextKeys sorts its own copy of the keys.
    int key;
    // Some texts carry %1 and %2 placeholders for QString::arg, and menu texts keep their "&"
    // shortcut marker. Both are part of the text that WindowMessage compares.
    const char16_t *text;
};

// The built-in English texts.
constexpr TBuiltInText kBuiltInTexts[] = {
    {txBrowse, u"Browse"},
    {txTransactionsTab, u"Transactions"},
    {txSourceTab, u"Source"},
    {txMenuFile, u"&File"},
    {txMenuLoad, u"&Load..."},
    {txMenuSave, u"&Save..."},
    {txMenuExit, u"E&xit"},
    {txMenuEdit, u"&Edit"},
    {txMenuLanguage, u"&Language"},
    {txMenuAddEditTranslation, u"&Add/Edit translation..."},
    {txMenuHelp, u"&Help"},
    {txMenuAbout, u"&About"},
    {txMenuOnlineHelp, u"&Online Help"},
    {txMenuCheckForUpdates, u"&Check For Updates..."},
    {txMenuSubmitTranslation, u"&Submit selected translation"},
    {txOpenDialogTitle, u"Select a file with transactions"},
    {txSaveDialogTitle, u"Save data to..."},
    {txCannotOpenFile, u"Cannot open the file. If you have it opened in Excel, please close it first."},
    {txAllFiles, u"All Files"},
    {txTableView, u"Table View"},
    {txRawView, u"Raw View"},
    {txClipboardUnparsed, u"Could not parse what is in clipboard"},
    {txClipboardEmpty, u"Clipboard appears to be empty. Please your data to clipboard first"},
    {txChangeSign, u"Change + / -"},
    {txReviewMapping, u"Review Mapping"},
    {txPaste, u"Paste"},
    {txFileNamePlaceholder, u"Type a file name here or browse and load..."},
    {txFieldSeparator, u"Field Separator"},
    {txSeparatorAuto, u"Auto Detect"},
    {txSeparatorComma, u"Comma (,)"},
    {txSeparatorSemicolon, u"Semicolon (;)"},
    {txSeparatorTab, u"Tab"},
    {txIssuesTab, u"Issues"},
    {txParseAsIs, u"Parse as is"},
    {txAutoProfileWord, u"auto"},
    {txInputDates, u"Input dates:"},
    {txYearIfMissing, u"Set year if missing:"},
    {txConvert, u"Convert"},
    {txOpenMappingFolder, u"Open &Mapping Folder"},
    {txHintAmountSign, u"Use Change +/- to reverse amount signs for whole file. Useful for credit card files with positive amounts for expenses"},
    {txHintAccountType, u"Account Type is important as the account type from your file is used to show you existing accounts"},
    {txHintAccountNumber, u"Account ID(#,number) is important for multiple accounts. Use different number for different accounts."},
    {txHintAccountName, u"Account Name on the QIF file must match the account name in the accounting software. Check the tutorial for all details."},
    {txHintBalance, u"Balance is not important as you are importing transactions, buy you can set it your software uses it."},
    {txHintBankID, u"Bank ID can be any number, unless you specifically want to set it."},
    {txHintBranchID, u"Branch ID is optional in most cases, and you can set it if needed by your accounting software."},
    {txHintCurrency, u"Currency should USD even for non-USD accounts for QB USA edition. For Canadian and UK editions, currency is not important."},
    {txHintCleared, u"To set imported transactions as cleared, use the \"Mark transactions as cleared\" checkbox."},
    {txHintQuickbooksDates, u"Quickbooks expects MM/DD/YYYY regardless of your systems settings, for other software the format can be changed."},
    {txHintQuickenDates, u"Quicken expects date format as MM/DD'YYYY, regardless of your system settings, and other software may expect your system date format."},
    {txHintDateFormat, u"Check with your accounting software for expected format, in many cases it has to be the system where you import data, expect for Quicken and Quickbooks."},
    {txHintDeterministicReference, u"Unless assigned from your file, references are generated to be unique to guarantee import. When files overlap, try to set the \"Generate the reference from date, amount, payee, check\"."},
    {txHintDetectCreditCard, u"Some credit card files have expenses as positive amounts. For some cases this can be detected and reversed. Use \"Change +/-\" to make expenses negative."},
    {txHintDuplicate, u"When payee or memo is missing, fill payee or memo from each other. This helps as different software may show only payee or memo during import."},
    {txHintEncoding, u"For non-lating characters, use Encoding to read or save the file in expected codepage."},
    {txHintFieldSeparator, u"CSV files separate fields with coma, semicolon or tab. If the converter does not detect it correctly, set it manually."},
    {txHintINTUBID, u"INTU.BID defines bank label shown during import. Keep default value if your bank is not listed."},
    {txHintLimitMemo, u"Some software does not import long memos, for example, Quicken limits memo to 63 characters."},
    {txHintNoBodyDetection, u"Some CSV files have additional info that is skipped. If actual transactions are skipped set \"Parse as is\" checkbox."},
    {txHintOpenAfter, u"Set \"Open After Save\" to open application handling converted files to start import right after the conversion."},
    {txHintTarget, u"Accounting software has different expectactions for the same format. Choose correct application before converting."},
    {txDefaultHint, u"Hover your mouse over things that are not clear. Visit Help page to see a brief introduction about how the process works"},
    {txCheck, u"Check"},
    {txUncheck, u"Uncheck"},
    {txShowDates, u"Show Dates:"},
    {txProfile, u"Mapping profile:"},
    {txInputEncoding, u"Encoding:"},
    {txSwitchPayeeMemo, u"Switch Payee and Memo"},
    {txIssuesIntro, u"Any messages below indicate if the file you are trying to convert needs to be adjusted to convert successfully."},
    {txHelpButton, u"Help"},
    {txCancel, u"Cancel"},
    {txNoTransactions, u"I could not find any transactions in this file. Please check the source tab."},
    {txNotReady, u"The file is not ready for conversion."},
    {txRowsRead, u"Rows read: %1 of %2"},
    {txLoadCancelled, u"Loading was cancelled; the window shows what it held before."},
    {txLoading, u"Loading..."},
    {txInputGroup, u"Input"},
    {txMappingGroup, u"Mapping"},
    {txMenuSelectAll, u"Select &All"},
    {txProfileUnreadable, u"The mapping profile \"%1\" could not be read (%2). The columns were detected instead."},
    {txProfileNotSaved, u"The mapping profile could not be saved: %1"},
    {txDropHint, u"Drop .csv, .txt or Excel files here to load them."},
    {txMapperCaption, u"CSV Mapper"},
    {txMapperSave, u"Save"},
    {txMapperProfilePlaceholder, u"Enter profile name here"},
    {txMapperDoNotUse, u"Do not use"},
    {txNoticeOk, u"Ok"},
    {txNoticeOpenGuide, u"Open guide"},
    {txRowCount, u"%1 rows, %2 checked"},
    {txJournalNotWritten, u"Could not write %1. Check that its folder exists and can be written to."},
    {txAboutVersion, u"Version %1"},
    {txNotReadyAdvice, u"Please check the issues tab, adjust the file and load it again."},
    {txNoticeImportant, u"IMPORTANT! Please read below."},
    {txNoticeConverting, u"When converting CSV or Excel files:"},
    {txNoticeCheckDates, u"Check dates - inside the converter dates are always YYYY-MMM-DD like %1, set expected date format if needed"},
    {txNoticeIssues, u"Look for any reported issues on the Issues tab and fix them. Use the %1 as example."},
    {txNoticeSampleFile, u"sample CSV file"},
    {txNoticeReviewMapping, u"Transactions tab shows data after parsing, click the Review Mapping button to reassign columns"},
    {txNoticeBeforeConverting, u"Before converting, make sure to set the following:"},
    {txNoticeBackup, u"Backup your Quickbooks company file before importing"},
    {txMapAccounts, u"Map Accounts:"},
    {txAccountNameLabel, u"Account Name:"},
    {txAccountTypeLabel, u"Account Type:"},
    {txStatementAccount, u"Statement account:"},
    {txStatementNumber, u"Number:"},
    {txStatementType, u"Type:"},
    {txOffsetAccount, u"Offset account:"},
    {txOffsetType, u"Offset type:"},
    {txNameType, u"Payee names:"},
    {txChoiceDefault, u"(default)"},
    {txNameTypeNone, u"None (memo only)"},
    {txOffsetDefault, u"Uncategorized Expense / Income"},
    {txConvertedBefore, u"Converted on %1 into %2"},
    {txEveryRowConverted, u"Every row of %1 was converted on %2 into %3."},
    {txHistoryUnavailable, u"The conversion history cannot be used (%1). This run works without history."},
    {txHistoryNotRecorded, u"The journal was written, but the conversion history could not record it (%1)."},
    {txMenuForgetConversions, u"&Forget conversions..."},
    {txMenuRememberConversions, u"&Remember conversions"},
    {txMenuHistoryJournalLines, u"Remember &journal lines too"},
    {txForgetCaption, u"Forget conversions"},
    {txForgetOf, u"Forget the conversions of:"},
    {txForgetAll, u"All accounts"},
    {txForgetJournalLines, u"Journal lines (no statement account)"},
    {txForgetButton, u"Forget"},
    {txConversionsForgotten, u"The conversions of %1 are forgotten: their rows will be booked again."},
    {txHistoryEmpty, u"No conversions are remembered yet."},
    {txForgetAccountItem, u"%1 (%2 conversions, %3 rows)"},
    {txAdviceStatementAccount, u"Type the account these rows belong to in \"Statement account:\", for example Checking: each row then becomes its own balanced entry."},
    {txAdviceStatementType, u"Choose the type of the statement account under \"Type:\": Bank for a bank account, CreditCard for a card."},
    {txAdvicePayeeNames, u"Choose under \"Payee names:\" what the payees are (Vendor, Customer, Employee, Other), or None to keep them in the memo."},
    {txAdviceAccountType, u"Choose the type of the account under \"Map Accounts:\"."},
    {txAdviceAccountColumn, u"These rows name no account: map the account column with \"Review Mapping\", or give the rows an account in the file."},
    {txAdviceNameTypeInFile, u"Give these payees a name type (Vendor, Customer, Employee, Other) in the file, or map its name type column with \"Review Mapping\"."},
    {txAdviceDateOrder, u"Check \"Input dates:\" (the order of day and month) and the dates of these rows."},
    {txAdviceOneDate, u"The lines of one entry need one date: correct the dates or the entry numbers of these rows in the file."},
    {txAdviceBalance, u"Check the amounts of these entries: their debits and credits must be equal."},
    {txAdviceUndated, u"Not booked. To book it, give the row a date in the file and load it again."},
    {txAdviceSeeRows, u"Click to select these rows in the list."},
    {txAdviceSeeSource, u"Check the file on the Source tab."},
    {txIssueRow, u"row %1"},
    {txIssueRows, u"rows %1"},
    {txIssueEntry, u"entry %1"},
    {txIssueEntries, u"entries %1"},
    {txIssueMore, u"and %1 more"},
    {txStatementAccountPrompt, u"Type the account this statement belongs to, for example Checking or Visa Card."},
    {txStatementAccountPlaceholder, u"for example Checking"},
    {txBookedTo, u"Booked to: %1"},
    {txBookedToNothing, u"Booked to: no statement account yet"},
    {txBookedToFileAccounts, u"Booked to: the accounts the file names"},
    {txConverted, u"Saved %1 (entries: %2, total: %3)."},
    {txOpenFolder, u"Open folder"},
    {txReplaceFile, u"%1 already exists. Do you want to replace it?"},
    {txYes, u"yes"},
    {txNo, u"no"},
    {txDateOrderMDY, u"M/D/Y"},
    {txDateOrderDMY, u"D/M/Y"},
    {txDateOrderYMD, u"Y/M/D"},
    {txShowDatesMDY, u"MM/DD/YYYY"},
    {txShowDatesDMY, u"DD/MM/YYYY"},
    {txShowDatesISO, u"YYYY-MM-DD"},
    {txShowDatesDotted, u"DD.MM.YYYY"},
    {txDefaultAccount, u"Default"},
    {txEncodingWestern, u"Western (ANSI)"},
    {txEncodingPolish, u"Polish"},
    {txEncodingHebrew, u"Hebrew"},
    {txEncodingJapanese, u"Japanese"},
    {txUsualColumns, u"Usual columns"},
    {txRulesTab, u"Rules"},
    {txRulesIntro, u"Statement rows get their offset account from the first rule that matches. A rule's text is looked for in the payee, then in the memo: write Text, Text*, *Text or *Text* (the text anywhere). A rule saves you choosing the account again in later statements. Rows no rule matches get the offset account chosen on the left, else Uncategorized Expense or Uncategorized Income."},
    {txPayeeRulesTitle, u"Payee or memo rules"},
    {txCategoryRulesTitle, u"Category rules (the category column of a file)"},
    {txRulePatternPayee, u"Payee or memo"},
    {txRulePatternCategory, u"Category"},
    {txRuleAccount, u"Offset account"},
    {txRuleType, u"Type"},
    {txRuleBySide, u"(by side)"},
    {txRuleAdd, u"Add"},
    {txRuleRemove, u"Remove"},
    {txRuleUp, u"Up"},
    {txRuleDown, u"Down"},
    {txOffsetByDefault, u"No rule matches this row: the default offset account"},
    {txOffsetByCategory, u"The category column of the file"},
    {txOffsetByPayeeRule, u"Rule %1 matches the payee: %2"},
    {txOffsetByMemoRule, u"Rule %1 matches the memo: %2"},
    {txOffsetByCategoryRule, u"Category rule %1 matches: %2"},
    {txOffsetByUser, u"Set in this list"},
    {txRuleOfferCaption, u"Save a rule"},
    {txRuleOfferText, u"Rows whose payee or memo contains this text get the offset account below, in this statement and in later ones:"},
    {txRuleOfferSave, u"Save rule"},
    {txRuleOfferNotNow, u"Not now"},
};

// The hash is a function-local static, so it is created on the first call and shared by every
// function below. It holds only keys with a non-empty replacement; when it is empty, every key
// shows its built-in English text.
QHash<int, QString> &replaced()
{
    static QHash<int, QString> texts;
    return texts;
}

// A linear scan in table order: the first row with the key wins, and a key not in the table gives
// nullptr. Callers turn nullptr into an empty QString or into false.
const char16_t *builtIn(int key)
{
    for (const TBuiltInText &t : kBuiltInTexts)
        if (t.key == key)
            return t.text;
    return nullptr;
}

} // namespace

// Resolves in three steps: the replacement if one is stored, else the built-in text, else an empty
// QString. For example, a key replaced with "Annuler" returns "Annuler"; after ResetWindowTexts
// the same key returns its table text, such as "Cancel".
QString WindowText(int key)
{
    // A single constFind serves as both the test and the value, avoiding a second hash lookup.
    // replaced() returns the same static hash on each call, so comparing with its cend is valid.
    const auto it = replaced().constFind(key);
    if (it != replaced().cend())
        return it.value();
    const char16_t *text = builtIn(key);
    // fromUtf16 reads up to the literal's terminating null, so no length is stored in the table.
    return text ? QString::fromUtf16(text) : QString();
}

// An empty value removes the replacement instead of storing it, which brings the built-in text
// back. A key can therefore never be made to show an empty string. A key not in the table is still
// stored, and WindowText returns it even though HasWindowText reports false for that key.
void ReplaceWindowText(int key, const QString &value)
{
    if (value.isEmpty())
        replaced().remove(key);
    else
        replaced().insert(key, value);
}

// Drops every replacement at once. Afterwards each key shows its built-in text until
// ReplaceWindowText is called for it again.
void ResetWindowTexts()
{
    replaced().clear();
}

// Ignores replacements entirely, so it returns the English table text even while a replacement is
// shown. A key outside the table gives an empty QString.
QString BuiltInWindowText(int key)
{
    const char16_t *text = builtIn(key);
    return text ? QString::fromUtf16(text) : QString();
}

// Maps a text back to its key by exact, case-sensitive comparison with the built-in texts, then
// shows that key through WindowText. For example, "Loading..." finds its row and returns that
// key's replacement, or "Loading..." again if none is stored. Only the unfilled pattern "Rows
// read: %1 of %2" matches; a filled text such as "Rows read: 3 of 10" matches no row.
QString WindowMessage(const QString &engineText)
{
    // QStringView takes its length from the literal's terminator. The first row in table order
    // with equal text decides the key.
    for (const TBuiltInText &t : kBuiltInTexts)
        if (engineText == QStringView(t.text))
            return WindowText(t.key);
    // A text with no matching row is returned unchanged, so callers always get something to show.
    return engineText;
}

// Looks only at the table. A key known only through ReplaceWindowText is not reported here.
bool HasWindowText(int key)
{
    return builtIn(key) != nullptr;
}

// Returns one key per table row, never the keys of replacements. A key listed twice in the table
// would appear twice.
QList<int> WindowTextKeys()
{
    QList<int> keys;
    for (const TBuiltInText &t : kBuiltInTexts)
        keys.append(t.key);
    // Sorting gives callers ascending key order, whatever order the table lists its rows in.
    std::sort(keys.begin(), keys.end());
    return keys;
}
