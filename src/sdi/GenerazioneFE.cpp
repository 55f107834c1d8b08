#include "sdi/GenerazioneFE.h"

#include "common/CauseErrori.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "einvoice/XmlSicuro.h"
#include "einvoice/tqVisteXML.h"
#include "sdi/BlocchiPartiFE.h"
#include "sdi/CodiciFE.h"
#include "sdi/ControlliFE.h"
#include "sdi/ControlliSdi.h"
#include "sdi/DatiGeneraliFE.h"
#include "sdi/FileCartelleFE.h"
#include "sdi/LineeFE.h"
#include "sdi/RaccoltaDatiFE.h"
#include "sdi/RiepilogoFE.h"
#include "sdi/SchemaFE.h"
#include "sdi/ScritturaXml.h"
#include "sdi/ScrittureInCorso.h"
#include "sdi/ServiziSdi.h"
#include "sdi/TestiRegistroFE.h"
#include "shell/Avvio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mFatturaElettronica {

namespace tg = tqGestioneTabelle;

namespace {

const QString Acapo = QStringLiteral("\r\n");
const QString TitoloFE = QStringLiteral("Fattura Elettronica");
const QString TitoloPA = QStringLiteral("Fattura PA");
const QString TitoloAnomalie = QStringLiteral("Anomalie");

const QString NamespaceFirma = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
const QString NamespaceIstanza = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString Namespace12 = QStringLiteral("http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2");
const QString Namespace11 = QStringLiteral("http://www.fatturapa.gov.it/sdi/fatturapa/v1.1");

// One generation at a time: the record and the document belong to the call
// that runs, and a message shown meanwhile lets other events in.
bool g_generazioneInCorso = false;

class GuardiaGenerazione
{
public:
    GuardiaGenerazione() : m_attiva(!g_generazioneInCorso) { g_generazioneInCorso = true; }
    ~GuardiaGenerazione()
    {
        if (m_attiva)
            g_generazioneInCorso = false;
    }
    GuardiaGenerazione(const GuardiaGenerazione &) = delete;
    GuardiaGenerazione &operator=(const GuardiaGenerazione &) = delete;
    bool Attiva() const { return m_attiva; }

private:
    bool m_attiva;
};

using RegistroFE::NomeNellaCartella;

using RegistroFE::CartellaFatturePA;

// Another row of the register carries the file name cNomeFile (names compare
// without regard to case, as a shared folder of Windows peers does).
bool NomeDiUnAltraRiga(const std::shared_ptr<tg::Connessione> &db, qint32 IDFatturaElettronica,
                       const QString &cNomeFile)
{
    // SQLite's lower() and NOCASE fold the same letters (ASCII): a name is
    // compared as the file name column compares, which an index by file name
    // serves. An empty name is every row without one.
    if (cNomeFile.isEmpty())
        return db->Valore(QStringLiteral("SELECT COUNT(*) FROM FattureElettroniche WHERE ID<>? AND "
                                         "IFNULL(NomeFile, '')=''"),
                          {IDFatturaElettronica})
                   .toLongLong() > 0;
    return db->Valore(QStringLiteral("SELECT COUNT(*) FROM FattureElettroniche WHERE NomeFile=? COLLATE NOCASE AND "
                                     "ID<>?"),
                      {cNomeFile, IDFatturaElettronica})
               .toLongLong() > 0;
}

void MessaggioAnomalie(const QString &cElenco)
{
    tqSistema::Messaggio(QStringLiteral("Sono state riscontrate le seguenti anomalie:") + Acapo + cElenco +
                             QStringLiteral("Il File Telematico non è stato generato."),
                         tqSistema::vbCritical, TitoloAnomalie);
}

void MessaggioFileNonScritto(const QString &cMotivo)
{
    tqSistema::Messaggio(QStringLiteral("Errore nella generazione del file!") + Acapo + QLatin1Char('(') + cMotivo +
                             QLatin1Char(')'),
                         tqSistema::vbInformation, TitoloFE);
}

// The schema faults as a section of the anomaly list: heading, one line each, an empty line.
QString SezioneDifettiSchema(const QStringList &difetti)
{
    QString c = QStringLiteral("Il documento non rispetta lo schema della Fattura Elettronica:") + Acapo;
    for (const QString &d : difetti)
        c += d + Acapo;
    return c + Acapo;
}

// What follows a generated file: the package for a private recipient, the
// signing notice for a public administration.
void DopoGenerazione(const RecordFattura &r, const QString &cPercorso, quint8 nModo)
{
    if (r.FormatoTrasmissione != QLatin1String("FPA12")) {
        if (nModo == 0) {
            const quint8 risposta = tqSistema::Messaggio(
                QStringLiteral("File generato con successo in ") + Acapo + cPercorso + Acapo + Acapo +
                    QStringLiteral("Vuoi procedere adesso alla Creazione del Pacchetto di Invio?"),
                tqSistema::vbYesNo | tqSistema::vbQuestion, TitoloFE);
            if (risposta == tqSistema::vbYes)
                ServiziSdi::ApriPacchettoInvio();
        } else if (nModo == 1) {
            ServiziSdi::ApriPacchettoInvio();
        }
        return;
    }
    if (mDittaInLinea::DatiAziendaCaricati())
        tqSistema::Messaggio(QStringLiteral("Avvertenza:") + Acapo +
                                 QStringLiteral("Per inviare questo documento alla PA, occorre firmare il file") +
                                 Acapo + cPercorso + Acapo +
                                 QStringLiteral("generando il file .P7M nella stessa cartella.") + Acapo +
                                 QStringLiteral("Il file firmato verrà inserito nel prossimo invio."),
                             tqSistema::vbInformation, TitoloPA);
    else
        tqSistema::Messaggio(
            QStringLiteral("Fattura alla Pubblica Amministrazione!") + Acapo +
                QStringLiteral("Se si desidera inviare la fattura, occorre eliminarla e ricrearla") + Acapo +
                QStringLiteral("dopo avere barrato la casella 'Attiva Invio Fatture alla PA (firmate .p7m)'") + Acapo +
                QStringLiteral("dal menù Modifica -> Dati Azienda"),
            tqSistema::vbInformation, TitoloPA);
}

// The code tables of the program, when open (the checks then find every code missing otherwise).
std::shared_ptr<tg::Connessione> ConnessioneTabelle()
{
    if (!tg::DatabaseAperto(MainModulo::ConnessioneTabelle))
        return nullptr;
    return tg::ConnessioneCondivisa(MainModulo::ConnessioneTabelle);
}

// The record gathered, checked (generation only) and composed; then the
// file written whole, or why not. Nothing is shown and nothing is reset. A
// generation runs in the caller's transaction (ScriviDocumento).
EsitoScrittura ComponiEScrivi(const std::shared_ptr<tg::Connessione> &db, qint32 IDFatturaElettronica, bool lVisualizza,
                              bool lSostituisci)
{
    EsitoScrittura e;
    bool lNomeAltrui = false;
    if (lVisualizza) {
        e.r = RaccogliDatiFatturaEScriviImponibili(db, IDFatturaElettronica, false);
    } else {
        e.r = RaccogliDatiFatturaEScriviImponibili(db, IDFatturaElettronica, true);
        lNomeAltrui = NomeDiUnAltraRiga(db, IDFatturaElettronica, e.r.NomeFile);
    }

    if (!lVisualizza) {
        e.cTesto = ControllaFatturaElettronica(e.r, CodiciFE::Correnti(ConnessioneTabelle()));
        if (!e.cTesto.isEmpty()) {
            e.stato = EsitoScrittura::Rifiutata;
            return e;
        }
    }

    const QByteArray dati = (ComponiFatturaElettronica(e.r, lVisualizza) + Acapo).toUtf8();

    // The document is parsed once, by the safe parse, for the schema and
    // the exchange system's checks, without the white space between its
    // elements (which neither reads); a fault found is told as the document
    // reads as written, parsed again whole and checked again.
    QList<XmlSicuro::Difetto> difettiLettura;
    XmlSicuro::Documento documento;
    bool comeScritto = false;
    const auto leggiComeScritto = [&] {
        if (comeScritto)
            return false;
        comeScritto = true;
        difettiLettura.clear();
        documento = XmlSicuro::Analizza(dati, difettiLettura);
        return true;
    };
    if (!lVisualizza)
        documento = XmlSicuro::Analizza(dati, difettiLettura, XmlSicuro::Spazi::Tolti);

    if (!lVisualizza && e.r.FormatoVersione12) {
        QStringList difetti = DifettiSchema(documento.get(), difettiLettura);
        if (!difetti.isEmpty() && leggiComeScritto())
            difetti = DifettiSchema(documento.get(), difettiLettura);
        if (!difetti.isEmpty()) {
            e.stato = EsitoScrittura::Rifiutata;
            e.cTesto = SezioneDifettiSchema(difetti);
            return e;
        }
    }

    // What the exchange system would reject after sending (a VAT summary of
    // an earlier version's invoice whose tax does not match its rate, ...)
    // never leaves the program.
    if (!lVisualizza) {
        std::vector<ControlliSdi::Difetto> difetti = ControlliSdi::Verifica(documento.get());
        if (!difetti.empty() && leggiComeScritto())
            difetti = ControlliSdi::Verifica(documento.get());
        if (!difetti.empty()) {
            e.stato = EsitoScrittura::Rifiutata;
            e.cTesto = ControlliSdi::TestoRifiuto(e.r.NumeroDocumento, e.r.DataDocumento, difetti);
            return e;
        }
    }

    const QString cCartella = lVisualizza ? tqVersioni::CartellaTemp() : CartellaFatturePA(true);
    e.cPercorso = cCartella + e.r.NomeFile;
    if (!lVisualizza && lNomeAltrui) {
        // The file is another e-invoice's: it stays as it is.
        e.stato = EsitoScrittura::NonScritta;
        e.lNomeAltrui = true;
        e.cTesto = QStringLiteral("il file %1 appartiene a un'altra fattura elettronica").arg(e.cPercorso);
        return e;
    }
    if (!lVisualizza && FileCartelleFE::NomeSemplice(e.r.NomeFile)) {
        // Recorded before it is written, for the folder's tidying to know it for a writer's own.
        try {
            ScrittureInCorso::Segna(e.cPercorso, ScrittureInCorso::Impronta(dati),
                                    ScrittureInCorso::Operazione::Scrittura);
        } catch (const Errore &errore) {
            e.stato = EsitoScrittura::NonScritta;
            e.cTesto = errore.Descrizione();
            return e;
        }
    }
    e.stato = FileCartelleFE::ScriviFile(cCartella, e.r.NomeFile, dati, &e.cTesto, lSostituisci)
                  ? EsitoScrittura::Scritta
                  : EsitoScrittura::NonScritta;
    if (!lVisualizza && e.stato != EsitoScrittura::Scritta && FileCartelleFE::NomeSemplice(e.r.NomeFile))
        ScrittureInCorso::Annulla(e.cPercorso);
    return e;
}

// A generation holds the company database's write lock from the gathering to
// the file, in one transaction: the gathering's writes, the look for the
// file name among the other rows and the file written after them see the
// same register, which no other PC changes meanwhile, and the file's
// temporary copy lies in the folder only while the lock is held (inside a
// save, its own transaction), so that the folder's tidying
// (ArchivioRegistroFE::RiordinaCartella) never takes it for a killed
// writer's. The gathering's writes are kept whatever the outcome (a refused
// document, a file not written); a failure that throws takes them back. The
// file's mark (ScrittureInCorso) goes once the transaction is committed, by
// the save that holds it when it is not the outermost one.
EsitoScrittura ScriviDocumento(const std::shared_ptr<tg::Connessione> &db, qint32 IDFatturaElettronica,
                               bool lVisualizza, bool lSostituisci)
{
    if (lVisualizza)
        return ComponiEScrivi(db, IDFatturaElettronica, true, lSostituisci);
    tg::Transazione t(db);
    EsitoScrittura e = ComponiEScrivi(db, IDFatturaElettronica, false, lSostituisci);
    t.commit();
    if (e.stato == EsitoScrittura::Scritta && db->LivelloTransazione() == 0)
        ScrittureInCorso::Togli(e.cPercorso);
    return e;
}

} // namespace

