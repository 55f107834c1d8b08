/*
 * Takes the packages already downloaded for a company into its databases when the company is
 * opened, and tells the user the result. ImportaFlussiRicevuti gathers folders, connections and
 * identifiers into one Caricamento, hands it to CaricaPacchetti, then reports from the
 * EsitoCaricamento it gets back. The company path, the path slots and the company session must be
 * set beforehand, since the inputs are read from them. The discarded progressives stay in
 * m_scartati of the single instance until the next import. The two remaining methods pass straight
 * on to AvvisiFE.
 */
#include "sdi/FlussiSdIFE.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/frmAttesa.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "sdi/ArchivioMultiDiarioFE.h"
#include "sdi/AvvisiFE.h"
#include "sdi/FlussiRicevutiFE.h"
#include "sdi/NotificheSdi.h"
#include "shell/Avvio.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

namespace tg = tqGestioneTabelle;

const QString FlussiSdIFE::TitoloCaricamento = QStringLiteral("Caricamento Fatture Elettroniche");

FlussiSdIFE &FlussiSdIFE::Istanza()
{
    static FlussiSdIFE istanza;
    return istanza;
}

namespace {

const QString Acapo = QStringLiteral("\r\n");

// The wait window while the load runs, unloaded whatever happens.
class Attesa
{
public:
    Attesa()
    {
        // The cast gives null under a plain QCoreApplication, which cannot show widgets;
        // m_mostrata then stays false and the destructor leaves frmAttesa alone.
        if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
            frmAttesa::Istanza()->Msg(QStringLiteral("Attendere prego, caricamento in corso..."), false, 2);
            QCoreApplication::processEvents();
            m_mostrata = true;
        }
    }
    ~Attesa()
    {
        if (m_mostrata) {
            frmAttesa::Scarica();
            QCoreApplication::processEvents();
        }
    }
    // A copy would unload the same window a second time.
    Attesa(const Attesa &) = delete;
    Attesa &operator=(const Attesa &) = delete;

private:
    bool m_mostrata = false;
};

} // namespace

void FlussiSdIFE::ImportaFlussiRicevuti(const QString &cCodiceFiscale, const QString &cConnessione)
{
    // Cleared before any early return, so that progressives of a previous import are not taken for
    // this one's.
    m_scartati.clear();
    const QString azienda = tg::Percorso(tg::PercorsoAzienda);
    if (azienda.isEmpty() || tg::Percorso(tg::PercorsoFE).isEmpty())
        return;
    // The folder names are appended with no separator, so the company path has to end in "/".
    tg::Percorso(tg::PercorsoFatturePA, azienda + QStringLiteral("FatturePA/"));
    tg::Percorso(tg::PercorsoFattureFE, azienda + QStringLiteral("FattureFE/"));
    FlussiRicevutiFE::Caricamento p;
    p.cDatiDaSDI = tg::Percorso(tg::PercorsoDatiDaSDI);
    if (p.cDatiDaSDI.isEmpty())
        p.cDatiDaSDI = azienda + QStringLiteral("DatiDaSDI/");
    p.cFatturePA = tg::Percorso(tg::PercorsoFatturePA);
    p.cFattureFE = tg::Percorso(tg::PercorsoFattureFE);
    p.cTempFE = tg::Percorso(tg::PercorsoTempFE);
    if (p.cTempFE.isEmpty())
        return; // no work folder of the downloads: nothing can be taken
    for (const QString &c : {p.cDatiDaSDI, p.cFatturePA, p.cFattureFE, mFatturaElettronica::CartellaRicezione()})
        QDir().mkpath(c);

    // GestioneFE may be open already (the downloaded packages' window): it
    // is then left open.
    const QString fe = ArchivioMultiDiarioFE::ConnessioneFE;
    // Read before opening: it decides further down whether this method closes the connection
    // again.
    const bool giaAperto = tg::DatabaseAperto(fe);
    if (!giaAperto && !tg::ApriDatabase(tg::PercorsoFE, ArchivioMultiDiarioFE::NomeDatabase, fe))
        return;
    p.azienda = tg::ConnessioneCondivisa(cConnessione);
    p.fe = tg::ConnessioneCondivisa(fe);
    // If the catalogue is closed the pointer stays null, which CaricaPacchetti takes as no
    // delegation, so nothing is written.
    if (tg::DatabaseAperto(MainModulo::ConnessioneCatalogo))
        p.catalogo = tg::ConnessioneCondivisa(MainModulo::ConnessioneCatalogo);
    p.cNomeConnessioneAzienda = cConnessione;
    p.cCodiceFiscale = cCodiceFiscale;
    p.cCodiceAzienda = mDittaInLinea::CodiceAziendaInLinea();
    p.cCasella = ServiziAzienda::CodiceClienteIntermediario().trimmed();
    p.identita = FlussiRicevutiFE::IdentitaAziendaInLinea();
    p.adesso = Orologio::Adesso();
    p.attesa = [] { QCoreApplication::processEvents(); };

    FlussiRicevutiFE::EsitoCaricamento e;
    {
        // The inner block ends before the messages below, so the wait window is gone by the time a
        // message box appears.
        Attesa attesa;
        try {
            e = FlussiRicevutiFE::CaricaPacchetti(p);
        } catch (const std::exception &ex) {
            // When CaricaPacchetti throws, e was never assigned and lRiuscito still has its
            // default of true; without this line the failure would pass in silence.
            e.lRiuscito = false;
            e.cErrore = CauseErrori::Eccezione(ex);
        }
        // Also reached when the load was rolled back without an exception, so its anomalies are
        // still sent.
        if (!e.cAnomalie.isEmpty() && ServiziAzienda::CollegamentoSDI())
            FlussiRicevutiFE::SegnalaAnomalieCaricamento(e.cAnomalie);
        if (!giaAperto && tg::DatabaseAperto(fe))
            tg::ChiudiDatabase(fe);
    }
    m_scartati = e.cProgressiviScartati;

    // Told once the load is over, with what it took; a failure is told too.
    if (!e.lRiuscito) {
        tqSistema::Messaggio(QStringLiteral("ATTENZIONE!") + Acapo +
                                 QStringLiteral("Non è stato possibile caricare le Fatture Elettroniche e/o Notifiche "
                                                "ricevute: verranno caricate alla prossima apertura dell'azienda.") +
                                 Acapo + e.cErrore,
                             tqSistema::vbCritical, TitoloCaricamento);
    } else if (e.nPacchetti > 0) {
        // With 2 packages, 5 invoices and 3 notifications the second line reads "Pacchetti: 2 -
        // Fatture: 5 - Notifiche: 3"; a successful load with no packages shows nothing.
        tqSistema::Messaggio(QStringLiteral("Sono state importate Fatture Elettroniche e/o Notifiche.") + Acapo +
                                 QStringLiteral("Pacchetti: %1 - Fatture: %2 - Notifiche: %3")
                                     .arg(e.nPacchetti)
                                     .arg(e.nFatture)
                                     .arg(e.nNotifiche),
                             tqSistema::vbInformation, TitoloCaricamento);
    }
}

void FlussiSdIFE::AvvisoPacchettiNonInviati(const QString &cConnessione)
{
    AvvisiFE::AvvisoPacchettiNonInviati(cConnessione);
}

void FlussiSdIFE::SegnalaFileSenzaNotifica(const QString &cConnessione)
{
    AvvisiFE::SegnalaFileSenzaNotifica(cConnessione);
}
