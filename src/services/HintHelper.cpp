#include "services/HintHelper.h"

#include "mapping/MatchHelper.h"
#include "services/WindowTexts.h"

namespace {

struct THintRow
{
    const char16_t *words; // keyword list as TMatchHelper reads it
    int textKey;           // 0: the lookup stops with an empty hint
    const char16_t *fixedText = nullptr; // texts the language files do not number
};

// Tried from top to bottom; the first row whose words occur in the name wins,
// so "Currency" stops the lookup before any later row can match.
constexpr THintRow kHintRows[] = {
    {u"\"AmountSign\"", txHintAmountSign},
    {u"\"AccountType\"", txHintAccountType},
    {u"\"AccountNumber\",\"Account#\"", txHintAccountNumber},
    {u"\"AccountName\"", txHintAccountName},
    {u"\"Balance\"", txHintBalance},
    {u"\"BankID\"", txHintBankID},
    {u"\"BranchID\"", txHintBranchID},
    {u"\"Currency\"", 0},
    {u"\"Cleared\"", txHintCleared},
    {u"\"DateFormat\"", txHintDateFormat},
    {u"\"DeterministicReference\"", txHintDeterministicReference},
    {u"\"DetectCreditCard\"", txHintDetectCreditCard},
    {u"\"Duplicate\"", txHintDuplicate},
    {u"\"Encoding\"", txHintEncoding},
    {u"\"FieldSeparator\"", txHintFieldSeparator},
    {u"\"INTUBID\"", txHintINTUBID},
    {u"\"LimitMemo\"", txHintLimitMemo},
    {u"\"NoBodyDetection\"", txHintNoBodyDetection},
    {u"\"OpenAfter\"", txHintOpenAfter},
    {u"\"PDFLIBRARY\"", 0, u"Try a different library if your PDF file is not parsed correctly by selected library."},
    {u"\"EMPTYNAME\"", 0,
     u"QBO/QFX/OFX files require name to be present for transactions. Quickbooks, Quicken and other software may "
     u"not import created file if name is not present. Leave unchecked unless you know it is what you want."},
    {u"\"CREDITCARDSWITCH\"", 0,
     u"Expenses must be negative and payments to the account must be positive. Your credit card file may have "
     u"expenses positive."},
    {u"\"Target\"", txHintTarget},
};

} // namespace

THintPackage THintHelper::GetHint(const QString &s, const QString &product)
{
    Q_UNUSED(product);
    THintPackage result;
    if (s.isEmpty())
        return result;
    for (const THintRow &row : kHintRows) {
        if (!TMatchHelper::Match(s, QString::fromUtf16(row.words), false, false))
            continue;
        if (row.textKey)
            result.Hint = WindowText(row.textKey);
        else if (row.fixedText)
            result.Hint = QString::fromUtf16(row.fixedText);
        break;
    }
    return result;
}