QString PrologoFatturaElettronica(const RecordFattura &r, bool lVisualizza)
{
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + Acapo;
    const QString cFogli = tqVisteXML::CartellaFogli();
    auto foglio = [&](const QString &cFoglio) {
        x += QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"") + cFogli + cFoglio + QStringLiteral("\"?>") +
             Acapo;
    };
    if (r.FormatoVersione12) {
        if (lVisualizza) {
            if (r.FormatoTrasmissione == QLatin1String("FPA12"))
                foglio(QStringLiteral("fatturapa_v1.2.2.xsl"));
            else if (r.FormatoTrasmissione == QLatin1String("FPR12"))
                foglio(QStringLiteral("fatturaordinaria_v1.2.2.xsl"));
        }
        x += QStringLiteral("<p:FatturaElettronica xmlns:ds=\"") + NamespaceFirma + QStringLiteral("\"") + Acapo;
        x += QStringLiteral("xmlns:p=\"") + Namespace12 + QStringLiteral("\"") + Acapo;
        x += QStringLiteral("xmlns:xsi=\"") + NamespaceIstanza + QStringLiteral("\" versione=\"") +
             r.FormatoTrasmissione + QStringLiteral("\"") + Acapo;
        x += QStringLiteral("xsi:schemaLocation=\"") + Namespace12 + QStringLiteral(" fatturaordinaria_v1.2.xsd \">") +
             Acapo;
    } else {
        if (lVisualizza)
            foglio(QStringLiteral("fatturapa_v1.1.xsl"));
        x += QStringLiteral("<p:FatturaElettronica versione=\"1.1\"") + Acapo;
        x += QStringLiteral("xmlns:ds=\"") + NamespaceFirma + QStringLiteral("\"") + Acapo;
        x += QStringLiteral("xmlns:p=\"") + Namespace11 + QStringLiteral("\"") + Acapo;
        x += QStringLiteral("xmlns:xsi=\"") + NamespaceIstanza + QStringLiteral("\">") + Acapo;
    }
    return x;
}

