/*
 * Describes the lookup lists in one fixed table and derives from an entry its database path,
 * caption and panel text. What a window chooses or filters is left in session values, where other
 * code can read it by key. Two pieces of state live here for the whole program: the developer
 * flag, settled on first use, and the count of windows sharing the documents catalogue. Each
 * opening of the catalogue that answers true must be matched by one closing.
 */
#include "framework/ElenchiRicerca.h"

#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "framework/PannelloHtml.h"

#include <QtGlobal>

namespace ElenchiRicerca {

namespace {

const QString ConnessioneDocumenti = QStringLiteral("dbDocumenti");

// Empty until first asked for or set, which tells "not decided yet" apart from "off".
std::optional<bool> g_sviluppatore;

} // namespace

const std::vector<Elenco> &Elenchi()
{
    // Built at the first call and kept until the program ends, so the pointers Cerca hands out
    // stay valid. An entry with an empty fourth value has no description panel.
    static const std::vector<Elenco> elenchi{
        {QStringLiteral("frmTipoCassaF4"), QStringLiteral("Tipo Cassa"), Archivio::Tabelle, QStringLiteral("HtmlCassa"),
         false},
        {QStringLiteral("frmCausalePagamentoF4"), QStringLiteral("Causale Pagamento Ritenuta d'Acconto"),
         Archivio::Tabelle, QStringLiteral("HtmlCausali"), false},
        {QStringLiteral("frmRegimeFiscaleF4"), QStringLiteral("Regime Fiscale"), Archivio::Tabelle,
         QStringLiteral("HtmlRegime"), false},
        {QStringLiteral("frmPraticheF4"), QStringLiteral("Elenco Pratiche"), Archivio::Azienda,
         QStringLiteral("HtmlOggetto"), true},
        {QStringLiteral("frmRubricaF4"), QStringLiteral("Rubrica"), Archivio::Azienda, QString(), false},
        {QStringLiteral("frmComuniF4"), QStringLiteral("Comuni"), Archivio::Azienda, QString(), false},
        {QStringLiteral("frmAbbonamentiF4"), QStringLiteral("Abbonamenti"), Archivio::Azienda, QString(), false},
        {QStringLiteral("frmFatturaF4"), QStringLiteral("Fatture Pubblica Amministrazione"), Archivio::Azienda,
         QString(), false},
        {QStringLiteral("frmPrestazioniF4Raggruppamenti"), QStringLiteral("Prestazioni"), Archivio::Azienda, QString(),
         false},
        {QStringLiteral("frmRubricaEmail"), QStringLiteral("Email Rubrica"), Archivio::Azienda, QString(), false},
        {QStringLiteral("frmModalitaPagamentoF4"), QStringLiteral("Modalità di Pagamento"), Archivio::Tabelle,
         QString(), false},
        {QStringLiteral("frmASWSigleIvaF4"), QStringLiteral("Esenzione Sigle Iva"), Archivio::Tabelle, QString(),
         false},
        {QStringLiteral("frmASWTipologiaDocumentoF4"), QStringLiteral("Tipologia Documento"), Archivio::Tabelle,
         QString(), false},
        {QStringLiteral("frmNazioniF4"), QStringLiteral("Elenco Nazioni"), Archivio::Tabelle, QString(), false},
        {QStringLiteral("frmAltreRitenute"), QStringLiteral("Altre Ritenute"), Archivio::Tabelle, QString(), false},
        {QStringLiteral("frmElencoDocumentiStandardF4"), QStringLiteral("Elenco Documenti Standard"),
         Archivio::Documenti, QString(), false},
    };
    return elenchi;
}

const Elenco *Cerca(const QString &nome)
{
    // The comparison is case-sensitive, and the first entry with the name wins.
    for (const Elenco &e : Elenchi())
        if (e.nome == nome)
            return &e;
    return nullptr;
}

// Folder and name are joined directly, with no separator added here. The result has no extension
// because ElencoFrame::ApriConnessione appends ".db" itself.
QString Database(Archivio archivio)
{
    using namespace tqGestioneTabelle;
    switch (archivio) {
    case Archivio::Azienda:
        return Percorso(PercorsoAzienda) + QStringLiteral("Velmorasti");
    case Archivio::Tabelle:
        return Percorso(PercorsoProgramma) + QStringLiteral("Tabelle");
    case Archivio::Documenti:
        return Percorso(PercorsoDocumenti) + QStringLiteral("Catalogo");
    }
    return QString();
}

bool ModoSviluppatore()
{
    if (!g_sviluppatore) {
        const QByteArray v = qgetenv("VELMORASTI_SVILUPPATORE");
        // Only an empty value or exactly "0" means off, so "false" turns the mode on. The answer
        // is kept, and later changes to the environment are not seen.
        g_sviluppatore = !v.isEmpty() && v != "0";
    }
    return *g_sviluppatore;
}

void ImpostaModoSviluppatore(bool attivo)
{
    // Overrides the environment whether called before or after the first reading, because
    // ModoSviluppatore reads the variable only while the flag is empty.
    g_sviluppatore = attivo;
}

QString Didascalia(const Elenco &elenco)
{
    return ModoSviluppatore() ? elenco.titolo + QStringLiteral(" - ") + elenco.nome : elenco.titolo;
}

QString TestoPannello(const Elenco &elenco, const std::optional<QString> &testoRiga)
{
    // No current row gives an empty panel without any heading; a row whose text is empty still
    // goes through the formatting.
    if (!testoRiga)
        return QString();
    return PannelloHtml::DescrizioneRiga(*testoRiga, elenco.oggetto);
}

void ImpostaPannello(const Elenco &elenco, const QString &html)
{
    // A list without a panel has no key to write under, so nothing is stored.
    if (!elenco.pannello.isEmpty())
        mDittaInLinea::ValoreSessione(elenco.pannello, html);
}

void SceltaAbbonamento(qint32 id)
{
    mDittaInLinea::ValoreSessione(QStringLiteral("IDAbbonamentoF4"), id);
}

void SceltaFattura(qint32 id)
{
    mDittaInLinea::ValoreSessione(QStringLiteral("IDFatturaEmessaElettronica"), id);
}

void PreparaFiltroEsenzioni()
{
    const QString chiave = QStringLiteral("EsenzioneNatura");
    // A filter set before the window opens must survive, so the empty one is written only when the
    // key is missing.
    if (!mDittaInLinea::EsisteValoreSessione(chiave))
        mDittaInLinea::ValoreSessione(chiave, QString());
}

bool TutteEsenzioni(qint32 nTipo, const QString &cComando)
{
    if (nTipo != 2 || cComando != QLatin1String("TutteEsenzioni"))
        return false;
    // The key is emptied rather than removed, because a query that reads a missing session key
    // fails.
    mDittaInLinea::ValoreSessione(QStringLiteral("EsenzioneNatura"), QString());
    return true;
}

namespace {
// Windows sharing the connection these two functions opened: the last one
// to go closes it, so that closing one window never pulls the catalogue
// from under another.
int nUtentiCatalogo = 0;
} // namespace

bool ApriCatalogoDocumenti()
{
    using namespace tqGestioneTabelle;
    // An open connection with a count of zero was not opened here; joining it would make the last
    // window close a connection it does not own.
    if (DatabaseAperto(ConnessioneDocumenti)) {
        if (nUtentiCatalogo == 0)
            return false; // opened by someone else: theirs to close
        ++nUtentiCatalogo;
        return true;
    }
    // The connection may have been closed elsewhere while windows were still counted; starting
    // again from zero keeps that old count from holding the new connection open.
    nUtentiCatalogo = 0;
    // A catalogue that cannot be opened is not looked at: the list says so.
    try {
        if (!ApriDatabase(PercorsoDocumenti, QStringLiteral("Catalogo"), ConnessioneDocumenti))
            return false;
    } catch (const Errore &) {
        return false;
    }
    nUtentiCatalogo = 1;
    return true;
}

// Takes the answer ApriCatalogoDocumenti gave, so a window that did not join leaves both count and
// connection alone.
void ChiudiCatalogoDocumenti(bool aperto)
{
    using namespace tqGestioneTabelle;
    if (!aperto)
        return;
    // With two windows the first to go takes the count from 2 to 1 and returns; the second takes
    // it to 0 and goes on to close.
    if (nUtentiCatalogo > 0 && --nUtentiCatalogo > 0)
        return;
    if (DatabaseAperto(ConnessioneDocumenti))
        ChiudiDatabase(ConnessioneDocumenti, false);
}

} // namespace ElenchiRicerca
