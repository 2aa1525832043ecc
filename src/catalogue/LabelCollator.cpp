#include "LabelCollator.h"

#include <QLocale>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

LabelCollator::LabelCollator(const QCollator& collator)
{
#ifdef Q_OS_WIN
    if (collator.locale() != QLocale::system())
        m_localeName = collator.locale().bcp47Name();
#else
    m_collator = collator;
    m_collator.setCaseSensitivity(Qt::CaseSensitive);
    m_collator.setIgnorePunctuation(false);
    m_collator.setNumericMode(false);
#endif
}

LabelSortKey LabelCollator::sortKey(const QString& label) const
{
#ifdef Q_OS_WIN
    // Without NORM_IGNORECASE the key tells case apart; without SORT_DIGITSASNUMBERS digits are
    // text; SORT_STRINGSORT makes hyphens and apostrophes count like other punctuation.
    const DWORD flags = LCMAP_SORTKEY | SORT_STRINGSORT;
    const wchar_t* locale = m_localeName.isEmpty()
                                ? LOCALE_NAME_USER_DEFAULT
                                : reinterpret_cast<const wchar_t*>(m_localeName.utf16());
    const auto* source = reinterpret_cast<const wchar_t*>(label.utf16());
    const int sourceSize = int(label.size());
    QByteArray key;
    if (sourceSize > 0) {
        const int size =
            LCMapStringEx(locale, flags, source, sourceSize, nullptr, 0, nullptr, nullptr, 0);
        if (size > 0) {
            key.resize(size);
            LCMapStringEx(locale, flags, source, sourceSize,
                          reinterpret_cast<wchar_t*>(key.data()), size, nullptr, nullptr, 0);
            // The key ends with a NUL byte, which compares below every other byte anyway.
        }
    }
    return LabelSortKey(std::move(key));
#else
    return LabelSortKey(m_collator.sortKey(label));
#endif
}