QString ComponiFatturaElettronica(const RecordFattura &r, bool lVisualizza)
{
    QString x = PrologoFatturaElettronica(r, lVisualizza);
    AggiungiElementoXml(x, 1, QStringLiteral("FatturaElettronicaHeader"));
    x += ScriviDatiTrasmissione(r);
    if (r.Autofattura) {
        x += ScriviCedenteAutofattura(r);
        x += ScriviCessionarioAutofattura(r);
        AggiungiElementoXml(x, 2, QStringLiteral("SoggettoEmittente"), QStringLiteral("CC"), XmlTesto);
    } else {
        x += ScriviCedentePrestatore(r);
        x += ScriviCessionarioCommittente(r);
    }
    AggiungiElementoXml(x, 3, QStringLiteral("FatturaElettronicaHeader"));
    AggiungiElementoXml(x, 1, QStringLiteral("FatturaElettronicaBody"));
    x += ScriviDatiGenerali(r);
    AggiungiElementoXml(x, 1, QStringLiteral("DatiBeniServizi"));
    x += CreaLinee(r);
    x += RigaAusiliaria(r);
    // The total is known once the summary is written; its element stands in
    // the general data, written before.
    Currency ImportoTotaleDocumento;
    x += CreaRiepilogo(r, ImportoTotaleDocumento);
    AggiungiElementoXml(x, 3, QStringLiteral("DatiBeniServizi"));
    x += CreaDatiPagamento(r);
    x += CreaAllegati(r);
    AggiungiElementoXml(x, 3, QStringLiteral("FatturaElettronicaBody"));
    AggiungiElementoXml(x, 3, QStringLiteral("p:FatturaElettronica"));

    x.remove(SegnapostoDatiDDT);
    x.replace(SegnapostoImportoTotale, ScriviElementoXml(2, QStringLiteral("ImportoTotaleDocumento"),
                                                         QVariant::fromValue(ImportoTotaleDocumento), XmlImporto2));
    return x;
}

