#pragma once

#include <QString>

// A help text for the control under the mouse, and the address of a help
// page for it (none of the hints has one yet).
struct THintPackage
{
    QString Hint;
    QString ButtonURL;
};

// Turns a control's name into its explanatory text: the first row of the
// hint table whose words occur in the name gives the text.
class THintHelper
{
public:
    // product (the application name) does not change the result.
    static THintPackage GetHint(const QString &s, const QString &product);
};
