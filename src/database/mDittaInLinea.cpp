/*
 * Keeps the one company the program works on, from choosing its code to closing it.
 * ImpostaAziendaInLinea sets the code and the folder path, ApriAzienda then checks the database,
 * takes the lock, opens the connections, fills the settings cache and runs the follow-up checks,
 * and ChiudiAzienda undoes it. The code, the name, the cache and its loaded flag are shared
 * variables without a mutex, so the functions must stay on one thread. The code must be set before
 * ApriAzienda, which takes no code of its own. A company should be closed before another is
 * opened, as ApriAziendaRecente does.
 */
#include "database/mDittaInLinea.h"

#include "common/CauseErrori.h"
#include "common/CopiaGiornaliera.h"
#include "common/Errore.h"
#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "common/frmAttesa.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/BloccoAzienda.h"
#include "database/ManutenzioneAzienda.h"
#include "database/ServiziAzienda.h"
#include "database/mStruttureMDB.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace mDittaInLinea {

namespace tg = tqGestioneTabelle;
using namespace ServiziAzienda;

namespace {

const QString Acapo = QStringLiteral("\r\n");
const QString NessunaAzienda = QStringLiteral("NESSUNA AZIENDA IN LINEA");
// This connection is tested and used here but not opened here: it must be open before a company
// with its DatiStudio row can be read.
const QString ConnessioneTabelle = QStringLiteral("dbTabelle");
const QString TitoloErrore = QStringLiteral("Errore apertura azienda");

// Code and name change at different moments: the code as soon as a company is put in line, the
// name when its DatiStudio row is read or when the code is set to none.
QString g_codice;
QString g_nome;
bool g_caricati = false;
DatiAziendaInLinea g_dati;

bool applicazioneGrafica()
{
    // The cast gives null for a plain QCoreApplication, or when there is no application object at
    // all. Widget calls such as QApplication::activeWindow depend on this test.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

QString descrizione(const std::exception &e)
{
    return CauseErrori::Eccezione(e);
}

// A connection of the opening that could not be opened.
Errore fileNonApribile(const QString &nomeFile)
{
    // Builds the error without throwing it; the caller throws. The path slot must still point to
    // the company being opened, since the message takes the folder from it.
    return Errore(CodiciErrore::ErroreDatabase,
                  QStringLiteral("Il file %1 non può essere aperto.")
                      .arg(tg::Percorso(tg::PercorsoAzienda) + nomeFile + QStringLiteral(".db")),
                  QStringLiteral("ApriAzienda"));
}

// DescrizioneBreve of the row of the code table whose Sigla is the kind; ""
// when there is none.
QString descrizioneBreve(const std::shared_ptr<tg::Connessione> &tabelle, const QString &tabella, const QString &sigla)
{
    // The table name is put into the text because SQL cannot bind an identifier, so it must be a
    // fixed name from the code. The kind, which is data, is bound as a parameter.
    tg::Recordset rs(tabelle, QStringLiteral("SELECT DescrizioneBreve FROM %1 WHERE Sigla = ?").arg(tabella), {sigla},
                     tg::adOpenStatic, tg::adLockReadOnly);
    return rs.Eof() ? QString() : rs[QStringLiteral("DescrizioneBreve")].Testo();
}

// Reads the company's settings into the cache. Each table replaces its
// values only when it holds exactly one row; the cache changes only once
// both tables have been read, so a failure leaves it as it was.
void leggiDatiAzienda()
{
    // Lowered before the first query: if a read throws, the old values stay but
    // DatiAziendaCaricati answers false.
    g_caricati = false;
    // Work goes on in copies that start from the current values. With zero or two rows in
    // DatiStudio, for example, the copy carries the previous titles and rates through unchanged
    // and caricati stays false.
    DatiAziendaInLinea dati = g_dati;
    QString nome = g_nome;
    bool caricati = false;
    // Stays without a value unless the DatiStudio row was read, which tells "flag is false" apart
    // from "flag not read".
    std::optional<bool> stampaLogo;

    const auto azienda = tg::ConnessioneCondivisa(ConnessioneAzienda);
    {
        tg::Recordset rs(azienda, QStringLiteral("SELECT * FROM DatiStudio"), {}, tg::adOpenStatic, tg::adLockReadOnly);
        if (rs.RecordCount() == 1) {
            caricati = true;
            auto testo = [&rs](const char *campo) { return rs[QString::fromLatin1(campo)].Testo(); };
            // An empty rate (a field added by an upgrade to existing rows) counts as 0.
            auto aliquota = [&rs](const char *campo) { return rs[QString::fromLatin1(campo)].Importo(); };
            auto flag = [&rs](const char *campo) { return rs[QString::fromLatin1(campo)].Booleano(); };
            nome = testo("Denominazione");
            dati.TitoloFattura = testo("DescrizioneDocumento");
            dati.TitoloFatturaSezionale = testo("DescrizioneDocumento");
            dati.TitoloNotaCredito = testo("DescrizioneDocumentoNC");
            dati.TitoloProForma = testo("DescrizioneDocumentoPF");
            // A fixed text, not a field, but it is set with the row: until a company with exactly
            // one DatiStudio row has been read, it stays empty unless AggiornaDatiAzienda supplies
            // it.
            dati.TitoloIntegrazione = QStringLiteral("Fattura di Integrazione");
            dati.AliquotaRitenuta = aliquota("AlqRA");
            dati.TipoAltraRitenuta = testo("TipoAR");
            dati.AliquotaAltraRitenuta = aliquota("AlqAR");
            dati.AliquotaCassa1 = aliquota("AlqCassa1");
            dati.AliquotaCassa2 = aliquota("AlqCassa2");
            dati.RitenutaSuCassa1 = flag("AssoggettamentoRA1");
            dati.RitenutaSuCassa2 = flag("AssoggettamentoRA2");
            dati.SiglaIvaCassa1 = testo("CodSiglaIvaCassa1");
            dati.SiglaIvaCassa2 = testo("CodSiglaIvaCassa2");
            dati.TipoCassaAzienda1 = testo("TipoCassa1");
            dati.TipoCassaAzienda2 = testo("TipoCassa2");

            // Tested before the shared connection is requested, so that the user reads which
            // database is missing. The throw leaves the cache untouched and makes the whole
            // opening fail.
            if (!tg::DatabaseAperto(ConnessioneTabelle))
                throw Errore(CodiciErrore::ElementoNonTrovato,
                             QStringLiteral("Il database delle tabelle (Tabelle.db) non è aperto."),
                             QStringLiteral("ApriAzienda"));
            // A kind without a row leaves its description empty, not the previous company's.
            const auto tabelle = tg::ConnessioneCondivisa(ConnessioneTabelle);
            dati.DescrizioneCassa1 = descrizioneBreve(tabelle, QStringLiteral("TipoCassa"), dati.TipoCassaAzienda1);
            dati.DescrizioneCassa2 = descrizioneBreve(tabelle, QStringLiteral("TipoCassa"), dati.TipoCassaAzienda2);
            dati.DescrizioneAltraRitenuta =
                descrizioneBreve(tabelle, QStringLiteral("TipoAltreRitenute"), dati.TipoAltraRitenuta);
            stampaLogo = flag("StampaLogo");
        }
    }
    {
        tg::Recordset rs(azienda, QStringLiteral("SELECT * FROM DatiFatturaElettronica"), {}, tg::adOpenStatic,
                         tg::adLockReadOnly);
        if (rs.RecordCount() == 1) {
            // Compared with 1 rather than read as a boolean: a stored 2 leaves the second
            // numbering off.
            dati.SecondaNumerazioneAttiva = rs[QStringLiteral("FlagSezionale")].Intero() == 1;
            dati.IntegrazioneAttiva = rs[QStringLiteral("FlagIntegrazione")].Booleano();
            dati.CodiceFiscaleAzienda = rs[QStringLiteral("CodiceFiscale")].Testo();
            dati.IdCodiceAzienda = rs[QStringLiteral("IdCodice")].Testo();
        }
    }

    // From here on nothing is read from the database, so values, name and flag change together.
    g_dati = dati;
    g_nome = nome;
    g_caricati = caricati;
    // The logo flag lives among the session values, not in the cache. Without a DatiStudio row the
    // session keeps its earlier value.
    if (stampaLogo)
        ValoreSessione(QStringLiteral("StampaLogo"), *stampaLogo);
}

// The main window disabled while a step works, enabled again whatever happens.
class FinestraDisabilitata
{
public:
    FinestraDisabilitata() { Principale().Abilita(false); }
    ~FinestraDisabilitata()
    {
        // A destructor that lets an exception out ends the program, and this one may run while
        // another exception is already unwinding the step.
        try {
            Principale().Abilita(true);
        } catch (...) {
        }
    }
    FinestraDisabilitata(const FinestraDisabilitata &) = delete;
    FinestraDisabilitata &operator=(const FinestraDisabilitata &) = delete;
};

// A step after a successful opening: the company stays in line whatever it
// meets; an unexpected failure is reported and the next step runs.
void passoDopoApertura(const std::function<void()> &passo)
{
    // Catches what derives from std::exception, so a step that throws must use such a type for the
    // following steps to run.
    try {
        passo();
    } catch (const std::exception &e) {
        tqSistema::Messaggio(QStringLiteral("Si è verificato un errore dopo l'apertura dell'azienda:") + Acapo +
                                 descrizione(e),
                             tqSistema::vbExclamation, QStringLiteral("Apertura azienda"));
    }
}

// Step 18 to 22 of the opening: e-invoices received and rejected, packages
// not sent, VAT codes, services with old VAT codes, open cases, class library.
void controlliDopoApertura(const QString &codice)
{
    // The steps run at once and in this order, so capturing the code by reference is sound; a step
    // kept for later would need a copy.
    passoDopoApertura([&codice]() {
        Principale().ScaricaAbout();
        {
            // The inner block ends before the message below, so the main window is enabled again
            // by the time the user has to answer it.
            FinestraDisabilitata disabilitata;
            const QString ditte = tg::Percorso(tg::PercorsoDitte);
            // The two folders are set before the import and follow the company: code 0012 gives
            // DIT/0012/DatiDaSDI/ and DIT/0012/FattureFE/.
            tg::Percorso(tg::PercorsoDatiDaSDI, ditte + codice + QStringLiteral("/DatiDaSDI/"));
            tg::Percorso(tg::PercorsoFattureFE, ditte + codice + QStringLiteral("/FattureFE/"));
            Flussi().ImportaFlussiRicevuti(g_dati.CodiceFiscaleAzienda, ConnessioneAzienda);
            QCoreApplication::processEvents();
        }
        const QString scartati = Flussi().ProgressiviScartati();
        if (!scartati.isEmpty())
            tqSistema::Messaggio(
                QStringLiteral("Le Fatture con i seguenti Progressivi Invio sono state scartate dal Sistema di "
                               "Interscambio e, pertanto, dovranno essere reinviate, dopo aver corretto l'errore "
                               "oggetto dello scarto:") +
                    Acapo + scartati,
                tqSistema::vbInformation, QString());
    });

    // Delegation check: the company is in the intermediary's delegation list.
    passoDopoApertura([]() {
        const QString elenco = tg::Percorso(tg::PercorsoFE) + CodiceClienteIntermediario() + QStringLiteral(".xml");
        const QString xml = Xml().LeggiDocumentoXml(elenco, true);
        // The list holds an element named CF plus the tax code for a delegating company. If it is
        // absent or empty, both notices below are skipped. The tax code comes from the cache, so
        // leggiDatiAzienda must have run.
        if (Xml().LeggiElementoXml(xml, QStringLiteral("CF") + g_dati.CodiceFiscaleAzienda).isEmpty())
            return;
        Flussi().AvvisoPacchettiNonInviati(ConnessioneAzienda);
        if (CollegamentoSDI())
            Flussi().SegnalaFileSenzaNotifica(ConnessioneAzienda);
    });

    passoDopoApertura([]() {
        const qint64 nuove = tg::ConnessioniAperte(ConnessioneAzienda)
                                 .Valore(QStringLiteral("SELECT COUNT(*) FROM SigleIva WHERE Nuovo"))
                                 .toLongLong();
        // More than 50 rows marked Nuovo count as an update already done: with 51 the step ends
        // here, with 50 or fewer it informs the user and updates.
        if (nuove > 50)
            return;
        tqSistema::Messaggio(QStringLiteral("Il programma provvederà ad aggiornare o ad aggiungere automaticamente") +
                                 Acapo + QStringLiteral("i nuovi codici operazione iva N2, N3, N6 (dettagliati)."),
                             tqSistema::vbInformation, QStringLiteral("Aggiornamento Sigle Iva"));
        AggiornaSigleIva(ConnessioneAzienda, false);
    });

    passoDopoApertura([]() {
        QStringList sigle;
        {
            // A code without a match in SigleIva gets a NULL Nuovo from the left join; NOT NULL is
            // still NULL, so that code is not listed. The list therefore holds codes that exist in
            // SigleIva and are not marked new. It runs after the update step above, so it sees the
            // marks that step leaves.
            tg::Recordset rs(tg::ConnessioneCondivisa(ConnessioneAzienda),
                             QStringLiteral("SELECT DISTINCT trim(CodSiglaIva) AS Iva FROM Programmi "
                                            "LEFT JOIN SigleIva ON trim(SigleIva.Codice) = trim(Programmi.CodSiglaIva) "
                                            "COLLATE NOCASE WHERE NOT Nuovo ORDER BY trim(CodSiglaIva)"),
                             {}, tg::adOpenStatic, tg::adLockReadOnly);
            for (; !rs.Eof(); rs.MoveNext())
                sigle << rs[QStringLiteral("Iva")].Testo();
        }
        if (sigle.isEmpty())
            return;
        tqSistema::Messaggio(
            QStringLiteral("Si consiglia di aggiornare le Prestazioni Predefinite con le seguenti Sigle Iva:") + Acapo +
                sigle.join(QStringLiteral(" - ")) + Acapo +
                QStringLiteral("eseguendo la voce di Menù Modifica -> Prestazioni Predefinite.") + Acapo + Acapo +
                QStringLiteral("Dal 1 gennaio 2021 le fatture elettroniche con le suddette Sigle Iva verranno "
                               "SCARTATE da SDI."),
            tqSistema::vbExclamation, QStringLiteral("Prestazioni Predefinite"));
    });

    passoDopoApertura([]() { AvvisoPraticheAperte(); });
    passoDopoApertura([]() { Libreria().VerificaLibreriaClassi(); });
}

} // namespace

QString CodiceAziendaInLinea()
{
    return g_codice;
}
QString NomeAziendaInLinea()
{
    return g_nome;
}
bool DatiAziendaCaricati()
{
    return g_caricati;
}
const DatiAziendaInLinea &DatiAzienda()
{
    return g_dati;
}

void AggiornaDatiAzienda(const DatiAziendaInLinea &dati, const QString &cNomeAzienda)
{
    // The caller passes the complete structure, since every cached field is overwritten. The label
    // on the main window is not redrawn here; a changed name shows after AggiornaBarraStato.
    g_dati = dati;
    g_nome = cNomeAzienda;
    g_caricati = true;
}

void ImpostaAziendaInLinea(QString &cCodice)
{
    if (cCodice.isEmpty())
        g_nome = NessunaAzienda;
    // Resolved before the code is stored, so the marker itself reaches neither g_codice nor the
    // settings. The trim removes the blank that the write below puts in front: 0012 is stored as "
    // 0012" and read back as 0012.
    if (cCodice == QLatin1String("---"))
        cCodice = Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, ChiaveDittaInLinea).trimmed();
    Icone().EliminaIconeForm();
    // Stored even when it cannot name a folder, so that VerificaArchivioAzienda can quote it in
    // its message.
    g_codice = cCodice;
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, ChiaveDittaInLinea, QLatin1Char(' ') + cCodice);
    // A code that cannot name a folder points nowhere below or beside DIT:
    // its opening refuses it.
    const bool valido = mStruttureMDB::CodiceAziendaValido(cCodice);
    tg::Percorso(tg::PercorsoAzienda,
                 tg::Percorso(tg::PercorsoDitte) + (valido ? cCodice : QString()) + QLatin1Char('/'));
}

