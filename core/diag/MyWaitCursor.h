#pragma once
// The program's scoped wait cursor. While any CMyWaitCursor exists, the application shows the
// wait cursor (an override cursor of QGuiApplication); a process-wide nesting count lets long
// operations nest without flicker, and the arrow (or whatever was shown before) comes back only
// when the outermost object ends. Each object pushes one override cursor and pops it again, so
// objects made and destroyed in nested scopes keep Qt's cursor stack balanced.
//
// GUI thread only, like every cursor call. An object made on another thread, or while no
// QGuiApplication exists, changes neither the count nor the cursor.

class CMyWaitCursor
{
public:
    CMyWaitCursor();
    virtual ~CMyWaitCursor();
    CMyWaitCursor(const CMyWaitCursor&) = delete;
    CMyWaitCursor& operator=(const CMyWaitCursor&) = delete;

    /// Shows the wait cursor again (after a message box or dialog changed it) without changing
    /// the count. Does nothing while the count is 0.
    void Restore();

    /// The nesting count: how many wait cursors exist now.
    static int GetLevel();

private:
    /// Adds `delta` (-1, 0 or +1) to the nesting count and shows what the new count asks for.
    void SetLevel(int delta);

    bool m_bAktiv = false; // this object counted itself and pushed a cursor
};
