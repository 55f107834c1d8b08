#include "shell/CartellaDati.h"

#include "common/CauseErrori.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "common/frmAttesa.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/CatalogoAziende.h"
#include "database/ServiziAzienda.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "shell/Avvio.h"
#include "shell/Edizione.h"
#include "shell/LocalizzazioneArchivi.h"
#include "shell/LoginUtenti.h"
#include "shell/RegistroFinestre.h"
#include "shell/ServiziShell.h"
#include "shell/frmLocalizzazioneArchivi.h"
#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace MainModulo {

namespace {

namespace tg = tqGestioneTabelle;
namespace la = LocalizzazioneArchivi;

void creaCartella(int slot)
{
    const QString cartella = tg::Percorso(slot);
    if (!cartella.isEmpty())
        FileCondivisi::CreaCartellaCondivisa(cartella);
}

void messaggioAttesa(const QString &testo)
{
    frmAttesa::Istanza()->Msg(testo, false, 2);
    QCoreApplication::processEvents();
}

// The catalogue's structure brought up to date, and the shared connections
// opened and closed once (so that their version steps and fix-ups run).
void aggiornaArchiviComuni()
{
    mStruttureMDB::StrutturaCatalogoDitte();
    (void)ApriArchiviComuni();
    for (const QString &nome : {QStringLiteral("dbCatalogoDitte"), QStringLiteral("dbTabelle")})
        if (tg::DatabaseAperto(nome))
            tg::ChiudiDatabase(nome, false);
}

// After a change of data folder with no company in line: the status bar and
// the recent list shown anew, the shared databases opened and brought up to date.
void riapriArchiviComuni()
{
    mDittaInLinea::AggiornaBarraStato();
    if (frmMain *f = frmMain::Istanza())
        f->DisplayMRUList();
    (void)ApriArchiviComuni();
    (void)mStruttureMDB::StrutturaSupporto(QStringLiteral("Supporto"));
    (void)mStruttureMDB::StrutturaCatalogoDocumenti(QStringLiteral("Catalogo"));
}

// The sample company listed in the catalogue when it is not there yet, with
// the name of its own company data.
void elencaAziendaProva(const QString &cartellaDati)
{
    const QString catalogo = cartellaDati + QStringLiteral("CatalogoDitte.db");
    const QString archivio = cartellaDati + QStringLiteral("DIT/") + CodiceAziendaProva + QLatin1Char('/') +
                             mDittaInLinea::NomeDatabaseAzienda + QStringLiteral(".db");
    if (!QFileInfo::exists(catalogo) || !QFileInfo::exists(archivio))
        return;
    QString nome;
    {
        auto azienda = tg::Connessione::Apri(archivio);
        nome = azienda->Valore(QStringLiteral("SELECT Denominazione FROM DatiStudio")).toString().trimmed();
        azienda->Chiudi();
    }
    if (nome.isEmpty())
        nome = QStringLiteral("Azienda di prova");
    auto c = tg::Connessione::Apri(catalogo);
    if (c->Valore(QStringLiteral("SELECT COUNT(*) FROM ElencoAziende WHERE Codice = ?"), {CodiceAziendaProva})
            .toInt() == 0)
        c->Esegui(
            QStringLiteral("INSERT INTO ElencoAziende (Codice, Descrizione, Chiave) VALUES (?, ?, ?)"),
            {CodiceAziendaProva, nome.left(CatalogoAziende::LunghezzaDescrizione), CatalogoAziende::Chiave(nome)});
    c->Chiudi();
}

// True when the folder holds an entry of that name, whatever it is (a link
// counts as itself).
bool presente(const QString &percorso)
{
    struct stat st;
    return ::lstat(QFile::encodeName(percorso).constData(), &st) == 0;
}

// A file of the sample company put into the data folder as anything the
// program makes there: its folders 2770, the file 0660, written whole under
// a temporary name and named only where nothing bears the name yet (what the
// data folder holds, another program's copy too, is never overwritten).
void copiaNellaCartellaDati(const QString &origine, const QString &destinazione)
{
    const QString cartella = QFileInfo(destinazione).path();
    if (!FileCondivisi::CreaCartellaCondivisa(cartella))
        throw Errore(75, QStringLiteral("Impossibile creare la cartella ") + cartella);
    const QString provvisorio = cartella + QStringLiteral("/.") + QFileInfo(destinazione).fileName() +
                                QStringLiteral(".demo-") + QString::number(qint64(::getpid()));
    QString motivo;
    if (!FileCondivisi::Copia(origine, provvisorio, -1, &motivo, FileCondivisi::ModoFile))
        throw Errore(75,
                     QStringLiteral("Impossibile scrivere il file ") + destinazione + QStringLiteral(": ") + motivo);
    const int e = FileCondivisi::RinominaSenzaSostituire(provvisorio, destinazione);
    if (e != 0)
        QFile::remove(provvisorio);
    if (e != 0 && e != EEXIST)
        throw Errore(75, QStringLiteral("Impossibile scrivere il file ") + destinazione);
}

// True when the catalogue of the data folder is there and can be read.
bool catalogoUtilizzabile(const QString &cartellaDati)
{
    const QString file = cartellaDati + QStringLiteral("CatalogoDitte.db");
    if (!QFileInfo(file).isFile())
        return false;
    try {
        auto c = tg::Connessione::Apri(file);
        (void)c->Valore(QStringLiteral("SELECT COUNT(*) FROM ElencoAziende"));
        c->Chiudi();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

QString CartellaGenitoreArchivi(const QString &cartellaDati)
{
    QString dati = cartellaDati;
    if (!dati.endsWith(QLatin1Char('/')))
        dati += QLatin1Char('/');
    // Cut before the last folder whose name begins with the program's name
    // ("ARCHIVI.TQ/Velmorasti/", "Studio/VelmorastiDati/"); a name inside a
    // folder name ("MyVelmorasti") would leave a truncated folder name.
    const QString nome = QLatin1Char('/') + Edizione::NomeProgramma;
    const qsizetype posizione = dati.lastIndexOf(nome, -1, Qt::CaseInsensitive);
    if (posizione >= 0)
        return dati.left(posizione + 1);
    QString sopra = QDir::cleanPath(dati + QStringLiteral(".."));
    if (!sopra.endsWith(QLatin1Char('/')))
        sopra += QLatin1Char('/');
    return sopra;
}

void LeggiPercorsoArchivi(const QString &cNuovoPercorso)
{
    // 1.
    QString nuovo;
    if (!cNuovoPercorso.isEmpty()) {
        nuovo = la::NormalizzaCartella(cNuovoPercorso);
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, ValoreArchiviPath, nuovo);
    }
    QString valore = Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, ValoreArchiviPath).trimmed();

    // 2.
    const QString programma = CartellaProgramma();
    for (int slot : {0, 1, 6})
        tg::Percorso(slot, programma);

    // 3.
    if (valore.isEmpty()) {
        ConfiguraArchivi(true);
        return;
    }

    // 4.
    valore = la::NormalizzaCartella(valore);
    const QString genitore = CartellaGenitoreArchivi(valore);
    const QString fe = genitore + QStringLiteral("FE/");
    tg::Percorso(tg::PercorsoArchivi, valore);
    tg::Percorso(tg::PercorsoAggiornamenti, valore + QStringLiteral("Update/"));
    tg::Percorso(tg::PercorsoSupporto, genitore + QStringLiteral("Supporto/"));
    tg::Percorso(tg::PercorsoDocumenti, valore + QStringLiteral("DOC/"));
    tg::Percorso(tg::PercorsoDitte, valore + QStringLiteral("DIT/"));
    tg::Percorso(tg::PercorsoFE, fe);
    tg::Percorso(tg::PercorsoTempFE, fe + QStringLiteral("TempFE") + Edizione::NomeProgramma + QLatin1Char('/'));
    tg::Percorso(tg::PercorsoStoricoFE, fe + QStringLiteral("StoricoFE") + Edizione::NomeProgramma + QLatin1Char('/'));

    // 5.
    if (QFileInfo(valore).isDir())
        for (int slot : {7, 15, 16, 17})
            creaCartella(slot);

    // 6.
    if (!nuovo.isEmpty()) {
        for (int slot : {2, 3, 7, 8, 11, 15, 16, 17})
            creaCartella(slot);
        return;
    }

    // 7.
    if (la::Esiste(valore + la::FileCatalogo))
        return;
    ConfiguraArchivi(true);
}

void ConfiguraArchivi(bool lPrimoAvvio)
{
    ServiziShell &s = Servizi();
    QWidget *principale = ServiziAzienda::Principale().Finestra();

    // 1. The dialog's frame disables the window below it while it is loaded
    // and enables it when it unloads: a main window still disabled by the
    // start-up stays so.
    const bool principaleAbilitata = principale && principale->isEnabled();
    QPointer<frmLocalizzazioneArchivi> dialogo = new frmLocalizzazioneArchivi(principale);
    dialogo->setAttribute(Qt::WA_DeleteOnClose, false);
    // Empty when no data folder was ever stored.
    if (!Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, ValoreArchiviPath).trimmed().isEmpty())
        dialogo->cPercorsoPrecedente = tg::Percorso(tg::PercorsoArchivi);
    dialogo->cDatabase = la::FileCatalogo;
    RegistroFinestre::MostraModale(dialogo);
    if (principale && !principaleAbilitata)
        principale->setEnabled(false);
    const QString nuovo = dialogo ? dialogo->cNuovoPercorso : QString();
    const bool creaStruttura = dialogo && dialogo->lCreaStruttura;
    delete dialogo.data();

