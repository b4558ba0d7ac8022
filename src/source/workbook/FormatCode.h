#pragma once

#include <QString>
#include <QVector>

#include <memory>

// A number format code cut into sections and tokens, the form in which
// TNumberFormat renders it. Parsed once per distinct code and cached.

enum class TFormatTokenKind {
    Literal,      // text shown as is (quoted text, escapes, padding as space)
    Digit,        // 0 # ?
    DecimalPoint, // .
    Percent,      // % (also shown)
    Exponent,     // E+ E- e+ e- as written
    FractionBar,  // / between digit placeholders
    General,      // the word General inside a section
    TextValue,    // @
    DatePart,     // y m d h s runs, [h] [m] [s]; text holds the lower-case code
    SubSecond,    // .0 .00 .000 after seconds; text holds the zeros
    AmPm,         // AM/PM or A/P as written
};

struct TFormatToken
{
    TFormatTokenKind kind;
    QString text;
    bool elapsed = false; // [h], [mm], [ss]
};

enum class TConditionOp { None, Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };

struct TFormatSection
{
    QVector<TFormatToken> tokens;
    TConditionOp conditionOp = TConditionOp::None;
    double conditionValue = 0;
    bool isDate = false;
    bool hasDigits = false;
    bool hasText = false;   // holds @
    bool grouping = false;  // thousands separator between digit placeholders
    int scaleCommas = 0;    // each trailing comma divides by 1000
    int percentCount = 0;
    bool hasExponent = false;
    bool hasFraction = false;
    bool hasAmPm = false;
    int subSecondDigits = 0;

    bool IsEmpty() const { return tokens.isEmpty(); }
    bool Accepts(double value) const;
};

struct TFormatCode
{
    QVector<TFormatSection> sections;

    static std::shared_ptr<const TFormatCode> Parse(const QString &code);
    // Parsed codes are kept: a workbook uses few formats for many cells.
    static std::shared_ptr<const TFormatCode> Cached(const QString &code);
};
