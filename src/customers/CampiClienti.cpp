/*
 * Equips code fields of other windows with an F4 list and a check of the typed code. Each setup
 * function reads the control already bound to the cDato, so binding must come first; the list
 * itself opens later, through the main window that exists at that moment.
 */
#include "customers/CampiClienti.h"

#include "database/mDittaInLinea.h"
#include "framework/DirettiveCampo.h"
#include "framework/cDato.h"
#include "shell/frmMain.h"

#include <QLabel>
#include <QPointer>

namespace CampiClienti {

// Trim on the column lets a code stored with surrounding blanks match.
QString QueryGruppo()
{
    return QStringLiteral("SELECT Descrizione FROM Gruppi WHERE Trim(Sigla)='@VALORE'");
}

void ImpostaGruppo(cDato &dato, QLabel *descrizione, ElencoGruppi elenco)
{
    dato.TipoInput(cDato::InputTesto);
    dato.LunghezzaMassima(LunghezzaGruppo);
    dato.SenzaSpazi(true);
    dato.Maiuscolo(true);
    // Copied into the handler below, which runs long after this function has returned.
    const QString nome =
        elenco == ElencoGruppi::GruppiF4 ? QStringLiteral("ElencoGruppiF4") : QStringLiteral("ElencoGruppi");
    // The main window's list, found when the key is pressed.
    dato.LegaElencoF4([nome, codice = QPointer<QWidget>(dato.ControlloAssociato()),
                       etichetta = QPointer<QLabel>(descrizione)](QWidget *controllo, QWidget *) {
        // The QPointers turn null if their widgets are destroyed: the code then goes to the
        // control passed in, and the label is passed as null. Without a main window the key does
        // nothing.
        if (frmMain *principale = frmMain::Istanza())
            principale->EseguiElenco(nome, codice ? codice.data() : controllo, etichetta.data());
    });
    dato.Direttiva(DirettiveCampo::VerificaCodice(mDittaInLinea::ConnessioneAzienda, QueryGruppo(), descrizione,
                                                  QStringLiteral("Descrizione")));
}

void ImpostaCliente(cDato &dato, QLabel *nome)
{
    dato.LegaElencoF4([codice = QPointer<QWidget>(dato.ControlloAssociato()),
                       etichetta = QPointer<QLabel>(nome)](QWidget *controllo, QWidget *) {
        if (frmMain *principale = frmMain::Istanza())
            principale->ElencoClienti(codice ? codice.data() : controllo, etichetta.data());
    });
    dato.Direttiva(DirettiveCampo::VerificaRubrica(mDittaInLinea::ConnessioneAzienda, nome));
}

} // namespace CampiClienti