bool VerificaArchivioAzienda(bool lMostraErrore)
{
    // No company in line is not an error: the answer is false without a message, even with
    // lMostraErrore.
    if (g_codice.isEmpty())
        return false;
    // Must precede the file search: for a refused code the path slot points to DIT itself, not to
    // a company folder.
    if (!mStruttureMDB::CodiceAziendaValido(g_codice)) {
        if (lMostraErrore)
            tqSistema::Messaggio(mStruttureMDB::MessaggioCodiceAziendaNonValido(g_codice), tqSistema::vbCritical,
                                 TitoloErrore);
        return false;
    }
    // The same StrutturaAzienda call creates a missing database in CreaArchivioAzienda. Looking
    // for the file first keeps a plain opening from creating an empty company.
    if (!tqGestioneStringhe::CercaFile(tg::Percorso(tg::PercorsoAzienda) + NomeDatabaseAzienda + QStringLiteral(".db"))
             .isEmpty())
        return mStruttureMDB::StrutturaAzienda(g_codice, NomeDatabaseAzienda, true);
    if (lMostraErrore)
        tqSistema::Messaggio(QStringLiteral("Impossibile aprire l'azienda con codice '") + g_codice +
                                 QStringLiteral("', dati non trovati!"),
                             tqSistema::vbCritical, TitoloErrore);
    return false;
}

