// The send packages' store on a real company database: the package made of
// the ready e-invoices (a real zip, read back with unzip), its journal rows,
// the content page, the failures that leave nothing behind, the deletion.
// A creation killed at each of its steps in turn leaves the outgoing folder,
// once the next run has set it right, with every package whole beside its
// journal rows and nothing else.

#include "support/AziendaFE.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/IstruzioniPreparate.h"
#include "sdi/ArchivioPacchettiInvio.h"
#include "sdi/ScrittureInCorso.h"
#include "support/RaccoltaProve.h"
#include "support/RiordinoDiProva.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tst_pacchettiinvio {

namespace {

// Cf holds the digits that the file names written out in full also carry, so crea can build a name
// from it and compare the result with the literal one. Adesso is passed in as the moment of
// creation, so DataOra in the journal can be compared exactly, whatever the machine's clock says.
const QString Cf = QStringLiteral("01234567897");
const QDateTime Adesso(QDate(2024, 5, 20), QTime(10, 30, 0));

// The entry names of a zip as the real unzip lists them.
QStringList VociUnzip(const QString &file)
{
    // The option -Z1 makes unzip print bare entry names, one on each line, so splitting on line
    // ends is enough. Sorting frees the comparisons from the order of the entries in the archive.
    // If unzip cannot start, the result is an empty list, which then differs from the names a test
    // expects.
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), file});
    p.waitForFinished(30000);
    QStringList voci = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    voci.sort();
    return voci;
}

// An e-invoice file as an earlier version wrote it: its lines and its VAT summary.
QByteArray FileScritto(const QString &righe, const QString &riepiloghi)
{
    // Header and DatiGenerali stay empty, so the rows of fileScartato differ only inside
    // DatiBeniServizi. It follows that the invoice number and date in a refusal message cannot
    // come from this XML: they have to come from the register's row.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<p:FatturaElettronica "
                           "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\" "
                           "versione=\"FPR12\"><FatturaElettronicaHeader/><FatturaElettronicaBody><DatiGenerali/>"
                           "<DatiBeniServizi>") +
            righe + riepiloghi + QStringLiteral("</DatiBeniServizi></FatturaElettronicaBody></p:FatturaElettronica>"))
        .toUtf8();
}

QString Riga(const QString &unitario, const QString &totale, const QString &quantita = QString())
{
    // With no quantity the Quantita element is left out altogether, not written empty. The final
    // arg fills the last literal only, so the quantity's own %1 needs a separate arg. NumeroLinea
    // is fixed at 1 and the rate at 22.00, which is why a row that needs a second line writes it
    // out itself.
    return QStringLiteral("<DettaglioLinee><NumeroLinea>1</NumeroLinea><Descrizione>Consulenza</Descrizione>") +
           (quantita.isEmpty() ? QString() : QStringLiteral("<Quantita>%1</Quantita>").arg(quantita)) +
           QStringLiteral("<PrezzoUnitario>%1</PrezzoUnitario><PrezzoTotale>%2</PrezzoTotale>"
                          "<AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>")
               .arg(unitario, totale);
}

QString Riepilogo(const QString &aliquota, const QString &imponibile, const QString &imposta)
{
    return QStringLiteral("<DatiRiepilogo><AliquotaIVA>%1</AliquotaIVA><ImponibileImporto>%2</ImponibileImporto>"
                          "<Imposta>%3</Imposta><EsigibilitaIVA>I</EsigibilitaIVA></DatiRiepilogo>")
        .arg(aliquota, imponibile, imposta);
}

// Child process: the package named nome made of the ready e-invoices of the
// company database file, stopped at its n-th step (an e-invoice taken, the
// archive's write under way, the archive complete, the rows committed, the
// file in place), where the test kills it; "FATTO" when it has fewer steps.
int creazioneInterrotta(const QStringList &a, int fermo)
{
    // The values arrive in the order database file, e-invoice folder, outgoing folder, working
    // folder, package name. The three folders must keep the order that Caso::archivio uses,
    // because the archive takes them by position.
    ArchivioPacchettiInvio archivio(tqGestioneTabelle::Connessione::Apri(a[0]), {a[1], a[2], a[3]});
    // The callback runs once for each step and counts its own calls. With fermo 3, the first two
    // calls return at once and the third one stops. With fermo greater than the number of steps
    // nothing stops, and the creation runs to its end.
    int passi = 0;
    QString nome = a[4];
    archivio.CreaPacchettoInvio(nome, false, Adesso, [&] {
        if (++passi != fermo)
            return;
        // Standard output to a pipe is buffered, and a kill throws the buffer away, so the word is
        // flushed before the sleep. Without the flush the parent would not learn that the step was
        // reached. The sleep holds the process inside the step until the kill comes.
        std::printf("FERMO\n");
        std::fflush(stdout);
        ::sleep(60); // killed here
    });
    // This line is reached only when CreaPacchettoInvio has returned, so the word tells the parent
    // that the creation is complete. It is what ends the loop of interruzioni.
    std::printf("FATTO\n");
    std::fflush(stdout);
    return 0;
}

// Child process, before any thread of the program: a small file system
// mounted over the folder cartella, in a mount namespace of its own (so that
// nobody else sees it). 3 when no file system can be mounted here.
int PiccoloDiscoProprio(const QString &cartella)
{
    // The order matters: first a namespace of its own, then every mount in it made private, and
    // last the small disk. Without the second call a mount could still spread to the rest of the
    // system. The conditions stop at the first failure, so nothing is mounted unless the first two
    // calls worked. The mount goes away with the process, hence no unmount.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", cartella.toLocal8Bit().constData(), "tmpfs", 0, "size=128k") != 0)
        return 3;
    return 0;
}

// Child process: the package nome made over that small file system (the
// outgoing folder, a[2]); prints the failure's message.
int discoPieno(const QStringList &a)
{
    // The paths are the same as the parent's, but a[2] now leads to the small disk. The database,
    // the e-invoice and the working folder stay outside it, so the space runs out only for what is
    // written to the outgoing folder.
    ArchivioPacchettiInvio archivio(tqGestioneTabelle::Connessione::Apri(a[0]), {a[1], a[2], a[3]});
    QString nome = a[4];
    try {
        archivio.CreaPacchettoInvio(nome, false, Adesso);
    } catch (const Errore &e) {
        // The message goes out in UTF-8 with no line end, because the parent compares the whole
        // output with the expected text.
        std::printf("%s", e.Descrizione().toUtf8().constData());
        std::fflush(stdout);
        return 0;
    }
    // A creation that succeeds ends with 4, so the parent can tell it both from the expected
    // failure, 0, and from a disk that could not be mounted, 3.
    return 4;
}

// Child process: the package of journal Id id deleted, killed at the
// deletion's step "rimozione" (its rows committed, its file still there).
int eliminazioneInterrotta(const QStringList &a, qint32 id)
{
    ArchivioPacchettiInvio archivio(tqGestioneTabelle::Connessione::Apri(a[0]), {a[1], a[2], a[3]});
    // The observer must be in place before the deletion starts, since it is called from within it.
    // Steps with another name pass through untouched.
    ScrittureInCorso::ImpostaOsservatorePassi([](const QString &passo) {
        if (passo != QLatin1String("rimozione"))
            return;
        // The text must be flushed before the signal: SIGKILL cannot be caught, so no buffer is
        // emptied and no destructor runs after it. This leaves the folder and the database just as
        // a sudden death of the program would.
        std::printf("PASSO %s\n", qPrintable(passo));
        std::fflush(stdout);
        std::raise(SIGKILL);
    });
    archivio.EliminaPacchettoInvio(id);
    // Reached only if the step "rimozione" never came. The process then ends normally, and the
    // parent, which expects a crash, fails.
    return 0;
}

} // namespace

