/*
 * Checks that a configured exchange or working folder is really the one this flow database knows,
 * and not an unmounted mount point or a copy. A mark file in the folder carries a random
 * identifier, and the table CartelleScambioSdI keeps the same one for each role. Verifica compares
 * the two and falls back on the journal when no finished mark is noted. Richiedi turns the
 * unacceptable states into an Errore, DaConfermare picks the folders a user may vouch for, and
 * Segna writes the mark. The role's name ties it all together, being both the table key and a line
 * of the mark.
 */
#include "sdihub/CartelleScambio.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Orologio.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "sdihub/HubSdi.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <functional>

#include <sys/stat.h>

namespace tg = tqGestioneTabelle;

namespace CartelleScambio {

namespace {

// The three constants are both written by Segna and compared byte by byte by identificativoSegno.
// Changing any of them makes every mark already on disk read as foreign.
const QString Origine = QStringLiteral("CartelleScambio");
const QByteArray PrimaRiga = QByteArrayLiteral("Cartella di scambio con SDI dell'intermediario: non eliminare "
                                               "questo file.");
const QByteArray RigaCartella = QByteArrayLiteral("Cartella: ");
const QByteArray RigaIdentificativo = QByteArrayLiteral("Identificativo: ");

// What the database keeps for one role. An identifier with segnata false means a marking was begun
// but its end was never noted.
struct Noto
{
    QString identificativo; // "" when the database keeps none
    bool segnata = false;   // the mark was written whole
};

// With no row for the role the result is an empty identifier and segnata false, the same as for a
// folder never marked.
Noto noto(const std::shared_ptr<tg::Connessione> &hub, Ruolo ruolo)
{
    tg::Recordset rs(hub,
                     QStringLiteral("SELECT Identita, Segnata FROM CartelleScambioSdI WHERE Cartella = ? ORDER BY ID "
                                    "LIMIT 1"),
                     {NomeRuolo(ruolo)}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return {};
    return {rs[QStringLiteral("Identita")].Testo(), rs[QStringLiteral("Segnata")].Booleano()};
}

// The hub has used the folder: its journal holds a supply delivered there,
// or (SdI's folders, which the journal does not tell apart) fetched; the
// working share, one of either.
bool usata(tg::Connessione &hub, Ruolo ruolo)
{
    QString sql;
    switch (ruolo) {
    case Ruolo::VersoSdI:
    case Ruolo::VersoSdITest:
        // The last four characters of NomeFileCliente split the deliveries, case-sensitively:
        // "X_TEST" counts for VersoSdITest, "X_test" and a NULL name for VersoSdI. The comparison
        // yields 1 or 0, which is matched against %1.
        sql = QStringLiteral("SELECT 1 FROM DiarioFlussiGestioneSDI s JOIN DiarioFlussiGestioneSDIDettagli d ON "
                             "d.IDDiarioFlussiGestioneSDI = s.ID WHERE s.TipoFlussoSDI = 1 AND "
                             "(substr(ifnull(d.NomeFileCliente, ''), -4) = 'TEST' COLLATE BINARY) = %1 LIMIT 1")
                  .arg(ruolo == Ruolo::VersoSdITest ? 1 : 0);
        break;
    case Ruolo::DaSdI:
    case Ruolo::DaSdITest:
        // One fetched supply makes both DaSdI and DaSdITest count as used, so an unmarked test
        // folder is not taken for new once the production one has been read.
        sql = QStringLiteral("SELECT 1 FROM DiarioFlussiGestioneSDI WHERE TipoFlussoSDI = 2 LIMIT 1");
        break;
    case Ruolo::Lavoro:
        // DaSdITest is not asked, since its query is the same as DaSdI's.
        return usata(hub, Ruolo::VersoSdI) || usata(hub, Ruolo::VersoSdITest) || usata(hub, Ruolo::DaSdI);
    }
    return !hub.Valore(sql).isNull();
}

// The mark's identifier for the folder as the file at the name says: "" when
// it is no mark of that folder (another's, an earlier version's, damaged, or
// no regular file).
QString identificativoSegno(const QString &file, Ruolo ruolo)
{
    QByteArray testo;
    if (!FileCondivisi::Leggi(file, 4096, testo))
        return QString();
    const QList<QByteArray> righe = testo.split('\n');
    // A whole mark splits into four parts, the last one empty after the final line break; three
    // are enough here. trimmed() drops the "\r" that splitting on "\n" leaves. The role line makes
    // a mark copied from another role's folder fail.
    if (righe.size() < 3 || righe.at(0).trimmed() != PrimaRiga ||
        righe.at(1).trimmed() != RigaCartella + NomeRuolo(ruolo).toLatin1() ||
        !righe.at(2).startsWith(RigaIdentificativo))
        return QString();
    const QByteArray id = righe.at(2).mid(RigaIdentificativo.size()).trimmed();
    // 64 is the length of the 32 random bytes in hexadecimal, so a mark cut short inside its
    // identifier is rejected. Only the length is checked here; Verifica compares the value.
    return id.size() == 64 ? QString::fromLatin1(id) : QString();
}

// lstat does not follow links, so a dangling link with the mark's name counts as present. Verifica
// then reports a foreign mark instead of a missing one.
bool presente(const QString &percorso)
{
    struct stat st;
    return ::lstat(QFile::encodeName(percorso).constData(), &st) == 0;
}

QString nuovoIdentificativo()
{
    QByteArray byte(32, Qt::Uninitialized);
    // fillRange counts 32-bit words: 32 / 4 = 8 of them cover the whole uninitialised buffer. The
    // byte count must stay a multiple of 4, or the tail would keep leftover memory.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(byte.data()), byte.size() / 4);
    return QString::fromLatin1(byte.toHex());
}

// How the texts name the folder, what the run stopped did not do, and the
// window where the folder is confirmed.
struct Parole
{
    QString come;     // what it is not recognised as
    QString altro;    // what it may not be
    QString quella;   // what the user confirms it is
    QString nonFatto; // what the run stopped did not do
    QString finestra; // where, quoted
};

// The pieces TestoNonRiconosciuta puts together. They follow what a run does with the folder:
// deliver, fetch, or both for the working share. The two delivery roles share one window, while
// the two fetching roles have one each.
Parole parole(Ruolo ruolo)
{
    if (ruolo == Ruolo::Lavoro)
        return {QStringLiteral("cartella di lavoro dell'intermediario (condivisione SdiLocale)"),
                QStringLiteral("la cartella di lavoro"), QStringLiteral("quella di lavoro dell'intermediario"),
                QStringLiteral("Nessun pacchetto è stato consegnato, nessun file è stato prelevato e nulla è stato "
                               "registrato."),
                QStringLiteral("\"Acquisizione Flussi Clienti\" o \"Acquisizione Flussi SDI\"")};
    const QString come = QStringLiteral("cartella di scambio del server SDI");
    const QString altro = QStringLiteral("la cartella del server di scambio");
    const QString quella = QStringLiteral("quella del server di scambio");
    if (ruolo == Ruolo::VersoSdI || ruolo == Ruolo::VersoSdITest)
        return {come, altro, quella, QStringLiteral("Nessun pacchetto è stato consegnato e nulla è stato registrato."),
                QStringLiteral("\"Acquisizione Flussi Clienti\"")};
    return {come, altro, quella, QStringLiteral("Nessun file è stato prelevato e nulla è stato registrato."),
            ruolo == Ruolo::DaSdITest ? QStringLiteral("\"Acquisizione Flussi SDI TEST\"")
                                      : QStringLiteral("\"Acquisizione Flussi SDI\"")};
}

// An unset path and a path that leads to something other than a folder both count as unreachable.
bool raggiungibile(const QString &cartella)
{
    return !cartella.isEmpty() && QFileInfo(cartella).isDir();
}

} // namespace

// These strings are stored, not just shown: they are the Cartella key in CartelleScambioSdI and
// the second line of each mark. Renaming one orphans the existing row and makes the existing mark
// foreign.
QString NomeRuolo(Ruolo ruolo)
{
    switch (ruolo) {
    case Ruolo::VersoSdI:
        return QStringLiteral("DatiVersoSdI");
    case Ruolo::VersoSdITest:
        return QStringLiteral("DatiVersoSdITest");
    case Ruolo::DaSdI:
        return QStringLiteral("DatiDaSdI");
    case Ruolo::DaSdITest:
        return QStringLiteral("DatiDaSdITest");
    case Ruolo::Lavoro:
        return QStringLiteral("SdiLocale");
    }
    return QString();
}

QString Cartella(Ruolo ruolo)
{
    switch (ruolo) {
    case Ruolo::VersoSdI:
        return HubSdi::DatiVersoSdI();
    case Ruolo::VersoSdITest:
        return HubSdi::DatiVersoSdITest();
    case Ruolo::DaSdI:
        return HubSdi::DatiDaSdI();
    case Ruolo::DaSdITest:
        return HubSdi::DatiDaSdITest();
    case Ruolo::Lavoro:
        return HubSdi::RadiceSdiLocale();
    }
    return QString();
}

Ruolo RuoloConsegna(bool prova)
{
    return prova ? Ruolo::VersoSdITest : Ruolo::VersoSdI;
}

// Not a pure query: it may set Segnata when it finds a matching mark whose writing was never
// noted.
Stato Verifica(const std::shared_ptr<tg::Connessione> &hub, Ruolo ruolo)
{
    const QString cartella = Cartella(ruolo);
    // Nothing is put between the two parts, so the separator must come from one of them.
    const QString file = cartella + FileSegno;
    const Noto n = noto(hub, ruolo);
    if (!raggiungibile(cartella) || !presente(file)) {
        // Nuova needs both no finished mark noted and no trace in the journal. It is returned even
        // for an unreachable folder, so a role never used does not stop a run. Once either sign
        // exists, a missing mark is suspicious: SenzaSegno if the folder is there, Assente if it
        // is not.
        if (!n.segnata && !usata(*hub, ruolo))
            return Stato::Nuova;
        return raggiungibile(cartella) ? Stato::SenzaSegno : Stato::Assente;
    }
    const QString id = identificativoSegno(file, ruolo);
    // The test for empty comes first because both sides can be empty: an unreadable mark and a
    // database that keeps no identifier would otherwise compare equal and pass as recognised.
    if (id.isEmpty() || id != n.identificativo)
        return Stato::SegnoEstraneo;
    // Written whole by a marking that ended before it noted it.
    if (!n.segnata)
        hub->Esegui(QStringLiteral("UPDATE CartelleScambioSdI SET Segnata = 1 WHERE Cartella = ?"), {NomeRuolo(ruolo)});
    return Stato::Riconosciuta;
}

// The order is: note the identifier, write the file, flush the folder, then set Segnata. An
// identifier already noted is reused, so marking again after a failure or a confirmation restores
// the same mark. Throws Errore if the folder is unreachable or any step fails.
void Segna(const std::shared_ptr<tg::Connessione> &hub, Ruolo ruolo)
{
    const QString cartella = Cartella(ruolo);
    if (!raggiungibile(cartella))
        throw Errore(CodiciErrore::ArgomentoNonValido,
                     QStringLiteral("La cartella %1 non è raggiungibile.").arg(cartella), Origine);
    // The database's failure, with its cause.
    const auto annota = [&](const std::function<void()> &scrivi) {
        // The number of the original error is kept, so callers that tell errors apart by it still
        // can; only the text gains the folder's name.
        try {
            scrivi();
        } catch (const Errore &e) {
            throw Errore(e.Numero(),
                         QStringLiteral("Impossibile annotare il segno della cartella %1 nell'archivio dei flussi.")
                                 .arg(cartella) +
                             QStringLiteral("\r\n") + e.Descrizione(),
                         Origine);
        }
    };
    Noto n = noto(hub, ruolo);
    if (n.identificativo.isEmpty()) {
        // Noted before the mark is written: a marking killed half way leaves
        // a folder the next run marks again, never one with a mark nobody knows.
        n.identificativo = nuovoIdentificativo();
        annota([&] {
            tg::Transazione t(hub);
            // Clears a row left with an empty identifier, so that the role ends with a single row.
            // Both statements are committed together.
            hub->Esegui(QStringLiteral("DELETE FROM CartelleScambioSdI WHERE Cartella = ?"), {NomeRuolo(ruolo)});
            hub->Esegui(QStringLiteral("INSERT INTO CartelleScambioSdI (Cartella, Identita, Segnata, DataOra) "
                                       "VALUES (?, ?, 0, ?)"),
                        {NomeRuolo(ruolo), n.identificativo, Orologio::Adesso()});
            t.commit();
        });
    }
    const QString file = cartella + FileSegno;
    FileCondivisi::RimuoviTemporanei(file);
    // The layout identificativoSegno expects, line by line; the two must change together.
    const QByteArray testo = PrimaRiga + "\r\n" + RigaCartella + NomeRuolo(ruolo).toLatin1() + "\r\n" +
                             RigaIdentificativo + n.identificativo.toLatin1() + "\r\n";
    QString motivo;
    // The folder is flushed only after the file was written. That second step gives no reason of
    // its own, hence the fallback text when motivo is empty.
    if (!FileCondivisi::Scrivi(file, testo, FileCondivisi::ModoFile, &motivo) || !FileCondivisi::Sincronizza(cartella))
        throw Errore(
            CodiciErrore::ArgomentoNonValido,
            QStringLiteral("Impossibile scrivere il file %1 in %2: %3.")
                .arg(FileSegno, cartella, motivo.isEmpty() ? QStringLiteral("cartella non salvata su disco") : motivo),
            Origine);
    // Reached only once the mark is on disk. If the run dies just before, Verifica finds the
    // matching identifier and sets Segnata itself.
    annota([&] {
        hub->Esegui(QStringLiteral("UPDATE CartelleScambioSdI SET Segnata = 1, DataOra = ? WHERE Cartella = ?"),
                    {Orologio::Adesso(), NomeRuolo(ruolo)});
    });
    HubSdi::Passo(QStringLiteral("cartella segnata"));
}

// Nuova passes too, but the folder is not marked here; that takes a separate call to Segna.
void Richiedi(const std::shared_ptr<tg::Connessione> &hub, Ruolo ruolo)
{
    const Stato stato = Verifica(hub, ruolo);
    if (stato != Stato::Riconosciuta && stato != Stato::Nuova)
        throw Errore(ErroreNonRiconosciuta, TestoNonRiconosciuta(ruolo, stato), Origine);
}

QString TestoNonRiconosciuta(Ruolo ruolo, Stato stato)
{
    const Parole p = parole(ruolo);
    // With no path to show, the message names the role instead.
    if (stato == Stato::Assente && Cartella(ruolo).isEmpty())
        return QStringLiteral("La cartella %1 non è impostata.\r\n%2\r\nImpostarla nella finestra \"Impostazioni Hub "
                              "SDI\" e ripetere l'acquisizione.")
            .arg(NomeRuolo(ruolo), p.nonFatto);
    if (stato == Stato::Assente)
        return QStringLiteral("La cartella %1 non esiste o non è raggiungibile: potrebbe essere su una condivisione "
                              "non collegata.\r\n%2\r\nCollegare la condivisione, o correggere la cartella nella "
                              "finestra \"Impostazioni Hub SDI\", e ripetere l'acquisizione.")
            .arg(Cartella(ruolo), p.nonFatto);
    // Of the states Richiedi refuses, only SegnoEstraneo and SenzaSegno get this far, so the
    // second text stands for a missing mark.
    const QString trovato =
        stato == Stato::SegnoEstraneo
            ? QStringLiteral("il file %1 che vi si trova non è il segno che l'intermediario ha scritto per questa "
                             "cartella (copiato da un'altra cartella, di un altro archivio dei flussi, di una "
                             "versione precedente o danneggiato)")
                  .arg(FileSegno)
            : QStringLiteral("non vi si trova il file %1 con il segno dell'intermediario").arg(FileSegno);
    // All seven values go in through one arg() call, which replaces them in a single pass: a
    // folder path containing "%2" is not expanded again.
    return QStringLiteral("La cartella %1 non è riconosciuta come %2: %3. Potrebbe non essere %4 (una condivisione "
                          "non collegata, o una copia).\r\n%5\r\nSe la condivisione è collegata e la cartella è %6, "
                          "confermarlo nella finestra %7 rispondendo Sì alla domanda che segue: il segno verrà "
                          "scritto di nuovo e l'acquisizione proseguirà.")
        .arg(Cartella(ruolo), p.come, trovato, p.altro, p.nonFatto, p.quella, p.finestra);
}

QString DomandaConferma(Ruolo ruolo)
{
    const QString testo =
        ruolo == Ruolo::Lavoro
            ? QStringLiteral("La cartella %1 è la cartella di lavoro %2 dell'intermediario, con la condivisione "
                             "collegata?")
            : QStringLiteral("La cartella %1 è la cartella %2 del server di scambio SDI, con la condivisione "
                             "collegata?");
    // The second literal has its own %1, filled before the two texts are joined, so it does not
    // clash with the folder's.
    return testo.arg(Cartella(ruolo), NomeRuolo(ruolo)) +
           QStringLiteral("\r\nRispondendo Sì l'intermediario vi scrive di nuovo il suo segno (%1) e l'acquisizione "
                          "prosegue.")
               .arg(FileSegno);
}

// Keeps the order of ruoli. Unreachable folders are left out because a confirmation could not
// help: Segna would refuse them.
QList<Ruolo> DaConfermare(const std::shared_ptr<tg::Connessione> &hub, const QList<Ruolo> &ruoli)
{
    QList<Ruolo> da;
    for (const Ruolo r : ruoli) {
        if (!raggiungibile(Cartella(r)))
            continue;
        const Stato s = Verifica(hub, r);
        if (s == Stato::SenzaSegno || s == Stato::SegnoEstraneo)
            da << r;
    }
    return da;
}

} // namespace CartelleScambio
