#include "source/EncodingGuess.h"

#include "mapping/MatchHelper.h"
#include "mapping/StatementColumnMatches.h"
#include "services/CodePage.h"
#include "services/RegionalSettings.h"
#include "source/LineSplitter.h"

#include <QStringDecoder>

#include <unicode/ucsdet.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// ---- the sample --------------------------------------------------------------

// The lines a header may stand in, read whatever they hold.
constexpr qsizetype kHeadLines = 40;
// Enough text for the detector's statistics; the rest of a large file only
// repeats them.
constexpr qsizetype kSampleBytes = 256 * 1024;

bool hasHighByte(QByteArrayView line)
{
    return std::any_of(line.begin(), line.end(), [](char c) { return static_cast<uchar>(c) >= 0x80; });
}

struct TSample
{
    QByteArray Head;  // the first lines, where a header stands
    QByteArray Other; // the lines that hold a byte above ASCII, the only ones that tell code pages apart
};

// Both parts bounded: lines past the bound are not looked at.
TSample sampleOf(QByteArrayView bytes)
{
    TSample sample;
    qsizetype line = 0;
    for (qsizetype start = 0; start < bytes.size() && sample.Other.size() < kSampleBytes; ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArrayView text = bytes.sliced(start, end - start);
        if (line < kHeadLines)
            sample.Head.append(text.first(qMin(text.size(), kSampleBytes)));
        if (hasHighByte(text))
            sample.Other.append(text.first(qMin(text.size(), kSampleBytes - sample.Other.size())));
        start = end;
    }
    return sample;
}

// ---- what the detector may propose -------------------------------------------

// A guess below this confidence (of 100) is noise.
constexpr int kLeastConfidence = 20;

struct TDetectorName
{
    const char *Name;
    std::array<int, 2> CodePages; // tried in order, 0 ends; the first wins a tie
};

// The detector names ISO pages where text lacks the bytes only the Windows
// page of the same script uses; files from Windows programs are far more
// common, so both are read and the better one is taken.
const TDetectorName kDetectorNames[] = {
    {"ISO-8859-1", {1252, 0}},      {"windows-1252", {1252, 0}}, {"ISO-8859-2", {1250, 28592}},
    {"windows-1250", {1250, 0}},    {"ISO-8859-5", {28595, 0}},  {"windows-1251", {1251, 0}},
    {"KOI8-R", {20866, 0}},         {"ISO-8859-6", {1256, 28596}}, {"windows-1256", {1256, 0}},
    {"ISO-8859-7", {1253, 28597}},  {"windows-1253", {1253, 0}}, {"ISO-8859-8", {1255, 28598}},
    {"ISO-8859-8-I", {1255, 28598}}, {"windows-1255", {1255, 0}}, {"ISO-8859-9", {1254, 0}},
    {"windows-1254", {1254, 0}},    {"Shift_JIS", {932, 0}},     {"EUC-JP", {51932, 0}},
    {"GB18030", {54936, 0}},        {"Big5", {950, 0}},          {"EUC-KR", {949, 0}},
};

// Code pages of 8-bit European text: a detector's choice among these is a
// close call it often gets wrong, so the text itself must show the need.
bool isEuropeanPage(int codePage)
{
    static constexpr std::array pages = {1250, 1252, 1254, 1257, 28592};
    return std::find(pages.begin(), pages.end(), codePage) != pages.end();
}

struct TProposal
{
    std::vector<int> CodePages;
    QString Name;
};

TProposal detectorProposal(const QByteArray &sample)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(ucsdet_open(&status), &ucsdet_close);
    if (U_FAILURE(status))
        return {};
    ucsdet_setText(detector.get(), sample.constData(), int32_t(sample.size()), &status);
    int32_t count = 0;
    const UCharsetMatch **matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status))
        return {};
    for (int32_t i = 0; i < count; ++i) {
        const char *name = ucsdet_getName(matches[i], &status);
        const int confidence = ucsdet_getConfidence(matches[i], &status);
        if (U_FAILURE(status) || confidence < kLeastConfidence)
            return {};
        for (const TDetectorName &known : kDetectorNames)
            if (qstrcmp(known.Name, name) == 0) {
                std::vector<int> pages;
                for (const int page : known.CodePages)
                    if (page != 0)
                        pages.push_back(page);
                return {pages, QString::fromLatin1(name)};
            }
    }
    return {};
}