// Each slot builds its own Caso, so the slots share no database or folder and can run in any
// order. Where a run has to die or needs a disk of its own, the slot starts this same executable
// with one of the options listed in Figli and then examines what the child left behind.
class TestPacchettiInvio : public QObject
{
    Q_OBJECT

    struct Caso
    {
        // The company, with its database and folders, and the working folder's parent live as long
        // as the Caso does. The three Ids stay 0 until tre() has registered the e-invoices, so a
        // slot that calls only azienda.completa() must not use them.
        AziendaFE azienda;
        QTemporaryDir staging;
        qint32 fe1 = 0, fe2 = 0, pa = 0;

        ArchivioPacchettiInvio archivio()
        {
            // Each call builds a new archive over the same connection and folders. What one
            // archive did is therefore seen by the next only through the database and the disk, as
            // it would be between two runs of the program.
            return ArchivioPacchettiInvio(azienda.connessione(),
                                          {azienda.cartellaFE(), datiVersoSDI(), staging.path() + "/FEVelmorasti/"});
        }
        // The path ends in "/", and the slots rely on that when they append a file name directly.
        // The folder is not created here: a slot that needs it beforehand makes it itself.
        QString datiVersoSDI() const { return azienda.cartellaAzienda() + QStringLiteral("DatiVersoSDI/"); }
        void file(const QString &nome, const QByteArray &dati = "<FatturaElettronica/>\n")
        {
            // Opening for writing empties a file that is already there, which lets fileScartato
            // replace a file that tre() wrote. The data reaches the disk when f is destroyed at
            // the end. A failed QVERIFY leaves only this helper: the calling slot goes on, though
            // it is already marked as failed.
            QFile f(azienda.cartellaFE() + nome);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(dati);
        }
        // Counts through the test's own connection, the same one that archivio() uses. For work
        // done by a child process it therefore shows what the child had committed to the database
        // file.
        qint64 conta(const QString &sql) const { return azienda.connessione()->Valore(sql).toLongLong(); }

        // Two ready e-invoices with their files (customer 42, a company; 43,
        // a private person with the same tax code as a person of its own) and
        // a public-administration one without its signed file.
        void tre()
        {
            // completa() supplies customer 42 and the first register row, number 12, whose file
            // must be named as here. The document dates are left at the defaults of Registro,
            // which the expected texts show as 15/03/2024.
            azienda.completa();
            fe1 = azienda.idRegistro;
            file(QStringLiteral("IT01234567897_0000A.xml"));
            AziendaFE::Controparte privato;
            privato.Codice = 43;
            privato.RagioneSociale = QStringLiteral("Rossi Mario");
            privato.PartitaIva = QString();
            privato.CodiceFiscale = QStringLiteral("RSSMRA80A01H501U");
            // The surname carries a trailing space, while the expected name is "Rossi Mario" with
            // a single space, so the parts have to be trimmed before they are joined. The first
            // tax code must equal the customer's: that match is what gives a private customer a
            // name.
            privato.persone = {
                {0, QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("Rossi "), QStringLiteral("Mario")}};
            azienda.controparte(privato);
            AziendaFE::Registro r;
            r.NomeFile = QStringLiteral("IT01234567897_0000B.xml");
            r.ProgressivoInvio = QStringLiteral("0000B");
            r.CodRubrica = 43;
            r.NumeroDocumento = 13;
            r.CodaDocumento = QStringLiteral("/A");
            fe2 = azienda.registro(r);
            file(r.NomeFile);
            AziendaFE::Registro p;
            p.NomeFile = QStringLiteral("IT01234567897_0000C.xml");
            p.ProgressivoInvio = QStringLiteral("0000C");
            // This recipient code sets the public-administration invoice apart. The query in
            // interruzioni excludes it by this value when it gathers the e-invoices that are still
            // ready, so the two must change together.
            p.IpaDestinatario = QStringLiteral("UFABCD");
            p.NumeroDocumento = 14;
            p.altri = {{QStringLiteral("NuovaPA"), true}};
            pa = azienda.registro(p);
            file(p.NomeFile); // the XML alone: its .p7m is missing
        }
    };

private slots:
    void crea()
    {
        Caso c;
        c.tre();
        auto a = c.archivio();
        // Three e-invoices are registered but two are ready: the third lacks its .p7m, so it is
        // left out of the count and listed by its XML name, with a line end after it.
        const auto pronti = a.ContaPronti();
        QCOMPARE(pronti.nConteggio, 2);
        QCOMPARE(pronti.cNonFirmati, QStringLiteral("IT01234567897_0000C.xml\r\n"));

        // The name is a variable because CreaPacchettoInvio can change it: for a test package it
        // comes back with a suffix. For a real one, as here, it must come back as it was given.
        QString nome = QStringLiteral("IT") + Cf + QStringLiteral("_00ABC.ZIP");
        const qint32 id = a.CreaPacchettoInvio(nome, false, Adesso);
        QCOMPARE(nome, QStringLiteral("IT01234567897_00ABC.ZIP"));
        const QString zip = c.datiVersoSDI() + nome;
        QCOMPARE(VociUnzip(zip), (QStringList{"IT01234567897_0000A.xml", "IT01234567897_0000B.xml"}));

        const auto diario = c.azienda.leggiRiga(QStringLiteral("DiarioFlussiSDI"), QStringLiteral("ID = ?"), {id});
        QCOMPARE(c.conta("SELECT COUNT(*) FROM DiarioFlussiSDI"), 1);
        QCOMPARE(diario.value("NomeFileZip").toString(), nome);
        QCOMPARE(diario.value("TipoFlusso").toInt(), 1);
        QCOMPARE(diario.value("ZipDaInviare").toBool(), true);
        QCOMPARE(diario.value("Inviato").toBool(), false);
        QCOMPARE(diario.value("FlagTest").toBool(), false);
        QCOMPARE(diario.value("DataOra").toDateTime(), Adesso);
        // The page kept in the journal leaves out the list of unsigned files, although one is
        // missing here: that list belongs to the preview shown before the creation. InfoPacchetto
        // must return the stored text unchanged.
        const QString info = diario.value("Info").toString();
        QVERIFY(info.startsWith("Contenuto del file IT01234567897_00ABC.ZIP<BR>"));
        QVERIFY(!info.contains("Il pacchetto non conterrà"));
        QCOMPARE(info, a.InfoPacchetto(id));

        QCOMPARE(c.conta("SELECT COUNT(*) FROM DiarioFlussiSDIDettagli"), 2);
        // The creation marks each packed e-invoice and writes the package's name beside the mark.
        // These two columns are what takes an e-invoice out of the ready ones, as the last count
        // of this slot shows.
        for (const qint32 fe : {c.fe1, c.fe2}) {
            const auto r = c.azienda.leggiRiga(QStringLiteral("FattureElettroniche"), QStringLiteral("ID = ?"), {fe});
            QCOMPARE(r.value("Zippato").toBool(), true);
            QCOMPARE(r.value("NomeFileZip").toString(), nome);
        }
        // The unsigned invoice must stay unmarked. If it were marked without being in the zip, no
        // later package would pick it up.
        const auto pa = c.azienda.leggiRiga(QStringLiteral("FattureElettroniche"), QStringLiteral("ID = ?"), {c.pa});
        QCOMPARE(pa.value("Zippato").toBool(), false);
        QCOMPARE(a.ContaPronti().nConteggio, 0);
    }

