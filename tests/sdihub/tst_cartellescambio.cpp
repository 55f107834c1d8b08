// SdI's exchange folders and the hub's working share as the hub knows them:
// by its own mark, whose identifier its database keeps, a row per corner
// (never used, used, the mark missing, of another folder, another hub's, an
// earlier version's, a link, a marking killed before or after it wrote the
// mark, the share not mounted, the folder gone); the mark written whole over
// what bears its name.
#include "support/HubDiProva.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "sdihub/CartelleScambio.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_cartellescambio {

namespace cs = CartelleScambio;

namespace {

// A file that cannot be opened and an empty one both come back as an empty array, so callers must
// compare the result with text that is not empty.
QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content. A failed open is recorded by QVERIFY, but its return leaves only
// this helper: the calling test runs on. The data reaches the disk when the QFile goes out of
// scope, so the file is complete once the call is over.
void scrivi(const QString &percorso, const QByteArray &contenuto)
{
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenuto);
}

} // namespace

// Q_OBJECT sits in a .cpp file, which is why the .moc include at the end is needed. The private
// slots are what QtTest runs, and verifica_data feeds verifica by its name.
class TestCartelleScambio : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init and cleanup around every data row as well as around each plain test, so no
    // row sees the folders, marks or journal entries of the one before.
    void init();
    void cleanup();
    void verifica_data();
    void verifica();
    void segnaSopraUnSegnoEstraneo();

private:
    // The path ends with a separator. The mark's name is appended to it directly below, and
    // verifica chops one character to get the bare folder name.
    QString cartella(cs::Ruolo r) const { return cs::Cartella(r); }
    QString segno(cs::Ruolo r) const { return cartella(r) + cs::FileSegno; }
    std::unique_ptr<HubDiProva> m_h;
};

void TestCartelleScambio::init()
{
    m_h = std::make_unique<HubDiProva>();
}

void TestCartelleScambio::cleanup()
{
    // Runs after a failed row too, so the old hub is gone before init builds the next one.
    m_h.reset();
}

