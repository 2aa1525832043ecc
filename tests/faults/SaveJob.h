#pragma once

#include "catalogue/VirtualTable.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One of the three files the launcher saves, with two known contents, A and B, to save in turn.
// The child that gets killed and the tests that judge what it left run the same code, so the
// tests know every whole file a save can leave behind.
class SaveJob
{
public:
    enum class Kind
    {
        List,   // Setup.dat, through the list-file writer
        Ini,    // config.ini, through the colour scheme setting
        Engine, // the engine's configuration, through the launch's engine calls
    };
    enum Variant
    {
        A,
        B
    };

    static std::optional<Kind> kindFromName(const QString& name);
    static QString kindName(Kind kind);

    // folder ends with "/", as the program folder does. size scales both contents: links of the
    // list, lines around the entry of the INI, extra aliases of the engine.
    SaveJob(Kind kind, QString folder, int size);
    ~SaveJob();

    Kind kind() const { return m_kind; }
    QString filePath() const;

    // Puts the file the saves start from in place: none for the list; an INI of 2 * size lines
    // with the colour scheme entry in the middle; an engine configuration with size extra
    // aliases.
    void seed() const;

    // Saves A or B; throws Error when the save fails. afterWrite runs after each completed write
    // of the file: once for the list and the INI, twice for the engine (the aliases, then NET
    // DIR), which leaves a whole file of its own in between.
    void save(Variant variant, const std::function<void()>& afterWrite = {}) const;

    // Only the engine's NET DIR change, which reports no failure of its own; true when the
    // routine ended without an error.
    bool setNetDir(Variant variant) const;

private:
    Kind m_kind;
    QString m_folder;
    int m_size;
    // The two catalogues, built once: sorting thousands of links costs more than writing them.
    std::unique_ptr<VirtualTable> m_tables[2];
};
