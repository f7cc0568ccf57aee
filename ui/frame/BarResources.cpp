/*
 * Keeps two program-wide tables, menus and tool bars by number, and hands out copies of their
 * entries, so a later registration does not change what a window has already fetched. The
 * remaining functions work without the tables: one cuts a single button image out of a strip, the
 * others load a command string and split it into prompt and tip.
 */
#include "ui/frame/BarResources.h"

#include "platform/values/ColorRef.h"
#include "resources/StringTable.h"
#include "ui/controls/NewBitmap.h"

#include <QtCore/QHash>

namespace {

struct Registry
{
    QHash<unsigned, QList<MENU_EINTRAG>> menus;
    QHash<unsigned, TOOLBAR_RESSOURCE> toolBars;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

void CBarResources::RegisterMenu(unsigned nID, QList<MENU_EINTRAG> eintraege)
{
    registry().menus.insert(nID, std::move(eintraege));
}

void CBarResources::RegisterToolBar(unsigned nID, TOOLBAR_RESSOURCE ressource)
{
    registry().toolBars.insert(nID, std::move(ressource));
}

void CBarResources::RemoveMenu(unsigned nID)
{
    registry().menus.remove(nID);
}

void CBarResources::RemoveToolBar(unsigned nID)
{
    registry().toolBars.remove(nID);
}

std::optional<QList<MENU_EINTRAG>> CBarResources::Menu(unsigned nID)
{
    const auto it = registry().menus.constFind(nID);
    if (it == registry().menus.cend())
        return std::nullopt;
    return it.value();
}

std::optional<TOOLBAR_RESSOURCE> CBarResources::ToolBar(unsigned nID)
{
    const auto it = registry().toolBars.constFind(nID);
    if (it == registry().toolBars.cend())
        return std::nullopt;
    return it.value();
}

QImage CBarResources::ButtonImage(const TOOLBAR_RESSOURCE& ressource, int nIndex)
{
    const QSize groesse = ressource.bildGroesse;
    if (groesse.isEmpty() || nIndex < 0 || ressource.streifen.isNull())
        return {};
    // Computed in 64 bits, because a large index times the width could overflow an int before the
    // range check. With 16-pixel images and a strip 48 pixels wide, index 2 covers 32 to 48 and
    // fits; index 3 would end at 64 and gives a null image.
    const qint64 links = qint64(nIndex) * groesse.width();
    if (links + groesse.width() > ressource.streifen.width()
        || groesse.height() > ressource.streifen.height())
        return {};
    // Tool-bar strips are 24-bit pictures: magenta is the key colour, everything else opaque.
    return CNewBitmap::MaskedCopy(ressource.streifen.copy(int(links), 0, groesse.width(), groesse.height()),
        ColorRef::fromRgb(255, 0, 255));
}

std::pair<QString, QString> CBarResources::SplitPromptTip(const QString& strText)
{
    const qsizetype lf = strText.indexOf(u'\n');
    if (lf < 0)
        return { strText, QString() };
    QString tip = strText.mid(lf + 1);
    // The pairs go first: if single carriage returns were replaced before them, each "\r\n" would
    // become two line breaks.
    tip.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    tip.replace(u'\r', u'\n');
    return { strText.left(lf), tip };
}

QString CBarResources::Prompt(unsigned nID)
{
    return SplitPromptTip(StringTable::load(int(nID))).first;
}

QString CBarResources::Tip(unsigned nID)
{
    return SplitPromptTip(StringTable::load(int(nID))).second;
}