// Roles and states travel as int, so neither enum needs declaring to Qt's meta-type system;
// verifica casts them back. The order of the columns must be that of the values streamed into each
// row.
void TestCartelleScambio::verifica_data()
{
    QTest::addColumn<int>("ruolo");
    // One more value is in use, "fornitura senza pacchetto": a supply in the journal with no
    // detail row, hence never delivered.
    QTest::addColumn<QString>(
        "diario"); // what the journal holds: "" nothing, "consegna", "consegna di prova", "prelievo"
    QTest::addColumn<QString>("prima"); // before: "" nothing, "segnata" (marked whole), "uccisa prima del segno",
                                        // "uccisa dopo il segno"
    QTest::addColumn<QString>("ora");   // what bears the mark's name now: "" as marked, "nulla", "altra cartella",
                                        // "altro archivio", "versione precedente", "collegamento"; or the
                                        // folder "non collegata" (an empty mount point), "assente" (gone)
    QTest::addColumn<int>("stato");
    const int verso = int(cs::Ruolo::VersoSdI);
    const int prova = int(cs::Ruolo::VersoSdITest);
    const int da = int(cs::Ruolo::DaSdI);
    const int lavoro = int(cs::Ruolo::Lavoro);
    QTest::newRow("mai usata") << verso << ""
                               << ""
                               << "nulla" << int(cs::Stato::Nuova);
    QTest::newRow("segnata") << verso << "consegna"
                             << "segnata"
                             << "" << int(cs::Stato::Riconosciuta);
    // With the journal empty, the hub's own row is the only evidence of earlier use, and it is
    // enough to make the missing mark suspicious. The row killed before writing its mark differs
    // only in Segnata being 0, and that one counts as new.
    QTest::newRow("segnata, poi il segno cancellato") << verso << ""
                                                      << "segnata"
                                                      << "nulla" << int(cs::Stato::SenzaSegno);
    QTest::newRow("consegne nel diario, nessun segno") << verso << "consegna"
                                                       << ""
                                                       << "nulla" << int(cs::Stato::SenzaSegno);
    // Ordinary deliveries are no evidence against the test folder, so it is still new. The next
    // row has the same setup with a test delivery, and there the missing mark must be reported.
    QTest::newRow("prova: solo consegne ordinarie nel diario") << prova << "consegna"
                                                               << ""
                                                               << "nulla" << int(cs::Stato::Nuova);
    QTest::newRow("prova: consegne di prova nel diario") << prova << "consegna di prova"
                                                         << ""
                                                         << "nulla" << int(cs::Stato::SenzaSegno);
    QTest::newRow("prelievi nel diario, nessun segno") << da << "prelievo"
                                                       << ""
                                                       << "nulla" << int(cs::Stato::SenzaSegno);
    QTest::newRow("segnatura uccisa prima di scrivere il segno") << verso << ""
                                                                 << "uccisa prima del segno"
                                                                 << "nulla" << int(cs::Stato::Nuova);
    QTest::newRow("segnatura uccisa dopo aver scritto il segno") << verso << ""
                                                                 << "uccisa dopo il segno"
                                                                 << "" << int(cs::Stato::Riconosciuta);
    QTest::newRow("segno di un'altra cartella dell'intermediario") << verso << "consegna"
                                                                   << "segnata"
                                                                   << "altra cartella" << int(cs::Stato::SegnoEstraneo);
    QTest::newRow("segno di un altro archivio dei flussi") << verso << ""
                                                           << "segnata"
                                                           << "altro archivio" << int(cs::Stato::SegnoEstraneo);
    QTest::newRow("segno di una versione precedente, mai usata")
        << verso << ""
        << ""
        << "versione precedente" << int(cs::Stato::SegnoEstraneo);
    // The link leads to the right content, so what is refused here is the link itself, not the
    // text read through it.
    QTest::newRow("un collegamento al segno") << verso << ""
                                              << "segnata"
                                              << "collegamento" << int(cs::Stato::SegnoEstraneo);
    QTest::newRow("cartella di SDI assente") << da << "prelievo"
                                             << "segnata"
                                             << "assente" << int(cs::Stato::Assente);
    QTest::newRow("lavoro: mai usata") << lavoro << ""
                                       << ""
                                       << "nulla" << int(cs::Stato::Nuova);
    // A supply without a package does not count as use of the working share. The rows after it
    // show what does: ordinary deliveries, test deliveries and pickups alike, whereas an exchange
    // folder looks only at its own kind.
    QTest::newRow("lavoro: solo forniture verso SDI mai consegnate nel diario") << lavoro << "fornitura senza pacchetto"
                                                                                << ""
                                                                                << "nulla" << int(cs::Stato::Nuova);
    QTest::newRow("lavoro: consegne nel diario, nessun segno") << lavoro << "consegna"
                                                               << ""
                                                               << "nulla" << int(cs::Stato::SenzaSegno);
    QTest::newRow("lavoro: consegne di prova nel diario, nessun segno") << lavoro << "consegna di prova"
                                                                        << ""
                                                                        << "nulla" << int(cs::Stato::SenzaSegno);
    QTest::newRow("lavoro: prelievi nel diario, nessun segno") << lavoro << "prelievo"
                                                               << ""
                                                               << "nulla" << int(cs::Stato::SenzaSegno);
    QTest::newRow("lavoro: segnata") << lavoro << "prelievo"
                                     << "segnata"
                                     << "" << int(cs::Stato::Riconosciuta);
    // An empty mount point looks like a folder whose mark was lost. What tells it from a new one
    // is the earlier use: the next row has the same empty folder without journal or marking, and
    // expects Nuova.
    QTest::newRow("lavoro: condivisione non collegata") << lavoro << "prelievo"
                                                        << "segnata"
                                                        << "non collegata" << int(cs::Stato::SenzaSegno);
    QTest::newRow("lavoro: condivisione non collegata, mai usata") << lavoro << ""
                                                                   << ""
                                                                   << "non collegata" << int(cs::Stato::Nuova);
    QTest::newRow("lavoro: segno di una cartella di SDI") << lavoro << "consegna"
                                                          << "segnata"
                                                          << "altra cartella" << int(cs::Stato::SegnoEstraneo);
    QTest::newRow("lavoro: segno di un altro archivio dei flussi") << lavoro << ""
                                                                   << "segnata"
                                                                   << "altro archivio" << int(cs::Stato::SegnoEstraneo);
    QTest::newRow("lavoro: cartella assente") << lavoro << "consegna"
                                              << "segnata"
                                              << "assente" << int(cs::Stato::Assente);
}

