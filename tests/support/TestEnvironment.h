#pragma once

#include <QString>
#include <gtest/gtest.h>

// Every test starts from US-like regional settings and a fixed clock, so no
// test depends on the machine's locale or another test's leftovers.
class TestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
};

// Installs the fixed defaults again; each fixture that changes process-wide
// state calls this in its TearDown (or uses ScopedDefaults).
void ResetProcessWideState();

struct ScopedDefaults
{
    ScopedDefaults() { ResetProcessWideState(); }
    ~ScopedDefaults() { ResetProcessWideState(); }
};

QString SharedPath(const QString &relative);  // a file under ../shared
QString FixturePath(const QString &relative); // a file under tests/fixtures
