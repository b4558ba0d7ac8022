/*
 * Turns a list of parsed journal lines into one XML change-list document, handed line by line to
 * an IJournalLineSink. A collection pass gathers each account with its ancestors, each payee by
 * name type and each class with its parent, once each, with parents placed ahead of the items that
 * need them. writeHead then emits a list request for each of these, followed by the
 * parent-reference dependencies that those requests built up. write groups consecutive lines with
 * the same entry number and date into journal entries, and finish closes the last entry and the
 * document. Every line must be collected before writeHead, because the head and every later
 * reference read the collected lists; WriteJournalDocument makes two passes over one list to keep
 * that order.
 */
#include "journal/JournalDocument.h"

#include "journal/JournalWords.h"
#include "journal/NumberText.h"
#include "services/Clock.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Names that get a list request, by kind, without duplicates (upper case).
struct TNameList
{
    QStringList names;
    QSet<QString> keys;

    // Expects a name that is already upper case; adding the same name again does nothing, so the
    // first position is kept.
    void add(const QString &upperName)
    {
        if (!keys.contains(upperName)) {
            keys.insert(upperName);
            names.append(upperName);
        }
    }
};

// Accounts are told apart by name and number, both without regard to case;
// a pair, so that no name and number can join into another account's key.
using TAccountKey = std::pair<QString, QString>;

// Two accounts whose name and number differ only in case share a key and so get one request, e.g.
// ("Bank", "1200") and ("BANK", "1200").
TAccountKey accountKey(const TParsedAccount &account)
{
    return {account.AccountName().toUpper(), account.AccountID().toUpper()};
}

// What the collection pass finds: the accounts, names and classes that need
// list requests, in request order.
struct TJournalLists
{
    QList<const TParsedAccount *> accounts;
    QHash<TAccountKey, const TParsedAccount *> declaredAccounts; // key -> the account its request declares
    // Pointers already handled, whether declared or not; two separate objects with equal keys are
    // each visited, but only the first is declared.
    QSet<const TParsedAccount *> visitedAccounts;
    TNameList vendors, customers, employees, others;
    QStringList classes;
    // The duplicate test for classes, in the same upper case as the entries of classes.
    QSet<QString> classKeys;
    QHash<QString, QString> parentClassOf; // upper-case class -> parent class as written

    // The account whose request stands for this one: itself, or the first
    // account met with the same key.
    const TParsedAccount *declared(const TParsedAccount *account) const
    {
        // A null account stays null, and an account whose key was never collected maps to itself.
        return account ? declaredAccounts.value(accountKey(*account), account) : nullptr;
    }

    bool declaresName(const QString &upperName) const
    {
        // True when the payee was collected under any of the four name types; entityRef relies on
        // this to leave out names that no request declares.
        return vendors.keys.contains(upperName) || customers.keys.contains(upperName)
            || employees.keys.contains(upperName) || others.keys.contains(upperName);
    }
};

// Parents stand in front of every other account; parents met later stand
// further forward. Every ancestor of a declared account is declared too, so
// each ParentRef and dependency names a request of this document.
void collectAccount(TJournalLists &lists, const TParsedAccount *account)
{
    if (!account || lists.visitedAccounts.contains(account))
        return;
    lists.visitedAccounts.insert(account);
    // A second object with an already declared key adds nothing, not even its ancestors, because
    // the first account with that key stands for it.
    if (lists.declaredAccounts.contains(accountKey(*account)))
        return;
    lists.declaredAccounts.insert(accountKey(*account), account);
    lists.accounts.append(account);
    // Each ancestor goes to the front, so with [X] already listed, collecting A under B under C
    // gives [C, B, X, A]. The walk stops at the first ancestor that was already visited or whose
    // key is declared.
    for (const TParsedAccount *ancestor = account->ParentAccount(); ancestor; ancestor = ancestor->ParentAccount()) {
        if (lists.visitedAccounts.contains(ancestor))
            break;
        lists.visitedAccounts.insert(ancestor);
        if (lists.declaredAccounts.contains(accountKey(*ancestor)))
            break;
        lists.declaredAccounts.insert(accountKey(*ancestor), ancestor);
        lists.accounts.prepend(ancestor);
    }
}

