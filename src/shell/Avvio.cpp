#include "shell/Avvio.h"

#include "common/CauseErrori.h"
#include "common/CopiaGiornaliera.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/ServiziAzienda.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "framework/FinestreF4.h"
#include "framework/RegistraFinestra.h"
#include "framework/tqMinimize.h"
#include "platform/ImpostazioniProgramma.h"
#include "platform/cGestioneUtenti.h"
#include "platform/cGuidaInLinea.h"
#include "platform/frmImpostazioniProgramma.h"
#include "shell/Aggiornamenti.h"
#include "shell/BloccoRicezione.h"
#include "shell/CartellaDati.h"
#include "shell/Dispatcher.h"
#include "shell/Edizione.h"
#include "shell/LoginUtenti.h"
#include "shell/RegistroFinestre.h"
#include "shell/RicercaMenu.h"
#include "shell/ServiziShell.h"
#include "shell/frmAbout.h"
#include "shell/frmAvvertenzaAggiornamento.h"
#include "shell/frmElencoTutorial.h"
#include "shell/frmLocalizzazioneArchivi.h"
#include "shell/frmMain.h"
#include "shell/frmProprieta.h"
#include "shell/frmRicerca.h"
#include "shell/frmTeleAssistenza.h"
#include "shell/frmUpgrade.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <QTranslator>

#include <cstdio>
#include <exception>
#include <sys/stat.h>

