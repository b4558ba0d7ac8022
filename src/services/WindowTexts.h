#pragma once

#include <QString>

// Every caption and message the windows show, by key. The keys below 19000
// are the numbers of the main window's section of the language files; from
// 19000 on are texts of this program that the language files do not number
// yet. Windows ask WindowText(key) and never spell a text themselves, so a
// translator replaces texts here without touching window code.
enum TTextKey : int {
    txBrowse = 10003,
    txTransactionsTab = 10015,
    txSourceTab = 10016,
    txMenuFile = 10029,
    txMenuLoad = 10030,
    txMenuSave = 10031,
    txMenuExit = 10032,
    txMenuEdit = 10033,
    txMenuLanguage = 10036,
    txMenuAddEditTranslation = 10037,
    txMenuHelp = 10038,
    txMenuCheckForUpdates = 10046,
    txMenuSubmitTranslation = 10048,
    txOpenDialogTitle = 10043,
    txSaveDialogTitle = 10044,
    txCannotOpenFile = 10049,
    txAllFiles = 10066,
    txTableView = 10100,
    txRawView = 10101,
    txClipboardUnparsed = 10203,
    txClipboardEmpty = 10204,
    txChangeSign = 10205,
    txReviewMapping = 10207,
    txPaste = 10208,
    txFileNamePlaceholder = 10211,
    txFieldSeparator = 10405,
    txSeparatorAuto = 10406,
    txSeparatorComma = 10407,
    txSeparatorSemicolon = 10408,
    txSeparatorTab = 10409,
    txIssuesTab = 10410,
    txParseAsIs = 10419,
    txAutoProfileWord = 10421,
    txInputDates = 10422,
    txYearIfMissing = 10423,
    txConvert = 10436,
    txOpenMappingFolder = 10437,
    txHintAmountSign = 10439,
    txHintAccountType = 10440,
    txHintAccountNumber = 10441,
    txHintAccountName = 10442,
    txHintBalance = 10443,
    txHintBankID = 10444,
    txHintBranchID = 10445,
    txHintCurrency = 10446,
    txHintCleared = 10447,
    txHintQuickbooksDates = 10448,
    txHintQuickenDates = 10449,
    txHintDateFormat = 10450,
    txHintDeterministicReference = 10451,
    txHintDetectCreditCard = 10452,
    txHintDuplicate = 10453,
    txHintEncoding = 10454,
    txHintFieldSeparator = 10455,
    txHintINTUBID = 10456,
    txHintLimitMemo = 10457,
    txHintNoBodyDetection = 10458,
    txHintOpenAfter = 10459,
    txHintTarget = 10460,
    txDefaultHint = 10461,
    // This program's own texts.
    txCheck = 19001,
    txUncheck = 19002,
    txShowDates = 19003,
    txProfile = 19004,
    txInputEncoding = 19005,
    txSwitchPayeeMemo = 19006,
    txIssuesIntro = 19007,
    txHelpButton = 19008,
    txCancel = 19009,
    txNoTransactions = 19010,
    txNotReady = 19011,
    txRowsRead = 19012,
    txLoadCancelled = 19013,
    txLoading = 19014,
    txInputGroup = 19015,
    txMappingGroup = 19016,
    txMenuSelectAll = 19017,
    txProfileUnreadable = 19019,
    txProfileNotSaved = 19020,
    txDropHint = 19021,
    txMapperCaption = 19024,
    txMapperSave = 19025,
    txMapperProfilePlaceholder = 19026,
    txMapperDoNotUse = 19027,
    txNoticeOk = 19028,
    txNoticeOpenGuide = 19029,
    txRowCount = 19031,
    txJournalNotWritten = 19033,
    txMapAccounts = 19101,
    txAccountNameLabel = 19102,
    txAccountTypeLabel = 19103,
    txStatementAccount = 19104,
    txStatementNumber = 19105,
    txStatementType = 19106,
    txOffsetAccount = 19107,
    txOffsetType = 19108,
    txNameType = 19109,
    txChoiceDefault = 19110,
    txNameTypeNone = 19111,
    txOffsetDefault = 19112,
};

QString WindowText(int key);
// A translation replaces one text; an empty value restores the English one.
void ReplaceWindowText(int key, const QString &value);
// Every text back to its built-in English (tests).
void ResetWindowTexts();
// The English text of key, whatever a translation put in its place.
QString BuiltInWindowText(int key);
// The window's text for a message the engine wrote in English: the
// translation of that message when it is one of the table's, else itself.
QString WindowMessage(const QString &engineText);
// True when the table has a built-in text for key.
bool HasWindowText(int key);