void collectName(TJournalLists &lists, const TParsedTransaction &t)
{
    if (t.Payee().isEmpty())
        return;
    // After registering, the payee's type is read back through GetNameType and upper-cased for
    // comparison with the four name-type words; a type that matches none of them leaves the payee
    // out of every list.
    RegisterName(t.Payee(), t.NameType());
    const QString type = GetNameType(t.Payee(), QString()).toUpper();
    const QString upperName = t.Payee().toUpper();
    if (type == NameTypeVendor())
        lists.vendors.add(upperName);
    else if (type == NameTypeCustomer())
        lists.customers.add(upperName);
    else if (type == NameTypeEmployee())
        lists.employees.add(upperName);
    else if (type == NameTypeOther())
        lists.others.add(upperName);
}

void collectClass(TJournalLists &lists, const TParsedTransaction &t)
{
    if (t.RawClass().isEmpty())
        return;
    // A class joins the list once, in first-seen order; a parent that is not yet listed is put at
    // the front so its request comes before those of its children.
    const QString upperClass = t.RawClass().toUpper();
    if (!lists.classKeys.contains(upperClass)) {
        lists.classKeys.insert(upperClass);
        lists.classes.append(upperClass);
    }
    RegisterClassName(t.RawClass());
    if (t.ParentClass().isEmpty())
        return;
    const QString upperParent = t.ParentClass().toUpper();
    if (!lists.classKeys.contains(upperParent)) {
        lists.classKeys.insert(upperParent);
        lists.classes.prepend(upperParent);
    }
    RegisterClassName(t.ParentClass());
    // The parent is kept as written, not upper-cased, and a later line that names another parent
    // for the same class replaces it.
    lists.parentClassOf.insert(upperClass, t.ParentClass());
}

void collectLine(TJournalLists &lists, const TParsedTransaction &t)
{
    collectAccount(lists, t.Account());
    collectName(lists, t);
    collectClass(lists, t);
}

// The declared parent of a declared account (its key is always declared).
const TParsedAccount *parentOf(const TJournalLists &lists, const TParsedAccount &account)
{
    return lists.declared(account.ParentAccount());
}

// Up to three ancestors, the topmost first and the parent last.
QList<const TParsedAccount *> ancestorsOf(const TJournalLists &lists, const TParsedAccount &account)
{
    QList<const TParsedAccount *> ancestors;
    // For D under C under B under A, the loop meets C, B and A and prepends each, giving A, B, C;
    // it stops at three, so anything above A is never reached.
    for (const TParsedAccount *a = parentOf(lists, account); a && ancestors.size() < 3; a = parentOf(lists, *a))
        ancestors.prepend(a);
    return ancestors;
}

// The account's name preceded by those of its parent and grandparent.
QString accountFullName(const TJournalLists &lists, const TParsedAccount &account)
{
    QString fullName = account.AccountName();
    const TParsedAccount *a = parentOf(lists, account);
    // Fuel under Car under Expenses gives Expenses:Car:Fuel; a great-grandparent is never added.
    for (int level = 0; a && level < 2; ++level, a = parentOf(lists, *a))
        fullName = a->AccountName() + u':' + fullName;
    return fullName;
}

// The memo as far as the journal takes it, never half a character.
QString journalMemo(const QString &memo)
{
    if (memo.size() <= JournalMemoLimit)
        return memo;
    // If the cut would end on the first half of a surrogate pair, one more character is dropped:
    // with limit L and a high surrogate at index L-1, the result keeps L-1 characters.
    const bool splitsPair = memo.at(JournalMemoLimit - 1).isHighSurrogate();
    return memo.left(JournalMemoLimit - (splitsPair ? 1 : 0));
}

