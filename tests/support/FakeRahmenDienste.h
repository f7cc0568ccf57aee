/*
 * Each override forwards its call to the std::function member that stands for the service, looked
 * up at the moment of the call, so a test can set, swap or clear a function between two calls.
 * Services without a result go through rufe(); those with a result test their function in place
 * and supply the fallback themselves. Nothing is recorded here: a test that counts calls or keeps
 * arguments does so in its own function, and whatever that captures by reference must still exist
 * when the service is called.
 */
#pragma once
// A stand-in for the main frame's services (IRahmenDienste): each service is a function a
// test sets; an unset one does nothing and answers null, false or an empty list.

#include "ui/anschluss/RahmenDienste.h"

#include <functional>

class FakeRahmenDienste : public IRahmenDienste
{
public:
    std::function<QWidget*()> rahmen;
    std::function<QWidget*()> eingabeFenster;
    // `objekt` is only a reference; when the caller leaves it out it names a temporary that dies
    // with the call, so a test that wants it later must copy it.
    std::function<void(int nHint, const HintObjekt& objekt)> hinweis;
    std::function<void()> auswahlHinweis;
    std::function<CBild*()> aktuellesBild;
    std::function<CBild*()> einzelbild;
    std::function<CBild*()> kontextBild;
    std::function<QList<const CBild*>()> markierteBilder;
    std::function<void()> auswahlAnsEnde;
    // Called by SetzePaneAnzahl, and the next one by SetzePaneMarkiert.
    std::function<void(qsizetype)> paneAnzahl;
    std::function<void(qsizetype)> paneMarkiert;
    std::function<void()> paneMarkiertAktualisieren;
    std::function<void()> panesAktualisieren;
    std::function<void()> titelSetzen;
    std::function<void(int)> titelProzent;
    std::function<bool()> istEinzelbild;
    std::function<bool()> istVollbild;
    std::function<void(bool)> setzeVollbild;
    std::function<bool()> nurLesen;
    std::function<void()> neuZeichnen;
    std::function<void()> neuesDokument;

    QWidget* Rahmen() override { return rahmen ? rahmen() : nullptr; }
    QWidget* EingabeFenster() override { return eingabeFenster ? eingabeFenster() : nullptr; }
    void Hinweis(int nHint, const HintObjekt& objekt = {}) override { rufe(hinweis, nHint, objekt); }
    void AuswahlHinweis() override { rufe(auswahlHinweis); }
    CBild* AktuellesBild() override { return aktuellesBild ? aktuellesBild() : nullptr; }
    CBild* Einzelbild() override { return einzelbild ? einzelbild() : nullptr; }
    CBild* KontextBild() override { return kontextBild ? kontextBild() : nullptr; }
    QList<const CBild*> MarkierteBilder() override
    {
        return markierteBilder ? markierteBilder() : QList<const CBild*>();
    }
    void AuswahlAnsEnde() override { rufe(auswahlAnsEnde); }
    void SetzePaneAnzahl(qsizetype n) override { rufe(paneAnzahl, n); }
    void SetzePaneMarkiert(qsizetype n) override { rufe(paneMarkiert, n); }
    void PaneMarkiertAktualisieren() override { rufe(paneMarkiertAktualisieren); }
    void PanesAktualisieren() override { rufe(panesAktualisieren); }
    void TitelSetzen() override { rufe(titelSetzen); }
    void TitelProzent(int nProzent) override { rufe(titelProzent, nProzent); }
    // The && stops at an unset function; calling an empty std::function would throw
    // std::bad_function_call.
    bool IstEinzelbild() override { return istEinzelbild && istEinzelbild(); }
    bool IstVollbild() override { return istVollbild && istVollbild(); }
    void SetzeVollbild(bool bVollbild) override { rufe(setzeVollbild, bVollbild); }
    bool NurLesen() override { return nurLesen && nurLesen(); }
    void NeuZeichnen() override { rufe(neuZeichnen); }
    void NeuesDokument() override { rufe(neuesDokument); }

private:
    // Arguments are forwarded, so Hinweis hands on its `objekt` without a copy made here.
    template<class F, class... A> static void rufe(const F& f, A&&... a)
    {
        if (f)
            f(std::forward<A>(a)...);
    }
};
