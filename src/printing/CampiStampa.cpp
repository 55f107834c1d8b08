#include "printing/CampiStampa.h"

#include "database/mDittaInLinea.h"
#include "framework/DirettiveCampo.h"
#include "framework/cDato.h"
#include "shell/frmMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace CampiStampa {

namespace {

void ImpostaCodice(cDato &dato, QLineEdit *codice, const QString &etichetta, int lunghezza)
{
    dato.ControlloAssociato(codice);
    dato.Etichetta(etichetta);
    dato.TipoInput(cDato::InputTesto);
    dato.LunghezzaMassima(lunghezza);
    dato.SenzaSpazi(true);
    dato.Maiuscolo(true);
}

} // namespace

void ImpostaGruppo(cDato &dato, QLineEdit *codice, QLabel *descrizione)
{
    ImpostaCodice(dato, codice, QStringLiteral("Gruppo"), 8);
    dato.LegaElencoF4(
        [codice = QPointer<QLineEdit>(codice), descrizione = QPointer<QLabel>(descrizione)](QWidget *, QWidget *) {
            if (frmMain *principale = frmMain::Istanza(); principale && codice && descrizione)
                principale->ElencoGruppi(codice, descrizione);
        });
    dato.Direttiva(DirettiveCampo::VerificaCodice(
        mDittaInLinea::ConnessioneAzienda, QStringLiteral("SELECT Descrizione FROM Gruppi WHERE Trim(Sigla)='@VALORE'"),
        descrizione, QStringLiteral("Descrizione")));
}

void ImpostaSiglaProgramma(cDato &dato, QLineEdit *codice, QLabel *descrizione)
{
    ImpostaCodice(dato, codice, QStringLiteral("Sigla programma"), 12);
    dato.LegaElencoF4(
        [codice = QPointer<QLineEdit>(codice), descrizione = QPointer<QLabel>(descrizione)](QWidget *, QWidget *) {
            if (frmMain *principale = frmMain::Istanza(); principale && codice && descrizione)
                principale->ElencoProgrammi(codice, descrizione);
        });
    dato.Direttiva(DirettiveCampo::VerificaCodice(
        mDittaInLinea::ConnessioneAzienda,
        QStringLiteral("SELECT Descrizione FROM Programmi WHERE SiglaProgramma='@VALORE'"), descrizione,
        QStringLiteral("Descrizione")));
}

} // namespace CampiStampa
