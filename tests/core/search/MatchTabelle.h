#pragma once
// One case of a search's MatchRecord table over test records: what it finds, and what
// "Suchergebnis umdrehen" makes of it.

#include "core/list/BildArray.h"
#include "core/record/Bild.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

/// A fresh search of type `Suche` with the criteria `setzen` gives it matches exactly the
/// records named `erwartet` among `bilder` (made from `angaben` in order, each with a `name`).
/// With "Suchergebnis umdrehen" MatchRecord answers as before and MatchPicture takes exactly
/// the others.
template<typename Suche, typename Angaben, typename Setzen>
void pruefeMatchFall(const Angaben& angaben, const std::vector<std::unique_ptr<CBild>>& bilder,
    const Setzen& setzen, const std::set<std::string>& erwartet)
{
    CBildArray liste;
    Suche suche(liste);
    setzen(suche.Kriterien());
    suche.PrepareSearch();
    std::set<std::string> gefunden;
    for (size_t i = 0; i < bilder.size(); ++i) {
        if (suche.MatchRecord(*bilder[i]))
            gefunden.insert(angaben[i].name);
    }
    EXPECT_EQ(gefunden, erwartet);

    suche.Kriterien().m_umdrehen = true;
    std::set<std::string> umgedreht;
    for (size_t i = 0; i < bilder.size(); ++i) {
        EXPECT_EQ(suche.MatchRecord(*bilder[i]), erwartet.count(angaben[i].name) == 1);
        if (suche.MatchPicture(*bilder[i]))
            umgedreht.insert(angaben[i].name);
    }
    for (const std::string& name : umgedreht)
        EXPECT_EQ(erwartet.count(name), 0u) << name;
    EXPECT_EQ(umgedreht.size() + erwartet.size(), bilder.size());
}
