#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// Message-box flags and results, numbered as on the desktop platform.
constexpr uint16_t MB_OK = 0;
constexpr uint16_t MB_YESNO = 4;
constexpr uint16_t MB_ICONERROR = 16;
constexpr uint16_t MB_ICONQUESTION = 32;
constexpr uint16_t MB_ICONINFORMATION = 64;
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows one message box and returns the button pressed. The engine has no
// windows: the program installs the handler (the window layer a real box, the
// command line one that prints and answers at once).
using TMessageBoxHandler =
    std::function<int(const QString &text, uint16_t flags, const QString &caption)>;

// Installs handler; an empty one restores the default, which prints to
// standard error and answers OK, or No when asked Yes/No.
void SetMessageBoxHandler(TMessageBoxHandler handler);
void SetMessageCaption(const QString &caption);
QString MessageCaption();
int ShowMessageBox(const QString &text, uint16_t flags = MB_OK, const QString &caption = QString());
bool AskYesNo(const QString &text);
// Default handler and empty caption again (tests).
void ResetMessageBoxes();

// The version text of fileName (empty: this program) followed by "-" and the
// tag from "origin.txt" beside it when there is one.
QString GetAppVersion(const QString &fileName = QString());
// version + "-" + tag when folder holds an "origin.txt" with a tag.
QString AppendOriginTag(const QString &version, const QString &folder);

// The maker's notice line of the About dialog: the year part is FirstYear
// alone in that year itself (or before it), else the range "FirstYear–this year".
QString CopyrightNotice(int FirstYear);
// What the About dialog's link opens: the product page with the tags that
// tell the web site which program and version the visit came from.
QString AboutLinkURL(const QString &ProductURL, const QString &ProductName, const QString &ProductVersion);

// Opens a file, folder or web address with the desktop's default program.
void ShellOpen(const QString &target);

// Shell folder numbers in use.
constexpr int CSIDL_PERSONAL = 5;  // Documents
constexpr int CSIDL_APPDATA = 26;  // roaming application data
constexpr int CSIDL_PROFILE = 40;  // the user's home

// Without a trailing separator; empty when the folder is unknown.
QString GetSpecialFolder(int csidl);
// The folders below end with a separator.
QString GetDocumentsFolder();
QString GetDownloadsFolder();
QString GetTempFolder();
// Base (empty: Documents) + Name + separator, created with missing parents.
QString GetDataFolder(const QString &Name, const QString &Base = QString());