QString formatDate(double date)
{
    // The cast drops the fraction, so 45000.75 and 45000 give the same text; each part is
    // zero-padded to a fixed width.
    const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(date));
    return u"%1-%2-%3"_s.arg(day.year(), 4, 10, QLatin1Char('0')).arg(day.month(), 2, 10, QLatin1Char('0')).arg(day.day(), 2, 10, QLatin1Char('0'));
}

} // namespace

// Holds all state between the calls of TJournalWriter: the collected lists, the sink given to
// writeHead, the entry being written and the counter behind every identifier.
class TJournalWriter::TDocumentWriter
{
public:
    void collect(const TParsedTransaction &t) { collectLine(lists, t); }

    void writeHead(IJournalLineSink &to)
    {
        sink = &to;
        line({u"<SGJEChangeList>"});
        line({u"<AdditionalInfo>"});
        // Request numbers count up from this tick; nextTick later keeps every tick above the
        // highest number used so far.
        lastTick = Clock().TickCount();
        // Accounts, then classes, then the four name kinds; within accounts and classes, parents
        // come before children, in the order they were collected.
        writeAccountRequests();
        writeClassRequests();
        writeNameRequests(lists.vendors, &TDocumentWriter::writeVendor);
        writeNameRequests(lists.customers, &TDocumentWriter::writeCustomer);
        writeNameRequests(lists.employees, &TDocumentWriter::writeEmployee);
        writeNameRequests(lists.others, &TDocumentWriter::writeOtherName);
        // Must come last, since it writes the dependencies that the account and class requests
        // above have gathered.
        writeInfoEnd();
    }

    // Consecutive written lines with the same entry number and date form one
    // entry; lines without an amount neither open nor close one.
    void writeEntryLine(const TParsedTransaction &t)
    {
        // A zero-amount line is skipped before any comparison, so it cannot split an entry: lines
        // A, zero, A with one entry number and date stay in one entry.
        if (t.Amount() == 0)
            return;
        // previousEntry changes only when an entry opens, because within an entry it is the same;
        // the date is recorded from every written line.
        if (!hasPrevious || t.Entry() != previousEntry || t.Date() != previousDate) {
            if (hasPrevious)
                closeEntry();
            openEntry(t);
            previousEntry = t.Entry();
        }
        writeLine(t);
        hasPrevious = true;
        previousDate = t.Date();
    }

    void writeEnd()
    {
        // hasPrevious is reset so that a second call does not close the same entry again.
        if (hasPrevious)
            closeEntry();
        hasPrevious = false;
        line({u"</SGJEChangeList>"});
    }

private:
    void line(std::initializer_list<QStringView> parts) { sink->addLine(parts); }

    // List requests count on from the tick read at the start; entries and
    // lines take the clock's tick, but always one past the last value
    // used, so no identifier repeats within the document however fast it
    // is written.
    QString nextRequestId() { return QString::number(++lastTick); }
    TNumberText nextTick()
    {
        // If the clock has not moved past the last value, the result is that value plus one: with
        // a last value of 500, a clock at 498 gives 501 and a clock at 900 gives 900.
        lastTick = std::max<uint64_t>(Clock().TickCount(), lastTick + 1);
        return TNumberText::integer(int64_t(lastTick));
    }

    void writeAccountRequests()
    {
        // The position counts accounts from 0 in request order and is used only when an account
        // has no final number.
        for (qsizetype i = 0; i < lists.accounts.size(); ++i)
            writeAccount(*lists.accounts.at(i), i);
    }

