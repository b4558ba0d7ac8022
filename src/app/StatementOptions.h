#pragma once

#include <QString>

class QCommandLineParser;
struct TStatementChoices;

// The command-line options that name a statement's account and offset:
// --account, --account-number, --account-type, --offset-account NAME[:TYPE]
// and --name-type.
void AddStatementOptions(QCommandLineParser &parser);
// Puts the options given into choices; false with the reason in error when a
// type is not one the journal knows.
bool ApplyStatementOptions(const QCommandLineParser &parser, TStatementChoices &choices, QString &error);
