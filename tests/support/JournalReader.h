#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A .qbj document as an XML parser reads it back: the tests' and the
// fuzzer's view of the writer's output, independent of the writer's code.
struct TReadJournalLine
{
    bool debit = false;
    QString lineId; // TxnLineID
    QString accountListId, accountFullName;
    QString amount;
    QString memo;
    bool hasMemo = false;
    QString entityListId, entityFullName;
    bool hasEntity = false;
    QString classListId, classFullName;
    bool hasClass = false;
};

struct TReadJournalEntry
{
    QString requestId;
    QString txnId;
    QString date;
    QString refNumber;
    bool hasRefNumber = false;
    QString isAdjustment;
    QList<TReadJournalLine> lines;
};

// One list request (AccountAdd, ClassAdd, VendorAdd, CustomerAdd,
// EmployeeAdd, OtherNameAdd).
struct TReadListRequest
{
    QString kind;
    QString requestId;
    QString listId;
    QString name;
    QStringList accountNumbers; // both AccountNumber elements, in order
    QString accountType;
    QString parentListId, parentFullName;
    bool hasParent = false;
    QString companyName, firstName, lastName;
};

struct TReadJournal
{
    QString error; // empty when the document is well-formed
    QList<TReadListRequest> requests;
    QList<TReadJournalEntry> entries;
    QStringList dependencyListIds; // every ListID named in the dependencies

    const TReadListRequest *request(const QString &listId) const; // first request declaring it
};

TReadJournal ReadJournal(const QString &document);

// The whole cents of an Amount text ("12.34"); false when it is no such text.
bool AmountTextCents(const QString &text, qint64 &cents);
