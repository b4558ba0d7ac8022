/*
 * Reads a .qbj document back with QXmlStreamReader into list requests, journal entries with their
 * debit and credit lines, and dependency ListIDs, and turns Amount texts into whole cents.
 * TJournalParser walks the token stream once. start() pushes each element's name on path and an
 * empty text on texts, character data goes to the innermost text, and end() hands the finished
 * text to the setter chosen by the inEntry, inRequest and inLine flags. Fields therefore land in
 * the most recently opened entry, line or request.
 */
#include "support/JournalReader.h"

#include <QXmlStreamReader>

namespace {

class TJournalParser
{
public:
    explicit TJournalParser(const QString &document) : xml(document) {}

    TReadJournal read()
    {
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement: start(); break;
            case QXmlStreamReader::Characters: texts.last() += xml.text(); break;
            case QXmlStreamReader::EndElement: end(); break;
            default: break;
            }
        }
        if (xml.hasError())
            journal.error = xml.errorString() + QStringLiteral(" at line ") + QString::number(xml.lineNumber());
        return journal;
    }

private:
    // The element enclosing the current one, read while the current name is still on path. It
    // tells apart the same field name under AccountRef, EntityRef, ClassRef or ParentRef.
    QString parentName() const { return path.size() >= 2 ? path.at(path.size() - 2) : QString(); }

    void start()
    {
        const QString name = xml.name().toString();
        // path and texts grow and shrink together, one slot per open element, so a child's
        // character data never mixes with its parent's.
        path.append(name);
        texts.append(QString());
        const QString requestId = xml.attributes().value(QStringLiteral("requestID")).toString();
        // Tested before the general AddRq suffix, which this name also matches.
        if (name == u"JournalEntryAddRq") {
            journal.entries.append(TReadJournalEntry());
            journal.entries.last().requestId = requestId;
            inEntry = true;
        } else if (name.endsWith(u"AddRq")) {
            journal.requests.append(TReadListRequest());
            // The kind drops the trailing "Rq", e.g. "VendorAddRq" gives "VendorAdd".
            journal.requests.last().kind = name.chopped(2);
            journal.requests.last().requestId = requestId;
            inRequest = true;
        } else if (name == u"JournalDebitLine" || name == u"JournalCreditLine") {
            journal.entries.last().lines.append(TReadJournalLine());
            journal.entries.last().lines.last().debit = name == u"JournalDebitLine";
            inLine = true;
        }
    }

    void end()
    {
        const QString name = path.last();
        const QString parent = parentName();
        const QString text = texts.takeLast();
        // Closing tags clear their flag first. inLine is tested before inEntry, so an Amount or
        // Memo inside a line goes to the line and not to the entry around it. A ListID outside
        // every entry and request counts as a dependency.
        if (name == u"JournalEntryAddRq")
            inEntry = false;
        else if (name.endsWith(u"AddRq"))
            inRequest = false;
        else if (name == u"JournalDebitLine" || name == u"JournalCreditLine")
            inLine = false;
        else if (inLine)
            lineField(journal.entries.last().lines.last(), name, parent, text);
        else if (inEntry)
            entryField(journal.entries.last(), name, text);
        else if (inRequest)
            requestField(journal.requests.last(), name, parent, text);
        else if (name == u"ListIDInRequest" || name == u"listIDDependency")
            journal.dependencyListIds.append(text);
        path.removeLast();
    }

    // A ListID or FullName is told apart by its parent reference, e.g. ListID under ClassRef sets
    // classListId. The has flags record that the element appeared even when its text is empty.
    static void lineField(TReadJournalLine &line, const QString &name, const QString &parent, const QString &text)
    {
        if (name == u"TxnLineID") {
            line.lineId = text;
        } else if (name == u"Amount") {
            line.amount = text;
        } else if (name == u"Memo") {
            line.memo = text;
            line.hasMemo = true;
        } else if (parent == u"AccountRef") {
            (name == u"ListID" ? line.accountListId : line.accountFullName) = text;
        } else if (parent == u"EntityRef") {
            (name == u"ListID" ? line.entityListId : line.entityFullName) = text;
            line.hasEntity = true;
        } else if (parent == u"ClassRef") {
            (name == u"ListID" ? line.classListId : line.classFullName) = text;
            line.hasClass = true;
        }
    }

    static void entryField(TReadJournalEntry &entry, const QString &name, const QString &text)
    {
        if (name == u"TxnID") {
            entry.txnId = text;
        } else if (name == u"TxnDate") {
            entry.date = text;
        } else if (name == u"RefNumber") {
            entry.refNumber = text;
            entry.hasRefNumber = true;
        } else if (name == u"IsAdjustment") {
            entry.isAdjustment = text;
        }
    }

    static void requestField(TReadListRequest &request, const QString &name, const QString &parent,
                             const QString &text)
    {
        // ParentRef is tested first, so its ListID does not overwrite the request's own listId.
        // AccountNumber is appended, keeping each occurrence in order.
        if (parent == u"ParentRef") {
            (name == u"ListID" ? request.parentListId : request.parentFullName) = text;
            request.hasParent = true;
        } else if (name == u"ListID") {
            request.listId = text;
        } else if (name == u"Name") {
            request.name = text;
        } else if (name == u"AccountNumber") {
            request.accountNumbers.append(text);
        } else if (name == u"AccountType") {
            request.accountType = text;
        } else if (name == u"CompanyName") {
            request.companyName = text;
        } else if (name == u"FirstName") {
            request.firstName = text;
        } else if (name == u"LastName") {
            request.lastName = text;
        }
    }

    QXmlStreamReader xml;
    TReadJournal journal;
    QStringList path;
    QStringList texts;
    bool inEntry = false;
    bool inRequest = false;
    bool inLine = false;
};

} // namespace

// A linear search that returns the first match or nullptr. The pointer points into requests, so it
// is valid only while that list is unchanged.
const TReadListRequest *TReadJournal::request(const QString &listId) const
{
    for (const TReadListRequest &r : requests) {
        if (r.listId == listId)
            return &r;
    }
    return nullptr;
}

TReadJournal ReadJournal(const QString &document)
{
    return TJournalParser(document).read();
}

bool AmountTextCents(const QString &text, qint64 &cents)
{
    cents = 0;
    // Only digits with a point exactly three characters from the end and 1 to 16 digits before it
    // are accepted, so the whole part times 100 fits in qint64. A sign, a single decimal or any
    // other character is refused, with cents left at 0.
    const qsizetype dot = text.size() - 3;
    if (dot < 1 || dot > 16 || text.at(dot) != u'.')
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i != dot && (text.at(i) < u'0' || text.at(i) > u'9'))
            return false;
    }
    // E.g. "12.34" has its dot at 2 and gives 12 * 100 + 34 = 1234.
    cents = text.left(dot).toLongLong() * 100 + text.mid(dot + 1).toLongLong();
    return true;
}