    // A file that the exchange system would reject stays out of the package
    // and is told by its invoice and the check's code; the others go.
    void fileScartato_data()
    {
        QTest::addColumn<bool>("pa");        // the public-administration file, signed
        QTest::addColumn<QByteArray>("xml"); // the refused file
        QTest::addColumn<QString>("codice");
        // A consistent line: unit price and total agree and no quantity is given. The rows that
        // reuse it therefore fail because of their summary, not because of the line.
        const QString riga = Riga("362.00", "362.00");
        // 22% of 362.00 is 79.64, and the summary says 79.66. The two cents of difference are
        // enough for the refusal.
        QTest::newRow("imposta sommata per riga")
            << false << FileScritto(riga, Riepilogo("22.00", "362.00", "79.66")) << "00421";
        // The summary's taxable amount is 364.00 against lines that add up to 362.00, two euros
        // apart. The tax is 22% of 364.00, that is 80.08, so the tax check has nothing to report
        // and the code can only be that of the taxable amount.
        QTest::newRow("imponibile oltre un euro")
            << false << FileScritto(riga, Riepilogo("22.00", "364.00", "80.08")) << "00422";
        // Two units at 180.00 make 360.00, but the line's total is 362.00. The summary agrees with
        // that total, so only the line itself is wrong.
        QTest::newRow("quantità dimenticata")
            << false << FileScritto(Riga("180.00", "362.00", "2.00"), Riepilogo("22.00", "362.00", "79.64")) << "00423";
        // The first summary matches the line. The second one is for the 10% rate, which no line
        // has, and is refused even though its amounts are zero.
        QTest::newRow("riepilogo senza righe")
            << false << FileScritto(riga, Riepilogo("22.00", "362.00", "79.64") + Riepilogo("10.00", "0.00", "0.00"))
            << "00443";
        // All the amounts agree: 362.00 at 22% gives 79.64, and the 100.00 line at zero rate has a
        // summary of its own with the same Natura. What is refused is the pairing of Natura N6.3
        // with EsigibilitaIVA S in one summary.
        QTest::newRow("inversione contabile in scissione dei pagamenti")
            << false
            << FileScritto(riga + QStringLiteral("<DettaglioLinee><NumeroLinea>2</NumeroLinea><Descrizione>Subappalto"
                                                 "</Descrizione><PrezzoUnitario>100.00</PrezzoUnitario><PrezzoTotale>"
                                                 "100.00</PrezzoTotale><AliquotaIVA>0.00</AliquotaIVA><Natura>N6.3"
                                                 "</Natura></DettaglioLinee>"),
                           Riepilogo("22.00", "362.00", "79.64") +
                               QStringLiteral("<DatiRiepilogo><AliquotaIVA>0.00</AliquotaIVA><Natura>N6.3</Natura>"
                                              "<ImponibileImporto>100.00</ImponibileImporto><Imposta>0.00</Imposta>"
                                              "<EsigibilitaIVA>S</EsigibilitaIVA></DatiRiepilogo>"))
            << "00420";
        // The same wrong tax as in the first row, now in a signed file. The .p7m written by the
        // slot holds just a word, so the code can only come from reading the XML beside it.
        QTest::newRow("firmata per la PA")
            << true << FileScritto(riga, Riepilogo("22.00", "362.00", "79.66")) << "00421";
    }
    void fileScartato()
    {
        QFETCH(bool, pa);
        QFETCH(QByteArray, xml);
        QFETCH(QString, codice);
        Caso c;
        c.tre();
        // The refused file takes the place of one that tre() has already written. In the signed
        // case the added .p7m also removes the reason for which that invoice was left out, so the
        // check's refusal is the only one remaining.
        const QString scartato =
            pa ? QStringLiteral("IT01234567897_0000C.xml") : QStringLiteral("IT01234567897_0000B.xml");
        c.file(scartato, xml);
        if (pa)
            c.file(scartato + ".p7m", "firmato");
        // The number and the date are those of the register's row, including the suffix: 13 with
        // "/A" gives 13/A.
        const QString fattura = pa ? QStringLiteral("La fattura n. 14 del 15/03/2024 ")
                                   : QStringLiteral("La fattura n. 13/A del 15/03/2024 ");
        auto a = c.archivio();

        const auto pronti = a.ContaPronti();
        // In the signed case the A and B files stay ready, which makes 2. Otherwise B is the
        // refused one and C still lacks its signature, which leaves A alone.
        QCOMPARE(pronti.nConteggio, pa ? 2 : 1);
        // Only the start and the end of the message are fixed, that is the invoice and the code.
        // The explanation between them can be reworded without touching this test.
        QVERIFY2(pronti.cRifiutati.startsWith(fattura + "non può essere inviata al Sistema di Interscambio: "),
                 qPrintable(pronti.cRifiutati));
        QVERIFY2(pronti.cRifiutati.endsWith("(codice " + codice + ")\r\n"), qPrintable(pronti.cRifiutati));
        // The preview names the file as it would have been sent, so a signed invoice is listed
        // with its .p7m and not by its XML name.
        QVERIFY(a.ContenutoPacchetto("P.ZIP", false, false, Adesso.date())
                    .contains("Sistema di Interscambio scarterebbe (la fattura va corretta e il file generato di "
                              "nuovo):<BR>" +
                              scartato + (pa ? ".p7m" : "") + "<BR>"));

        QString nome = QStringLiteral("IT01234567897_00ABC.ZIP");
        const qint32 id = a.CreaPacchettoInvio(nome, false, Adesso);
        QStringList voci{"IT01234567897_0000A.xml"};
        if (pa)
            voci << "IT01234567897_0000B.xml";
        QCOMPARE(VociUnzip(c.datiVersoSDI() + nome), voci);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM DiarioFlussiSDIDettagli"), voci.size());
        const qint32 fe = pa ? c.pa : c.fe2;
        // The refused invoice keeps Zippato false, so it is not taken for sent and can still enter
        // a later package.
        QCOMPARE(c.azienda.leggiRiga(QStringLiteral("FattureElettroniche"), QStringLiteral("ID = ?"), {fe})
                     .value("Zippato")
                     .toBool(),
                 false);
        QVERIFY(!a.InfoPacchetto(id).contains(scartato));
    }

