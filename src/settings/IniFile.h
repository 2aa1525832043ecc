#pragma once

#include <QByteArray>
#include <QString>

// An INI file read and written the way the Windows profile functions do it:
// section and key names matched without regard to case, one entry changed in
// place, every other byte of the file kept as it was.
//
// Hand-written because no INI library at hand (QSettings included) keeps the
// rest of a file byte for byte: they rewrite, reorder or re-escape it.
class IniFile
{
public:
    explicit IniFile(const QString& path);

    const QString& fileName() const { return m_path; }

    // A missing file, section or key gives the default; a key present with an
    // empty value gives the empty string. Never fails.
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;

    // Creates the file, the section and the key when missing. Saved atomically;
    // a failure throws Error "Unable to write to <path>" and leaves the old file.
    void writeString(const QString& section, const QString& key, const QString& value);

    // The same rules on file contents, for tests and the fuzzer.
    static QString readString(const QByteArray& content, const QString& section, const QString& key,
                              const QString& defaultValue);
    static QByteArray writeString(const QByteArray& content, const QString& section,
                                  const QString& key, const QString& value);

private:
    QString m_path;
};
