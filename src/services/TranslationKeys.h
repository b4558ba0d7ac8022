/*
 * Built-in tables of translatable texts: each section name comes with a list of numeric keys and
 * their English texts. TTranslationText pairs a key with its text, and TTranslationSection pairs a
 * section name with a span over one of the text arrays. kTranslatedSections lists three sections:
 * the main window, the update dialog and the translation editor. All of it is constexpr data held
 * in inline variables, so every translation unit that includes the header refers to the same
 * objects, and the tables are built at compile time. The credits keys belong to a section that
 * kTranslatedSections does not list.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Every text the windows read from the language files, by section and key,
// with its built-in English text. The built-in language files carry exactly
// these keys; a window's Translate looks its keys up here. "&" marks a menu
// accelerator. A file cannot carry leading or trailing blanks or a "[", so no
// text here has them.

struct TTranslationText
{
    // The entry's number within its section. uint16_t holds every key used here; the largest is
    // 32015.
    uint16_t Key;
    // A view of a string literal with static storage, so the text lives as long as the program. It
    // is already UTF-16, the encoding QString stores.
    std::u16string_view English;
};

// A section name together with the entries the windows read from that section of a language file.
struct TTranslationSection
{
    // One of the k...Section constants below.
    std::u16string_view Name;
    // A non-owning span over one of the constexpr arrays below. Those arrays have static storage,
    // so the span never outlives what it points at.
    std::span<const TTranslationText> Texts;
};

// Key 1 is the translator's name, key 2 a contact address; no window reads them.
inline constexpr std::u16string_view kCreditsSection = u"credits";
// These keys sit in a section that kTranslatedSections does not list, so walking that list never
// reaches them.
inline constexpr uint16_t kCreditsName = 1;
inline constexpr uint16_t kCreditsContact = 2;

// Each of these three names appears once in kTranslatedSections, paired with its text array.
inline constexpr std::u16string_view kMainWindowSection = u"TfmMain";
inline constexpr std::u16string_view kSelfUpdateSection = u"TfmSelfUpdate";
// The update dialog's keys lie in the 31000 range and the editor's in the 32000 range, apart from
// the main window's 10000 to 19999, so no key repeats across the three listed sections.
inline constexpr std::u16string_view kSelfTranslateSection = u"TfmSelfTranslate";

// Keys are unique within the array but not in ascending order. Entries are grouped by where the
// text appears, so 10029 follows 10436, and code that looks a key up cannot rely on order. Gaps in
// the numbering, such as 19018 or 19022, hold no text. Quotes inside a text are escaped in the
// literal and are part of the English text. A "%1" text expects QString::arg to supply as many
// arguments as it has placeholders; "%1 (%2 conversions, %3 rows)" needs three.
inline constexpr TTranslationText kMainWindowTexts[] = {
    // Buttons, tabs and boxes
    {10003, u"Browse"},
    {10015, u"Transactions"},
    {10016, u"Source"},
    {10100, u"Table View"},
    {10101, u"Raw View"},
    {10205, u"Change + / -"},
    {10207, u"Review Mapping"},
    {10208, u"Paste"},
    {10211, u"Type a file name here or browse and load..."},
    {10405, u"Field Separator"},
    {10406, u"Auto Detect"},
    {10407, u"Comma (,)"},
    {10408, u"Semicolon (;)"},
    {10409, u"Tab"},
    {10410, u"Issues"},
    {10419, u"Parse as is"},
    {10421, u"auto"},
    {10422, u"Input dates:"},
    {10423, u"Set year if missing:"},
    {10436, u"Convert"},
    // Menus: the bar (File, Edit, Language, Help), then each menu's commands
    {10029, u"&File"},
    {10033, u"&Edit"},
    {10036, u"&Language"},
    {10038, u"&Help"},
    {10030, u"&Load..."},
    {10031, u"&Save..."},
    {10437, u"Open &Mapping Folder"},
    {10032, u"E&xit"},
    {10037, u"&Add/Edit translation..."},
    {10048, u"&Submit selected translation"},
    {10040, u"&Online Help"},
    {10046, u"&Check For Updates..."},
    {10039, u"&About"},
    // Dialog titles and messages
    {10043, u"Select a file with transactions"},
    {10044, u"Save data to..."},
    {10066, u"All Files"},
    {10049, u"Cannot open the file. If you have it opened in Excel, please close it first."},
    {10203, u"Could not parse what is in clipboard"},
    {10204, u"Clipboard appears to be empty. Please your data to clipboard first"},
    // Column-name texts of the review list and the mapper's field labels, each
    // replacing the column-name text whose English it holds
    {10017, u"Row #"},
    {10018, u"Account Type"},
    {10019, u"Account Name"},
    {10020, u"Account #"},
    {10021, u"Date"},
    {10022, u"Name (Payee/r)"},
    {10023, u"Memo"},
    {10052, u"Parent Acc. Name"},
    {10053, u"Parent Acc. #"},
    {10062, u"Entry No."},
    {10064, u"Is adjustment?"},
    {10067, u"Billable?"},
    {10068, u"Debit"},
    {10069, u"Credit"},
    {10070, u"Amount"},
    {10071, u"Withdrawal"},
    {10072, u"Deposit"},
    {10073, u"Balance"},
    {10074, u"Currency"},
    {10075, u"Doc/Check #"},
    {10076, u"Reference"},
    {10077, u"Category"},
    {10078, u"Class"},
    {10079, u"Parent Class"},
    {10080, u"Name Type"},
    {10081, u"Tags"},
    {10082, u"Cleared"},
    {10424, u"Settle Date"},
    {10425, u"Trade Date"},
    {10426, u"Initiated"},
    {10427, u"Security Name"},
    {10428, u"Price"},
    {10429, u"Quantity of Shares"},
    {10430, u"Commission"},
    {10431, u"Rate"},
    // Hints
    {10439, u"Use Change +/- to reverse amount signs for whole file. Useful for credit card files with positive amounts for expenses"},
    {10440, u"Account Type is important as the account type from your file is used to show you existing accounts"},
    {10441, u"Account ID(#,number) is important for multiple accounts. Use different number for different accounts."},
    {10442, u"Account Name on the QIF file must match the account name in the accounting software. Check the tutorial for all details."},
    {10443, u"Balance is not important as you are importing transactions, buy you can set it your software uses it."},
    {10444, u"Bank ID can be any number, unless you specifically want to set it."},
    {10445, u"Branch ID is optional in most cases, and you can set it if needed by your accounting software."},
    {10446, u"Currency should USD even for non-USD accounts for QB USA edition. For Canadian and UK editions, currency is not important."},
    {10447, u"To set imported transactions as cleared, use the \"Mark transactions as cleared\" checkbox."},
    {10448, u"Quickbooks expects MM/DD/YYYY regardless of your systems settings, for other software the format can be changed."},
    {10449, u"Quicken expects date format as MM/DD'YYYY, regardless of your system settings, and other software may expect your system date format."},
    {10450, u"Check with your accounting software for expected format, in many cases it has to be the system where you import data, expect for Quicken and Quickbooks."},
    {10451, u"Unless assigned from your file, references are generated to be unique to guarantee import. When files overlap, try to set the \"Generate the reference from date, amount, payee, check\"."},
    {10452, u"Some credit card files have expenses as positive amounts. For some cases this can be detected and reversed. Use \"Change +/-\" to make expenses negative."},
    {10453, u"When payee or memo is missing, fill payee or memo from each other. This helps as different software may show only payee or memo during import."},
    {10454, u"For non-lating characters, use Encoding to read or save the file in expected codepage."},
    {10455, u"CSV files separate fields with coma, semicolon or tab. If the converter does not detect it correctly, set it manually."},
    {10456, u"INTU.BID defines bank label shown during import. Keep default value if your bank is not listed."},
    {10457, u"Some software does not import long memos, for example, Quicken limits memo to 63 characters."},
    {10458, u"Some CSV files have additional info that is skipped. If actual transactions are skipped set \"Parse as is\" checkbox."},
    {10459, u"Set \"Open After Save\" to open application handling converted files to start import right after the conversion."},
    {10460, u"Accounting software has different expectactions for the same format. Choose correct application before converting."},
    {10461, u"Hover your mouse over things that are not clear. Visit Help page to see a brief introduction about how the process works"},
    // This program's own texts, numbered after the ones above; texts with
    // %1, %2 are filled with QString::arg
    {19001, u"Check"},
    {19002, u"Uncheck"},
    {19003, u"Show Dates:"},
    {19004, u"Mapping profile:"},
    {19005, u"Encoding:"},
    {19006, u"Switch Payee and Memo"},
    {19007, u"Any messages below indicate if the file you are trying to convert needs to be adjusted to convert successfully."},
    {19008, u"Help"},
    {19009, u"Cancel"},
    {19010, u"I could not find any transactions in this file. Please check the source tab."},
    {19011, u"The file is not ready for conversion."},
    {19012, u"Rows read: %1 of %2"},
    {19013, u"Loading was cancelled; the window shows what it held before."},
    {19014, u"Loading..."},
    {19015, u"Input"},
    {19016, u"Mapping"},
    {19017, u"Select &All"},
    {19019, u"The mapping profile \"%1\" could not be read (%2). The columns were detected instead."},
    {19020, u"The mapping profile could not be saved: %1"},
    {19021, u"Drop .csv, .txt or Excel files here to load them."},
    {19024, u"CSV Mapper"},
    {19025, u"Save"},
    {19026, u"Enter profile name here"},
    {19027, u"Do not use"},
    {19028, u"Ok"},
    {19029, u"Open guide"},
    {19031, u"%1 rows, %2 checked"},
    {19033, u"Could not write %1. Check that its folder exists and can be written to."},
    {19034, u"Version %1"},
    {19035, u"Please check the issues tab, adjust the file and load it again."},
    // The first-run notice's advice, one line each; the list marks and line
    // breaks are the notice's own
    {19041, u"IMPORTANT! Please read below."},
    {19042, u"When converting CSV or Excel files:"},
    {19043, u"Check dates - inside the converter dates are always YYYY-MMM-DD like %1, set expected date format if needed"},
    {19044, u"Look for any reported issues on the Issues tab and fix them. Use the %1 as example."},
    {19045, u"sample CSV file"},
    {19046, u"Transactions tab shows data after parsing, click the Review Mapping button to reassign columns"},
    {19047, u"Before converting, make sure to set the following:"},
    {19048, u"Backup your Quickbooks company file before importing"},
    {19049, u"Credit Account"},
    // The statement account and the account boxes
    {19101, u"Map Accounts:"},
    {19102, u"Account Name:"},
    {19103, u"Account Type:"},
    {19104, u"Statement account:"},
    {19105, u"Number:"},
    {19106, u"Type:"},
    {19107, u"Offset account:"},
    {19108, u"Offset type:"},
    {19109, u"Payee names:"},
    {19110, u"(default)"},
    {19111, u"None (memo only)"},
    {19112, u"Uncategorized Expense / Income"},
    // The conversion history
    {19401, u"Converted on %1 into %2"},
    {19402, u"Every row of %1 was converted on %2 into %3."},
    {19403, u"The conversion history cannot be used (%1). This run works without history."},
    {19404, u"The journal was written, but the conversion history could not record it (%1)."},
    {19405, u"&Forget conversions..."},
    {19406, u"&Remember conversions"},
    {19407, u"Remember &journal lines too"},
    {19408, u"Forget conversions"},
    {19409, u"Forget the conversions of:"},
    {19410, u"All accounts"},
    {19411, u"Journal lines (no statement account)"},
    {19412, u"Forget"},
    {19413, u"The conversions of %1 are forgotten: their rows will be booked again."},
    {19414, u"No conversions are remembered yet."},
    {19415, u"%1 (%2 conversions, %3 rows)"},
    // Issues, the statement account, conversion and the translated choices
    {19300, u"Type the account these rows belong to in \"Statement account:\", for example Checking: each row then becomes its own balanced entry."},
    {19301, u"Choose the type of the statement account under \"Type:\": Bank for a bank account, CreditCard for a card."},
    {19302, u"Choose under \"Payee names:\" what the payees are (Vendor, Customer, Employee, Other), or None to keep them in the memo."},
    {19303, u"Choose the type of the account under \"Map Accounts:\"."},
    {19304, u"These rows name no account: map the account column with \"Review Mapping\", or give the rows an account in the file."},
    {19305, u"Give these payees a name type (Vendor, Customer, Employee, Other) in the file, or map its name type column with \"Review Mapping\"."},
    {19306, u"Check \"Input dates:\" (the order of day and month) and the dates of these rows."},
    {19307, u"The lines of one entry need one date: correct the dates or the entry numbers of these rows in the file."},
    {19308, u"Check the amounts of these entries: their debits and credits must be equal."},
    {19309, u"Not booked. To book it, give the row a date in the file and load it again."},
    {19310, u"Click to select these rows in the list."},
    {19311, u"Check the file on the Source tab."},
    {19312, u"row %1"},
    {19313, u"rows %1"},
    {19314, u"entry %1"},
    {19315, u"entries %1"},
    {19316, u"and %1 more"},
    {19320, u"Type the account this statement belongs to, for example Checking or Visa Card."},
    {19321, u"for example Checking"},
    {19322, u"Booked to: %1"},
    {19323, u"Booked to: no statement account yet"},
    {19324, u"Booked to: the accounts the file names"},
    {19330, u"Saved %1 (entries: %2, total: %3)."},
    {19331, u"Open folder"},
    {19333, u"%1 already exists. Do you want to replace it?"},
    {19340, u"yes"},
    {19341, u"no"},
    {19342, u"M/D/Y"},
    {19343, u"D/M/Y"},
    {19344, u"Y/M/D"},
    {19345, u"MM/DD/YYYY"},
    {19346, u"DD/MM/YYYY"},
    {19347, u"YYYY-MM-DD"},
    {19348, u"DD.MM.YYYY"},
    {19349, u"Default"},
    {19350, u"Western (ANSI)"},
    {19351, u"Polish"},
    {19352, u"Hebrew"},
    {19353, u"Japanese"},
    {19360, u"Usual columns"},
    // The offset account column and its rules
    {19501, u"Offset account"},
    {19502, u"Rules"},
    {19503, u"Statement rows get their offset account from the first rule that matches. A rule's text is looked for in the payee, then in the memo: write Text, Text*, *Text or *Text* (the text anywhere). A rule saves you choosing the account again in later statements. Rows no rule matches get the offset account chosen on the left, else Uncategorized Expense or Uncategorized Income."},
    {19504, u"Payee or memo rules"},
    {19505, u"Category rules (the category column of a file)"},
    {19506, u"Payee or memo"},
    {19507, u"Category"},
    {19508, u"Offset account"},
    {19509, u"Type"},
    {19510, u"(by side)"},
    {19511, u"Add"},
    {19512, u"Remove"},
    {19513, u"Up"},
    {19514, u"Down"},
    {19515, u"No rule matches this row: the default offset account"},
    {19516, u"The category column of the file"},
    {19517, u"Rule %1 matches the payee: %2"},
    {19518, u"Rule %1 matches the memo: %2"},
    {19519, u"Category rule %1 matches: %2"},
    {19520, u"Set in this list"},
    {19521, u"Save a rule"},
    {19522, u"Rows whose payee or memo contains this text get the offset account below, in this statement and in later ones:"},
    {19523, u"Save rule"},
    {19524, u"Not now"},
};

// The update dialog; 31002 is filled with the new version.
inline constexpr TTranslationText kSelfUpdateTexts[] = {
    {31001, u"Auto Update"},
    {31002, u"New version %s is available!"},
    {31003, u"Additional details:"},
    {31004, u"Update Now"},
    {31005, u"Later"},
    {31006, u"The application is up to date"},
    {31007, u"Updates are not available at this moment"},
    {31008, u"This copy was installed by the system's package manager. Update it there, for example with "
            u"\"sudo apt update; sudo apt upgrade\"."},
    {31009, u"The update information could not be fetched (%s). Please try again later."},
};

// The translation editor. 32004 ("Based on:"), 32006 (the save dialog's
// title) and 32015 (the question before edits are dropped) number texts that
// had no key. A line break and the server's answer follow 32012; the support
// address fills the placeholder of 32013.
inline constexpr TTranslationText kSelfTranslateTexts[] = {
    {32001, u"Translate yourself! (Thank you in advance!)"},
    {32002, u"Create New Translation"},
    {32003, u"Edit Existing Translation"},
    {32004, u"Based on:"},
    {32005, u"Translation:"},
    {32006, u"Save the language file"},
    {32007, u"Load"},
    {32008, u"Original"},
    {32009, u"Translation"},
    {32010, u"Save"},
    {32011, u"Could not save the language file. Please select another location"},
    {32012, u"Received response:"},
    {32013, u"Unable to send the file. Please send us the file by email (%s)"},
    {32014, u"Would you like to send the language file to us to be included on the official release?"},
    {32015, u"Discard the changes to this translation?"},
};

// Ties each section name to its text array. Each span takes its size from its array, so adding an
// entry to an array needs no change here. The update and editor arrays write their placeholders as
// %s, unlike the %1 form of the main window's own texts.
inline constexpr TTranslationSection kTranslatedSections[] = {
    {kMainWindowSection, kMainWindowTexts},
    {kSelfUpdateSection, kSelfUpdateTexts},
    {kSelfTranslateSection, kSelfTranslateTexts},
};
