#pragma once

#include <QDir>
#include <QString>

// The real exports beside the project (../shared) are not part of a clone.
// Tests that read them skip when the folder is missing or empty, naming the
// folder; with QUIRLON_REQUIRE_SHARED=1 (as CI sets it) that is a failure
// instead, so the data tests can never drop out there in silence.

inline QString SharedDataDir()
{
    return QDir::cleanPath(QStringLiteral(QUIRLON_SHARED_DIR));
}

// Empty when the shared folder is there; otherwise why the data tests skip.
inline QString MissingSharedData()
{
    const QDir dir(SharedDataDir());
    if (dir.exists() && !dir.isEmpty())
        return {};
    return QStringLiteral("shared data not found: %1 is missing or empty").arg(SharedDataDir());
}

inline bool SharedDataRequired()
{
    return qEnvironmentVariableIntValue("QUIRLON_REQUIRE_SHARED") == 1;
}

// GoogleTest: the first statement of a test that reads ../shared.
#define QUIRLON_REQUIRE_SHARED()                                                                                       \
    do {                                                                                                               \
        if (const QString why = MissingSharedData(); !why.isEmpty()) {                                                 \
            if (SharedDataRequired())                                                                                  \
                FAIL() << why.toStdString();                                                                           \
            GTEST_SKIP() << why.toStdString();                                                                         \
        }                                                                                                              \
    } while (0)

// GoogleTest: for a test whose shared part is an addition to its own cases;
// false (a failure when required) when the shared folder is missing.
#define QUIRLON_SHARED_AVAILABLE()                                                                                     \
    ([] {                                                                                                              \
        const QString why = MissingSharedData();                                                                       \
        if (why.isEmpty())                                                                                             \
            return true;                                                                                               \
        if (SharedDataRequired())                                                                                      \
            ADD_FAILURE() << why.toStdString();                                                                        \
        return false;                                                                                                  \
    }())

// Qt Test: the same, for a window test function that reads ../shared.
#define QUIRLON_REQUIRE_SHARED_QT()                                                                                    \
    do {                                                                                                               \
        if (const QString why = MissingSharedData(); !why.isEmpty()) {                                                 \
            if (SharedDataRequired())                                                                                  \
                QFAIL(qPrintable(why));                                                                                \
            QSKIP(qPrintable(why));                                                                                    \
        }                                                                                                              \
    } while (0)
