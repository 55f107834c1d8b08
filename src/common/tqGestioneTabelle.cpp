#include "common/tqGestioneTabelle.h"

#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Orologio.h"
#include "common/Transazione.h"
#include "common/VerificaArchivi.h"
#include "common/frmAttesa.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QRegularExpression>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

namespace tqGestioneTabelle {

namespace {

struct VoceConnessione
{
    QString nome;
    std::shared_ptr<Connessione> connessione;
};

struct VoceRecordset
{
    QString nome;
    std::unique_ptr<Recordset> recordset;
};

struct Stato
{
    std::map<QString, VoceConnessione> connessioni; // lower-case name
    QString databaseCorrente;
    std::map<QString, VoceRecordset> recordset; // lower-case name
    QString tabellaCorrente;
    AggiornamentoDati aggiornamento;
    OsservatoreAttesa osservatore;
};

Stato &stato()
{
    static Stato s;
    return s;
}

QString chiave(const QString &nome)
{
    return nome.toLower();
}

Errore nonTrovato(const QString &nome, const QString &origine)
{
    return Errore(CodiciErrore::ElementoNonTrovato,
                  QStringLiteral("Impossibile trovare l'elemento '%1' nell'insieme corrispondente al nome o al numero "
                                 "ordinale richiesto.")
                      .arg(nome),
                  origine);
}

void cediControllo()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool conInterfaccia()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

void impostaDataModifica(const QString &percorso, const QDateTime &quando)
{
    const qint64 ms = quando.toMSecsSinceEpoch();
    struct timeval tempi[2];
    tempi[0].tv_sec = tempi[1].tv_sec = time_t(ms / 1000);
    tempi[0].tv_usec = tempi[1].tv_usec = suseconds_t((ms % 1000) * 1000);
    ::utimes(QFile::encodeName(percorso).constData(), tempi);
}

// ---- The ".Flag" busy lock ----------------------------------------------------

QString nomeHost()
{
    static const QString host = QHostInfo::localHostName();
    return host;
}

// What a lock file says of itself: "Flag", the host, the process and, since
// the lock carries it, the time it was written (ISO 8601, UTC). Other programs
// read the first three lines only.
struct Blocco
{
    QString host;
    qint64 pid = 0;
    QDateTime scritto; // invalid when the lock does not carry it
};

Blocco leggiBlocco(const QString &fileBlocco)
{
    Blocco b;
    QByteArray contenuto;
    if (!FileCondivisi::Leggi(fileBlocco, FileCondivisi::LimiteTestoBreve, contenuto))
        return b;
    const QStringList righe = QString::fromUtf8(contenuto).split(QLatin1Char('\n'));
    if (righe.size() >= 3) {
        b.host = righe.at(1).trimmed();
        bool ok = false;
        b.pid = righe.at(2).trimmed().toLongLong(&ok);
        if (!ok)
            b.pid = 0;
    }
    if (righe.size() >= 4) {
        const QString ora = righe.at(3).trimmed();
        b.scritto = QDateTime::fromString(ora, Qt::ISODate);
        bool ok = false;
        const qint64 secondi = ora.toLongLong(&ok);
        if (!b.scritto.isValid() && ok)
            b.scritto = QDateTime::fromSecsSinceEpoch(secondi);
    }
    return b;
}

bool processoVivo(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

bool scriviBlocco(const QString &fileBlocco)
{
    // Made new, never through a link, the office's group's whatever the mask.
    if (FileCondivisi::CreaFileNuovo(fileBlocco) != 0)
        return false;
    QFile f(fileBlocco);
    if (!f.open(QIODevice::WriteOnly | QIODevice::ExistingOnly)) {
        QFile::remove(fileBlocco);
        return false;
    }
    f.write(QStringLiteral("Flag\n%1\n%2\n%3\n")
                .arg(nomeHost())
                .arg(qint64(::getpid()))
                .arg(Orologio::Adesso().toUTC().toString(Qt::ISODate))
                .toUtf8());
    f.close();
    return true;
}

void mostraAttesa(const QString &messaggio)
{
    if (stato().osservatore)
        stato().osservatore(messaggio);
    if (conInterfaccia()) {
        frmAttesa *w = frmAttesa::Istanza();
        w->Msg(messaggio, false, 2);
        if (!w->isVisible())
            w->show();
    }
}

void attendiBlocco(const QString &fileBlocco, const QString &nomeFile)
{
    if (!QFileInfo::exists(fileBlocco))
        return;
    mostraAttesa(QStringLiteral("Attendere prego, Archivio %1 bloccato da altro utente...").arg(nomeFile));
    int ultimo = -1;
    // The lock's time as read, and as counted: a time still to come counts
    // as the moment the lock was first seen with it.
    QDateTime letto, dallOra;
    bool primaLettura = true;
    while (QFileInfo::exists(fileBlocco)) {
        const Blocco b = leggiBlocco(fileBlocco);
        // A lock without its time (another program's) is dated by its last change.
        const QDateTime scritto = b.scritto.isValid() ? b.scritto : QFileInfo(fileBlocco).lastModified();
        const QDateTime adesso = Orologio::Adesso();
        if (primaLettura || scritto != letto) {
            letto = scritto;
            dallOra = scritto.isValid() && scritto > adesso ? adesso : scritto;
            primaLettura = false;
        }
        const qint64 eta = dallOra.isValid() ? dallOra.secsTo(adesso) : LimiteAttesaBlocco + 1;
        const int restano = int(std::clamp<qint64>(qint64(LimiteAttesaBlocco) - eta, 0, LimiteAttesaBlocco));
        if (restano != ultimo) {
            mostraAttesa(QStringLiteral("Attendere prego (%1s), Archivio %2 bloccato da altro utente...")
                             .arg(restano)
                             .arg(nomeFile));
            ultimo = restano;
        }
        cediControllo();
        // Stale: left by a program that ended without removing it. One of this
        // host whose process is gone is stale at once; of another host, whose
        // processes cannot be seen, once past the limit.
        const bool diQuestoHost = b.host == nomeHost();
        const bool vivo = diQuestoHost && processoVivo(b.pid);
        const bool morto = diQuestoHost && b.pid > 0 && !vivo;
        if (morto || (eta > LimiteAttesaBlocco && !vivo)) {
            QFile::remove(fileBlocco);
            cediControllo();
            break;
        }
        QThread::msleep(100);
    }
    if (conInterfaccia())
        frmAttesa::Scarica();
}

void rimuoviCopiaResidua(const QString &copia)
{
    for (int tentativo = 0; tentativo < 5 && QFileInfo::exists(copia); ++tentativo) {
        QFile::remove(copia);
        cediControllo();
        if (QFileInfo::exists(copia))
            QThread::msleep(200);
    }
}

// The daily copy is written as "<file>_" + ".tmp" and named "<file>_" only
// once VACUUM INTO has returned: a "<file>_" is always a whole copy.
QString copiaInCorso(const QString &file)
{
    return file + QStringLiteral("_.tmp");
}

enum class EsitoCopia { Scritta, NonScritta, Danneggiato };

// Writes the copy of the database (a consistent snapshot, readers and writers
// of other users go on meanwhile) and puts it in place of the backup with one
// rename over it, so that there is a backup at every moment. A database that
// fails quick_check is never copied.
EsitoCopia scriviCopia(const QString &file, const QString &backup)
{
    const QString copia = file + QLatin1Char('_');
    const QString inCorso = copiaInCorso(file);
    rimuoviCopiaResidua(inCorso);
    rimuoviCopiaResidua(copia);
    {
        auto c = Connessione::Apri(file, false);
        sqlite3_busy_timeout(c->Handle(), 5000);
        const VerificaArchivi::Esito esito = VerificaArchivi::ControlloCompleto(c->Handle());
        if (esito == VerificaArchivi::Esito::Danneggiato)
            return EsitoCopia::Danneggiato;
        if (esito != VerificaArchivi::Esito::Integro)
            return EsitoCopia::NonScritta;
        cediControllo();
        c->Esegui(QStringLiteral("VACUUM INTO ?"), {inCorso});
    }
    if (!QFileInfo::exists(inCorso))
        return EsitoCopia::NonScritta;
    // SQLite makes it as the mask allows: the copy is the office's group's as any database.
    if (!FileCondivisi::ImpostaModo(inCorso, FileCondivisi::ModoFile)) {
        QFile::remove(inCorso);
        return EsitoCopia::NonScritta;
    }
    if (::rename(QFile::encodeName(inCorso).constData(), QFile::encodeName(copia).constData()) != 0) {
        QFile::remove(inCorso);
        return EsitoCopia::NonScritta;
    }
    cediControllo();
    if (::rename(QFile::encodeName(copia).constData(), QFile::encodeName(backup).constData()) != 0) {
        QFile::remove(copia);
        return EsitoCopia::NonScritta;
    }
    cediControllo();
    return EsitoCopia::Scritta;
}

// A copy left by a run that did not finish: the one still in writing goes; a
// whole "<file>_" becomes the backup when there is none (the run ended between
// the copy and its renaming) and it passes quick_check, otherwise it goes.
void copiaResidua(const QString &file, const QString &backup)
{
    rimuoviCopiaResidua(copiaInCorso(file));
    const QString copia = file + QLatin1Char('_');
    const QFileInfo residua(copia);
    if (!residua.exists() && !residua.isSymLink())
        return;
    if (!QFileInfo::exists(backup) && !QFileInfo(backup).isSymLink() &&
        VerificaArchivi::Controlla(copia, true, true) == VerificaArchivi::Esito::Integro &&
        QFile::rename(copia, backup)) {
        cediControllo();
        return;
    }
    rimuoviCopiaResidua(copia);
}

// Compacts the file in place: needs the file to itself for a moment, so it is
// skipped while another user is reading or writing it.
void compattaSulPosto(const QString &file)
{
    auto c = Connessione::Apri(file, false);
    sqlite3_busy_timeout(c->Handle(), 2000);
    c->Esegui(QStringLiteral("VACUUM"));
}

// Once a day, the copy and the compaction. False when the database failed
// quick_check (nothing was copied).
bool compattazioneGiornaliera(const QString &base)
{
    const QString file = base + QStringLiteral(".db");
    const QString backup = base + QStringLiteral(".bak");
    const QString fileBlocco = base + QStringLiteral(".Flag");
    if (!QFileInfo(file).isFile() || !VerificaArchivi::CopiaGiornalieraDovuta(file))
        return true;
    // Only the user who holds the lock compacts: one that finds the lock just
    // taken by another leaves the work to them.
    if (!scriviBlocco(fileBlocco))
        return true;
    bool integro = true;
    try {
        const EsitoCopia esito = scriviCopia(file, backup);
        integro = esito != EsitoCopia::Danneggiato;
        if (esito == EsitoCopia::Scritta) {
            try {
                compattaSulPosto(file);
            } catch (const Errore &) {
                // Someone else has it open: the copy is made, compaction waits for tomorrow.
            }
            const QDateTime adesso = Orologio::Adesso();
            impostaDataModifica(backup, adesso);
            impostaDataModifica(file, adesso);
        }
    } catch (const Errore &) {
    }
    cediControllo();
    QFile::remove(fileBlocco);
    return integro;
}

// ---- Version steps ------------------------------------------------------------

QString passiVersione(Connessione &c)
{
    if (!c.EsisteTabella(QStringLiteral("TQVersione"))) {
        c.IniziaTransazione();
        try {
            c.Esegui(QStringLiteral("CREATE TABLE TQVersione (Versione TEXT(20) COLLATE NOCASE)"));
            c.Esegui(QStringLiteral("INSERT INTO TQVersione (Versione) VALUES ('0.0.0')"));
            c.ConfermaTransazione();
        } catch (...) {
            c.AnnullaTransazione();
            throw;
        }
    }
    if (c.Valore(QStringLiteral("SELECT COUNT(*) FROM TQVersione")).toLongLong() == 0) {
        const QString versione = QStringLiteral("%1.%2.%3")
                                     .arg(VELMORASTI_VERSIONE_MAJOR)
                                     .arg(VELMORASTI_VERSIONE_MINOR)
                                     .arg(VELMORASTI_VERSIONE_REVISION - 1);
        c.Esegui(QStringLiteral("INSERT INTO TQVersione (Versione) VALUES (?)"), {versione});
        return versione;
    }
    return c.Valore(QStringLiteral("SELECT Versione FROM TQVersione LIMIT 1")).toString();
}

void rimuoviConnessione(const QString &nome)
{
    Stato &s = stato();
    auto it = s.connessioni.find(chiave(nome));
    if (it == s.connessioni.end())
        return;
    it->second.connessione->Chiudi();
    s.connessioni.erase(it);
}

bool stessoFile(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

// ---- Named connections ----------------------------------------------------------

void AttivaCollegamenti(const std::shared_ptr<Connessione> &connessione)
{
    Connessione &c = *connessione;
    if (!c.EsisteTabella(QStringLiteral("TQTabelleCollegate")))
        return;
    Recordset rs(connessione,
                 QStringLiteral("SELECT NomeLocale, FileOrigine, TabellaRemota FROM main.TQTabelleCollegate"));
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        try {
            c.AttivaCollegamento(rs[QStringLiteral("NomeLocale")].Testo(), rs[QStringLiteral("FileOrigine")].Testo(),
                                 rs[QStringLiteral("TabellaRemota")].Testo());
        } catch (const Errore &) {
            // A missing source leaves the name unresolved: queries on it fail.
        }
    }
}

bool ApriDatabase(int slot, const QString &nomeFile, const QString &nomeConnessione, const QString &cartella, bool crea,
                  bool elaborazioneForma, bool compattazione)
{
    Q_UNUSED(elaborazioneForma);
    Stato &s = stato();
    const QString dir = cartella.isEmpty() ? Percorso(slot) : cartella;
    const QString nome = nomeConnessione.isEmpty() ? nomeFile : nomeConnessione;
    if (s.connessioni.count(chiave(nome))) {
        s.databaseCorrente = s.connessioni[chiave(nome)].nome;
        return true;
    }
    const QString base = dir + nomeFile;
    const QString file = base + QStringLiteral(".db");

    // Until the registration failures are noted and the steps go on.
    try {
        attendiBlocco(base + QStringLiteral(".Flag"), nomeFile);
    } catch (...) {
    }
    try {
        copiaResidua(file, base + QStringLiteral(".bak"));
    } catch (...) {
    }
    // Only a missing file is new: one that is empty or damaged is offered its
    // daily copy back (unless the user has just said no to it at the schema
    // engine's opening), and is never opened (nor created anew) as it is.
    auto ripristinato = [&file] {
        return !VerificaArchivi::RifiutoRicordato(file) && VerificaArchivi::OffriCopiaGiornaliera(file);
    };
    if (VerificaArchivi::Controlla(file, false) == VerificaArchivi::Esito::Danneggiato && !ripristinato())
        return false;
    if (compattazione) {
        bool integro = true;
        try {
            integro = compattazioneGiornaliera(base);
        } catch (...) {
        }
        if (!integro && !ripristinato())
            return false;
    }

    std::shared_ptr<Connessione> c;
    try {
        c = Connessione::Apri(file, crea, nome);
    } catch (const Errore &) {
        return false;
    }
    QString memorizzata;
    try {
        memorizzata = passiVersione(*c);
    } catch (const Errore &) {
    }

    s.connessioni[chiave(nome)] = VoceConnessione{nome, c};
    try {
        AttivaCollegamenti(c);
    } catch (const Errore &) {
    }

    // From the registration on, failures reach the caller; the stamp is not
    // raised, so the fix-ups run again at the next opening.
    try {
        if (s.aggiornamento)
            s.aggiornamento(nome, memorizzata, file);
        const QString programma = tqVersioni::VersioneProgramma();
        if (!c->SolaLettura() && tqVersioni::ChiaveVersione(memorizzata) < tqVersioni::ChiaveVersione(programma)) {
            // Read again under the write lock: another user's newer program
            // may have stamped the database since, and the stamp only rises.
            Transazione t(c);
            const QString timbro = c->Valore(QStringLiteral("SELECT Versione FROM TQVersione LIMIT 1")).toString();
            if (tqVersioni::ChiaveVersione(timbro) < tqVersioni::ChiaveVersione(programma))
                c->Esegui(QStringLiteral("UPDATE TQVersione SET Versione = ?"), {programma});
            t.commit();
        }
    } catch (const Errore &) {
        rimuoviConnessione(nome);
        throw;
    } catch (const std::exception &e) {
        rimuoviConnessione(nome);
        throw Errore(CodiciErrore::ErroreDatabase, QString::fromUtf8(e.what()), QStringLiteral("ApriDatabase"));
    }
    s.databaseCorrente = nome;
    return true;
}

void ChiudiDatabase(const QString &nomeConnessione, bool compatta)
{
    Stato &s = stato();
    auto it = s.connessioni.find(chiave(nomeConnessione));
    if (it == s.connessioni.end())
        throw nonTrovato(nomeConnessione, QStringLiteral("ChiudiDatabase"));
    const QString file = it->second.connessione->PercorsoFile();
    it->second.connessione->Chiudi();
    s.connessioni.erase(it);
    s.databaseCorrente.clear();
    if (compatta) {
        try {
            if (scriviCopia(file, file + QStringLiteral(".bak")) == EsitoCopia::Scritta) {
                cediControllo();
                compattaSulPosto(file);
            }
        } catch (const Errore &) {
        }
        cediControllo();
    }
}

bool DatabaseAperto(const QString &nomeConnessione)
{
    const auto &c = stato().connessioni;
    auto it = c.find(chiave(nomeConnessione));
    return it != c.end() && it->second.connessione->Aperta();
}

std::shared_ptr<Connessione> ConnessioneCondivisa(const QString &nomeConnessione)
{
    Stato &s = stato();
    const QString nome = nomeConnessione.isEmpty() ? s.databaseCorrente : nomeConnessione;
    auto it = s.connessioni.find(chiave(nome));
    if (nome.isEmpty() || it == s.connessioni.end())
        throw nonTrovato(nome, QStringLiteral("ConnessioniAperte"));
    return it->second.connessione;
}

Connessione &ConnessioniAperte(const QString &nomeConnessione)
{
    return *ConnessioneCondivisa(nomeConnessione);
}

QStringList NomiConnessioniAperte()
{
    QStringList nomi;
    for (const auto &[k, v] : stato().connessioni)
        nomi << v.nome;
    return nomi;
}

QString DatabaseCorrente()
{
    return stato().databaseCorrente;
}

AggiornamentoDati ImpostaAggiornamentoDati(AggiornamentoDati aggiornamento)
{
    AggiornamentoDati precedente = std::move(stato().aggiornamento);
    stato().aggiornamento = std::move(aggiornamento);
    return precedente;
}

OsservatoreAttesa ImpostaOsservatoreAttesa(OsservatoreAttesa osservatore)
{
    OsservatoreAttesa precedente = std::move(stato().osservatore);
    stato().osservatore = std::move(osservatore);
    return precedente;
}

void CollegaTabella(const QString &fileDestinazione, const QString &fileOrigine, const QString &tabellaRemota,
                    const QString &nomeLocale)
{
    const QString locale = nomeLocale.isEmpty() ? tabellaRemota : nomeLocale;
    // Works on an open connection to the target when there is one.
    std::vector<std::shared_ptr<Connessione>> aperte;
    for (const auto &[k, v] : stato().connessioni)
        if (v.connessione->Aperta() && stessoFile(v.connessione->PercorsoFile(), fileDestinazione))
            aperte.push_back(v.connessione);
    std::shared_ptr<Connessione> c = aperte.empty() ? Connessione::Apri(fileDestinazione, false) : aperte.front();
    if (c->EsisteTabella(locale))
        throw Errore(CodiciErrore::OggettoEsistente, QStringLiteral("L'oggetto '%1' esiste già.").arg(locale),
                     QStringLiteral("CollegaTabella"));
    c->Esegui(QStringLiteral("CREATE TABLE IF NOT EXISTS TQTabelleCollegate (NomeLocale TEXT(64) COLLATE NOCASE "
                             "PRIMARY KEY, FileOrigine LONGTEXT, TabellaRemota TEXT(64) COLLATE NOCASE)"));
    c->AttivaCollegamento(locale, QFileInfo(fileOrigine).absoluteFilePath(), tabellaRemota);
    try {
        c->Esegui(QStringLiteral("INSERT INTO main.TQTabelleCollegate (NomeLocale, FileOrigine, TabellaRemota) "
                                 "VALUES (?, ?, ?)"),
                  {locale, QFileInfo(fileOrigine).absoluteFilePath(), tabellaRemota});
    } catch (...) {
        c->Esegui(QStringLiteral("DROP VIEW IF EXISTS temp.\"%1\"")
                      .arg(QString(locale).replace(QLatin1Char('"'), QLatin1String("\"\""))));
        throw;
    }
    for (size_t i = 1; i < aperte.size(); ++i)
        aperte[i]->AttivaCollegamento(locale, QFileInfo(fileOrigine).absoluteFilePath(), tabellaRemota);
    cediControllo();
}

void ScollegaTabella(const QString &fileDestinazione, const QString &nomeLocale)
{
    std::vector<std::shared_ptr<Connessione>> aperte;
    for (const auto &[k, v] : stato().connessioni)
        if (v.connessione->Aperta() && stessoFile(v.connessione->PercorsoFile(), fileDestinazione))
            aperte.push_back(v.connessione);
    std::shared_ptr<Connessione> c = aperte.empty() ? Connessione::Apri(fileDestinazione, false) : aperte.front();
    if (c->EsisteTabella(QStringLiteral("TQTabelleCollegate")))
        c->Esegui(QStringLiteral("DELETE FROM main.TQTabelleCollegate WHERE NomeLocale = ?"), {nomeLocale});
    const QString vista = QStringLiteral("DROP VIEW IF EXISTS temp.\"%1\"")
                              .arg(QString(nomeLocale).replace(QLatin1Char('"'), QLatin1String("\"\"")));
    for (auto &a : aperte)
        a->Esegui(vista);
}

// ---- Named recordsets -------------------------------------------------------------

std::unique_ptr<Recordset> CreaTabellaDaModello(const std::shared_ptr<Connessione> &connessione,
                                                const QString &istruzione, const QVariantList &parametri,
                                                int tipoCursore, int tipoBlocco)
{
    // The table named after " FROM ", up to the next blank.
    QString tabella;
    const qsizetype da = istruzione.toUpper().indexOf(QLatin1String(" FROM "));
    if (da < 0)
        tabella = istruzione.trimmed();
    else
        tabella = istruzione.mid(da + 6).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (tabella.startsWith(QLatin1Char('[')) && tabella.endsWith(QLatin1Char(']')))
        tabella = tabella.mid(1, tabella.size() - 2);
    static const QRegularExpression identificatore(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identificatore.match(tabella).hasMatch())
        throw Errore(ErroriDati::TabellaNonTrovata, QStringLiteral("Nome di tabella non valido: '%1'.").arg(tabella),
                     QStringLiteral("CreaTabellaDaModello"));
    auto taglia = [](const QString &s) {
        const qsizetype zero = s.indexOf(QLatin1Char('0'));
        return zero < 0 ? s : s.left(zero + 1);
    };
    const QString modello = taglia(tabella);
    const QString fileModello =
        Percorso(PercorsoModelli) + taglia(QStringLiteral("mdb") + QFileInfo(connessione->PercorsoFile()).fileName());
    if (!QFileInfo(fileModello).isFile())
        throw Errore(CodiciErrore::ErroreDatabase,
                     QStringLiteral("Il database modello '%1' non esiste.").arg(fileModello),
                     QStringLiteral("CreaTabellaDaModello"));
    QString definizione;
    {
        auto m = Connessione::Apri(fileModello, false);
        definizione = m->Valore(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? "
                                               "COLLATE NOCASE"),
                                {modello})
                          .toString();
    }
    const qsizetype parentesi = definizione.indexOf(QLatin1Char('('));
    if (definizione.isEmpty() || parentesi < 0)
        throw Errore(ErroriDati::TabellaNonTrovata,
                     QStringLiteral("Impossibile trovare la tabella modello '%1' in '%2'.").arg(modello, fileModello),
                     QStringLiteral("CreaTabellaDaModello"));
    connessione->Esegui(QStringLiteral("CREATE TABLE \"%1\" %2").arg(tabella, definizione.mid(parentesi)));
    return std::make_unique<Recordset>(connessione, istruzione, parametri, tipoCursore, tipoBlocco);
}

bool ApriTabella(const QString &nomeConnessione, const QString &istruzione, const QVariantList &parametri,
                 int tipoCursore, int tipoBlocco, const QString &nomeRecordset, bool crea)
{
    Stato &s = stato();
    const QString nome = nomeRecordset.isEmpty() ? istruzione : nomeRecordset;
    auto it = s.recordset.find(chiave(nome));
    if (it != s.recordset.end()) {
        s.tabellaCorrente = it->second.nome;
        return true;
    }
    std::unique_ptr<Recordset> rs;
    try {
        if (nomeConnessione.isEmpty())
            throw nonTrovato(nomeConnessione, QStringLiteral("ApriTabella"));
        rs = std::make_unique<Recordset>(ConnessioneCondivisa(nomeConnessione), istruzione, parametri, tipoCursore,
                                         tipoBlocco);
    } catch (const Errore &) {
        if (!crea)
            return false;
        try {
            rs = CreaTabellaDaModello(ConnessioneCondivisa(nomeConnessione), istruzione, parametri, tipoCursore,
                                      tipoBlocco);
        } catch (const Errore &e) {
            tqSistema::Messaggio(QStringLiteral("Errore nella creazione della tabella '%1'\nErrore %2 %3")
                                     .arg(istruzione)
                                     .arg(e.Numero())
                                     .arg(e.Descrizione()),
                                 0, QString());
            return false;
        }
    }
    s.recordset[chiave(nome)] = VoceRecordset{nome, std::move(rs)};
    s.tabellaCorrente = nome;
    return true;
}

void ChiudiTabella(const QString &nomeRecordset)
{
    Stato &s = stato();
    auto it = s.recordset.find(chiave(nomeRecordset));
    if (it == s.recordset.end())
        throw nonTrovato(nomeRecordset, QStringLiteral("ChiudiTabella"));
    s.recordset.erase(it);
    s.tabellaCorrente.clear();
}

bool TabellaAperta(const QString &nomeRecordset)
{
    return stato().recordset.count(chiave(nomeRecordset)) > 0;
}

Recordset &TabelleAperte(const QString &nomeRecordset)
{
    Stato &s = stato();
    const QString nome = nomeRecordset.isEmpty() ? s.tabellaCorrente : nomeRecordset;
    auto it = s.recordset.find(chiave(nome));
    if (nome.isEmpty() || it == s.recordset.end())
        throw nonTrovato(nome, QStringLiteral("TabelleAperte"));
    return *it->second.recordset;
}

QStringList NomiTabelleAperte()
{
    QStringList nomi;
    for (const auto &[k, v] : stato().recordset)
        nomi << v.nome;
    return nomi;
}

QString TabellaCorrente()
{
    return stato().tabellaCorrente;
}

void NuovoRecord(const QString &nomeRecordset)
{
    TabelleAperte(nomeRecordset).AddNew();
}

void ModificaRecord(const QString &nomeRecordset)
{
    // A recordset edits its current row in place: nothing to do.
    Q_UNUSED(nomeRecordset);
}

void AggiornaRecord(const QString &nomeRecordset)
{
    TabelleAperte(nomeRecordset).Update();
}

bool TrovaRecord(const QString &criterio, const QString &nomeRecordset)
{
    Recordset &rs = TabelleAperte(nomeRecordset);
    rs.MoveFirst();
    return rs.Find(criterio);
}

void IniziaTransazione(const QString &nomeConnessione)
{
    ConnessioniAperte(nomeConnessione).IniziaTransazione();
}

void ConfermaTransazione(const QString &nomeConnessione)
{
    ConnessioniAperte(nomeConnessione).ConfermaTransazione();
}

void AnnullaTransazione(const QString &nomeConnessione)
{
    ConnessioniAperte(nomeConnessione).AnnullaTransazione();
}

} // namespace tqGestioneTabelle
