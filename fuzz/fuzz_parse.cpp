// The text pipeline on arbitrary bytes: decoding, quote joining, layout
// detection, then row parsing into transactions that are freed again.
#include "FuzzSupport.h"

#include "mapping/CSVConfig.h"
#include "mapping/CSVDetection.h"
#include "source/LineSplitter.h"
#include "source/TextFileReader.h"
#include "transactions/DateHelper.h"
#include "transactions/ParsedTransaction.h"
#include "transactions/TransactionParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResetFuzzState();
    TFuzzInput input(data, size);
    // Bit 0 switches body detection, and bits 1 and 2 pick the date order: options 0x04 gives
    // (0x04 >> 1) & 3 = 2, which is "d/m/y".
    const quint8 options = input.TakeByte();
    SetNoBodyDetection(options & 1);
    static const QStringList orders = {QString(), QStringLiteral("m/d/y"), QStringLiteral("d/m/y"),
                                       QStringLiteral("y/m/d")};
    TDateHelper::SetPreferredDateFormat(orders[(options >> 1) & 3]);
    TDateHelper::ConsiderDotAsSeparator(true);

    QStringList lines = DecodeTextLines(input.TakeRest(), TTextEncoding::Auto);
    // Quote joining runs before detection, so a record spread over several lines reaches detection
    // and parsing as one line.
    JoinQuotedLines(lines);
    DropLeadingBlankLines(lines);

    TCSVConfig conf;
    // Detection fills conf using the date format just set, and ParseTransactions then reads the
    // rows with that same conf.
    DetectCSVConfig(lines, TDateHelper::GetCurrentDateFormat(), conf);
    QStringList header;
    QList<TParsedTransaction *> transactions;
    ParseTransactions(lines, conf, &header, QStringLiteral("fuzz.csv"), {}, {}, &transactions);
    // The parsed transactions come back as raw pointers, and each one is deleted here so that
    // repeated runs keep memory flat.
    qDeleteAll(transactions);
    return 0;
}
