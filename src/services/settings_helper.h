#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TIniDocument;
class TIniFile;

// The settings store: a thin layer over one INI file. Scalar values live in
// section "main"; a list with key K keeps its count in "main" and its items in
// section "main_K". Every change goes to disk at once, every read goes to the
// file, and a write keeps every other entry as it stands. The file's text is
// UTF-8, or the regional code page when an older file was written in it (see
// TIniFile). Dates are stored as yyyy-MM-dd, whatever the locale. A store
// without a file is detached: reads give the default, writes do nothing.
//
// A write the disk refuses keeps the store's error, "Unable to write to <path>",
// and the write returns false; the caller decides how to report it.
class TStorage
{
public:
    TStorage();
    virtual ~TStorage();
    TStorage(const TStorage &) = delete;
    TStorage &operator=(const TStorage &) = delete;

    // An empty name detaches the store.
    void AssignFile(const QString &aFileName);
    QString FileName() const;
    QString StorageFolder() const; // ends with a separator

    QString ReadString(const QString &key, const QString &defaultValue) const;
    bool WriteString(const QString &key, const QString &value);
    int ReadInteger(const QString &key, int defaultValue) const;
    bool WriteInteger(const QString &key, int value);
    bool ReadBoolean(const QString &key, bool defaultValue) const;
    bool WriteBoolean(const QString &key, bool value);
    double ReadDate(const QString &key, double defaultValue) const;
    bool WriteDate(const QString &key, double value);
    double ReadFloat(const QString &key, double defaultValue) const;
    bool WriteFloat(const QString &key, double value);
    void ReadStringList(const QString &key, QStringList &value) const;
    bool WriteStringList(const QString &key, const QStringList &value);

    void DeleteValue(const QString &key); // never reports a failure
    bool ValueStored(const QString &key) const;
    // Writes reach the disk when made; false when the last one failed.
    bool Flush();
    void Reload();

    // The reason of the last failed write; empty after a successful one.
    QString LastError() const;

private:
    QString FIniFileName;
    std::unique_ptr<TIniFile> FIni;
    QString FLastError;

    bool commit(const TIniDocument &document);
};

TStorage &AppStorage();
TStorage &CompanyStorage();

// Works out the application and maker-wide INI files under the roaming
// application-data folder ($XDG_CONFIG_HOME, default ~/.config) and assigns
// them to AppStorage() and CompanyStorage().
void InitSettingsStorage(const QString &AppName);

// Detaches both stores (tests).
void ResetSettingsStorage();