// ---- how well a reading reads --------------------------------------------------

struct TReading
{
    int CodePage = 0;
    bool Valid = false;
    int Keywords = 0; // column keywords on the best line near the top
    int Stray = 0;    // stray symbols inside words, and characters no text holds
};

bool isBroken(QChar c)
{
    const ushort u = c.unicode();
    return u == 0xFFFD || (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || (u >= 0x7F && u < 0xA0);
}

// "Wp³yw", "wychodz¹cy": a symbol or a superscript between two letters is a
// letter of another code page.
int strayCount(const QString &text)
{
    int stray = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isBroken(c))
            ++stray;
        else if (c.unicode() >= 0x80 && !c.isLetter() && !c.isMark() && !c.isSpace() && i > 0
                 && i + 1 < text.size() && text[i - 1].isLetter() && text[i + 1].isLetter())
            ++stray;
    }
    return stray;
}

int keywordCount(const QString &text)
{
    static constexpr char16_t separators[] = {u',', u';', u'\t', u'|'};
    const QStringList lines = text.split(u'\n');
    QStringList cells;
    int best = 0;
    for (qsizetype i = 0; i < lines.size() && i < kHeadLines; ++i)
        for (const char16_t separator : separators) {
            SplitDelimitedLine(lines[i], cells, QChar(separator));
            const int found = int(std::count_if(cells.begin(), cells.end(), [](const QString &cell) {
                return !cell.isEmpty() && TMatchHelper::Match(cell, HeaderRowMatches, false, false);
            }));
            best = std::max(best, found);
        }
    return best;
}

// The text of bytes in codePage; empty when a byte sequence is not one of
// its characters.
std::optional<QString> decodedStrictly(int codePage, const QByteArray &bytes)
{
    QStringDecoder decoder(CodecNameForCodePage(codePage).constData());
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

TReading readingIn(int codePage, const TSample &sample)
{
    const auto head = decodedStrictly(codePage, sample.Head);
    const auto other = decodedStrictly(codePage, sample.Other);
    if (!head || !other)
        return {codePage, false, 0, 0};
    return {codePage, true, keywordCount(*head), strayCount(*other)};
}

// Fewer stray characters first, then more keywords.
bool readsBetter(const TReading &a, const TReading &b)
{
    return a.Stray != b.Stray ? a.Stray < b.Stray : a.Keywords > b.Keywords;
}

bool replacesRegional(const TReading &guess, const TReading &regional)
{
    if (!guess.Valid)
        return false;
    if (!regional.Valid)
        return true;
    const bool noWorse = guess.Keywords >= regional.Keywords && guess.Stray <= regional.Stray;
    if (!isEuropeanPage(guess.CodePage) || !isEuropeanPage(regional.CodePage))
        return noWorse;
    return noWorse && (guess.Keywords > regional.Keywords || guess.Stray < regional.Stray);
}

QString whyText(const TProposal &proposal, const TReading &guess, const TReading &regional)
{
    return u"Encoding: code page "_s + QString::number(guess.CodePage) + u" (by content: the detector proposes "_s
           + proposal.Name + u"; "_s + QString::number(guess.Keywords) + u" column keywords and "_s
           + QString::number(guess.Stray) + u" stray characters against "_s + QString::number(regional.Keywords)
           + u" and "_s + QString::number(regional.Stray) + u" in the regional code page "_s
           + QString::number(regional.CodePage) + u')';
}

} // namespace

TCodePageGuess GuessCodePage(QByteArrayView bytes)
{
    const TSample sample = sampleOf(bytes);
    if (sample.Other.isEmpty())
        return {};
    const TProposal proposal = detectorProposal(sample.Other);
    const int regionalPage = RegionalSettings().AnsiCodePage;
    const auto &pages = proposal.CodePages;
    if (pages.empty() || std::find(pages.begin(), pages.end(), regionalPage) != pages.end())
        return {};
    TReading best;
    for (const int codePage : pages) {
        const TReading reading = readingIn(codePage, sample);
        if (reading.Valid && (!best.Valid || readsBetter(reading, best)))
            best = reading;
    }
    const TReading regional = readingIn(regionalPage, sample);
    if (!replacesRegional(best, regional))
        return {};
    return {best.CodePage, whyText(proposal, best, regional)};
}