    void dettagli_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("nominativo");
        QTest::addColumn<QString>("partitaIva");
        QTest::addColumn<QString>("codiceFiscale");
        QTest::newRow("società") << "IT01234567897_0000A.xml"
                                 << "12"
                                 << "Alfa Servizi Srl"
                                 << "12345678903"
                                 << "12345678903";
        // For a private customer the VAT number stays empty and the tax code is filled in, while
        // the company row expects the same number in both columns.
        QTest::newRow("privato con persona") << "IT01234567897_0000B.xml"
                                             << "13/A"
                                             << "Rossi Mario"
                                             << ""
                                             << "RSSMRA80A01H501U";
    }
    void dettagli()
    {
        QFETCH(QString, file);
        QFETCH(QString, numero);
        QFETCH(QString, nominativo);
        QFETCH(QString, partitaIva);
        QFETCH(QString, codiceFiscale);
        Caso c;
        c.tre();
        auto a = c.archivio();
        QString nome = QStringLiteral("IT01234567897_00ABD.ZIP");
        a.CreaPacchettoInvio(nome, false, Adesso);
        // The file name alone finds the row because the database is new for each data row and
        // holds a single package.
        const auto r =
            c.azienda.leggiRiga(QStringLiteral("DiarioFlussiSDIDettagli"), QStringLiteral("NomeFileXml = ?"), {file});
        QCOMPARE(r.value("XMLNumeroFattura").toString(), numero);
        QCOMPARE(r.value("XMLNominativo").toString(), nominativo);
        QCOMPARE(r.value("XMLPartitaIva").toString(), partitaIva);
        QCOMPARE(r.value("XMLCodiceFiscale").toString(), codiceFiscale);
        // Only the first ten characters are compared, which are the date: any time of day stored
        // after it does not matter.
        QCOMPARE(r.value("XMLDataFattura").toString().left(10), QStringLiteral("2024-03-15"));
    }

    // A private customer without a person of its tax code has no name.
    void privatoSenzaPersona()
    {
        Caso c;
        c.azienda.completa();
        AziendaFE::Controparte privato;
        privato.Codice = 44;
        privato.PartitaIva = QString();
        privato.CodiceFiscale = QStringLiteral("VRDLGU70B02F205X");
        // The person exists and has a full name, but under another tax code. The name must
        // therefore stay empty: a person linked to the customer is not enough without the match.
        privato.persone = {{0, QStringLiteral("ALTRO000000000000"), QStringLiteral("Verdi"), QStringLiteral("Luigi")}};
        c.azienda.controparte(privato);
        QCOMPARE(c.archivio().NominativoCliente(44), QString());
        // The comparison case: for a customer with a VAT number the name is the company name, and
        // no person is needed.
        QCOMPARE(c.archivio().NominativoCliente(42), QStringLiteral("Alfa Servizi Srl"));
        // The only registered invoice is moved to customer 44, so the page has to be built with an
        // empty name. It must still list the document, with nothing after the dash.
        c.azienda.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("CodRubrica"), 44);
        c.file(QStringLiteral("IT01234567897_0000A.xml"));
        QVERIFY(c.archivio()
                    .ContenutoPacchetto("P.ZIP", false, false, Adesso.date())
                    .contains(" del 15/03/2024 (44 - )<BR>"));
    }

    void contenuto_data()
    {
        QTest::addColumn<bool>("test");
        QTest::addColumn<bool>("diario");
        QTest::addColumn<QDate>("oggi");
        QTest::addColumn<QString>("atteso");
        const QString righe = "Contenuto del file IT01234567897_00ABC.ZIP<BR>\r\n"
                              "IT01234567897_0000A.xml: Doc. n. 12 del 15/03/2024 (42 - Alfa Servizi Srl)<BR>\r\n"
                              "IT01234567897_0000B.xml: Doc. n. 13/A del 15/03/2024 (43 - Rossi Mario)<BR>\r\n";
        // The %1 stands for the e-invoice folder, whose path is known only once the slot has
        // created its Caso.
        const QString mancanti = "<P>Il pacchetto non conterrà i seguenti file verso la PA che dovranno essere "
                                 "necessariamente firmati ed inseriti nella cartella <BR>%1:<BR>"
                                 "IT01234567897_0000C.xml<BR>";
        const QString prova = "<p><CENTER>INVIO TEST - ATTENZIONE! - INVIO TEST</CENTER>";
        const QString fine = "<P>Le Fatture Elettroniche inviate sono solo INVII DI PROVA!!!";
        const QString anno2018 =
            "<P>Fino al 31 Dicembre 2018 potete simulare, liberamente, il processo di invio allo SDI.";
        // The four rows show what each flag adds to the same list of files. The unsigned files
        // appear only in the real preview, and the notice of a trial send replaces them in a test
        // package. The text about 2018 needs both a test package and a day in that year.
        QTest::newRow("reale") << false << false << QDate(2024, 5, 20) << righe + mancanti;
        QTest::newRow("reale nel diario") << false << true << QDate(2024, 5, 20) << righe;
        QTest::newRow("test") << true << true << QDate(2024, 5, 20) << righe + prova + fine;
        QTest::newRow("test 2018") << true << true << QDate(2018, 11, 2) << righe + prova + anno2018 + fine;
    }
    void contenuto()
    {
        QFETCH(bool, test);
        QFETCH(bool, diario);
        QFETCH(QDate, oggi);
        QFETCH(QString, atteso);
        Caso c;
        c.tre();
        // Only one of the four texts has the placeholder. Calling arg on a text without one
        // changes nothing but makes Qt print a warning, hence the condition.
        if (atteso.contains("%1"))
            atteso = atteso.arg(c.azienda.cartellaFE());
        QCOMPARE(c.archivio().ContenutoPacchetto("IT01234567897_00ABC.ZIP", test, diario, oggi), atteso);
    }

    void contenutoVuotoEProtetto()
    {
        Caso c;
        c.azienda.completa();
        // No file: nothing ready, in test too.
        QCOMPARE(c.archivio().ContenutoPacchetto("P.ZIP", true, false, Adesso.date()),
                 QStringLiteral("Nessun documento pronto per l'invio!"));
        // What the page shows of the data is escaped.
        c.azienda.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("CodaDocumento"), "<b>&");
        // The page is HTML and takes text from three places: the package's name, the document's
        // suffix and the customer's name. Each gets a character with a meaning in HTML, and each
        // must come out as an entity, for example & as &amp;.
        c.azienda.aggiorna(QStringLiteral("Rubrica"), QStringLiteral("RagioneSociale"), "Alfa <script>");
        c.file(QStringLiteral("IT01234567897_0000A.xml"));
        const QString pagina = c.archivio().ContenutoPacchetto("P<1>.ZIP", false, false, Adesso.date());
        QVERIFY(pagina.contains("Contenuto del file P&lt;1&gt;.ZIP<BR>"));
        QVERIFY(pagina.contains("Doc. n. 12&lt;b&gt;&amp; del"));
        QVERIFY(pagina.contains("(42 - Alfa &lt;script&gt;)"));
    }

    void pacchettoTest()
    {
        Caso c;
        c.tre();
        auto a = c.archivio();
        QString nome = QStringLiteral("IT01234567897_00ABE.ZIP");
        const qint32 id = a.CreaPacchettoInvio(nome, true, Adesso);
        // The creation appends "_TEST" to the caller's variable, so whatever comes after must use
        // nome as it is now. The file on disk and the journal row carry this longer name as well.
        QCOMPARE(nome, QStringLiteral("IT01234567897_00ABE.ZIP_TEST"));
        QVERIFY(QFile::exists(c.datiVersoSDI() + nome));
        const auto d = c.azienda.leggiRiga(QStringLiteral("DiarioFlussiSDI"), QStringLiteral("ID = ?"), {id});
        QCOMPARE(d.value("NomeFileZip").toString(), nome);
        QCOMPARE(d.value("FlagTest").toBool(), true);
        QVERIFY(d.value("Info").toString().endsWith("<P>Le Fatture Elettroniche inviate sono solo INVII DI PROVA!!!"));
    }

    // A run that fails leaves no journal row, no mark and no package file,
    // and its message says why: each failure provoked for real. In the
    // causes, %DIT, %FE and %VERSO stand for the company's, the e-invoices'
    // and the outgoing folder (each ending in "/").
    void fallimenti_data()
    {
        // The first column selects what the slot sets up to provoke the failure. The second is the
        // cause alone: the slot fills in the folders and lets TestoErroreCreazione add the fixed
        // text around it.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("causa");
        QTest::newRow("nessun file") << "nessuno"
                                     << "nessun documento pronto per il pacchetto";
        // The working folder's path is that of the e-invoice file followed by "/", so the folder
        // would have to be created where a file already stands.
        QTest::newRow("cartella di lavoro impossibile")
            << "staging"
            << "la cartella %FEIT01234567897_0000A.xml non può essere creata: esiste già un file con lo stesso nome";
        QTest::newRow("file del pacchetto già presente") << "presente"
                                                         << "il file %VERSOIT01234567897_00ABF.ZIP esiste già";
        // The temporary file has the package's name between "_" and ".TMP". One that already
        // exists counts as another creation at work, so it must be neither overwritten nor
        // removed.
        QTest::newRow("pacchetto in scrittura da un'altra creazione")
            << "temporaneo"
            << "il file %VERSO_IT01234567897_00ABF.ZIP.TMP esiste già";
        QTest::newRow("un file al posto della cartella")
            << "file al posto della cartella"
            << "la cartella %DITDatiVersoSDI non può essere creata: esiste già un file con lo stesso nome";
        QTest::newRow("cartella che rifiuta i file")
            << "sola lettura"
            << "il file /sys/_IT01234567897_00ABF.ZIP.TMP non può essere scritto: impossibile creare il file "
               "temporaneo: permesso negato: verificare i permessi del file e della cartella";
        // The cause is taken from CausaSqlite and not written out, so this row follows that
        // function's wording.
        QTest::newRow("database tenuto da un altro PC")
            << "altro PC"
            << "Errore del database: " + tqGestioneTabelle::CausaSqlite(SQLITE_BUSY);
    }
    void fallimenti()
    {
        QFETCH(QString, caso);
        QFETCH(QString, causa);
        Caso c;
        c.azienda.completa();
        if (caso != "nessuno")
            c.file(QStringLiteral("IT01234567897_0000A.xml"));
        QString nome = QStringLiteral("IT01234567897_00ABF.ZIP");
        QString verso = c.datiVersoSDI();
        if (caso == "sola lettura") {
            // As root every folder takes files but those of /sys.
            verso = QStringLiteral("/sys/");
        } else if (caso == "file al posto della cartella") {
            // The path loses its final "/" so that a plain file can be created under the folder's
            // own name, and then gets it back because the archive expects folders to end that way.
            verso.chop(1);
            QFile f(verso);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("non una cartella") > 0);
            verso += QLatin1Char('/');
        } else {
            QDir().mkpath(verso);
        }
        // In the two cases where another file is in the way, this is its path: the temporary name
        // or the final one. In the other cases nothing is written there.
        const QString altro = verso + (caso == "temporaneo" ? ArchivioPacchettiInvio::NomeTemporaneo(nome) : nome);
        if (caso == "presente" || caso == "temporaneo") {
            QFile f(altro);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("altro pacchetto");
        }
        std::shared_ptr<tqGestioneTabelle::Connessione> altroPc;
        if (caso == "altro PC") {
            // Another PC writes the company database past this one's (short) wait.
            sqlite3_busy_timeout(c.azienda.connessione()->Handle(), 200);
            altroPc = c.azienda.altroPc();
            // BEGIN IMMEDIATE takes the write lock at once and holds it until the ROLLBACK after
            // the attempt. The creation can still read, but its own write waits for the shortened
            // 200 milliseconds and then fails as busy.
            altroPc->Esegui(QStringLiteral("BEGIN IMMEDIATE"));
        }
        const QString cartellaLavoro = caso == "staging" ? c.azienda.cartellaFE() + "IT01234567897_0000A.xml/"
                                                         : c.staging.path() + "/FEVelmorasti/";
        ArchivioPacchettiInvio a(c.azienda.connessione(), {c.azienda.cartellaFE(), verso, cartellaLavoro});
        try {
            a.CreaPacchettoInvio(nome, false, Adesso);
            QFAIL("creato");
        } catch (const Errore &e) {
            // The whole message is compared, so a change to either the cause or the fixed text
            // around it shows up here. The three placeholders do not contain one another, so the
            // order of the replacements does not matter.
            QCOMPARE(e.Descrizione(),
                     ArchivioPacchettiInvio::TestoErroreCreazione(causa.replace("%DIT", c.azienda.cartellaAzienda())
                                                                      .replace("%FE", c.azienda.cartellaFE())
                                                                      .replace("%VERSO", c.datiVersoSDI())));
            // The message's first lines are those of every failed creation.
            QVERIFY(e.Descrizione().startsWith(
                "ATTENZIONE!\r\nSi è verificato un errore nella generazione del file compresso.\r\nCausa: "));
        }
        if (altroPc)
            altroPc->Esegui(QStringLiteral("ROLLBACK"));
        // A failed creation must also leave the caller's variable as it was, so that the same name
        // can be tried again.
        QCOMPARE(nome, QStringLiteral("IT01234567897_00ABF.ZIP"));
        QCOMPARE(c.conta("SELECT COUNT(*) FROM DiarioFlussiSDI"), 0);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM DiarioFlussiSDIDettagli"), 0);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM FattureElettroniche WHERE Zippato"), 0);
        if (caso == "presente" || caso == "temporaneo") {
            // The file that was in the way belongs to someone else, and cleaning up after the
            // failure must not touch it.
            QFile f(altro);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("altro pacchetto"));
        } else {
            // For the case in /sys the two paths differ: the final name is looked for in the usual
            // folder, the temporary one in the folder that the creation really used.
            QVERIFY(!QFile::exists(c.datiVersoSDI() + nome));
            QVERIFY(!QFile::exists(verso + ArchivioPacchettiInvio::NomeTemporaneo(nome)));
        }
    }

    // A full disk under the package: a small file system of its own over the
    // outgoing folder (a child process in a mount namespace of its own), too
    // small for the archive of an e-invoice that does not compress.
    void discoPieno()
    {
        Caso c;
        c.azienda.completa();
        // 300 KiB of random bytes hardly shrink when compressed, so the archive cannot fit in the
        // 128 KiB disk. The generator fills 32-bit words, hence the division: 307200 bytes make
        // 76800 words. The fixed seed gives the same bytes at each run.
        QByteArray casuale(300 * 1024, '\0');
        QRandomGenerator(20240520).fillRange(reinterpret_cast<quint32 *>(casuale.data()), casuale.size() / 4);
        c.file(QStringLiteral("IT01234567897_0000A.xml"), casuale);
        // The folder must exist before the child starts, because the child mounts its small disk
        // over it.
        QVERIFY(QDir().mkpath(c.datiVersoSDI()));
        QProcess figlio;
        figlio.setProgram(QCoreApplication::applicationFilePath());
        // After the option come five values, and the outgoing folder must stay the third of them:
        // the preparation step mounts the disk over v[2], and the child then builds its archive
        // with the same path.
        figlio.setArguments({QStringLiteral("--discopieno"), c.azienda.fileAzienda(), c.azienda.cartellaFE(),
                             c.datiVersoSDI(), c.staging.path() + "/FEVelmorasti/",
                             QStringLiteral("IT01234567897_00ABF.ZIP")});
        figlio.start();
        QVERIFY(figlio.waitForStarted() && figlio.waitForFinished(120000));
        const QString uscita = QString::fromUtf8(figlio.readAllStandardOutput());
        // Mounting needs privileges that the machine running the tests may not grant. That says
        // nothing about the package code, so the slot is skipped and not failed.
        if (figlio.exitCode() == 3)
            QSKIP("nessun file system di prova: montaggio non permesso");
        QCOMPARE(figlio.exitCode(), 0);
        // The message names the temporary file, which shows that the space ran out while the
        // archive was being written, before the package had its final name.
        QCOMPARE(uscita, ArchivioPacchettiInvio::TestoErroreCreazione(
                             QStringLiteral("il file %1_IT01234567897_00ABF.ZIP.TMP non può essere scritto: errore "
                                            "di scrittura: disco pieno: liberare spazio e riprovare")
                                 .arg(c.datiVersoSDI())));
        // The parent reads the real database, which the child worked on as well: the failed write
        // must have left no journal row and no mark in it.
        QCOMPARE(c.conta("SELECT COUNT(*) FROM DiarioFlussiSDI"), 0);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM FattureElettroniche WHERE Zippato"), 0);
    }

    void elimina_data()
    {
        QTest::addColumn<bool>("test");
        QTest::addColumn<bool>("inviato");
        QTest::addColumn<int>("tipoFlusso");
        QTest::addColumn<QString>("rifiuto");
        // A real package can be deleted until it is marked as sent. A test package can be deleted
        // even after that. A journal row of flow type 2 counts as received and is refused in any
        // case shown here. An empty text means that the deletion is allowed.
        QTest::newRow("reale non inviato") << false << false << 1 << "";
        QTest::newRow("reale inviato") << false << true << 1 << ArchivioPacchettiInvio::RifiutoInviato;
        QTest::newRow("test inviato") << true << true << 1 << "";
        QTest::newRow("ricevuto") << false << false << 2 << ArchivioPacchettiInvio::RifiutoRicevuto;
    }
    void elimina()
    {
        QFETCH(bool, test);
        QFETCH(bool, inviato);
        QFETCH(int, tipoFlusso);
        QFETCH(QString, rifiuto);
        Caso c;
        c.tre();
        auto a = c.archivio();
        QString nome = QStringLiteral("IT01234567897_00ABG.ZIP");
        const qint32 id = a.CreaPacchettoInvio(nome, test, Adesso);
        if (inviato)
            a.SegnaPacchettoInviato(id);
        // The creation writes flow type 1, so a received row can only be obtained by changing the
        // column afterwards.
        c.azienda.aggiorna(QStringLiteral("DiarioFlussiSDI"), QStringLiteral("TipoFlusso"), tipoFlusso);
        QCOMPARE(a.RifiutoEliminazione(id), rifiuto);
        QCOMPARE(a.NomePacchetto(id), nome);
        if (!rifiuto.isEmpty()) {
            // The deletion itself must refuse, not just report the reason beforehand: a caller
            // that skips RifiutoEliminazione must still find the rows, the marks and the file
            // intact.
            QVERIFY_THROWS_EXCEPTION(Errore, a.EliminaPacchettoInvio(id));
            QCOMPARE(c.conta("SELECT COUNT(*) FROM DiarioFlussiSDI"), 1);
            QCOMPARE(c.conta("SELECT COUNT(*) FROM FattureElettroniche WHERE Zippato"), 2);
            QVERIFY(QFile::exists(c.datiVersoSDI() + nome));
            return;
        }
        a.EliminaPacchettoInvio(id);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM DiarioFlussiSDI"), 0);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM DiarioFlussiSDIDettagli"), 0);
        // Both the mark and the package's name must be cleared. DaInviare is left alone on all
        // three e-invoices, so the two packed ones count as ready again.
        QCOMPARE(c.conta("SELECT COUNT(*) FROM FattureElettroniche WHERE Zippato OR NomeFileZip <> ''"), 0);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM FattureElettroniche WHERE DaInviare"), 3);
        QVERIFY(!QFile::exists(c.datiVersoSDI() + nome));
        QCOMPARE(a.ContaPronti().nConteggio, 2);
    }

    // A deletion whose mark cannot be made is refused naming the package and
    // the cause; the package keeps its rows, its file and the user's file.
    void eliminaSenzaSegno()
    {
        Caso c;
        c.tre();
        auto a = c.archivio();
        QString nome = QStringLiteral("IT01234567897_00ABG.ZIP");
        const qint32 id = a.CreaPacchettoInvio(nome, false, Adesso);
        // A plain file under the name of the marks folder prevents the mark from being made. Since
        // nothing of the package may be missing afterwards, the deletion has to make its mark
        // before it touches the rows or the file.
        const QString altro = c.datiVersoSDI() + ScrittureInCorso::NomeCartellaSegni;
        QFile f(altro);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("un file dell'utente") > 0);
        // Closing puts the text on disk before the deletion runs and lets the same object be
        // opened again at the end, for reading.
        f.close();
        try {
            a.EliminaPacchettoInvio(id);
            QFAIL("eliminato");
        } catch (const Errore &e) {
            QCOMPARE(e.Descrizione(), QStringLiteral("impossibile eliminare il file %1%2: al posto della cartella di "
                                                     "lavoro \".ScrittureInCorso\" del programma c'è un file")
                                          .arg(c.datiVersoSDI(), nome));
        }
        QCOMPARE(c.conta("SELECT COUNT(*) FROM DiarioFlussiSDI"), 1);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM FattureElettroniche WHERE Zippato"), 2);
        QVERIFY(QFile::exists(c.datiVersoSDI() + nome));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("un file dell'utente"));
    }

    // What an interrupted creation or deletion left in the outgoing folder is
    // set right at the next run; a package that the journal does not know and
    // no deletion marked is put aside whole in NonRegistrati; anything else
    // there stays. The complete case's e-invoices make a real package,
    // IT01234567897_00AB1.ZIP.
    void ripristino_data()
    {
        QTest::addColumn<QString>("caso"); // "file": nome planted; "segnato" (its deletion's mark), "segnato
                                           // altro" (marked for other bytes); "spostato", "guasto": the package's own
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("esito"); // "rimosso", "spostato", "resta"
        // The row is in the journal and the whole archive is still under its temporary name, as
        // after a stop between the commit and the renaming. Here "resta" refers to the package,
        // which ends up under its final name, and not to the temporary file.
        QTest::newRow("pacchetto registrato non al suo posto") << "spostato"
                                                               << "_IT01234567897_00AB1.ZIP.TMP"
                                                               << "resta";
        // The journal has the row, but the temporary file holds bytes that are not a whole
        // archive. There is nothing to put in place, so the file goes and its rows with it.
        QTest::newRow("pacchetto registrato ma guasto") << "guasto"
                                                        << "_IT01234567897_00AB1.ZIP.TMP"
                                                        << "rimosso";
        QTest::newRow("temporaneo senza riga") << "file"
                                               << "_IT01234567897_00AB2.ZIP.TMP"
                                               << "rimosso";
        QTest::newRow("temporaneo di prova senza riga") << "file"
                                                        << "_IT01234567897_00AB2.ZIP_TEST.TMP"
                                                        << "rimosso";
        // A temporary name with a further random ending, as left by a write that was itself
        // stopped. It is removed like the temporary file it was meant to become.
        QTest::newRow("scrittura dell'archivio interrotta") << "file"
                                                            << "_IT01234567897_00AB2.ZIP.TMP.a1B2c3"
                                                            << "rimosso";
        QTest::newRow("scrittura precedente interrotta") << "file"
                                                         << "IT01234567897_00AB2.ZIP.x9Y8z7"
                                                         << "rimosso";
        // The file's mark carries the fingerprint of these same bytes, so the interrupted deletion
        // can be finished. Without a mark the same name is put aside instead, as the next row
        // shows.
        QTest::newRow("eliminazione interrotta") << "segnato"
                                                 << "IT01234567897_00AB2.ZIP"
                                                 << "rimosso";
        QTest::newRow("pacchetto riportato nella cartella") << "file"
                                                            << "IT01234567897_00AB2.ZIP"
                                                            << "spostato";
        // Package names are recognised whatever their case, and with the suffix of a test package
        // too. Otherwise this file would be left where it is.
        QTest::newRow("pacchetto di prova riportato, in minuscole") << "file"
                                                                    << "it01234567897_00ab2.zip_TEST"
                                                                    << "spostato";
        // The mark names this file but was made for other bytes, so the file now there is not the
        // one whose deletion was under way. It is kept aside and not removed.
        QTest::newRow("riportato sopra un'eliminazione interrotta") << "segnato altro"
                                                                    << "IT01234567897_00AB2.ZIP"
                                                                    << "spostato";
        // These last three names only resemble those of the program: a text file, a .TMP with no
        // package name in it, and a package name with something added. None of them may be
        // touched.
        QTest::newRow("altro file") << "file"
                                    << "leggimi.txt"
                                    << "resta";
        QTest::newRow("altro temporaneo") << "file"
                                          << "_appunti.TMP"
                                          << "resta";
        QTest::newRow("altro nome di pacchetto") << "file"
                                                 << "IT01234567897_00AB2.ZIP.bak"
                                                 << "resta";
    }
    void ripristino()
    {
        QFETCH(QString, caso);
        QFETCH(QString, nome);
        QFETCH(QString, esito);
        Caso c;
        c.tre();
        auto a = c.archivio();
        QString pacchetto = QStringLiteral("IT01234567897_00AB1.ZIP");
        const qint32 id = a.CreaPacchettoInvio(pacchetto, false, Adesso);
        const QString zip = c.datiVersoSDI() + pacchetto;
        const QString file = c.datiVersoSDI() + nome;
        // It begins like a zip but is not a complete archive, and serves as the content of the
        // planted files. Its fingerprint is what tells a matching mark from one made for other
        // bytes.
        const QByteArray parziale("PK\x05\x06 parziale");
        if (caso == "spostato") {
            // The real package is moved back to its temporary name, so the journal, the marks and
            // the archive's content all agree and only the place is wrong.
            QVERIFY(QFile::rename(zip, file));
        } else {
            if (caso == "guasto")
                QVERIFY(QFile::remove(zip));
            // The mark ties the path to a fingerprint. In the "segnato" case it is that of the
            // bytes written just below, in the other that of "PK" alone, which cannot match them.
            if (caso.startsWith("segnato"))
                ScrittureInCorso::Segna(file, ScrittureInCorso::Impronta(caso == "segnato" ? parziale : "PK"),
                                        ScrittureInCorso::Operazione::Rimozione);
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(parziale) > 0);
        }

        const ArchivioPacchettiInvio::Ripristino r = a.RipristinaInterrotti();
        // The planted file remains under its name only in the rows where it is foreign to the
        // program. In the "spostato" row the outcome is also "resta", but the temporary name must
        // be gone, hence the second condition.
        QCOMPARE(QFileInfo::exists(file), esito == "resta" && caso == "file");
        QCOMPARE(r.rimossi, esito == "rimosso" ? QStringList{nome} : QStringList());
        QCOMPARE(r.completati, caso == "spostato" ? QStringList{pacchetto} : QStringList());
        // The checks sit in a helper, and a failed check there returns only from the helper. The
        // slot has to ask whether the test has failed and stop by itself.
        RiordinoDiProva::VerificaEstranei(r.estranei, c.datiVersoSDI(), nome, parziale, esito == "spostato");
        if (QTest::currentTestFailed())
            return;
        // Once everything is settled no mark is needed any longer, so the folder of the marks must
        // be gone as well.
        QVERIFY(!QFileInfo::exists(c.datiVersoSDI() + ScrittureInCorso::NomeCartellaSegni));
        if (caso == "guasto") {
            // Never in place, so never sent: the package is taken back.
            QVERIFY(!QFileInfo::exists(zip));
            QCOMPARE(c.conta("SELECT COUNT(*) FROM DiarioFlussiSDI"), 0);
            QCOMPARE(c.conta("SELECT COUNT(*) FROM FattureElettroniche WHERE Zippato OR NomeFileZip <> ''"), 0);
            QCOMPARE(a.ContaPronti().nConteggio, 2);
        } else {
            // Whatever was planted beside it, the registered package must come out whole, still
            // waiting to be sent and with the same Id.
            QCOMPARE(VociUnzip(zip), (QStringList{"IT01234567897_0000A.xml", "IT01234567897_0000B.xml"}));
            QCOMPARE(a.PacchettiInAttesa().size(), size_t(1));
            QCOMPARE(a.PacchettiInAttesa()[0].nId, id);
        }
    }

    // A deletion killed once its rows are gone and before its file goes: the
    // next run removes the file its deletion marked, nothing else.
    void eliminazioneInterrotta()
    {
        Caso c;
        c.tre();
        QString nome = QStringLiteral("IT01234567897_00AB1.ZIP");
        const qint32 id = c.archivio().CreaPacchettoInvio(nome, false, Adesso);
        QProcess figlio;
        figlio.setProgram(QCoreApplication::applicationFilePath());
        // The last value is the package's Id as text. The four before it let the child open the
        // same database and folders as this slot.
        figlio.setArguments({QStringLiteral("--eliminazione"), c.azienda.fileAzienda(), c.azienda.cartellaFE(),
                             c.datiVersoSDI(), c.staging.path() + "/FEVelmorasti/", QString::number(id)});
        figlio.start();
        QVERIFY(figlio.waitForStarted() && figlio.waitForFinished(120000));
        // The child ends by its own SIGKILL, which QProcess reports as a crash. A normal exit
        // would mean that the step was never reached.
        QCOMPARE(figlio.exitStatus(), QProcess::CrashExit);
        QCOMPARE(figlio.readAllStandardOutput(), QByteArray("PASSO rimozione\n"));
        // The rows are gone, the file is still there, with its mark.
        QCOMPARE(c.conta("SELECT COUNT(*) FROM DiarioFlussiSDI"), 0);
        QVERIFY(QFile::exists(c.datiVersoSDI() + nome));

        const ArchivioPacchettiInvio::Ripristino r = c.archivio().RipristinaInterrotti();
        QCOMPARE(r.rimossi, QStringList{nome});
        QVERIFY(r.estranei.empty());
        // Hidden entries are listed too, because the marks folder begins with a dot: an ordinary
        // listing would miss it if it were left behind.
        QCOMPARE(QDir(c.datiVersoSDI()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(c.archivio().ContaPronti().nConteggio, 2);
    }

    // A creation killed at each of its steps in turn: what the pickup
    // folder holds is never a partial archive nor one without its rows, and
    // after the next run each package stands whole with its rows, each
    // e-invoice in one package at most.
    void interruzioni()
    {
        Caso c;
        c.tre();
        // Two more e-invoices bring the ready ones to four. Their content is not even XML and they
        // are still expected in the package: a file is held back when the check finds a known
        // fault in it, not because it cannot be read as an invoice.
        for (const QString &p : {QStringLiteral("0000D"), QStringLiteral("0000E")}) {
            AziendaFE::Registro r;
            r.NomeFile = QStringLiteral("IT01234567897_") + p + QStringLiteral(".xml");
            r.ProgressivoInvio = p;
            c.azienda.registro(r);
            c.file(r.NomeFile, QByteArray(40000, 'x'));
        }
        const QStringList pronte{"IT01234567897_0000A.xml", "IT01234567897_0000B.xml", "IT01234567897_0000D.xml",
                                 "IT01234567897_0000E.xml"};
        tqGestioneTabelle::Connessione &db = *c.azienda.connessione();
        const QString staging = c.staging.path() + QStringLiteral("/FEVelmorasti/");
        // Returns the first column of a query as a list. The cursor is finished and closed on
        // return, so the callers can change the same tables while they go through the result.
        const auto testi = [&db](const QString &sql, const QVariantList &valori = {}) {
            QStringList t;
            tqGestioneTabelle::Cursore q(db, sql, valori);
            while (q.Avanti())
                t << q.Testo(0);
            return t;
        };
        QDir().mkpath(c.datiVersoSDI());

        bool finito = false;
        int fermo = 0, completati = 0, rimossi = 0;
        while (!finito) {
            // The loop ends when a creation has fewer steps than fermo. The limit stops it if that
            // never happens.
            QVERIFY(++fermo < 200);
            // The step number is written in base 36 and padded to five characters, so each round
            // has a name of its own: 1 gives 00001, 11 gives 0000B, 36 gives 00010.
            const QString nome =
                QStringLiteral("IT01234567897_%1.ZIP").arg(QString::number(fermo, 36).toUpper().rightJustified(5, '0'));
            QProcess figlio;
            figlio.setProgram(QCoreApplication::applicationFilePath());
            figlio.setArguments({QStringLiteral("--pacchetto"), c.azienda.fileAzienda(), c.azienda.cartellaFE(),
                                 c.datiVersoSDI(), staging, nome, QString::number(fermo)});
            figlio.start();
            QVERIFY(figlio.waitForStarted());
            QByteArray uscita;
            // The word may arrive in pieces or late, so the output is gathered until it is
            // complete. The state check ends the wait if the child dies without printing either
            // word.
            while (!uscita.contains("FERMO") && !uscita.contains("FATTO") && figlio.state() == QProcess::Running) {
                figlio.waitForReadyRead(1000);
                uscita += figlio.readAllStandardOutput();
            }
            finito = uscita.contains("FATTO");
            QVERIFY2(finito || uscita.contains("FERMO"), figlio.readAllStandardError().constData());
            figlio.kill(); // SIGKILL: nothing of the run's own clean-up
            QVERIFY(figlio.waitForFinished());
            const QString passo = QStringLiteral("fermato al passo %1: ").arg(fermo);

            // What the intermediary's job would take: a package only with its row.
            const QStringList righe = testi(QStringLiteral("SELECT upper(NomeFileZip) FROM DiarioFlussiSDI"));
            // This is checked before anything is set right. Temporary files begin with "_" and are
            // not matched, so a file seen here has its final name and must already have a
            // committed row. The rows must therefore be committed before the file gets that name.
            for (const QString &f : QDir(c.datiVersoSDI()).entryList({QStringLiteral("IT*")}, QDir::Files))
                QVERIFY2(righe.contains(f), qPrintable(passo + f));

            // The next run; then every package whole with its rows, nothing else.
            const ArchivioPacchettiInvio::Ripristino r = c.archivio().RipristinaInterrotti();
            completati += int(r.completati.size());
            rimossi += int(r.rimossi.size());
            QStringList file = QDir(c.datiVersoSDI()).entryList(QDir::Files | QDir::Hidden | QDir::System);
            // The rows were read before the recovery and the files after it. Their equality means
            // that each committed package now has its file, and that a creation stopped before the
            // commit has left none.
            QCOMPARE(file, righe);
            QVERIFY2(righe.size() <= 1, qPrintable(passo));
            QStringList impacchettate;
            for (const QString &p : righe) {
                const QStringList dettagli =
                    testi(QStringLiteral("SELECT x.NomeFileXml FROM DiarioFlussiSDIDettagli AS x JOIN DiarioFlussiSDI "
                                         "AS d ON d.ID = x.IDDiarioFlussoSDI WHERE upper(d.NomeFileZip) = ? "
                                         "ORDER BY x.NomeFileXml"),
                          {p});
                // Three sources must agree for each package: the entries of the zip, the journal's
                // details and the e-invoices marked with its name. All are sorted by name, so the
                // lists can be compared directly.
                QCOMPARE(VociUnzip(c.datiVersoSDI() + p), dettagli);
                QCOMPARE(testi(QStringLiteral("SELECT NomeFile FROM FattureElettroniche WHERE Zippato AND "
                                              "NomeFileZip = ? ORDER BY NomeFile"),
                               {p}),
                         dettagli);
                impacchettate << dettagli;
            }
            // Each ready e-invoice in one package, or ready still.
            QStringList tutte = impacchettate + testi(QStringLiteral("SELECT NomeFile FROM FattureElettroniche WHERE "
                                                                     "NOT Zippato AND IpaDestinatario <> 'UFABCD'"));
            tutte.sort();
            // Packed and still ready e-invoices together must give the four names exactly once.
            // One in two places would appear twice, and a lost one would be absent.
            QCOMPARE(tutte, pronte);
            QVERIFY2(righe.isEmpty() == impacchettate.isEmpty(), qPrintable(passo));
            if (finito)
                QCOMPARE(righe, QStringList{nome});

            // Taken back for the next round.
            for (const QString &id : testi(QStringLiteral("SELECT ID FROM DiarioFlussiSDI")))
                c.archivio().EliminaPacchettoInvio(id.toInt());
            QCOMPARE(QDir(c.datiVersoSDI()).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
        // The kills fell inside the archive's write and between the commit and the name.
        QVERIFY(rimossi >= 1);
        QVERIFY(completati >= 1);
    }

    void inAttesa()
    {
        Caso c;
        c.tre();
        auto a = c.archivio();
        QString primo = QStringLiteral("IT01234567897_00AB1.ZIP");
        const qint32 id1 = a.CreaPacchettoInvio(primo, false, Adesso);
        // Added after the first package, so the second one can contain only this e-invoice: the
        // earlier two are already marked.
        c.file(QStringLiteral("IT01234567897_0000D.xml"));
        AziendaFE::Registro r;
        r.NomeFile = QStringLiteral("IT01234567897_0000D.xml");
        r.ProgressivoInvio = QStringLiteral("0000D");
        c.azienda.registro(r);
        QString secondo = QStringLiteral("IT01234567897_00AB2.ZIP");
        const qint32 id2 = a.CreaPacchettoInvio(secondo, false, Adesso);
        auto attesa = a.PacchettiInAttesa();
        QCOMPARE(attesa.size(), size_t(2));
        QCOMPARE(attesa[0].nId, id1);
        QCOMPARE(attesa[1].cNome, secondo);
        a.SegnaPacchettoInviato(id1);
        // A package whose file is gone is not offered.
        QFile::remove(a.FilePacchetto(secondo));
        // The list is empty for two different reasons: the first package has been marked as sent,
        // and the second has lost its file. The check that follows confirms that the second was
        // not marked as sent.
        QVERIFY(a.PacchettiInAttesa().empty());
        QCOMPARE(c.azienda.leggiRiga("DiarioFlussiSDI", "ID = ?", {id2}).value("Inviato").toBool(), false);
    }

    // A package of many e-invoices keeps every page it changes in memory
    // until its commit, whatever the cache the connection had (a small one
    // here), and gives the connection its cache back after.
    void pagineInMemoria()
    {
        Caso c;
        c.azienda.completa();
        c.file(QStringLiteral("IT01234567897_0000A.xml"));
        // The total includes the e-invoice that completa() registers, so the loop adds 599 more.
        constexpr int fatture = 600;
        for (int n = 1; n < fatture; ++n) {
            AziendaFE::Registro r;
            // A "1" followed by four digits keeps the length at five: 1 becomes 10001 and 599
            // becomes 10599. The names cannot collide with that of the first e-invoice.
            r.ProgressivoInvio = QStringLiteral("1%1").arg(n, 4, 10, QLatin1Char('0'));
            r.NomeFile = QStringLiteral("IT01234567897_%1.xml").arg(r.ProgressivoInvio);
            r.NumeroDocumento = 100 + n;
            c.azienda.registro(r);
            c.file(r.NomeFile);
        }
        auto connessione = c.azienda.connessione();
        connessione->ImpostaDimensioneCache(64);
        int riversamenti = 0, massimo = 0;
        // The last argument sets SQLite's counter back to zero, so pages written out early while
        // the 600 rows were prepared are not counted. The second reading covers the creation and
        // the count after it.
        sqlite3_db_status(connessione->Handle(), SQLITE_DBSTATUS_CACHE_SPILL, &riversamenti, &massimo, 1);

        QString nome = QStringLiteral("IT01234567897_00ABC.ZIP");
        c.archivio().CreaPacchettoInvio(nome, false, Adesso);
        QCOMPARE(c.conta("SELECT COUNT(*) FROM DiarioFlussiSDIDettagli"), fatture);
        sqlite3_db_status(connessione->Handle(), SQLITE_DBSTATUS_CACHE_SPILL, &riversamenti, &massimo, 1);
        // Zero means that no changed page left the cache before the commit, although the
        // connection was set to a cache of 64. The creation must therefore enlarge it for its own
        // duration, and the next check wants the old size back.
        QCOMPARE(riversamenti, 0);
        QCOMPARE(connessione->DimensioneCache(), 64);
    }
};

// For each option, valori is how many values follow it on the command line, and esegui receives
// them in the order in which the slots list them. The last value of the first and third options is
// a number passed as text. The preparation of --discopieno must use v[2], the outgoing folder.
const RaccoltaProve::Figli Figli = {
    {.opzione = "--pacchetto",
     .valori = 6,
     .esegui = [](const QStringList &v) { return creazioneInterrotta(v.mid(0, 5), v[5].toInt()); }},
    {.opzione = "--discopieno",
     .valori = 5,
     .esegui = [](const QStringList &v) { return discoPieno(v.mid(0, 5)); },
     .prima = [](const QStringList &v) { return PiccoloDiscoProprio(v[2]); }},
    {.opzione = "--eliminazione",
     .valori = 5,
     .esegui = [](const QStringList &v) { return eliminazioneInterrotta(v.mid(0, 4), v[4].toInt()); }},
};
// The same executable serves as the test and as its children, which is why the slots start
// applicationFilePath(). The table has to be passed here for the options to be recognised.
PROVA_MAIN_CON_FIGLI(TestPacchettiInvio, QApplication, Figli)
} // namespace tst_pacchettiinvio

#include "tst_pacchettiinvio.moc"
