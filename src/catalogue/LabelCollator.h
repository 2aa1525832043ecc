#pragma once

#include <QByteArray>
#include <QCollator>
#include <QCollatorSortKey>
#include <QString>

#include <algorithm>
#include <cstring>

// The sort key of one version label; keys from the same LabelCollator compare like the labels.
class LabelSortKey
{
public:
    // Negative, zero or positive as this label sorts before, with or after the other.
    int compare(const LabelSortKey& other) const
    {
#ifdef Q_OS_WIN
        const qsizetype common = std::min(m_bytes.size(), other.m_bytes.size());
        if (const int byBytes = std::memcmp(m_bytes.constData(), other.m_bytes.constData(),
                                            std::size_t(common)))
            return byBytes;
        return int(m_bytes.size() > other.m_bytes.size()) - int(m_bytes.size() < other.m_bytes.size());
#else
        return m_key.compare(other.m_key);
#endif
    }

private:
    friend class LabelCollator;
#ifdef Q_OS_WIN
    explicit LabelSortKey(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {}
    QByteArray m_bytes;
#else
    explicit LabelSortKey(QCollatorSortKey key)
        : m_key(std::move(key))
    {}
    QCollatorSortKey m_key;
#endif
};

// Compares version labels by a locale's collation, with case distinguished, digits compared as
// text ("10.1" before "8.5") and punctuation as ordinary characters ("a-c" before "ab").
class LabelCollator
{
public:
    // The collator gives the locale; its other settings are overridden.
    explicit LabelCollator(const QCollator& collator);

    LabelSortKey sortKey(const QString& label) const;

private:
#ifdef Q_OS_WIN
    // Windows' word sort passes over hyphens and apostrophes, and QCollator has no switch for
    // the string sort that counts them, so the keys come from LCMapStringEx directly.
    QString m_localeName; // empty for the user's own locale
#else
    QCollator m_collator;
#endif
};