// Builds the state in the order of time: the journal, then an earlier marking, then what happened
// to the folder since. Only then is the hub asked, first for its verdict, then for what follows
// from it, and last for a fresh marking.
void TestCartelleScambio::verifica()
{
    QFETCH(int, ruolo);
    QFETCH(QString, diario);
    QFETCH(QString, prima);
    QFETCH(QString, ora);
    QFETCH(int, stato);
    const auto r = cs::Ruolo(ruolo);
    if (diario == QLatin1String("prelievo")) {
        m_h->riga("DiarioFlussiGestioneSDI", {{"TipoFlussoSDI", 2}, {"NomeFileSDI", "FO.01234567890.x.zip"}});
    } else if (diario == QLatin1String("fornitura senza pacchetto")) {
        m_h->riga("DiarioFlussiGestioneSDI", {{"TipoFlussoSDI", 1}, {"NomeFileSDI", "FI.x.zip"}});
    } else if (!diario.isEmpty()) {
        // The detail row refers to its supply by the identifier returned here, so the supply must
        // be inserted first.
        const qint32 s = m_h->riga("DiarioFlussiGestioneSDI", {{"TipoFlussoSDI", 1}, {"NomeFileSDI", "FI.x.zip"}});
        m_h->riga("DiarioFlussiGestioneSDIDettagli",
                  {{"IDDiarioFlussiGestioneSDI", s},
                   {"NomeFileCliente",
                    diario == QLatin1String("consegna") ? "IT01234567897_00001.ZIP" : "IT01234567897_00002.ZIP_TEST"}});
    }
    if (!prima.isEmpty()) {
        // A real marking comes first, and a killed one is imitated by undoing its last steps. That
        // leaves the row in the database just as Segna wrote it, identifier included.
        cs::Segna(m_h->hub(), r);
        if (prima == QLatin1String("uccisa prima del segno")) {
            QVERIFY(QFile::remove(segno(r)));
            // There is no WHERE, so every row goes back to 0; in these cases the test has marked
            // only this folder.
            m_h->hub()->Esegui(QStringLiteral("UPDATE CartelleScambioSdI SET Segnata = 0"));
        } else if (prima == QLatin1String("uccisa dopo il segno")) {
            // The mark stays on disk and only the flag goes back to 0. The query further down
            // expects 1 again, so the calls in between have to complete the interrupted marking.
            m_h->hub()->Esegui(QStringLiteral("UPDATE CartelleScambioSdI SET Segnata = 0"));
        }
    }
    const QByteArray intestazione = "Cartella di scambio con SDI dell'intermediario: non eliminare questo file.\r\n";
    // Where the folder lies while it is not there.
    const QString aParte = cartella(r).chopped(1) + QStringLiteral(".collegata");
    if (ora == QLatin1String("non collegata")) {
        // The folder is moved with its mark inside, then an empty one takes its place. For a path
        // ending in "X/" the one set aside is "X.collegata", a sibling.
        QVERIFY(QDir().rename(cartella(r), aParte));
        QVERIFY(QDir().mkpath(cartella(r)));
    } else if (ora == QLatin1String("assente")) {
        QVERIFY(QDir().rename(cartella(r), aParte));
    } else if (ora == QLatin1String("nulla")) {
        // The result is not checked because in the rows never marked there is no file to remove.
        QFile::remove(segno(r));
    } else if (ora == QLatin1String("altra cartella")) {
        // Produces a genuine mark of this same hub, but for another folder. This works only while
        // the row's own role is not VersoSdITest. QFile::copy does not overwrite, hence the
        // removal before it.
        cs::Segna(m_h->hub(), cs::Ruolo::VersoSdITest);
        QFile::remove(segno(r));
        QVERIFY(QFile::copy(segno(cs::Ruolo::VersoSdITest), segno(r)));
    } else if (ora == QLatin1String("altro archivio")) {
        // Layout, folder name and identifier length are those of a proper mark, so the difference
        // can be found only by comparing the identifier with the one in the database.
        scrivi(segno(r), intestazione + "Cartella: " + cs::NomeRuolo(r).toLatin1() +
                             "\r\nIdentificativo: " + QByteArray(64, '0') + "\r\n");
    } else if (ora == QLatin1String("versione precedente")) {
        // The heading alone, with neither folder nor identifier lines.
        scrivi(segno(r), intestazione);
    } else if (ora == QLatin1String("collegamento")) {
        // The genuine mark is moved out of the folder, up to the root, and a link with its name is
        // left in its place.
        const QString vero = m_h->cartelle.radice() + QStringLiteral("segno");
        QVERIFY(QFile::rename(segno(r), vero));
        QVERIFY(QFile::link(vero, segno(r)));
    }

    QCOMPARE(int(cs::Verifica(m_h->hub(), r)), stato);
    // What is not known stops a run, nothing done; the rest passes. A folder
    // that is there can be confirmed; one that is not, not.
    const bool chiede = stato == int(cs::Stato::SenzaSegno) || stato == int(cs::Stato::SegnoEstraneo);
    // SegnoEstraneo gives chiede and ferma both true; Assente stops the run but offers nothing to
    // confirm; Nuova and Riconosciuta leave both false.
    const bool ferma = chiede || stato == int(cs::Stato::Assente);
    QCOMPARE(cs::DaConfermare(m_h->hub(), {r}), chiede ? QList<cs::Ruolo>{r} : QList<cs::Ruolo>());
    try {
        cs::Richiedi(m_h->hub(), r);
        // Reached only if Richiedi did not throw, so the two branches together check that it
        // throws exactly in the states that stop a run.
        QVERIFY(!ferma);
    } catch (const Errore &e) {
        QVERIFY(ferma);
        QCOMPARE(e.Numero(), cs::ErroreNonRiconosciuta);
        QCOMPARE(e.Descrizione(), cs::TestoNonRiconosciuta(r, cs::Stato(stato)));
    }
    // A marking that wrote its mark whole is noted now.
    if (stato == int(cs::Stato::Riconosciuta))
        QCOMPARE(
            m_h->valoreHub("SELECT Segnata FROM CartelleScambioSdI WHERE Cartella = ?", {cs::NomeRuolo(r)}).toInt(), 1);
    if (stato == int(cs::Stato::Assente)) {
        // Nothing can be marked there, and nothing was made; the share back, it is known again.
        QVERIFY_THROWS_EXCEPTION(Errore, cs::Segna(m_h->hub(), r));
        // Segna must not create the missing folder: it would occupy the name the share comes back
        // to, and the rename below would fail.
        QVERIFY(!QFileInfo::exists(cartella(r)));
        QVERIFY(QDir().rename(aParte, cartella(r)));
        QCOMPARE(cs::Verifica(m_h->hub(), r), cs::Stato::Riconosciuta);
        return;
    }
    // The user confirms it: the hub's mark, whole, and the folder known.
    cs::Segna(m_h->hub(), r);
    QCOMPARE(cs::Verifica(m_h->hub(), r), cs::Stato::Riconosciuta);
    // After the "collegamento" row this shows that the link was replaced by a regular file, not
    // written through.
    QVERIFY(!QFileInfo(segno(r)).isSymLink());
}

