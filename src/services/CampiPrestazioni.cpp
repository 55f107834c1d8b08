/*
 * Sets up a code field in up to three parts: the input rules (length, case, blanks or digits), the
 * F4 list and a directive built from a query on the company's connection. The helpers in the inner
 * namespace do one part each, and the public functions combine them with the table, list and
 * length of their kind of code. No state is kept here: everything goes into the cDato handed in,
 * whose control must already be bound when the F4 list is linked.
 */
#include "services/CampiPrestazioni.h"

#include "database/RicercheCodici.h"
#include "database/mDittaInLinea.h"
#include "framework/DirettiveCampo.h"
#include "framework/cDato.h"
#include "services/ArchivioRaggruppamenti.h"
#include "shell/frmMain.h"

#include <QLabel>
#include <QPointer>

namespace CampiPrestazioni {

namespace {

QString NomeElenco(ElencoPrestazioni elenco)
{
    switch (elenco) {
    case ElencoPrestazioni::Programmi:
        return QStringLiteral("ElencoProgrammi");
    case ElencoPrestazioni::Prestazioni:
        return QStringLiteral("ElencoPrestazioni");
    case ElencoPrestazioni::PrestazioniF4:
        return QStringLiteral("ElencoPrestazioniF4");
    case ElencoPrestazioni::Raggruppamenti:
        return QStringLiteral("ElencoPrestazioniF4Raggruppamenti");
    }
    // Reached by a value outside the enumeration, which gives an empty list name.
    return QString();
}

// F4 runs the main window's list nome, found when the key is pressed.
void LegaElenco(cDato &dato, const QString &nome, QWidget *descrizione)
{
    // Both widgets are held by QPointer because the key may be pressed after one of them is
    // destroyed, and the pointer then reads null. The code control is taken now, not at the key
    // press; if it is null by then, the control passed to the handler takes its place.
    dato.LegaElencoF4([nome, codice = QPointer<QWidget>(dato.ControlloAssociato()),
                       descrizione = QPointer<QWidget>(descrizione)](QWidget *controllo, QWidget *) {
        if (frmMain *principale = frmMain::Istanza())
            principale->EseguiElenco(nome, codice ? codice.data() : controllo, descrizione.data());
    });
}

void ImpostaCodice(cDato &dato, int lunghezza)
{
    dato.TipoInput(cDato::InputTesto);
    dato.LunghezzaMassima(lunghezza);
    dato.SenzaSpazi(true);
    dato.Maiuscolo(true);
}

// The text shown is taken from a column named Descrizione, so the query must return one;
// QueryCodicePrestazione, which selects ID, does not fit here.
void Verifica(cDato &dato, const QString &query, QLabel *descrizione)
{
    dato.Direttiva(DirettiveCampo::VerificaCodice(mDittaInLinea::ConnessioneAzienda, query, descrizione,
                                                  QStringLiteral("Descrizione")));
}

} // namespace

QString QueryPrestazione()
{
    return QStringLiteral("SELECT Descrizione FROM Programmi WHERE SiglaProgramma='@VALORE'");
}

QString QueryCodicePrestazione()
{
    return QStringLiteral("SELECT ID FROM Programmi WHERE SiglaProgramma='@VALORE'");
}

QString QuerySiglaIva()
{
    return QString::fromLatin1(RicercheCodici::SigleIva);
}

void LegaElencoPrestazioni(cDato &dato, ElencoPrestazioni elenco, QWidget *descrizione)
{
    LegaElenco(dato, NomeElenco(elenco), descrizione);
}

void LegaElencoSigleIva(cDato &dato, QWidget *descrizione)
{
    LegaElenco(dato, QStringLiteral("ElencoSigleIva"), descrizione);
}

void ImpostaPrestazione(cDato &dato, QLabel *descrizione, ElencoPrestazioni elenco)
{
    ImpostaCodice(dato, LunghezzaSigla);
    LegaElencoPrestazioni(dato, elenco, descrizione);
    Verifica(dato, QueryPrestazione(), descrizione);
}

void ImpostaProgramma(cDato &dato, QLabel *descrizione)
{
    ImpostaPrestazione(dato, descrizione, ElencoPrestazioni::Programmi);
}

void ImpostaSiglaIva(cDato &dato, QLabel *descrizione, bool verifica)
{
    ImpostaCodice(dato, LunghezzaSiglaIva);
    LegaElencoSigleIva(dato, descrizione);
    if (verifica)
        Verifica(dato, QuerySiglaIva(), descrizione);
}

void ImpostaRaggruppamento(cDato &dato, QLabel *descrizione)
{
    ImpostaCodice(dato, ArchivioRaggruppamenti::Lunghezza);
    LegaElenco(dato, QStringLiteral("ElencoRaggruppamenti"), descrizione);
    // The stored code is trimmed before comparing, so one kept with padding blanks still matches
    // the field, which takes no blanks.
    Verifica(dato, QStringLiteral("SELECT Descrizione FROM Raggruppamenti WHERE Trim(Codice)='@VALORE'"), descrizione);
}

void ImpostaConto(cDato &dato, QLabel *descrizione)
{
    dato.TipoInput(cDato::InputCifre);
    dato.LunghezzaMassima(6);
    LegaElenco(dato, QStringLiteral("ElencoPianoDeiConti"), descrizione);
    Verifica(dato, QStringLiteral("SELECT Descrizione FROM PianoDeiConti WHERE Trim(Sigla)='@VALORE'"), descrizione);
}

void DecodificaConto(cDato &dato, QLabel *descrizione)
{
    // Input type and length stay as the caller set them, unlike in ImpostaConto; here the field
    // gets just the list and the decoding directive.
    LegaElenco(dato, QStringLiteral("ElencoPianoDeiConti"), descrizione);
    dato.Direttiva(DirettiveCampo::DecodificaCodice(
        mDittaInLinea::ConnessioneAzienda,
        QStringLiteral("SELECT Descrizione FROM PianoDeiConti WHERE Trim(Sigla)='@VALORE'"), descrizione,
        QStringLiteral("Descrizione")));
}

} // namespace CampiPrestazioni
