/*
 * Decides character by character what a label field accepts, and counts the beeps before handing
 * them to the base class.
 */
#include "ui/tree/TreeEdit.h"

CTreeEdit::CTreeEdit(QWidget* parent)
    : CFilterEdit(parent)
{
    setMaxLength(kLaenge);
}

void CTreeEdit::SetLabelMode(quint32 flags, const QString& separator)
{
    m_nFlags = flags;
    m_strSeparator = separator;
    setMaxLength((flags & kFreierText) ? kLaengeFreierText : kLaenge);
}

bool CTreeEdit::IsLabelChar(QChar c, quint32 flags, const QString& separator)
{
    // Tested before the mode, so with separator "/" a slash is refused in free-text mode as well.
    if (!separator.isEmpty() && c == separator.front())
        return false;
    if (flags & kFreierText)
        return c != u'|';
    return c.isLetterOrNumber() || c == u' ' || c == u'_';
}

bool CTreeEdit::IsCharAllowed(QChar c) const
{
    return IsLabelChar(c, m_nFlags, m_strSeparator);
}

void CTreeEdit::Beep()
{
    ++m_nBeeps;
    CFilterEdit::Beep();
}
