#include "companies/mBackupRestore.h"

#include "common/Connessione.h"
#include "common/FileCondivisi.h"
#include "common/Percorsi.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "companies/mCataloghi.h"
#include "database/BloccoAzienda.h"
#include "database/CatalogoAziende.h"
#include "database/ServiziAzienda.h"
#include "database/mDatabase.h"
#include "database/mDittaInLinea.h"
#include "platform/cArchivioCopia.h"
#include "shell/Avvio.h"
#include "shell/Edizione.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <stdio.h>

namespace mBackupRestore {

namespace tg = tqGestioneTabelle;

namespace {

const QString Acapo = QStringLiteral("\r\n");
const QString Avvertimento = QStringLiteral("Avvertimento");
// The styles of the messages: Interrompi, Riprova, Ignora with the exclamation icon.
constexpr int StileRiprova = tqSistema::vbAbortRetryIgnore + tqSistema::vbExclamation;

// What a staging step answers.
enum Esito { Copiato = 1, Interrompi = 3, Ignora = 5 };

// An unexpected failure that ends the backup or the restore.
struct Interruzione
{
    QString motivo;
};

QString conBarra(QString cartella)
{
    cartella = QDir::fromNativeSeparators(cartella);
    if (!cartella.isEmpty() && !cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    return cartella;
}

// The regular files of a folder (no hidden ones, no links), in the file system's order.
QStringList fileDi(const QString &cartella, const QStringList &filtri = {})
{
    QDir d(cartella);
    if (!filtri.isEmpty())
        d.setNameFilters(filtri);
    QStringList nomi;
    for (const QFileInfo &f : d.entryInfoList(QDir::Files, QDir::Name))
        if (!f.isSymLink())
            nomi << f.fileName();
    return nomi;
}

bool esiste(const QString &percorso)
{
    const QFileInfo f(percorso);
    return f.exists() || f.isSymLink();
}

// ---- Backup --------------------------------------------------------------------------

// True when the file begins as an SQLite database does.
bool eDatabase(const QString &percorso)
{
    QFile f;
    if (!FileCondivisi::Apri(percorso, FileCondivisi::LimitePacchetto * 64, f))
        return false;
    return f.read(16) == QByteArray("SQLite format 3", 16);
}

// A consistent, compacted copy of a database, even while another user writes into it.
bool compatta(const QString &origine, const QString &destinazione)
{
    sqlite3 *db = nullptr;
    bool riuscita = false;
    if (sqlite3_open_v2(QFile::encodeName(origine).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW,
                        nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 20000);
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray a = QFile::encodeName(destinazione);
            sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
            riuscita = sqlite3_step(st) == SQLITE_DONE;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    if (!riuscita)
        QFile::remove(destinazione);
    return riuscita;
}

QString testoErroreBackup(const QString &tipo, const QString &codice)
{
    const QString e = QStringLiteral("Se si desidera ritentare il backup selezionare RIPROVA, per ignorare il backup "
                                     "del documento selezionare IGNORA, altrimenti selezionare INTERROMPI per "
                                     "annullare completamente l'operazione di copia di sicurezza.");
    const QString d = QStringLiteral(": se si lavora in ambiente di rete verificare che nessun altro utente utilizzi "
                                     "il documento specificato.") +
                      Acapo + Acapo + e;
    if (tipo == QLatin1String("Azienda"))
        return QStringLiteral("Errore durante il backup dell'azienda ") + codice +
               QStringLiteral(": se si lavora in ambiente di rete verificare che nessun altro utente utilizzi "
                              "l'azienda specificata.") +
               Acapo + Acapo +
               QStringLiteral("Se si desidera ritentare il backup selezionare RIPROVA, per ignorare "
                              "il backup dell'azienda ") +
               codice +
               QStringLiteral(" selezionare IGNORA, altrimenti selezionare INTERROMPI per annullare completamente "
                              "l'operazione di copia di sicurezza.");
    if (tipo == QLatin1String("Allegati"))
        return QStringLiteral("Errore durante il backup di un allegato dell'azienda ") + codice + d;
    if (tipo == QLatin1String("FatturePA"))
        return QStringLiteral("Errore durante il backup di una Fattura PA dell'azienda ") + codice + d;
    if (tipo == QLatin1String("FattureFE"))
        return QStringLiteral("Errore durante il backup di una Fattura FE dell'azienda ") + codice + d;
    if (tipo == QLatin1String("DatiDaSDI"))
        return QStringLiteral("Errore durante il backup di Dati Da SDI dell'azienda ") + codice + d;
    if (tipo == QLatin1String("DatiVersoSDI"))
        return QStringLiteral("Errore durante il backup di Dati Verso SDI dell'azienda ") + codice + d;
    return QStringLiteral("Errore durante il backup di un documento standard: se si lavora in ambiente di rete "
                          "verificare che nessun altro utente utilizzi il documento specificato.") +
           Acapo + Acapo + e;
}

// Copies a file of the data folder into the staging folder, as bytes. The
// staged file is a working copy that the archive reads at once: it is not
// forced to disk (thousands of attachments would each wait for it).
bool copiaInAppoggio(const QString &origine, const QString &destinazione)
{
    QFile uscita(destinazione);
    if (!uscita.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool riuscita = FileCondivisi::Scorri(origine, FileCondivisi::LimitePacchetto * 64,
                                                [&uscita](const char *p, qint64 n) { return uscita.write(p, n) == n; });
    uscita.close();
    if (!riuscita || uscita.error() != QFileDevice::NoError) {
        uscita.remove();
        return false;
    }
    return true;
}

// Stages one file: a database through VACUUM INTO, else (or when that fails) byte for byte.
Esito CopiaFileBackup(const QString &tipo, const QString &codice, const QString &origine, const QString &destinazione)
{
    for (;;) {
        QCoreApplication::processEvents();
        QFile::remove(destinazione);
        if (eDatabase(origine) && compatta(origine, destinazione))
            return Copiato;
        if (copiaInAppoggio(origine, destinazione))
            return Copiato;
        switch (tqSistema::Messaggio(testoErroreBackup(tipo, codice), StileRiprova, Avvertimento)) {
        case tqSistema::vbAbort:
            return Interrompi;
        case tqSistema::vbIgnore:
            return Ignora;
        default:
            break;
        }
    }
}

// Every file directly in the folder; false on Interrompi.
bool CopiaCartellaBackup(const QString &cartella, const QString &prefisso, const QString &codice, const QString &tipo)
{
    for (const QString &f : fileDi(cartella))
        if (CopiaFileBackup(tipo, codice, cartella + f, prefisso + f) == Interrompi)
            return false;
    return true;
}

// The files of each sub-folder of the attachments folder; false on Interrompi.
bool CopiaAllegatiBackup(const QString &cartella, const QString &prefisso, const QString &codice)
{
    const QStringList sottocartelle = QDir(cartella).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &s : sottocartelle) {
        if (QFileInfo(cartella + s).isSymLink())
            continue;
        for (const QString &f : fileDi(cartella + s + QLatin1Char('/')))
            if (CopiaFileBackup(QStringLiteral("Allegati"), codice, cartella + s + QLatin1Char('/') + f,
                                prefisso + QLatin1Char('{') + s + QLatin1Char('}') + f) == Interrompi)
                return false;
    }
    return true;
}

bool CopiaDocumentiBackup(const QString &staging)
{
    const QString documenti = conBarra(tg::Percorso(tg::PercorsoDocumenti));
    if (documenti.isEmpty())
        return true;
    for (const QString &f : fileDi(documenti))
        if (CopiaFileBackup(QStringLiteral("Documenti"), QString(), documenti + f,
                            staging + QStringLiteral("{DOCUMENTI}") + f) == Interrompi)
            return false;
    return true;
}

void scriviFile(const QString &percorso, const QByteArray &contenuto)
{
    QFile::remove(percorso);
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(contenuto) != contenuto.size())
        throw Interruzione{QStringLiteral("Impossibile scrivere il file ") + percorso};
}

} // namespace

QList<VoceAzienda> AziendeCatalogo()
{
    QList<VoceAzienda> elenco;
    tg::Recordset rs(tg::ConnessioneCondivisa(MainModulo::ConnessioneCatalogo),
                     QStringLiteral("SELECT Codice, Descrizione FROM ElencoAziende ORDER BY Codice"));
    for (; !rs.Eof(); rs.MoveNext())
        elenco.append({rs[QStringLiteral("Codice")].Testo(), rs[QStringLiteral("Descrizione")].Testo()});
    return elenco;
}

bool CreaCopiaSicurezza(const QString &cTitolo, const QString &cDestinazione, const QString &cNote, bool lAziende,
                        bool lDocumenti, const QList<VoceAzienda> &elenco, QWidget *proprietario)
{
    cArchivioCopia archivio;
    archivio.TitoloArchivio = TitoloArchivio;
    archivio.DescrizioneArchivio =
        Edizione::NomeEdizione + QStringLiteral(" (") + tqVersioni::VersioneProgramma() + QLatin1Char(')');
    archivio.ContenutoArchivio = cTitolo;
    const QString versioneDati = mDatabase::VersioneDati();
    archivio.VersioneArchivio =
        versioneDati.isEmpty() ? QString::fromLatin1(mDatabase::VersioneDatiCorrente) : versioneDati;
    archivio.CartellaArchivio = cDestinazione;
    archivio.NoteArchivio = QString(cNote)
                                .replace(Acapo, QStringLiteral("; "))
                                .replace(QLatin1Char('\n'), QStringLiteral("; "))
                                .replace(QLatin1Char('\r'), QStringLiteral("; "));
    if (proprietario)
        archivio.FinestraProprietaria = proprietario;
    archivio.OpzioniArchivio = 0;

    bool completa = false;
    try {
        const QString w = tqVersioni::CartellaTemp();
        // The leftovers of an earlier backup.
        for (const QString &f :
             fileDi(w, {QStringLiteral("{STUDIO}*"), QStringLiteral("{LOGO}*"), QStringLiteral("{DOCUMENTI}*")}))
            QFile::remove(w + f);

        bool interrotta = false;
        if (lDocumenti) {
            interrotta = !CopiaDocumentiBackup(w);
            if (!interrotta)
                archivio.AggiungiFile(w + QStringLiteral("{DOCUMENTI}*.*"), QStringLiteral("Documenti standard"));
        }
        const QString ditte = conBarra(tg::Percorso(tg::PercorsoDitte));
        for (const VoceAzienda &voce : elenco) {
            if (interrotta || !lAziende)
                break;
            if (!voce.scelta)
                continue;
            const QString codice = tqGestioneStringhe::NormalizzaTesto(voce.codice, true);
            const QString f = ditte + voce.codice.trimmed() + QLatin1Char('/');
            if (codice.isEmpty() || !QFileInfo(f).isDir())
                throw Interruzione{QStringLiteral("Cartella dell'azienda ") + voce.codice +
                                   QStringLiteral(" non trovata")};
            const QString p = w + QStringLiteral("{STUDIO}{") + codice + QLatin1Char('}');
            scriviFile(p + QStringLiteral("{RAGIONESOCIALE}"), (voce.nome + Acapo).toUtf8());
            if (!CopiaAllegatiBackup(f + QStringLiteral("Allegati/"), p + QStringLiteral("{ALLEGATI}"), voce.codice))
                interrotta = true;
            const struct
            {
                const char *cartella;
                const char *tag;
            } scambio[] = {{"FatturePA", "{FATTUREPA}"},
                           {"FattureFE", "{FATTUREFE}"},
                           {"DatiDaSDI", "{DATIDASDI}"},
                           {"DatiVersoSDI", "{DATIVERSOSDI}"}};
            for (const auto &s : scambio)
                if (!interrotta &&
                    !CopiaCartellaBackup(f + QLatin1String(s.cartella) + QLatin1Char('/'), p + QLatin1String(s.tag),
                                         voce.codice, QLatin1String(s.cartella)))
                    interrotta = true;
            if (interrotta)
                break;
            const QFileInfo logo(f + QStringLiteral("LOGO.IMG"));
            if (logo.isFile() && !logo.isSymLink()) {
                const QString staged = w + QStringLiteral("{LOGO}{") + codice + QLatin1Char('}');
                QFile::remove(staged);
                if (!FileCondivisi::Copia(logo.filePath(), staged, FileCondivisi::LimitePacchetto))
                    throw Interruzione{QStringLiteral("Impossibile copiare il logo dell'azienda ") + voce.codice};
                archivio.AggiungiFile(staged, QStringLiteral("Logo personalizzato stampa azienda ") + voce.codice);
            }
            bool inclusa = true;
            for (const QString &db : fileDi(f, {QStringLiteral("*.db")})) {
                const Esito e = CopiaFileBackup(QStringLiteral("Azienda"), voce.codice, f + db, p + db);
                if (e == Interrompi)
                    interrotta = true;
                if (e != Copiato) {
                    inclusa = false;
                    break;
                }
            }
            if (interrotta)
                break;
            if (inclusa)
                archivio.AggiungiFile(p + QStringLiteral("*.*"),
                                      QStringLiteral("Azienda ") + voce.codice + QLatin1Char(' ') + voce.nome);
        }
        if (!interrotta) {
            QString motivo;
            if (!archivio.CreaArchivio(&motivo))
                throw Interruzione{motivo};
            completa = true;
        }
    } catch (const Interruzione &) {
        completa = false;
    } catch (const std::exception &) {
        completa = false;
    }
    if (!completa)
        tqSistema::Messaggio(QStringLiteral("Copia di sicurezza interrotta!"), tqSistema::vbExclamation,
                             QStringLiteral("Fine"));
    return completa;
}

// ---- Restore ---------------------------------------------------------------------------

namespace {

// A company code from the archive: what can name a folder of DIT and a catalogue row.
bool codiceValido(const QString &codice)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z0-9]{1,10}$"));
    return re.match(codice).hasMatch();
}

// A file name from the archive: a name in one folder, never a way out of it.
bool nomeFileValido(const QString &nome)
{
    return !nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String("..") &&
           !nome.contains(QLatin1String("..")) && !nome.contains(QLatin1Char('/')) &&
           !nome.contains(QLatin1Char('\\')) && !nome.contains(QChar(0)) && !nome.contains(QLatin1Char(':'));
}

// The text between "{" at the start and the first "}" after it; false when
// the name does not start so.
bool leggiTag(const QString &testo, QString &tag, QString &resto)
{
    if (!testo.startsWith(QLatin1Char('{')))
        return false;
    const qsizetype fine = testo.indexOf(QLatin1Char('}'));
    if (fine < 0)
        return false;
    tag = testo.mid(1, fine - 1);
    resto = testo.mid(fine + 1);
    return true;
}

QString testoErroreRipristino(bool ditta, const QString &codice)
{
    if (ditta)
        return QStringLiteral("Errore durante il ripristino dell'azienda ") + codice +
               QStringLiteral(": se si lavora in ambiente di rete verificare che nessun altro utente utilizzi "
                              "l'azienda specificata.") +
               Acapo + Acapo +
               QStringLiteral("Se si desidera ritentare il ripristino selezionare RIPROVA, per ignorare il "
                              "ripristino dell'azienda ") +
               codice +
               QStringLiteral(" selezionare IGNORA, altrimenti selezionare INTERROMPI per annullare completamente "
                              "l'operazione di ripristino copie.");
    return QStringLiteral("Errore durante il ripristino dei documenti standard: se si lavora in ambiente di rete "
                          "verificare che nessun altro utente utilizzi i documenti specificati.") +
           Acapo + Acapo +
           QStringLiteral("Se si desidera ritentare il ripristino selezionare RIPROVA, per ignorare il ripristino "
                          "dei documenti selezionare IGNORA, altrimenti selezionare INTERROMPI per annullare "
                          "completamente l'operazione di ripristino copie.");
}

// Moves a file: a rename, or a copy and a removal across file systems.
bool sposta(const QString &da, const QString &a)
{
    if (::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    if (!FileCondivisi::Copia(da, a, FileCondivisi::LimitePacchetto * 64))
        return false;
    QFile::remove(da);
    return true;
}

// Writes the company's catalogue row: inserted, or its name and key replaced.
void scriviCatalogo(const QString &codice, const QString &nome)
{
    tg::Connessione &catalogo = tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo);
    QString attuale;
    if (!mCataloghi::Descrizione(catalogo, codice, attuale))
        mCataloghi::AggiungiRiga(catalogo, codice, nome);
    else
        catalogo.Esegui(QStringLiteral("UPDATE ElencoAziende SET Descrizione = ?, Chiave = ? WHERE Codice = ?"),
                        {nome.left(CatalogoAziende::LunghezzaDescrizione), CatalogoAziende::Chiave(nome), codice});
}

// The swap of a document or of a company; false to interrupt the restore.
bool RipristinaElemento(bool ditta, const QString &origine, const QString &destinazione, const QString &codice,
                        const QString &nome)
{
    for (;;) {
        QCoreApplication::processEvents();
        bool riuscito = false;
        if (!ditta) {
            riuscito = sposta(origine, destinazione);
        } else {
            const QString ditte = conBarra(tg::Percorso(tg::PercorsoDitte));
            const QString d = ditte + codice;
            const QString copia = d + QStringLiteral(".BAK");
            const QString staging = ditte + QStringLiteral("__") + codice;
            const bool esistente = esiste(d);
            // Another program holding the company keeps it where it is.
            BloccoAzienda::Esclusivo blocco(d);
            if (!esistente || blocco.Preso()) {
                riuscito = !esistente || FileCondivisi::RinominaSenzaSostituire(d, copia) == 0;
                if (riuscito && FileCondivisi::RinominaSenzaSostituire(staging, d) != 0) {
                    // The company goes back in place: never left only as its copy.
                    if (esistente)
                        (void)FileCondivisi::RinominaSenzaSostituire(copia, d);
                    riuscito = false;
                }
            }
        }
        if (riuscito) {
            if (ditta)
                scriviCatalogo(codice, nome);
            return true;
        }
        switch (tqSistema::Messaggio(testoErroreRipristino(ditta, codice), StileRiprova, Avvertimento)) {
        case tqSistema::vbAbort:
            return false;
        case tqSistema::vbIgnore:
            return true;
        default:
            break;
        }
    }
}

void copiaOInterrompi(const QString &da, const QString &a, const QString &codice)
{
    QString motivo;
    QFile::remove(a);
    if (!FileCondivisi::Copia(da, a, FileCondivisi::LimitePacchetto * 64, &motivo))
        throw Interruzione{QStringLiteral("Errore durante il ripristino dell'azienda ") + codice +
                           QStringLiteral(": impossibile copiare il file ") + QFileInfo(a).fileName() +
                           QStringLiteral(" (") + motivo + QStringLiteral(")")};
}

void creaCartella(const QString &cartella, const QString &codice)
{
    if (!QDir().mkpath(cartella))
        throw Interruzione{QStringLiteral("Errore durante il ripristino dell'azienda ") + codice +
                           QStringLiteral(": impossibile creare la cartella ") + cartella};
}

// Rebuilds a company in its staging folder from the extracted files; the
// names that cannot be restored go to scartati.
void preparaAzienda(const QString &x, const QString &codice, const QString &staging, QString &nome,
                    QStringList &scartati)
{
    const QString ditte = conBarra(tg::Percorso(tg::PercorsoDitte));
    FileCondivisi::RimuoviTutto(staging);
    creaCartella(staging, codice);
    const QString logo = ditte + codice + QStringLiteral("/LOGO.IMG");
    if (QFileInfo(logo).isFile())
        (void)FileCondivisi::Copia(logo, staging + QStringLiteral("/LOGO.IMG"), FileCondivisi::LimitePacchetto);

    const QString prefisso = QStringLiteral("{STUDIO}{") + codice + QLatin1Char('}');
    const QString fileNome = x + prefisso + QStringLiteral("{RAGIONESOCIALE}");
    QByteArray testo;
    QString motivo;
    if (!FileCondivisi::Leggi(fileNome, FileCondivisi::LimiteTestoBreve, testo, &motivo))
        throw Interruzione{QStringLiteral("Errore durante il ripristino dell'azienda ") + codice +
                           QStringLiteral(": impossibile leggere la ragione sociale (") + motivo + QStringLiteral(")")};
    nome = QString::fromUtf8(testo).section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    QFile::remove(fileNome);

    const struct
    {
        const char *tag;
        const char *cartella;
    } scambio[] = {{"FATTUREPA", "FatturePA"},
                   {"FATTUREFE", "FattureFE"},
                   {"DATIDASDI", "DatiDaSDI"},
                   {"DATIVERSOSDI", "DatiVersoSDI"}};
    for (const QString &file : fileDi(x)) {
        if (!file.startsWith(prefisso))
            continue;
        QCoreApplication::processEvents();
        const QString r = file.mid(prefisso.size());
        QString tag;
        QString resto;
        if (!leggiTag(r, tag, resto)) {
            // A database of the company.
            if (!nomeFileValido(r)) {
                scartati << file;
                continue;
            }
            copiaOInterrompi(x + file, staging + QLatin1Char('/') + r, codice);
            continue;
        }
        if (tag == QLatin1String("ALLEGATI")) {
            QString sottocartella;
            QString nomeFile;
            static const QRegularExpression cifre(QStringLiteral("^[0-9]{1,10}$"));
            if (!leggiTag(resto, sottocartella, nomeFile) || !cifre.match(sottocartella).hasMatch() ||
                !nomeFileValido(nomeFile)) {
                scartati << file;
                continue;
            }
            const QString cartella = staging + QStringLiteral("/Allegati/") + sottocartella;
            creaCartella(cartella, codice);
            copiaOInterrompi(x + file, cartella + QLatin1Char('/') + nomeFile, codice);
            continue;
        }
        bool noto = false;
        for (const auto &s : scambio) {
            if (tag != QLatin1String(s.tag))
                continue;
            noto = true;
            if (!nomeFileValido(resto)) {
                scartati << file;
                break;
            }
            const QString cartella = staging + QLatin1Char('/') + QLatin1String(s.cartella);
            creaCartella(cartella, codice);
            copiaOInterrompi(x + file, cartella + QLatin1Char('/') + resto, codice);
        }
        if (!noto)
            scartati << file;
    }
}

} // namespace