    void writeAccount(const TParsedAccount &account, qsizetype position)
    {
        // The number and type chosen in the account mapping, as the checks read them.
        const QString number = account.FinalAccountID();
        // An account without a final number is numbered from its position: the fourth request
        // (position 3) gets 10003.
        const QString accountNumber = number.isEmpty() ? QString::number(position + 10000) : EscapeXmlText(number);
        line({u"<QBXML>"});
        line({u"<QBXMLMsgsRq onError=\"continueOnError\">"});
        line({u"<AccountAddRq requestID=\"", nextRequestId(), u"\">"});
        line({u"<AccountAdd>"});
        line({u"<AFXInfo>"});
        line({u"<ListID>", EscapeXmlText(account.ListID()), u"</ListID>"});
        line({u"<AccountNumber>", accountNumber, u"</AccountNumber>"});
        line({u"</AFXInfo>"});
        line({u"<Name>", EscapeXmlText(account.AccountName()), u"</Name>"});
        line({u"<IsActive>true</IsActive>"});
        // Only an account with a collected parent gets a ParentRef; the FullName is the parent's
        // own path of up to three names, and a dependency records the ancestors this request
        // relies on.
        if (const TParsedAccount *parent = parentOf(lists, account)) {
            line({u"<ParentRef>"});
            line({u"<ListID>", EscapeXmlText(parent->ListID()), u"</ListID><FullName>",
                  EscapeXmlText(accountFullName(lists, *parent)), u"</FullName>"});
            line({u"</ParentRef>"});
            addAccountDependency(account);
        }
        line({u"<AccountType>", NormalizeAccountType(account.FinalAccountRawType(), QString()), u"</AccountType>"});
        line({u"<AccountNumber>", accountNumber, u"</AccountNumber>"});
        line({u"</AccountAdd>"});
        line({u"</AccountAddRq>"});
        line({u"</QBXMLMsgsRq>"});
        line({u"</QBXML>"});
    }

    void addAccountDependency(const TParsedAccount &account)
    {
        // Names this request's ListID and then up to three ancestor ListIDs, topmost first, as
        // returned by ancestorsOf.
        dependencies += u"<ParentRefDependency><ListIDInRequest>"_s + EscapeXmlText(account.ListID())
            + u"</ListIDInRequest>"_s;
        for (const TParsedAccount *ancestor : ancestorsOf(lists, account))
            dependencies += u"<listIDDependency>"_s + EscapeXmlText(ancestor->ListID()) + u"</listIDDependency>"_s;
        dependencies += u"</ParentRefDependency>"_s;
    }

    void writeClassRequests()
    {
        for (const QString &className : std::as_const(lists.classes)) {
            // A class that FindClassName does not find gets no request; a class whose parent is
            // not found is written without a ParentRef.
            if (const TParsedName *record = FindClassName(className))
                writeClass(*record, lists.parentClassOf.value(className));
        }
    }

    void writeClass(const TParsedName &record, const QString &parentName)
    {
        const TParsedName *parent = parentName.isEmpty() ? nullptr : FindClassName(parentName);
        line({u"<QBXML>"});
        line({u"<QBXMLMsgsRq onError=\"continueOnError\">"});
        line({u"<ClassAddRq requestID=\"", nextRequestId(), u"\">"});
        line({u"<ClassAdd>"});
        line({u"<AFXInfo>"});
        line({u"<ListID>", EscapeXmlText(record.ListID()), u"</ListID>"});
        line({u"</AFXInfo>"});
        line({u"<Name>", EscapeXmlText(record.Name()), u"</Name>"});
        line({u"<IsActive>true</IsActive>"});
        // Only then is a dependency added, pairing this class's ListID with its parent's.
        if (parent) {
            line({u"<ParentRef><ListID>", EscapeXmlText(parent->ListID()), u"</ListID>"});
            line({u"<FullName>", EscapeXmlText(parent->Name()), u"</FullName></ParentRef>"});
            dependencies += u"<ParentRefDependency><ListIDInRequest>"_s + EscapeXmlText(record.ListID())
                + u"</ListIDInRequest><listIDDependency>"_s + EscapeXmlText(parent->ListID())
                + u"</listIDDependency></ParentRefDependency>"_s;
        }
        line({u"</ClassAdd>"});
        line({u"</ClassAddRq></QBXMLMsgsRq></QBXML>"});
    }