// The mark written over another's, a link's target left as it was, and
// nothing else in SdI's folder but it.
void TestCartelleScambio::segnaSopraUnSegnoEstraneo()
{
    const QString altrove = m_h->cartelle.radice() + QStringLiteral("altrove.txt");
    scrivi(altrove, "un file dell'utente");
    QVERIFY(QFile::link(altrove, segno(cs::Ruolo::DaSdI)));
    cs::Segna(m_h->hub(), cs::Ruolo::DaSdI);
    // Opening the mark's path for writing would follow the link and truncate this file, so its
    // unchanged text proves that the link itself was replaced.
    QCOMPARE(leggi(altrove), QByteArray("un file dell'utente"));
    const QByteArray testo = leggi(segno(cs::Ruolo::DaSdI));
    const QString id =
        m_h->valoreHub("SELECT Identita FROM CartelleScambioSdI WHERE Cartella = 'DatiDaSdI'").toString();
    QCOMPARE(id.size(), 64);
    // Compared byte for byte, CRLF line ends included, with the identifier taken from the
    // database: file and row must agree.
    QCOMPARE(testo, "Cartella di scambio con SDI dell'intermediario: non eliminare questo file.\r\n"
                    "Cartella: DatiDaSdI\r\nIdentificativo: " +
                        id.toLatin1() + "\r\n");
    // Hidden entries are listed too, so a temporary file left behind by the writing would show up
    // here.
    QCOMPARE(QDir(cartella(cs::Ruolo::DaSdI)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{cs::FileSegno});
    // Each folder its own identifier.
    cs::Segna(m_h->hub(), cs::Ruolo::DaSdITest);
    QVERIFY(m_h->valoreHub("SELECT Identita FROM CartelleScambioSdI WHERE Cartella = 'DatiDaSdITest'").toString() !=
            id);
}

PROVA_MAIN(TestCartelleScambio)
} // namespace tst_cartellescambio

#include "tst_cartellescambio.moc"