void GeneraFatturaElettronica(qint32 IDFatturaElettronica, bool lVisualizza, quint8 nModo)
{
    GuardiaGenerazione guardia;
    if (!guardia.Attiva())
        return;

    const EsitoScrittura e = ScriviDocumento(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda),
                                             IDFatturaElettronica, lVisualizza, true);
    switch (e.stato) {
    case EsitoScrittura::Rifiutata:
        MessaggioAnomalie(e.cTesto);
        (void)AzzeraFatturaElettronica(mDittaInLinea::ConnessioneAzienda, IDFatturaElettronica);
        return;
    case EsitoScrittura::NonScritta:
        MessaggioFileNonScritto(e.cTesto);
        // A name of another row is given back, so that the next save takes the row up again.
        if (e.lNomeAltrui)
            (void)AzzeraFatturaElettronica(mDittaInLinea::ConnessioneAzienda, IDFatturaElettronica);
        return;
    case EsitoScrittura::Nessuno:
    case EsitoScrittura::Scritta:
        break;
    }

    // Past the file, a failure of what follows ends the road without a message.
    try {
        if (lVisualizza)
            ServiziSdi::MostraDocumento(e.cPercorso);
        else
            DopoGenerazione(e.r, e.cPercorso, nModo);
    } catch (const std::exception &) {
    }
}