    // Writes the collected names of one kind in first-seen order through the member function
    // given; names that FindName cannot resolve are skipped.
    void writeNameRequests(const TNameList &names, void (TDocumentWriter::*writeOne)(const TParsedName &))
    {
        for (const QString &name : names.names) {
            if (const TParsedName *record = FindName(name))
                (this->*writeOne)(*record);
        }
    }

    void writeVendor(const TParsedName &record)
    {
        line({u"<QBXML>"});
        line({u"<QBXMLMsgsRq onError=\"continueOnError\">"});
        line({u"<VendorAddRq requestID=\"", nextRequestId(), u"\">"});
        line({u"<VendorAdd>"});
        line({u"<AFXInfo>"});
        line({u"<ListID>", EscapeXmlText(record.ListID()), u"</ListID>"});
        line({u"</AFXInfo>"});
        line({u"<Name>", EscapeXmlText(record.Name()), u"</Name>"});
        line({u"<IsVendorEligibleFor1099>false</IsVendorEligibleFor1099>"});
        line({u"</VendorAdd>"});
        line({u"</VendorAddRq></QBXMLMsgsRq></QBXML>"});
    }

    void writeCustomer(const TParsedName &record)
    {
        // Escaped once, since the same text fills both Name and CompanyName.
        const QString name = EscapeXmlText(record.Name());
        line({u"<QBXML>"});
        line({u"<QBXMLMsgsRq onError=\"continueOnError\">"});
        line({u"<CustomerAddRq requestID=\"", nextRequestId(), u"\">"});
        line({u"<CustomerAdd>"});
        line({u"<AFXInfo>"});
        line({u"<ListID>", EscapeXmlText(record.ListID()), u"</ListID>"});
        line({u"</AFXInfo>"});
        line({u"<Name>", name, u"</Name>"});
        line({u"<IsActive>true</IsActive>"});
        line({u"<CompanyName>", name, u"</CompanyName>"});
        line({u"</CustomerAdd>"});
        line({u"</CustomerAddRq>"});
        line({u"</QBXMLMsgsRq>"});
        line({u"</QBXML>"});
    }

    void writeEmployee(const TParsedName &record)
    {
        line({u"<QBXML>"});
        line({u"<QBXMLMsgsRq onError=\"continueOnError\">"});
        line({u"<EmployeeAddRq requestID=\"", nextRequestId(), u"\">"});
        line({u"<EmployeeAdd>"});
        line({u"<AFXInfo>"});
        line({u"<ListID>", EscapeXmlText(record.ListID()), u"</ListID>"});
        line({u"<Name>", EscapeXmlText(record.Name()), u"</Name>"});
        line({u"</AFXInfo>"});
        line({u"<FirstName>", EscapeXmlText(record.FirstName()), u"</FirstName>"});
        line({u"<LastName>", EscapeXmlText(record.LastName()), u"</LastName>"});
        line({u"</EmployeeAdd>"});
        line({u"</EmployeeAddRq>"});
        line({u"</QBXMLMsgsRq>"});
        line({u"</QBXML>"});
    }

    void writeOtherName(const TParsedName &record)
    {
        line({u"<QBXML>"});
        line({u"<QBXMLMsgsRq onError=\"continueOnError\">"});
        line({u"<OtherNameAddRq requestID=\"", nextRequestId(), u"\">"});
        line({u"<OtherNameAdd>"});
        line({u"<AFXInfo>"});
        line({u"<ListID>", EscapeXmlText(record.ListID()), u"</ListID>"});
        line({u"</AFXInfo>"});
        line({u"<Name>", EscapeXmlText(record.Name()), u"</Name>"});
        line({u"</OtherNameAdd>"});
        line({u"</OtherNameAddRq>"});
        line({u"</QBXMLMsgsRq>"});
        line({u"</QBXML>"});
    }

