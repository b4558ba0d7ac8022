#pragma once

#include <QString>

class TStorage;

// The application object: the program's name, version and web addresses.
class TMyApp
{
public:
    virtual ~TMyApp() = default;

    TStorage *FAppStorage = nullptr;     // not owned
    TStorage *FCompanyStorage = nullptr; // not owned
    QString Name;
    QString Version;
    QString Language;
    QString ManualURL;
    QString VersionURL;
    QString DownloadURL;
    QString DownloadWebURL;
    QString InstallationReportURL; // where a first start is reported
    QString ProductURL; // the product's page, shown in the About dialog
    QString SetupFileName;
    QString UrlHome;      // the product page; the translation submission goes below it
    QString SupportEmail; // named when a submission fails
    QString AppPath; // folder of the executable, with a trailing separator

    QString Caption() const; // Name (Version)
    void InitStorage(TStorage &AppStorage, TStorage &CompanyStorage);
};

// Created on first use with AppPath filled and all other texts empty.
TMyApp &TheApp();

// Fills version, name, addresses and setup file name, and sets the
// message-box caption; the program calls it before any window exists.
void InitAppInfo();
