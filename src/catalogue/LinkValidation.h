#pragma once

#include <QString>

// What the link editor's "Ok" refuses before anything reaches the catalogue. Kept apart from the
// window so every rule can be tried without one.
class LinkValidation
{
public:
    // The five texts of the editor, as typed or chosen.
    struct Fields
    {
        QString versiune;
        QString denumire;
        QString caleExe;
        QString caleBd;
        QString netDir;
    };

    // The engine's network folder setting holds this many bytes; a longer path would be cut and
    // the network control files would land in another folder.
    static constexpr qsizetype NetDirMaxLength = 127;

    // The message of the first check that fails, or an empty text when the link may be stored.
    // Empty fields come first, in their fixed order, then the characters the list file cannot
    // carry, then the length of NETDIR. Blanks are content.
    static QString firstProblem(const Fields& fields);
};