void ApriAzienda(bool lMostraErrore)
{
    // Copied because the failure paths clear g_codice, while the messages at the end still have to
    // name the company.
    const QString codice = g_codice;

    // The database must be there and up to date.
    bool archivio = false;
    QString motivo;
    try {
        // The day's whole check of the company's databases comes with their
        // daily copy, after the opening when the copy is deferred.
        const mStruttureMDB::ControlloConLaCopia conLaCopia(tg::CopieGiornaliereRinviate());
        archivio = VerificaArchivioAzienda(lMostraErrore);
    } catch (const std::exception &e) {
        motivo = descrizione(e);
    }
    if (!archivio) {
        ImpostaAziendaInLinea(QString());
        Principale().AttivaOpzione(0, false);
        AggiornaBarraStato();
        // The reason is filled by an exception alone, and is shown whatever lMostraErrore says. A
        // plain false has already been reported by VerificaArchivioAzienda if the caller wanted
        // it.
        if (!motivo.isEmpty())
            tqSistema::Messaggio(QStringLiteral("Impossibile aprire l'azienda con codice '") + codice +
                                     QStringLiteral("'.") + Acapo + motivo,
                                 tqSistema::vbCritical, TitoloErrore);
        return;
    }

    const bool grafica = applicazioneGrafica();
    // A guarded pointer, because the events processed during the opening may destroy the window;
    // it then turns null and the restoring below is skipped.
    QPointer<QWidget> attiva = grafica ? QApplication::activeWindow() : nullptr;
    if (grafica) {
        frmAttesa::Istanza()->Msg(
            QStringLiteral("Attendere prego, apertura azienda ") + codice + QStringLiteral(" in corso..."), false, 2);
        QCoreApplication::processEvents();
    }
    if (attiva) {
        attiva->setCursor(Qt::WaitCursor);
        attiva->setEnabled(false);
    }

    bool riuscita = false;
    try {
        Principale().Abilita(false);
        // The company is in use by this program until it is closed: another
        // program's delete or restore waits for it.
        if (!BloccoAzienda::Prendi(tg::Percorso(tg::PercorsoAzienda)))
            throw Errore(CodiciErrore::ErroreDatabase,
                         QStringLiteral("L'azienda è in uso esclusivo da parte di un altro utente."),
                         QStringLiteral("ApriAzienda"));
        // The day's copy and compaction follow the opening (once the program's start-up enables it).
        if (!tg::ApriDatabaseCopiaRinviata(tg::PercorsoAzienda, NomeDatabaseAzienda, ConnessioneAzienda))
            throw fileNonApribile(NomeDatabaseAzienda);
        Utenti().RegistraEvento(QStringLiteral("Apertura azienda ") + codice, 0);
        // Needs the connection just opened, and must come before the recent-companies entry, which
        // is built from the name read here.
        leggiDatiAzienda();

        Principale().AggiungiRecente(codice + QStringLiteral(" § ") + g_nome);
        Principale().DisplayMRUList();

        // Hub mode holds only for the intermediary's own company, in its own
        // folder; once another company was opened it stays off for the run.
        if (ModalitaHub() && !(codice == CodiceAziendaIntermediario() &&
                               tg::Percorso(tg::PercorsoAzienda).toUpper() == CartellaAziendaIntermediario().toUpper()))
            ImpostaModalitaHub(false);
        if (ModalitaHub()) {
            {
                const mStruttureMDB::ControlloConLaCopia conLaCopia(tg::CopieGiornaliereRinviate());
                // The hub database is brought up to date before its connection is opened, as was
                // done for the company's own database.
                mStruttureMDB::StrutturaGestioneSDI(codice);
            }
            if (!tg::ApriDatabaseCopiaRinviata(tg::PercorsoAzienda, QStringLiteral("GestioneSDI"), ConnessioneHub))
                throw fileNonApribile(QStringLiteral("GestioneSDI"));
            Hub().AzzeraArchivioHubScelto();
        }
        // Reached when no step threw, so a failure anywhere above leads to the complete closing
        // below.
        riuscita = true;
    } catch (const std::exception &e) {
        motivo = descrizione(e);
    }

    if (!riuscita) {
        // Everything the opening opened is closed again; no company stays in line.
        try {
            // Also releases the lock and clears the code. If the closing itself fails, its reason
            // is added to the first one and the company is still set to none.
            ChiudiAzienda(true, true);
        } catch (const std::exception &e) {
            motivo += Acapo + descrizione(e);
            QString nessuna;
            ImpostaAziendaInLinea(nessuna);
        }
    }

    Principale().AttivaOpzione(0, riuscita);
    Principale().Abilita(true);
    AggiornaBarraStato();

    if (attiva) {
        attiva->setEnabled(true);
        attiva->unsetCursor();
        // A window hidden meanwhile is closed, unless it is the main window; a visible frmAbout
        // gets the focus back.
        if (attiva->isVisible()) {
            if (attiva->objectName() == QLatin1String("frmAbout"))
                attiva->setFocus();
        } else if (attiva.data() != Principale().Finestra()) {
            attiva->close();
        }
    }
    if (grafica)
        frmAttesa::Scarica();

    if (!riuscita) {
        tqSistema::Messaggio(QStringLiteral("Impossibile aprire l'azienda con codice '") + codice +
                                 QStringLiteral("'.") + Acapo + motivo,
                             tqSistema::vbCritical, TitoloErrore);
        return;
    }

    // Runs last, with the windows enabled and the waiting message gone, because these steps may
    // show messages of their own.
    controlliDopoApertura(codice);
}