EsitoScrittura ScriviFatturaElettronica(const std::shared_ptr<tg::Connessione> &db, qint32 IDFatturaElettronica)
{
    return ScriviDocumento(db, IDFatturaElettronica, false, true);
}

ArchivioRegistroFE::ScritturaFile ScritturaNuovaFattura(std::shared_ptr<tg::Connessione> db, EsitoScrittura &esito)
{
    return [db = std::move(db), &esito](qint32 nIDFatturaElettronica) {
        esito = ScriviFatturaElettronica(db, nIDFatturaElettronica);
        if (esito.stato == EsitoScrittura::NonScritta)
            throw Errore(75, esito.cTesto);
        return esito.stato == EsitoScrittura::Scritta ? esito.cPercorso : QString();
    };
}

void ComunicaEsito(const EsitoScrittura &esito, quint8 nModo)
{
    switch (esito.stato) {
    case EsitoScrittura::Nessuno:
        break;
    case EsitoScrittura::Rifiutata:
        MessaggioAnomalie(esito.cTesto);
        break;
    case EsitoScrittura::NonScritta:
        MessaggioFileNonScritto(esito.cTesto);
        break;
    case EsitoScrittura::Scritta:
        try {
            DopoGenerazione(esito.r, esito.cPercorso, nModo);
        } catch (const std::exception &) {
        }
        break;
    }
}

bool RigeneraFatturaElettronica(qint32 IDFatturaElettronica)
{
    GuardiaGenerazione guardia;
    if (!guardia.Attiva())
        return false;
    // Never over a file that came back meanwhile.
    const EsitoScrittura e = ScriviDocumento(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda),
                                             IDFatturaElettronica, false, false);
    ComunicaEsito(e, 0);
    return e.stato == EsitoScrittura::Scritta;
}