    void writeInfoEnd()
    {
        line({u"<ClientCanSelectGJE>true</ClientCanSelectGJE>"});
        // A new GUID for each writeHead, without braces and in upper case.
        line({u"<UUID>", Clock().NewGuid().toString(QUuid::WithoutBraces).toUpper(), u"</UUID>"});
        line({u"<CompanyName>Company1</CompanyName>"});
        line({u"</AdditionalInfo>"});
        // All dependencies go on one line; the tags are empty when no account or class has a
        // parent.
        line({u"<ParentRefDependencies>", dependencies, u"</ParentRefDependencies>"});
    }

    void openEntry(const TParsedTransaction &t)
    {
        // One tick serves as both the request ID and the TxnID suffix, e.g. entry J7 with tick
        // 1001 gives the TxnID J7-1001.
        const TNumberText tick = nextTick();
        const QString entry = EscapeXmlText(t.Entry());
        line({u"<QBXML><QBXMLMsgsRq onError=\"continueOnError\">"});
        line({u"<JournalEntryAddRq requestID=\"", tick.view(), u"\">"});
        line({u"<JournalEntryAdd><AFXInfo><TxnID>", entry, u"-", tick.view(), u"</TxnID></AFXInfo>"});
        line({u"<TxnDate>", entryDate(t.Date()), u"</TxnDate>"});
        // RefNumber is left out for lines without an entry number, which are grouped by date
        // alone.
        if (!t.Entry().isEmpty())
            line({u"<RefNumber>", entry, u"</RefNumber>"});
        line({u"<IsAdjustment>", (t.IsAdjustment() ? u"true" : u"false"), u"</IsAdjustment>"});
    }

    void closeEntry()
    {
        line({u"</JournalEntryAdd>"});
        line({u"</JournalEntryAddRq>"});
        line({u"</QBXMLMsgsRq>"});
        line({u"</QBXML>"});
    }

    void writeLine(const TParsedTransaction &t)
    {
        // The side follows the net amount, so an entry balances as written
        // exactly when the checks call it balanced.
        const bool debit = t.Amount() < 0;
        line({debit ? u"<JournalDebitLine>" : u"<JournalCreditLine>"});
        // TxnLineID pairs the source row with a fresh tick, e.g. row 12 and tick 1002 give
        // 12-1002.
        const TNumberText row = TNumberText::integer(t.Row());
        const TNumberText tick = nextTick();
        line({u"<AFXInfo><TxnLineID>", row.view(), u"-", tick.view(), u"</TxnLineID></AFXInfo>"});
        // The reference text is cached; a null account gives an empty ListID and an empty
        // FullName.
        line({accountRef(t.Account())});
        // The amount is written without its sign, which the tag carries instead: a negative amount
        // makes a debit line.
        line({u"<Amount>", TNumberText::amount(std::abs(t.Amount())).view(), u"</Amount>"});
        if (!t.Memo().isEmpty())
            line({u"<Memo>", EscapeXmlText(journalMemo(t.Memo())), u"</Memo>"});
        // A payee that no request declares gives an empty reference, so no line is written.
        if (const QString &entity = entityRef(t.Payee()); !entity.isEmpty())
            line({entity});
        if (!t.RawClass().isEmpty())
            line({classRef(t.RawClass())});
        line({debit ? u"</JournalDebitLine>" : u"</JournalCreditLine>"});
    }

    // Consecutive entries mostly share their day.
    const QString &entryDate(double date)
    {
        // The cache is keyed by the integer day, with the same truncation formatDate uses, so
        // every date within one day shares one text.
        const auto day = static_cast<qint64>(date);
        // An empty dateText marks the first call, because day 0 is itself a valid key.
        if (dateText.isEmpty() || day != dateDay) {
            dateDay = day;
            dateText = formatDate(date);
        }
        return dateText;
    }

