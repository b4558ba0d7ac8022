/*
 * Declares the column and field-label texts as one struct of strings whose defaults are the
 * English labels, reached through a single shared instance. ColumnNames gives read access,
 * MutableColumnNames lets translation overwrite any text, and ResetColumnNames assigns a fresh
 * default object. All three reach the same object, so a reference taken from ColumnNames shows
 * later translations and resets without being fetched again. Adding a label means adding a member
 * here with its English default; a reset then restores it like the rest.
 */
#pragma once

#include <QString>
#include <array>

// The process-wide column-name texts of the transaction table and the column
// mapper's field labels. Built-in English texts; translation replaces them.
struct TColumnNames
{
    // Each member starts as its English text, which is exactly what ResetColumnNames brings back
    // after translation has written over it.
    QString RowNumber = QStringLiteral("Row #");
    QString AccountType = QStringLiteral("Account Type");
    QString AccountName = QStringLiteral("Account Name");
    QString AccountNumber = QStringLiteral("Account #");
    QString CreditAccount = QStringLiteral("Credit Account");
    QString ParentAccountName = QStringLiteral("Parent Acc. Name");
    QString ParentAccountNumber = QStringLiteral("Parent Acc. #");
    QString Date = QStringLiteral("Date");
    QString SettleDate = QStringLiteral("Settle Date");
    QString TradeDate = QStringLiteral("Trade Date");
    QString Initiated = QStringLiteral("Initiated");
    QString Name = QStringLiteral("Name (Payee/r)");
    QString NameType = QStringLiteral("Name Type");
    QString Memo = QStringLiteral("Memo");
    QString EntryNumber = QStringLiteral("Entry No.");
    QString IsAdjustment = QStringLiteral("Is adjustment?");
    QString Billable = QStringLiteral("Billable?");
    QString Debit = QStringLiteral("Debit");
    QString Credit = QStringLiteral("Credit");
    QString Amount = QStringLiteral("Amount");
    QString Withdrawal = QStringLiteral("Withdrawal");
    QString Deposit = QStringLiteral("Deposit");
    QString Balance = QStringLiteral("Balance");
    QString Currency = QStringLiteral("Currency");
    QString CheckNumber = QStringLiteral("Doc/Check #");
    QString UniqueTransactionID = QStringLiteral("Unique Trans. ID");
    QString Reference = QStringLiteral("Reference");
    // Written in capitals, unlike every other default text here; translation may replace it like
    // any other.
    QString DebitCredit = QStringLiteral("DEBIT/CREDIT");
    QString BankID = QStringLiteral("Bank ID");
    QString Cleared = QStringLiteral("Cleared");
    QString Address = QStringLiteral("Address");
    QString Category = QStringLiteral("Category");
    QString Tags = QStringLiteral("Tags");
    QString Class = QStringLiteral("Class");
    QString ParentClass = QStringLiteral("Parent Class");
    QString TransType = QStringLiteral("TransType");
    QString Reimburse = QStringLiteral("Reimburse");
    QString InvestmentAction = QStringLiteral("Investment Action");
    QString SecurityName = QStringLiteral("Security Name");
    QString Price = QStringLiteral("Price");
    QString Quantity = QStringLiteral("Quantity of Shares");
    QString Commission = QStringLiteral("Commission");
    QString Transferred = QStringLiteral("Transferred");
    QString InvItem = QStringLiteral("Inv.Item");
    QString Ticker = QStringLiteral("Ticker");
    QString Rate = QStringLiteral("Rate");
    QString OffsetAccount = QStringLiteral("Offset account");
    // One label per split column, eight in all; std::array gives no bounds check through
    // operator[], so any index used with it must stay from 0 to 7.
    std::array<QString, 8> Split = {
        QStringLiteral("Split 1"), QStringLiteral("Split 2"), QStringLiteral("Split 3"),
        QStringLiteral("Split 4"), QStringLiteral("Split 5"), QStringLiteral("Split 6"),
        QStringLiteral("Split 7"), QStringLiteral("Split 8")};
};

// Read-only view of the shared texts; it reflects every later write through MutableColumnNames and
// every ResetColumnNames.
const TColumnNames &ColumnNames();
// Translation writes the texts here.
TColumnNames &MutableColumnNames();
// Back to the built-in English texts (tests).
void ResetColumnNames();