namespace MainModulo {

namespace {

namespace tg = tqGestioneTabelle;

struct StatoAvvio
{
    QString cartellaProgramma;
    QPointer<frmMain> principale;
    bool terminato = false;
    bool chiusuraInCorso = false;
    bool cicloPrincipale = false; // the event loop of Main runs
    RicezioneAvvio ricezione;
};

StatoAvvio &stato()
{
    static StatoAvvio s;
    return s;
}

// The class-library check that the company opening asks for.
class LibreriaClassiShell final : public ServiziAzienda::LibreriaClassi
{
public:
    void VerificaLibreriaClassi() override { tqVersioni::VerificaLibreriaClassi(); }
};

// Nothing is asked of the intermediary, and nothing said, where no exchange
// with it is set up: the reception did not connect.
void ricezionePredefinita()
{
    if (!ImpostazioniProgramma::SdIImpostato()) {
        ServiziAzienda::ImpostaCollegamentoSDI(false);
        return;
    }
    const QString finestra = QStringLiteral("frmSDIRicerca");
    if (RegistroFinestre::Registrata(finestra))
        RegistroFinestre::Mostra(finestra, ServiziAzienda::Principale().Finestra(), true);
}

// Replaces a file by a copy of another of the same folder, written whole
// under a temporary name and put in its place in one step. The new file is
// read only when it is a regular file (a link is not followed) and gets the
// mode of the file it replaces (0660 when there is none).
bool sostituisci(const QString &nuovo, const QString &file)
{
    return FileCondivisi::Copia(nuovo, file, FileCondivisi::LimitePacchetto, nullptr, FileCondivisi::ModoEsistente);
}

// The catalogue holds the password hashes and the user accounts: one left
// open to other accounts by an earlier version (or its daily copy) becomes
// the office's group's alone when the data folder is opened. A link is not
// followed; a file of another user that cannot be changed stays as it is.
void proteggiCatalogo()
{
    const QString cartella = tg::Percorso(tg::PercorsoArchivi);
    if (cartella.isEmpty())
        return;
    for (const QString &nome : {QStringLiteral("CatalogoDitte.db"), QStringLiteral("CatalogoDitte.bak")}) {
        struct stat st;
        const QString file = cartella + nome;
        if (::lstat(QFile::encodeName(file).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            (st.st_mode & 07777 & ~mode_t(FileCondivisi::ModoFile)) != 0)
            FileCondivisi::ImpostaModo(file, FileCondivisi::ModoFile);
    }
}

void mostraErroreAvvio(const QString &testo)
{
    tqSistema::Messaggio(testo, tqSistema::vbCritical, QStringLiteral("Errore"));
}

} // namespace

// ---- Windows and services -----------------------------------------------------------

void RegistraFinestreShell(const std::vector<RegistrazioneCartella> &cartelle)
{
    const auto registra = [](const QString &nome, std::function<QWidget *(QWidget *)> fabbrica) {
        RegistroFinestre::Registra(nome, std::move(fabbrica));
    };
    RegistraFinestra<frmAbout>(registra, QStringLiteral("frmAbout"));
    RegistraFinestra<frmProprieta>(registra, QStringLiteral("frmProprieta"));
    RegistraFinestra<frmUpgrade>(registra, QStringLiteral("frmUpgrade"));
    RegistraFinestra<frmAvvertenzaAggiornamento>(registra, QStringLiteral("frmAvvertenzaAggiornamento"));
    RegistraFinestra<frmLocalizzazioneArchivi>(registra, QStringLiteral("frmLocalizzazioneArchivi"));
    RegistraFinestra<frmRicerca>(registra, QStringLiteral("frmRicerca"));
    RegistraFinestra<frmElencoTutorial>(registra, QStringLiteral("frmElencoTutorial"));
    RegistraFinestra<frmTeleAssistenza>(registra, QStringLiteral("frmTeleAssistenza"));
    RegistraFinestra<frmImpostazioniProgramma>(registra, QStringLiteral("frmImpostazioniProgramma"));
    // The lookup (F4) list windows of the frame.
    RegistraFinestreF4(registra);
    // The business folders, in building order.
    for (const RegistrazioneCartella &cartella : cartelle)
        if (cartella)
            cartella(registra);
}

void InstallaServizi()
{
    ServiziShell &s = Servizi();
    s.ChiudiProgramma = ChiudiProgramma;
    s.LoginUtente = LoginUtente;
    s.SalvaElencoRecenti = SalvaElencoRecenti;
    s.AggiornaPannelloUtente = AggiornaPannelloUtente;
    s.ApplicaDirittiUtente = ApplicaDirittiUtente;
    s.AccountAttivi = [] { return cGestioneUtenti::Globale().AccountAttivi(); };
    s.Disconnetti = [] { cGestioneUtenti::Globale().Disconnetti(); };
    s.ImpostaModoLogin = [](int modo) { cGestioneUtenti::Globale().ImpostaModoLogin(modo); };
    s.GestioneAccount = [] {
        return cGestioneUtenti::Globale().GestioneAccount(ServiziAzienda::Principale().Finestra());
    };
    s.ChiudiAccesso = [] { return cGestioneUtenti::Globale().ChiudiAccesso(); };
    s.CambiaPassword = [] { cGestioneUtenti::Globale().CambiaPassword(ServiziAzienda::Principale().Finestra()); };
    s.ConfiguraArchivi = ConfiguraArchivi;
    s.VerificaAggiornamento = tqVersioni::VerificaAggiornamento;
    s.AnticipaVerificaAggiornamento = tqVersioni::AnticipaVerificaAggiornamento;
    s.VerificaLibreriaStampa = tqVersioni::VerificaLibreriaStampa;
    s.CercaMenu = RicercaMenu::CercaMenu;
    s.ImpostaPaginaGuida = [](const QString &pagina) { cGuidaInLinea::Globale().ImpostaPaginaGuida(pagina); };
    s.MostraGuida = [] { (void)cGuidaInLinea::Globale().MostraGuida(); };

    static LibreriaClassiShell libreria;
    ServiziAzienda::RegistraLibreriaClassi(&libreria);
    ServiziAzienda::RegistraRegistroUtenti(&cGestioneUtenti::Globale());
    ServiziAzienda::RegistraBarraIcone(&tqMinimize::ServizioBarraIcone());
}

// ---- Folders -----------------------------------------------------------------------

QString CartellaProgramma()
{
    QString c = stato().cartellaProgramma;
    if (c.isEmpty())
        c = QCoreApplication::applicationDirPath();
    if (!c.endsWith(QLatin1Char('/')))
        c += QLatin1Char('/');
    return c;
}

void ImpostaCartellaProgramma(const QString &cartella)
{
    stato().cartellaProgramma = cartella;
}

// ---- Shared connections --------------------------------------------------------------

bool ApriArchiviComuni()
{
    proteggiCatalogo();
    mStruttureMDB::StrutturaCatalogoDitte();
    (void)tg::ApriDatabaseCopiaRinviata(tg::PercorsoArchivi, QStringLiteral("CatalogoDitte"), ConnessioneCatalogo);
    return tg::ApriDatabase(tg::PercorsoProgramma, QStringLiteral("Tabelle"), ConnessioneTabelle);
}

void ChiudiArchiviComuni(bool lNessunaAzienda, bool lAzzeraMenu)
{
    for (const QString &nome : {ConnessioneCatalogo, ConnessioneTabelle})
        if (tg::DatabaseAperto(nome))
            tg::ChiudiDatabase(nome, false);
    if (lAzzeraMenu) {
        ServiziAzienda::Principale().AttivaOpzione(0, false);
        ServiziAzienda::Principale().SelezionataVoce(QStringLiteral("MRUList1"), false);
    }
    if (lNessunaAzienda) {
        mDittaInLinea::ImpostaAziendaInLinea(QString());
        mDittaInLinea::AggiornaBarraStato();
    }
}

// ---- Shared files ---------------------------------------------------------------------

void PreparaFileComuni()
{
    QWidget *principale = stato().principale;
    QWidget *about = RegistroFinestre::Aperta(QStringLiteral("frmAbout"));
    for (QWidget *w : {principale, about})
        if (w) {
            w->setCursor(Qt::WaitCursor);
            w->setEnabled(false);
        }

    // The code tables delivered beside the program replace the ones in use.
    const QString cartella = CartellaProgramma();
    const QString nuove = cartella + QStringLiteral("_Tabelle.db");
    if (QFileInfo(nuove).isFile() && sostituisci(nuove, cartella + QStringLiteral("Tabelle.db")))
        QFile::remove(nuove);
    // The signing steps run the system's openssl program at its own absolute
    // path: no package of it is unpacked here.

    for (QWidget *w : {principale, about})
        if (w) {
            w->setEnabled(true);
            w->unsetCursor();
        }
}

// ---- Reception of the intermediary's packages --------------------------------------------

RicezioneAvvio ImpostaRicezioneAvvio(RicezioneAvvio ricezione)
{
    RicezioneAvvio precedente = std::move(stato().ricezione);
    stato().ricezione = std::move(ricezione);
    return precedente;
}

void EseguiRicezioneAvvio()
{
    const QString cartella = tg::Percorso(tg::PercorsoFE);
    if (cartella.isEmpty())
        return;
    const QString file = cartella + BloccoRicezione::NomeFile;
    const QDateTime adesso = Orologio::Adesso();
    switch (BloccoRicezione::Valuta(file, adesso)) {
    case BloccoRicezione::Stato::Libero:
        if (!BloccoRicezione::Crea(file))
            return; // another installation was quicker
        try {
            if (stato().ricezione)
                stato().ricezione();
            else
                ricezionePredefinita();
        } catch (...) {
            BloccoRicezione::Rilascia(file);
            throw;
        }
        if (BloccoRicezione::Rilascia(file))
            QCoreApplication::processEvents();
        break;
    case BloccoRicezione::Stato::Scaduto:
        if (BloccoRicezione::EliminaScaduto(file, adesso))
            QCoreApplication::processEvents();
        break;
    case BloccoRicezione::Stato::Occupato:
        break; // another installation is receiving
    }
}

// ---- Start and end ---------------------------------------------------------------------------

bool ProgrammaTerminato()
{
    return stato().terminato;
}

void ChiudiProgramma()
{
    StatoAvvio &s = stato();
    s.terminato = true;
    const bool prima = !s.chiusuraInCorso;
    if (prima) {
        s.chiusuraInCorso = true;
        try {
            // The company stays remembered: the next start opens it again.
            mDittaInLinea::ChiudiAzienda(false, false);
            ChiudiArchiviComuni(false, false);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "ChiudiProgramma: %s\n", e.what());
        }
    }
    // Every window once; one that refuses to close is hidden.
    const QList<QWidget *> finestre = QApplication::topLevelWidgets();
    for (const QPointer<QWidget> w : finestre) {
        if (!w || !w->isVisible())
            continue;
        w->close();
        if (w && w->isVisible())
            w->hide();
    }
    if (prima) {
        s.chiusuraInCorso = false;
        // During the start-up Main sees ProgrammaTerminato and never enters
        // its loop; asking a loop to quit before it runs would end every
        // later modal loop at once.
        if (s.cicloPrincipale)
            QCoreApplication::quit();
    }
}

bool AvviaProgramma(const OpzioniAvvio &opzioni)
{
    StatoAvvio &s = stato();
    s.terminato = false;

    // 1. One copy per user.
    if (opzioni.istanzaUnica)
        tqSistema::IstanzaUnica(Edizione::TitoloFinestra());

    RegistraFinestreShell(opzioni.cartelle);
    InstallaDispatcher();
    InstallaServizi();
    mStruttureMDB::RegistraAggiornamentiDati();
    ServiziAzienda::RileggiModalitaHub();
    if (opzioni.dopoServizi)
        opzioni.dopoServizi();
    ServiziShell &servizi = Servizi();

    // 2.
    cGuidaInLinea::Globale().ImpostaFileGuida(CartellaProgramma() + Edizione::NomeProgramma + QStringLiteral(".chm"));
    cGuidaInLinea::Globale().ImpostaGuidaAttiva(true);
    // 3.
    mDittaInLinea::ValoreSessione(QString());

    // 4. The main window, disabled until the start-up is over.
    tg::Percorso(tg::PercorsoProgramma, CartellaProgramma());
    auto *principale = new frmMain;
    principale->setAttribute(Qt::WA_DeleteOnClose);
    s.principale = principale;
    principale->setEnabled(false);
    principale->show();
    QCoreApplication::processEvents();

    // 5.
    LeggiPercorsoArchivi(QString());
    if (s.terminato)
        return false;

    // 6.
    if (servizi.VerificaAggiornamento(Edizione::NomeProgramma, QString(), Edizione::SuffissoEdizione, false)) {
        servizi.ChiudiProgramma();
        return false;
    }

    // 7.
    mDittaInLinea::AggiornaBarraStato();

    // 8. The notes of the installed update, every start until ticked away.
    if (QFileInfo::exists(frmUpgrade::PaginaNoteRilascio()))
        RegistroFinestre::Mostra(QStringLiteral("frmUpgrade"), principale, true);

    // 9.-10.
    PreparaAccountUtenti(true);
    if (!servizi.LoginUtente()) {
        servizi.ChiudiProgramma();
        return false;
    }

    // 11.-12.
    PreparaFileComuni();
    if (s.principale)
        s.principale->setEnabled(false);

    // 13.-15.
    ServiziAzienda::ImpostaCollegamentoSDI(true);
    mStruttureMDB::StrutturaGestioneFE();
    EseguiRicezioneAvvio();

    // 16. The splash, until the company opens or the user dismisses it.
    RegistroFinestre::Mostra(QStringLiteral("frmAbout"), s.principale, false);
    QCoreApplication::processEvents();

    // 17.-19.
    (void)ApriArchiviComuni();
    if (!mStruttureMDB::StrutturaSupporto(QStringLiteral("Supporto")))
        mostraErroreAvvio(QStringLiteral("Impossibile aprire l'archivio Supporto."));
    if (!mStruttureMDB::StrutturaCatalogoDocumenti(QStringLiteral("Catalogo")))
        mostraErroreAvvio(QStringLiteral("Impossibile aprire il catalogo dei documenti."));

    // 20.-21. The company in line last.
    mDittaInLinea::ImpostaAziendaInLinea(QStringLiteral("---"));
    mDittaInLinea::ApriAzienda(false);

    // 22.-23.
    servizi.AggiornaPannelloUtente(true);
    if (s.principale)
        s.principale->setEnabled(true);

    // 24. Replies to the support requests, when the reception reached the service.
    const QString assistenza = QStringLiteral("frmServizioAssistenza");
    if (ServiziAzienda::CollegamentoSDI() && RegistroFinestre::Registrata(assistenza))
        if (QWidget *w = RegistroFinestre::Istanza(assistenza, s.principale))
            QMetaObject::invokeMethod(w, "VerificaRisposteMsg", Qt::DirectConnection);
    return !s.terminato;
}

void ImpostaPermessiProcesso()
{
    ::umask(S_IRWXO);
}

bool InstallaTraduzioniQt()
{
    // One translator for the application's life, whatever language the machine speaks.
    static QPointer<QTranslator> traduzioni;
    if (traduzioni)
        return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    traduzioni = t;
    return true;
}

int Main(int argc, char **argv, std::vector<RegistrazioneCartella> cartelle)
{
    ImpostaPermessiProcesso();
    QApplication app(argc, argv);
    (void)InstallaTraduzioniQt();
    QApplication::setApplicationName(Edizione::NomeProgramma);
    QApplication::setOrganizationName(Edizione::NomeProduttore);
    int esito = 0;
    // The day's copy and compaction of each database run after its opening,
    // once the event loop runs: the first start of the day is as quick as the others.
    tg::RinviaCopieGiornaliere(true);
    try {
        OpzioniAvvio opzioni;
        opzioni.cartelle = std::move(cartelle);
        if (AvviaProgramma(opzioni)) {
            stato().cicloPrincipale = true;
            esito = app.exec();
            stato().cicloPrincipale = false;
        }
    } catch (const Errore &e) {
        // An error that no step handles stops the program.
        mostraErroreAvvio(QStringLiteral("Errore %1\r\n%2").arg(e.Numero()).arg(e.Descrizione()));
        esito = 1;
    } catch (const std::exception &e) {
        // Any other failure: the program's words, then its cause.
        mostraErroreAvvio(QStringLiteral("Avvio del programma non riuscito\r\n") + CauseErrori::Eccezione(e));
        esito = 1;
    }
    delete stato().principale.data();
    return esito;
}

} // namespace MainModulo