    // 2.
    if (nuovo.isEmpty()) {
        if (lPrimoAvvio)
            s.ChiudiProgramma();
        return;
    }

    // 3.
    bool termina = false;
    bool aggiornamento = false;
    const QString precedente = Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, ValoreArchiviPath).trimmed();
    messaggioAttesa(QStringLiteral("Attendere prego, configurazione in corso..."));
    LeggiPercorsoArchivi(nuovo);
    const QString cartellaDati = tg::Percorso(tg::PercorsoArchivi);
    if (creaStruttura) {
        mDittaInLinea::ChiudiAzienda(true, false);
        ChiudiArchiviComuni(false, false);
        messaggioAttesa(QStringLiteral("Attendere prego, creazione azienda di prova in corso..."));
        QString errore;
        try {
            mStruttureMDB::StrutturaCatalogoDitte();
        } catch (const std::exception &e) {
            errore = CauseErrori::Eccezione(e);
        }
        if (!catalogoUtilizzabile(cartellaDati)) {
            // A folder without a usable catalogue is never kept as the data
            // folder: the next start would take it for data that cannot be
            // reached and refuse every new structure.
            frmAttesa::Scarica();
            const QFileInfo catalogo(cartellaDati + QStringLiteral("CatalogoDitte.db"));
            if (catalogo.isFile() && catalogo.size() == 0)
                QFile::remove(catalogo.filePath()); // left empty by the failed attempt
            if (precedente.isEmpty())
                Impostazioni::Elimina(Impostazioni::ChiaveProgramma, ValoreArchiviPath);
            else
                LeggiPercorsoArchivi(precedente);
            tqSistema::Messaggio(QStringLiteral("Non è stato possibile creare gli archivi nella cartella ") +
                                     cartellaDati + (errore.isEmpty() ? QString() : QStringLiteral("\r\n") + errore) +
                                     (lPrimoAvvio ? QStringLiteral("\r\n\r\nL'applicazione verrà chiusa")
                                                  : QStringLiteral("\r\n\r\nI dati restano nella cartella ") +
                                                        tg::Percorso(tg::PercorsoArchivi)),
                                 tqSistema::vbCritical, QStringLiteral("Localizzazione Archivi"));
            if (lPrimoAvvio) {
                s.ChiudiProgramma();
                return;
            }
            // Back to the previous data folder, with no company in line.
            mDittaInLinea::ChiudiAzienda(true, true);
            ChiudiArchiviComuni(false, true);
            riapriArchiviComuni();
            return;
        }
        CreaAziendaProva(cartellaDati);
        mDittaInLinea::ImpostaAziendaInLinea(CodiceAziendaProva);
        aggiornaArchiviComuni();
    }
    if (!lPrimoAvvio) {
        mDittaInLinea::ChiudiAzienda(true, true);
        ChiudiArchiviComuni(false, true);
        aggiornamento = s.VerificaAggiornamento(Edizione::NomeProgramma, QString(), Edizione::SuffissoEdizione, false);
        if (aggiornamento) {
            termina = true;
        } else {
            riapriArchiviComuni();
        }
    }
    frmAttesa::Scarica();
    PreparaAccountUtenti(true);
    s.AggiornaPannelloUtente(true);
    if (!lPrimoAvvio && !aggiornamento && !s.LoginUtente())
        termina = true;

    // 5.
    if (termina)
        s.ChiudiProgramma();
}