void ChiudiAzienda(bool lDimenticaAzienda, bool lAzzeraMenu)
{
    if (tg::DatabaseAperto(ConnessioneAzienda))
        tg::ChiudiDatabase(ConnessioneAzienda, false);
    // Depends on hub mode still being on. Opening another company may switch it off, after which
    // this test no longer closes the hub connection, so closing has to come first.
    if (ModalitaHub() && tg::DatabaseAperto(ConnessioneHub))
        tg::ChiudiDatabase(ConnessioneHub, false);
    // Released after the connections are closed, so that a program waiting to delete or restore
    // the company does not find them still open.
    BloccoAzienda::Rilascia();
    if (lAzzeraMenu) {
        Principale().SelezionataVoce(QStringLiteral("MRUList1"), false);
        Principale().AttivaOpzione(0, false);
    }
    if (lDimenticaAzienda) {
        // A named variable selects the overload that takes a modifiable reference.
        QString nessuna;
        ImpostaAziendaInLinea(nessuna);
        AggiornaBarraStato();
    }
}

void AggiornaBarraStato()
{
    if (!g_codice.isEmpty())
        Principale().ImpostaSpazioInfo(g_nome + QStringLiteral(" (") + g_codice + QLatin1Char(')'),
                                       QStringLiteral("CLICCA per Chiudere l'Azienda in Linea"));
    else
        Principale().ImpostaSpazioInfo(QStringLiteral("** CLICCA per Aprire un'Azienda **"),
                                       QStringLiteral("CLICCA per Aprire un'Azienda"));
}

void ApriAziendaRecente(const QString &cVoce)
{
    // Comes before the new code is set, because forgetting the company also blanks the remembered
    // code and the path slot.
    ChiudiAzienda(true, true);
    // The entry is code, " § ", name.
    const qsizetype separatore = cVoce.indexOf(QStringLiteral("§"));
    // Drops the blank before the sign: in "0012 § NOME" the sign is at index 5, and the first 4
    // characters give 0012. The lower limit of 0 matters for a sign at index 0, since left(-1)
    // would return the whole entry. An entry without the sign is taken as a bare code.
    QString codice = separatore >= 0 ? cVoce.left(qMax<qsizetype>(0, separatore - 1)) : cVoce.trimmed();
    ImpostaAziendaInLinea(codice);
    ApriAzienda(true);
}

bool CreaArchivioAzienda(const QString &cCodice)
{
    if (applicazioneGrafica())
        if (QWidget *attiva = QApplication::activeWindow())
            attiva->setCursor(Qt::WaitCursor);
    // Nothing in this function puts the new company in line; the caller does that with
    // ImpostaAziendaInLinea before opening it.
    return mStruttureMDB::StrutturaAzienda(cCodice, NomeDatabaseAzienda, true);
}

} // namespace mDittaInLinea