bool AzzeraFatturaElettronica(const QString &cConnessione, qint32 IDFatturaElettronica)
{
    QString cNomeFile;
    bool lFileCondiviso = false;
    QVariant codiceAllegati;
    bool lAllegati = false;
    QStringList allegati;
    QStringList notifiche;
    QString cSegnato;
    try {
        const auto db = tg::ConnessioneCondivisa(cConnessione);
        {
            tg::Recordset rs(db, QStringLiteral("SELECT NomeFile FROM FattureElettroniche WHERE ID=?"),
                             {IDFatturaElettronica}, tg::adOpenStatic, tg::adLockReadOnly);
            if (!rs.Eof())
                cNomeFile = rs[QStringLiteral("NomeFile")].Testo();
        }
        lFileCondiviso = !cNomeFile.isEmpty() && NomeDiUnAltraRiga(db, IDFatturaElettronica, cNomeFile);
        {
            tg::Recordset rs(db,
                             QStringLiteral("SELECT codRubrica, NomeFile, EstensioneFile FROM CatalogoAllegati "
                                            "WHERE IDFatturaElettronica=? ORDER BY ID"),
                             {IDFatturaElettronica}, tg::adOpenStatic, tg::adLockReadOnly);
            if (!rs.Eof()) {
                lAllegati = true;
                codiceAllegati = rs[QStringLiteral("codRubrica")].Value();
            }
            for (; !rs.Eof(); rs.MoveNext())
                allegati << rs[QStringLiteral("NomeFile")].Testo() + rs[QStringLiteral("EstensioneFile")].Testo();
        }
        {
            tg::Recordset rs(db, QStringLiteral("SELECT NomeFile FROM Notifiche WHERE IDFatturaElettronica=?"),
                             {IDFatturaElettronica}, tg::adOpenStatic, tg::adLockReadOnly);
            for (; !rs.Eof(); rs.MoveNext())
                notifiche << rs[QStringLiteral("NomeFile")].Testo();
        }

        tg::Transazione t(db);
        // The file to go is recorded before its row lets it go, for the
        // folder's tidying to finish a delete killed after its commit.
        const QString cFile = CartellaFatturePA(false) + cNomeFile;
        if (NomeNellaCartella(cNomeFile) && !lFileCondiviso && QFileInfo(cFile).isFile() &&
            !QFileInfo(cFile).isSymLink()) {
            ScrittureInCorso::Segna(cFile, ScrittureInCorso::ImprontaFile(cFile),
                                    ScrittureInCorso::Operazione::Rimozione);
            cSegnato = cFile;
        }
        db->Esegui(QStringLiteral("UPDATE FattureElettroniche SET NomeFile='', NomeFileZip='', DaInviare=0, "
                                  "Zippato=0 WHERE ID=?"),
                   {IDFatturaElettronica});
        db->Esegui(QStringLiteral("DELETE FROM CatalogoAllegati WHERE IDFatturaElettronica=?"), {IDFatturaElettronica});
        db->Esegui(QStringLiteral("DELETE FROM Notifiche WHERE IDFatturaElettronica=?"), {IDFatturaElettronica});
        t.commit();
    } catch (const std::exception &e) {
        // The rows are as they were: so is the folder.
        if (!cSegnato.isEmpty())
            ScrittureInCorso::Annulla(cSegnato);
        tqSistema::Messaggio(QStringLiteral("Errore nell'azzeramento della Fattura Elettronica!") + Acapo +
                                 QStringLiteral("(") + CauseErrori::Eccezione(e) + QStringLiteral(")") + Acapo +
                                 QStringLiteral("Nessun file è stato eliminato."),
                             tqSistema::vbCritical, TitoloFE);
        return false;
    }

    // The rows are gone: now the files, each only within its own folder.
    const QString cFatturePA = CartellaFatturePA(false);
    if (NomeNellaCartella(cNomeFile) && !lFileCondiviso)
        ScrittureInCorso::Rimuovi(cFatturePA + cNomeFile);
    if (lAllegati) {
        const QString cCodice = codiceAllegati.toString().trimmed();
        const QString cCartella = RegistroFE::PercorsoAllegatiCliente(cCodice);
        // A customer's folder that is a link leads elsewhere: nothing of it is deleted.
        if (NomeNellaCartella(cCodice) && !QFileInfo(QDir::cleanPath(cCartella)).isSymLink()) {
            tg::Percorso(tg::PercorsoAllegatiRecord, cCartella);
            for (const QString &cAllegato : std::as_const(allegati)) {
                if (NomeNellaCartella(cAllegato))
                    QFile::remove(cCartella + cAllegato);
            }
            QDir().rmdir(cCartella);
        }
    }
    for (const QString &cNotifica : std::as_const(notifiche)) {
        if (NomeNellaCartella(cNotifica))
            QFile::remove(cFatturePA + cNotifica);
    }
    return true;
}

} // namespace mFatturaElettronica