void CreaAziendaProva(const QString &cPercorso)
{
    const QString pacchetto = CartellaProgramma() + PacchettoAziendaProva;
    const QString titolo = QStringLiteral("Azienda di prova");
    try {
        if (!QFileInfo(pacchetto).isFile())
            throw Errore(53, QStringLiteral("Il file ") + pacchetto + QStringLiteral(" non esiste."));
        // Extracted aside first: what the data folder holds already is never overwritten.
        QTemporaryDir appoggio(tqVersioni::CartellaTemp() + QStringLiteral("demo-XXXXXX"));
        if (!appoggio.isValid())
            throw Errore(75, QStringLiteral("Impossibile creare una cartella di lavoro temporanea."));
        tqSistema::EstraiZip(appoggio.path(), pacchetto);
        const QDir origine(appoggio.path());
        QDirIterator it(appoggio.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString relativo = origine.relativeFilePath(file);
            const QString destinazione = cPercorso + relativo;
            if (presente(destinazione))
                continue;
            copiaNellaCartellaDati(file, destinazione);
        }
        elencaAziendaProva(cPercorso);
    } catch (const std::exception &e) {
        tqSistema::Messaggio(QStringLiteral("Non è stato possibile creare l'azienda di prova.\r\n\r\n") +
                                 CauseErrori::Eccezione(e),
                             tqSistema::vbExclamation, titolo);
    }
}

} // namespace MainModulo
