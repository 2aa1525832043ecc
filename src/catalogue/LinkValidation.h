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

    // The editor's fields, so that a refusal can name the one to correct.
    enum class Field
    {
        None,
        Versiune,
        Denumire,
        CaleExe,
        CaleBd,
        NetDir
    };

    struct Problem
    {
        QString message; // empty when the link may be stored
        Field field = Field::None;
    };

    // The first check that fails, with the field it refuses. Empty fields come first, in their
    // fixed order, then the characters the list file cannot carry, then paths that the list
    // file's 8-bit encoding would change (a name may change, a path may not), then the length of
    // NETDIR.
    // Blanks are content.
    static Problem check(const Fields& fields);
    // The message of check(), or an empty text when the link may be stored.
    static QString firstProblem(const Fields& fields) { return check(fields).message; }
};