void RipristinaCopiaSicurezza()
{
    mDittaInLinea::ChiudiAzienda(false, true);
    bool completo = false;
    QStringList scartati;
    try {
        const QString temp = tqVersioni::CartellaTemp();
        const QString cartellaX = temp + QStringLiteral("TQtmp");
        tg::Percorso(tg::PercorsoTemporaneo, cartellaX);
        FileCondivisi::RimuoviTutto(cartellaX);
        if (!QDir().mkpath(cartellaX))
            throw Interruzione{QStringLiteral("Impossibile creare la cartella ") + cartellaX};
        const QString x = cartellaX + QLatin1Char('/');
        const QString ditte = conBarra(tg::Percorso(tg::PercorsoDitte));
        const QString documenti = conBarra(tg::Percorso(tg::PercorsoDocumenti));

        // The markers of what this installation has.
        const auto marcatore = [&x](const QString &nome) {
            QFile f(x + nome);
            (void)f.open(QIODevice::WriteOnly);
        };
        if (!documenti.isEmpty())
            for (const QString &f : fileDi(documenti))
                if (f != QLatin1String("Catalogo.db") && f != QLatin1String("Catalogo.db-journal")) {
                    marcatore(QStringLiteral("{DOCUMENTI}"));
                    break;
                }
        for (const QString &voce : QDir(ditte).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
            if (voce.endsWith(QLatin1String(".BAK"), Qt::CaseInsensitive))
                continue;
            marcatore(QStringLiteral("{STUDIO}{") + voce + QLatin1Char('}'));
            if (QFileInfo(ditte + voce + QStringLiteral("/LOGO.IMG")).isFile())
                marcatore(QStringLiteral("{LOGO}{") + voce + QLatin1Char('}'));
        }

        cArchivioCopia archivio;
        archivio.TitoloArchivio = TitoloArchivio;
        archivio.DescrizioneArchivio = Edizione::NomeEdizione;
        archivio.VersioneArchivio = tqVersioni::VersioneProgramma();
        archivio.CartellaArchivio = cartellaX;
        archivio.OpzioniArchivio = 0;
        archivio.FinestraProprietaria = ServiziAzienda::Principale().Finestra();
        (void)archivio.EstraiArchivio();
        scartati << archivio.NomiScartati();

        // What the archive gave back.
        QStringList aziende;
        QStringList loghi;
        QStringList documentiEstratti;
        for (const QString &file : fileDi(x)) {
            const QFileInfo info(x + file);
            if (info.size() == 0) {
                QFile::remove(x + file);
                continue;
            }
            QString tag;
            QString resto;
            if (!leggiTag(file, tag, resto)) {
                scartati << file;
            } else if (tag == QLatin1String("STUDIO")) {
                QString codice;
                QString nome;
                if (!leggiTag(resto, codice, nome) || !codiceValido(codice)) {
                    scartati << file;
                } else if (nome.compare(mDittaInLinea::NomeDatabaseAzienda + QStringLiteral(".db"),
                                        Qt::CaseInsensitive) == 0) {
                    aziende << codice;
                }
            } else if (tag == QLatin1String("LOGO")) {
                QString codice;
                QString nulla;
                if (!leggiTag(resto, codice, nulla) || !codiceValido(codice) || !nulla.isEmpty())
                    scartati << file;
                else
                    loghi << codice;
            } else if (tag == QLatin1String("DOCUMENTI")) {
                if (!nomeFileValido(resto) || documenti.isEmpty())
                    scartati << file;
                else
                    documentiEstratti << file;
            } else {
                scartati << file;
            }
        }

        bool interrotto = false;
        if (!documentiEstratti.isEmpty()) {
            const QString cartellaDoc = documenti.chopped(1);
            FileCondivisi::RimuoviTutto(cartellaDoc + QStringLiteral(".BAK"));
            (void)FileCondivisi::RinominaSenzaSostituire(cartellaDoc, cartellaDoc + QStringLiteral(".BAK"));
            QDir().mkpath(cartellaDoc);
            for (const QString &file : documentiEstratti)
                if (!RipristinaElemento(false, x + file, documenti + file.mid(11), QString(), QString())) {
                    interrotto = true;
                    break;
                }
        }
        for (const QString &codice : aziende) {
            if (interrotto)
                break;
            QString nome;
            preparaAzienda(x, codice, ditte + QStringLiteral("__") + codice, nome, scartati);
            FileCondivisi::RimuoviTutto(ditte + codice + QStringLiteral(".BAK"));
            if (!RipristinaElemento(true, QString(), QString(), codice, nome))
                interrotto = true;
        }
        if (!interrotto) {
            for (const QString &codice : loghi) {
                // A logo goes only to a company of this installation.
                if (!QFileInfo(ditte + codice).isDir())
                    continue;
                copiaOInterrompi(x + QStringLiteral("{LOGO}{") + codice + QLatin1Char('}'),
                                 ditte + codice + QStringLiteral("/LOGO.IMG"), codice);
            }
            completo = true;
        }
    } catch (const Interruzione &i) {
        tqSistema::Messaggio(i.motivo, tqSistema::vbCritical, Avvertimento);
    } catch (const std::exception &e) {
        tqSistema::Messaggio(QStringLiteral("Errore durante il ripristino: ") + QString::fromUtf8(e.what()),
                             tqSistema::vbCritical, Avvertimento);
    }
    if (!scartati.isEmpty()) {
        QStringList elenco = scartati.mid(0, 20);
        if (scartati.size() > 20)
            elenco << QStringLiteral("...");
        tqSistema::Messaggio(QStringLiteral("I seguenti elementi della copia di sicurezza non sono validi e non "
                                            "sono stati ripristinati:") +
                                 Acapo + elenco.join(Acapo),
                             tqSistema::vbExclamation, Avvertimento);
    }
    if (!completo)
        tqSistema::Messaggio(QStringLiteral("Ripristino copie interrotto!"), tqSistema::vbExclamation,
                             QStringLiteral("Fine"));
    mDittaInLinea::ApriAzienda(true);
}

} // namespace mBackupRestore
