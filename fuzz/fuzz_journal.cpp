// The journal writer on transactions whose texts and amounts come from the
// input. Oracle: the file is pure ASCII and parses as XML;
// every line gives back its entry number, memo, payee, class and account;
// every ListID it refers to is declared by a request of the same file;
// identifiers made from the tick counter strictly increase; and when the
// checks call the list ready, every entry balances as written.
#include "FuzzSupport.h"

#include "journal/JournalDocument.h"
#include "journal/JournalFileSink.h"
#include "journal/JournalWords.h"
#include "support/JournalReader.h"
#include "transactions/ParsedTransaction.h"

#include <QBuffer>
#include <QSet>

#include <cstdio>
#include <cstdlib>

namespace {

// The detail is shown with its UTF-16 code units, as invisible characters
// are the usual suspects.
[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "journal oracle: %s %s [%s]\n", what, qPrintable(detail),
                 QByteArray::fromRawData(reinterpret_cast<const char *>(detail.utf16()), detail.size() * 2)
                     .toHex(' ')
                     .constData());
    std::abort();
}

void require(bool condition, const char *what, const QString &detail = {})
{
    if (!condition)
        fail(what, detail);
}

// What an XML parser gives back for a text: the characters XML 1.0 allows.
QString xmlCharacters(const QString &text)
{
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept.append(text.mid(i, 2));
            ++i;
        } else if (c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)) {
            kept.append(QChar(c));
        }
    }
    return kept;
}

// Most amounts are near cents, ties and both-sided lines; some are raw
// doubles (huge, negative, not a number).
double takeAmount(TFuzzInput &input)
{
    static const double pool[] = {0, 0.125, 0.375, 0.005, 2.675, 1.115, 10, 3, 0.01, 1e9 + 0.125};
    const quint8 choice = input.TakeByte();
    if (choice < 200)
        return pool[choice % std::size(pool)] * (choice & 0x80 ? -1 : 1);
    if (choice < 240)
        return double(choice) * 0.0625;
    return input.TakeDouble();
}

// The memo as far as the journal takes it: its limit, less a character
// pair the limit would cut.
QString journalMemo(const QString &memo)
{
    if (memo.size() <= JournalMemoLimit)
        return memo;
    return memo.left(JournalMemoLimit - (memo.at(JournalMemoLimit - 1).isHighSurrogate() ? 1 : 0));
}

class TJournalFuzz
{
public:
    explicit TJournalFuzz(TFuzzInput &input) : input(input) {}

    void run()
    {
        const quint8 options = input.TakeByte();
        utf16 = options & 1;
        makeAccounts(options);
        makeTransactions(options & 8);
        SortJournalList(list);
        checkDocument();
    }

private:
    QString takeText() { return FuzzText(input.TakeUntilNul(), utf16); }

    // Unless the options say otherwise, an account without a name or number
    // gets one, so that many lists pass the checks and reach the balance
    // oracle.
    void makeAccounts(quint8 options)
    {
        static const char *types[] = {"Bank", "Expense", "credit card", "Checking", ""};
        const bool fillIn = !(options & 0x80);
        for (int i = 0; i < 4; ++i) {
            auto *account = new TParsedAccount(QStringLiteral("fuzz.csv"));
            const QString name = takeText();
            const QString number = takeText();
            account->SetAccountName(name.isEmpty() && fillIn ? QStringLiteral("Account %1").arg(i) : name);
            account->SetAccountID(number.isEmpty() && fillIn ? QString::number(1000 + i) : number);
            account->SetAccountRawType(QString::fromLatin1(types[input.TakeByte() % std::size(types)]));
            if (i > 0 && (options >> (3 + i)) & 1)
                account->SetParentAccount(accounts.at(i - 1));
            accounts.append(account);
        }
    }

    // A line's shape byte: 0 ends the list; bits 0-1 the account, bit 2 a
    // new entry (number and date), bit 3 the new entry's date, bit 4 an out
    // amount too, bit 5 a payee, bit 6 a memo, bit 7 a class. With
    // closing lines each entry gets a last line of the negated sum, as a
    // balanced export has, so rounding decides whether it balances.
    void makeTransactions(bool closingLines)
    {
        static const char *nameTypes[] = {"Vendor", "customer", "EMPLOYEE", "Other", "", "Partner"};
        QString entry;
        double date = 46000 + 13.0 / 24;
        double sum = 0;
        for (int row = 1; row <= 40; ++row) {
            const quint8 shape = input.TakeByte();
            if (shape == 0)
                break;
            if (shape & 4) {
                if (closingLines)
                    addLine(entry, date, -sum, 0);
                entry = takeText();
                date = 46000 + ((shape >> 3) & 1) + 13.0 / 24;
                sum = 0;
            }
            TParsedTransaction *t = addLine(entry, date, takeAmount(input), shape & 0x10 ? takeAmount(input) : 0);
            t->SwitchAccount(accounts.at(shape & 3));
            if (shape & 0x20) {
                t->SetPayee(takeText());
                t->SetNameType(QString::fromLatin1(nameTypes[input.TakeByte() % std::size(nameTypes)]));
            }
            if (shape & 0x40)
                t->SetMemo(takeText());
            if (shape & 0x80) {
                t->SetRawClass(takeText());
                t->SetParentClass(takeText());
            }
            sum += t->Amount();
        }
        if (closingLines)
            addLine(entry, date, -sum, 0);
    }