    // The reference lines repeat for every line of an account, payee or
    // class, so each is built once.
    const QString &accountRef(const TParsedAccount *account)
    {
        // The cache is keyed by the line's own account pointer, but the text names the declared
        // account, so accounts with equal keys write the same reference.
        auto cached = accountRefs.find(account);
        if (cached == accountRefs.end()) {
            const TParsedAccount *declared = lists.declared(account);
            const QString listId = declared ? EscapeXmlText(declared->ListID()) : QString();
            const QString fullName = declared ? EscapeXmlText(accountFullName(lists, *declared)) : QString();
            cached = accountRefs.insert(account, u"<AccountRef><ListID>"_s + listId + u"</ListID><FullName>"_s
                                                     + fullName + u"</FullName></AccountRef>"_s);
        }
        return *cached;
    }

    // Empty for a name that no request declares (no payee, or a name type
    // outside the four kinds): its line then names no entity.
    const QString &entityRef(const QString &payee)
    {
        // Cached by the payee exactly as written, while the declared test itself ignores case.
        auto cached = entityRefs.find(payee);
        if (cached == entityRefs.end()) {
            QString ref;
            if (!payee.isEmpty() && lists.declaresName(payee.toUpper()))
                ref = u"<EntityRef><ListID>"_s + EscapeXmlText(GetNameListID(payee)) + u"</ListID><FullName>"_s
                    + EscapeXmlText(payee) + u"</FullName></EntityRef>"_s;
            cached = entityRefs.insert(payee, ref);
        }
        return *cached;
    }

    const QString &classRef(const QString &className)
    {
        auto cached = classRefs.find(className);
        // Unlike entityRef, there is no declared test here: each class named on a line gets a
        // reference built from GetClassListID and the name as written.
        if (cached == classRefs.end())
            cached = classRefs.insert(className, u"<ClassRef><ListID>"_s + EscapeXmlText(GetClassListID(className))
                                                     + u"</ListID><FullName>"_s + EscapeXmlText(className)
                                                     + u"</FullName></ClassRef>"_s);
        return *cached;
    }

    IJournalLineSink *sink = nullptr;
    TJournalLists lists;
    // The last written line's entry number and date, which the next line
    // compares with: values, as the line itself may be gone.
    bool hasPrevious = false;
    QString previousEntry;
    double previousDate = 0;
    uint64_t lastTick = 0; // the last tick value or request number written
    // Filled while the head is written and emitted once, by writeInfoEnd.
    QString dependencies;
    // The day whose formatted text dateText currently holds.
    qint64 dateDay = 0;
    QString dateText;
    QHash<const TParsedAccount *, QString> accountRefs;
    QHash<QString, QString> entityRefs;
    QHash<QString, QString> classRefs;
};

TJournalWriter::TJournalWriter() : FWriter(std::make_unique<TDocumentWriter>()) {}

TJournalWriter::~TJournalWriter() = default;

// Must be called for every line before writeHead; a line collected afterwards adds no list
// requests.
void TJournalWriter::collect(const TParsedTransaction &line)
{
    FWriter->collect(line);
}

void TJournalWriter::writeHead(IJournalLineSink &sink)
{
    FWriter->writeHead(sink);
}

// Lines must come in grouping order, because only neighbouring lines with an equal entry number
// and date share an entry.
void TJournalWriter::write(const TParsedTransaction &line)
{
    FWriter->writeEntryLine(line);
}

void TJournalWriter::finish()
{
    FWriter->writeEnd();
}

// Two passes over the same list: first collect everything, then write the head and each line, so
// that every reference names a request of this document.
void WriteJournalDocument(const TJournalList &transactions, IJournalLineSink &sink)
{
    TJournalWriter writer;
    for (const TParsedTransaction *t : transactions)
        writer.collect(*t);
    writer.writeHead(sink);
    for (const TParsedTransaction *t : transactions)
        writer.write(*t);
    writer.finish();
}
