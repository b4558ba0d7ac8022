#pragma once

#include "transactions/AmountHelper.h"
#include "transactions/DateHelper.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

struct TCSVConfig;
class TParsedTransaction;

// Whether a debit/credit indicator text (a word, a bilingual pair such as
// "借 Dr", or a bank code) marks money out.
bool IsDebitTypeText(const QString &typeText);
// Whether it names money in (only words, no codes).
bool IsCreditTypeText(const QString &typeText);

// The issue text (UnreadableAmount or UnreadableDate) for a cell of a
// column, the cell cut short when it is long.
QString UnreadableCellIssue(const QString &issueText, const QString &cell, const QString &column);

// One configured column of the mapping, resolved once against a header list.
struct TMappedColumn
{
    bool set = false; // the mapping names a column
    int index = -1;   // position of the first header name equal to it (case-insensitive)

    // The trimmed cell, empty when the column is not set or not found.
    QString cell(const QStringList &cells) const;
};

// Which line of a row to fill: the row as one line, or one side of a row
// that names a debit and a credit account.
enum class TRowSide { Whole, Debit, Credit };

// Fills transactions from the rows of one source. The columns of every
// mapped field are looked up once, so a row costs no header scans.
class TRowParser
{
public:
    TRowParser(const QStringList &header, const TCSVConfig &config, const QString &fileName);

    // True when the row is a transaction (touched, with a date, amount or
    // quantity, or an amount cell that cannot be read, which the row then
    // names). One side of a two-account row is a transaction only when it
    // has an account ("..." marks a side booked on other rows) and an amount
    // or such a cell.
    bool fill(const QStringList &cells, TParsedTransaction &t, TRowSide side = TRowSide::Whole) const;

    // Dates without a year fall on or before end (see TDateRunReader).
    void setPeriodEnd(const QDate &end) { FDates.setPeriodEnd(end); }

    // True when a money cell of the row is written with a decimal comma.
    bool writesDecimalComma(const QStringList &cells) const;

    // The lines each row books: the whole row, or its debit and credit side.
    QList<TRowSide> sides() const;
    // The mark after the row's signed amount, when no type column decided
    // its sign.
    TAmountMark signedAmountMark(const QStringList &cells, const TParsedTransaction &t) const;

private:
    void readMemoColumns(const TCSVConfig &config, const QStringList &header);
    bool isNoteLine(const QStringList &cells, const TParsedTransaction &t) const;
    void readDate(const QStringList &cells, TParsedTransaction &t) const;
    void readDebitCreditType(const QStringList &cells, TParsedTransaction &t) const;
    void readCheckAndReferences(const QStringList &cells, TParsedTransaction &t) const;
    bool readAmountCell(const TMappedColumn &column, const QStringList &cells, TParsedTransaction &t,
                        double &value) const;
    void readAmount(const QStringList &cells, TParsedTransaction &t) const;
    void readSideAmount(const QStringList &cells, TParsedTransaction &t, TRowSide side) const;
    bool sideBooks(const QStringList &cells, const TParsedTransaction &t, TRowSide side) const;
    void readMemo(const QStringList &cells, TParsedTransaction &t) const;
    void readClass(const QStringList &cells, TParsedTransaction &t) const;
    void readTexts(const QStringList &cells, TParsedTransaction &t) const;
    void readSecurity(const QStringList &cells, TParsedTransaction &t) const;
    void readNumbers(const QStringList &cells, TParsedTransaction &t) const;
    void readPayee(const QStringList &cells, TParsedTransaction &t) const;
    void readEntryAndFlags(const QStringList &cells, TParsedTransaction &t) const;
    void readAccount(const QStringList &cells, TParsedTransaction &t, TRowSide side) const;
    void readParentAccount(const QStringList &cells, TParsedTransaction &t) const;
    void readSplits(const QStringList &cells, TParsedTransaction &t) const;

    QString FFileName;
    QStringList FHeader;
    double FToday = 0; // the date of rows when no column holds one
    TMappedColumn FDate, FCheck, FAmount, FAmountIn, FAmountOut, FReference, FReference2;
    TMappedColumn FAccount, FAccountID, FAccountType, FAddress, FCategory, FTag, FClass, FIIFType;
    TMappedColumn FCleared, FReimbursed, FInvestmentAction, FSecurityName, FPrice, FQuantity;
    TMappedColumn FCommission, FAmountTransferred, FCurrency, FBankID, FColumnType, FBalance;
    TMappedColumn FName, FNameType, FEntry, FAdjustment, FBillable, FParentAccountName;
    TMappedColumn FParentAccountID, FParentAccountType, FParentClass, FInvItem, FTicker, FCreditAccount;
    bool FInOutSameColumn = false;
    bool FInOutDiffer = false;
    // The memo columns in column order, each with its continuation columns
    // ("Description2", "Description3", ... after "Description1").
    struct TMemoColumn
    {
        int index = -1;
        QList<int> continuations;
    };
    QList<TMemoColumn> FMemoColumns;
    bool FMemoSet = false; // the mapping names a memo column
    struct TSplitColumn
    {
        TMappedColumn column;
        QString name; // the configured column name, the split's category
    };
    std::array<TSplitColumn, 8> FSplits;
    mutable TDateRunReader FDates;
};