    TParsedTransaction *addLine(const QString &entry, double date, double in, double out)
    {
        auto *t = new TParsedTransaction(accounts.at(0));
        t->SetEntry(entry);
        t->SetDate(date);
        t->SetAmountIn(in);
        t->SetAmountOut(out);
        t->SetRow(int(list.size()) + 1);
        list.append(t);
        return t;
    }

    void checkDocument()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        TJournalFileSink sink(buffer);
        WriteJournalDocument(list, sink);
        require(sink.finish(), "write failed");
        const QByteArray &bytes = buffer.data();
        require(std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }), "not ASCII");
        read = ReadJournal(QString::fromLatin1(bytes));
        require(read.error.isEmpty(), "not well-formed:", read.error);
        checkLines();
        checkReferences();
        checkTicks();
        if (IsJournalReady(list, 9))
            checkBalance();
    }

    void checkLines()
    {
        QList<std::pair<const TReadJournalEntry *, const TReadJournalLine *>> written;
        for (const TReadJournalEntry &entry : read.entries) {
            for (const TReadJournalLine &line : entry.lines)
                written.append({&entry, &line});
        }
        qsizetype next = 0;
        for (const TParsedTransaction *t : std::as_const(list)) {
            if (t->Amount() == 0)
                continue;
            require(next < written.size(), "a line is missing");
            const auto [entry, line] = written.at(next++);
            require(line->debit == (t->Amount() < 0), "wrong side");
            require(entry->hasRefNumber == !t->Entry().isEmpty(), "RefNumber presence");
            require(entry->refNumber == xmlCharacters(t->Entry()), "entry number:", entry->refNumber);
            require(line->hasMemo == !t->Memo().isEmpty() && line->memo == xmlCharacters(journalMemo(t->Memo())),
                    "memo:", line->memo);
            require(line->hasClass == !t->RawClass().isEmpty() && line->classFullName == xmlCharacters(t->RawClass()),
                    "class:", line->classFullName);
            require(!line->hasEntity || line->entityFullName == xmlCharacters(t->Payee()), "payee:", line->entityFullName);
            checkAccount(*line, *t->Account());
        }
        require(next == written.size(), "a line too many");
    }

    // The declared account may be another one whose name and number differ
    // only in case.
    void checkAccount(const TReadJournalLine &line, const TParsedAccount &account)
    {
        const TReadListRequest *request = read.request(line.accountListId);
        require(request && request->kind == u"AccountAdd", "account reference:", line.accountListId);
        const QString name = xmlCharacters(account.AccountName()).toUpper();
        require(request->name.toUpper() == name, "account name:", request->name + u" | " + name);
        require(line.accountFullName.toUpper().endsWith(name), "account full name:", line.accountFullName);
        require(request->accountNumbers.size() == 2 && request->accountNumbers.at(0) == request->accountNumbers.at(1),
                "account numbers");
        if (!account.AccountID().isEmpty())
            require(request->accountNumbers.at(0).toUpper() == xmlCharacters(account.AccountID()).toUpper(),
                    "account number:", request->accountNumbers.at(0));
    }

    void checkReferences()
    {
        QSet<QString> declared;
        for (const TReadListRequest &request : std::as_const(read.requests))
            declared.insert(request.listId);
        QStringList references = read.dependencyListIds;
        for (const TReadListRequest &request : std::as_const(read.requests)) {
            if (request.hasParent)
                references.append(request.parentListId);
        }
        for (const TReadJournalEntry &entry : std::as_const(read.entries)) {
            for (const TReadJournalLine &line : entry.lines) {
                references.append(line.accountListId);
                if (line.hasEntity)
                    references.append(line.entityListId);
                if (line.hasClass)
                    references.append(line.classListId);
            }
        }
        for (const QString &reference : std::as_const(references))
            require(declared.contains(reference), "undeclared ListID:", reference);
    }

    void checkTicks()
    {
        qint64 last = -1;
        const auto next = [&](const QString &text) {
            bool ok = false;
            const qint64 value = text.mid(text.lastIndexOf(u'-') + 1).toLongLong(&ok);
            require(ok && value > last, "identifier does not increase:", text);
            last = value;
        };
        for (const TReadListRequest &request : std::as_const(read.requests))
            next(request.requestId);
        for (const TReadJournalEntry &entry : std::as_const(read.entries)) {
            next(entry.requestId);
            require(entry.txnId.endsWith(u'-' + entry.requestId), "TxnID tick:", entry.txnId);
            for (const TReadJournalLine &line : entry.lines)
                next(line.lineId);
        }
    }

    void checkBalance()
    {
        for (const TReadJournalEntry &entry : std::as_const(read.entries)) {
            qint64 balance = 0;
            for (const TReadJournalLine &line : entry.lines) {
                qint64 cents = 0;
                require(AmountTextCents(line.amount, cents), "ready with an amount that is no cents:", line.amount);
                balance += line.debit ? cents : -cents;
            }
            require(std::llabs(balance) <= 1, "ready but unbalanced as written:", entry.txnId);
        }
    }

    TFuzzInput &input;
    bool utf16 = false;
    QList<TParsedAccount *> accounts;
    TJournalList list;
    TReadJournal read;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResetFuzzState();
    ResetTransactionModel();
    TFuzzInput input(data, size);
    TJournalFuzz(input).run();
    ResetTransactionModel();
    return 0;
}
